/*
 * Assembles one parameter edit tab by hand from two pages, each wrapping a single editor, and lets
 * a combo box switch between them. Each editor is prepared by the tab and listed in its page
 * before setupPages receives both pages.
 */
#include <tools/editorhost/FrameHostPage.h>

#include <tools/editorhost/FixtureEditorWidget.h>
#include <tools/editorhost/LookupEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using ped::gui::ParameterEditorPage;
using ped::gui::ParameterEditorWidget;

FrameHostPage::FrameHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int FrameHostPage::category() const
{
    return PS::Tone;
}

void FrameHostPage::setupEditor()
{
    auto *layout = new QVBoxLayout(this);
    auto *choice = new QComboBox(this);
    // The item order must match the page order given to setupPages, because the combo index is
    // used directly as the stack index: item 1 shows the lookup page.
    choice->addItems({QStringLiteral("Fixture page (data name)"), QStringLiteral("Lookup page (no data name)")});
    layout->addWidget(choice);
    auto *tab = new ParameterEditorWidget(this);
    layout->addWidget(tab, 1);

    auto *named = new ParameterEditorPage(tab);
    auto *fixture = new FixtureEditorWidget(named);
    tab->prepareEditor(fixture);
    auto *namedLayout = new QHBoxLayout(named);
    namedLayout->setContentsMargins(0, 0, 0, 0);
    namedLayout->addWidget(fixture);
    named->editors = {fixture};
    // The field is hidden on the page itself and serves only as the holder of the data name. The
    // second page leaves its dataNameEdit unset.
    named->dataNameEdit = new QLineEdit(QStringLiteral("Grand Piano"), named);
    named->dataNameEdit->hide();
    named->category = PS::Tone;

    auto *unnamed = new ParameterEditorPage(tab);
    auto *lookup = new LookupEditorWidget(unnamed);
    tab->prepareEditor(lookup);
    auto *unnamedLayout = new QHBoxLayout(unnamed);
    unnamedLayout->setContentsMargins(0, 0, 0, 0);
    unnamedLayout->addWidget(lookup);
    unnamed->editors = {lookup};
    // Differs from the first page's category, so the tab is given two distinct ones.
    unnamed->category = PS::Melody;

    tab->setupPages({named, unnamed}, {PS::Tone, PS::Melody});
    // Connected after setupPages; the stack is looked up by its object name, "pages".
    kub::checkedConnect(choice, SIGNAL(currentIndexChanged(int)), tab->findChild<QStackedWidget *>(QStringLiteral("pages")),
                        SLOT(setCurrentIndex(int)));
}

} // namespace kub::ted::gui

#include "moc_FrameHostPage.cpp"
