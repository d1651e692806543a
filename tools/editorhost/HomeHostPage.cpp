/*
 * Hosts the home widget and shows, in a label below it, the number carried by its emitEditorTab
 * signal, so a button can be tried without a real tab to open.
 */
#include <tools/editorhost/HomeHostPage.h>

#include <ped/gui/home/ParameterEditorHomeWidget.h>

#include <sk/source/base/CheckedConnect.h>

#include <QLabel>
#include <QVBoxLayout>

namespace kub::ted::gui {

HomeHostPage::HomeHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int HomeHostPage::category() const
{
    return skpr::sysex::PS::Patch;
}

void HomeHostPage::setupEditor()
{
    auto *layout = new QVBoxLayout(this);
    auto *home = new ped::gui::ParameterEditorHomeWidget(this);
    home->createZoneWidgets();
    layout->addWidget(home);
    announced_ = new QLabel(QStringLiteral("No tab announced yet"), this);
    layout->addWidget(announced_);
    kub::checkedConnect(home, SIGNAL(emitEditorTab(uint)), this, SLOT(showTab(uint)));
}

// Only reports the number: for 3 the label reads "emitEditorTab(3)".
void HomeHostPage::showTab(uint num)
{
    announced_->setText(QStringLiteral("emitEditorTab(%1)").arg(num));
}

} // namespace kub::ted::gui

#include "moc_HomeHostPage.cpp"
