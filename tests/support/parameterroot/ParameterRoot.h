#pragma once

// The parameter edit page as the program builds it, against a simulated instrument: the set-up the
// tests share and the look-ups they make on its tabs.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

class QToolButton;
class QWidget;

namespace platform::instrument {
class SimulatedInstrument;
}

namespace fixture {

// The communicator on the instrument's port, with message boxes through the presenter seam, the
// program's own reply time-out, no waiting windows and the program's built-in item names. False
// when the port did not open.
bool connectParameterRoot(platform::instrument::SimulatedInstrument &instrument);
// The program's description of the instrument as that firmware; false when it has none.
bool useDescription(int revision);
// The instrument as that firmware, and the program's description of it.
void useModel(platform::instrument::SimulatedInstrument &instrument, int revision);
// A root whose tabs the start-up build has filled.
std::unique_ptr<kub::ped::gui::ParameterEditorRootWidget> startedRoot();

kub::ped::gui::ParameterEditorWidget *tab(kub::ped::gui::ParameterEditorRootWidget &root, const char *name);
kub::ped::gui::ParameterEditorPage *shownPage(kub::ped::gui::ParameterEditorWidget *tab);
// The page's first editor of the category; null when it has none.
kub::ted::gui::EditorWidgetBase *editorOf(kub::ped::gui::ParameterEditorPage *page, int category);
QToolButton *button(QWidget *tab, const char *name);
// The tab's data selection, as its selector's OK makes it.
bool selectData(kub::ped::gui::ParameterEditorWidget *tab, kub::skpr::sysex::PS::Category category,
                kub::skpr::sysex::PS::MemType memType, int area);

} // namespace fixture
