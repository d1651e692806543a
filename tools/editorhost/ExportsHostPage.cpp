/*
 * Puts a row of command buttons above the parameter edit page and forwards each click to the tab
 * shown at that moment. Set-up has a fixed order: message boxes, buttons, root widget, its
 * editors, then the read from the instrument and the optional choice of tab.
 */
#include <tools/editorhost/ExportsHostPage.h>

#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/services/MessageDialog.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using ped::gui::ParameterEditorRootWidget;
using ped::gui::ParameterEditorWidget;

ExportsHostPage::ExportsHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int ExportsHostPage::category() const
{
    return PS::Patch;
}

void ExportsHostPage::setupEditor()
{
    // The commands report through the message boxes, as in the program.
    if (!skpr::gui::MessageDialog::instance())
        skpr::gui::MessageDialog::createInstance();
    skpr::gui::MessageDialog::setEnabledGlobally(true);

    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    // Named so that EDITORHOST_TOGGLE can click them.
    const struct {
        const char *name;
        const char *text;
        const char *slot;
    } commands[] = {
        {"exportToSourceButton", "Export to C Source...", SLOT(exportToSource())},
        {"exportToPsFileButton", "Export to Parameter-Set File...", SLOT(exportToPsFile())},
        {"receiveAllButton", "Receive All...", SLOT(receiveAll())},
    };
    // The slots are held as SLOT() strings, so each must name a method declared under slots in the
    // header; a renamed method has to be renamed in the table too.
    for (const auto &[name, text, slot] : commands) {
        auto *button = new QPushButton(QLatin1String(text), this);
        button->setObjectName(QLatin1String(name));
        kub::checkedConnect(button, SIGNAL(clicked()), this, slot);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    root = new ParameterEditorRootWidget(this);
    layout->addWidget(root, 1);
    // Comes before the lookup of tabPatch below, whose result is used without a null test.
    root->initializeEditors();

    // The instrument's stage setting and, through it, every zone's tone.
    root->findChild<ParameterEditorWidget *>(QStringLiteral("tabPatch"))->reloadKeyboardToPc();
    if (const QString name = qEnvironmentVariable("EDITORHOST_EXPORTS"); !name.isEmpty()) {
        auto *tabs = root->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        // A name that matches no tab leaves the current one showing.
        if (auto *tab = root->findChild<ParameterEditorWidget *>(name))
            tabs->setCurrentWidget(tab);
    }
}

// Null when the current page of the tab widget is not a ParameterEditorWidget; the three commands
// then do nothing. It needs root, so it can be called only after setupEditor.
ParameterEditorWidget *ExportsHostPage::shownTab() const
{
    return qobject_cast<ParameterEditorWidget *>(root->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentWidget());
}

void ExportsHostPage::exportToSource()
{
    if (ParameterEditorWidget *tab = shownTab())
        QMetaObject::invokeMethod(tab, "on_exportToSource_clicked");
}

void ExportsHostPage::exportToPsFile()
{
    if (ParameterEditorWidget *tab = shownTab())
        QMetaObject::invokeMethod(tab, "on_exportToPsFile_clicked");
}

void ExportsHostPage::receiveAll()
{
    if (ParameterEditorWidget *tab = shownTab())
        tab->on_receiveAll_clicked();
}

} // namespace kub::ted::gui

#include "moc_ExportsHostPage.cpp"
