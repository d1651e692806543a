#include <tests/support/parameterroot/ParameterRoot.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/data/PsItemStringTable.h>

#include <QStackedWidget>
#include <QToolButton>

namespace fixture {

using namespace kub::ped::gui;
namespace PS = kub::skpr::sysex::PS;

bool connectParameterRoot(platform::instrument::SimulatedInstrument &instrument)
{
    if (!kub::skpr::comm::KeyboardCommunicator::instance()->reconnectByNames(instrument.portName(),
                                                                             instrument.portName()))
        return false;
    kub::skpr::gui::MessageDialog::createInstance();
    kub::skpr::gui::MessageDialog::setEnabledGlobally(true);
    // A stage setting's choice alone asks some 550 replies, which the simulated instrument gives
    // within milliseconds on an idle machine but may take hundreds of on a busy one: a shorter
    // time would turn a slow reply into a lost one. A case that loses a reply on purpose waits
    // this long once per action.
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kub::skpr::comm::AbstractCommand::kDefaultReplyTimeoutMs);
    kub::skpr::gui::WaitingNotifierWindow::setSuppressed(true);
    // The item names the program's main window adds, so the pages' lists hold what they show there.
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    return true;
}

bool useDescription(int revision)
{
    QString model = QStringLiteral("QN-4T");
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::find(model, uint(revision));
    return kub::skpr::data::currentKeyboardInfo != nullptr;
}

void useModel(platform::instrument::SimulatedInstrument &instrument, int revision)
{
    instrument.setRevision(revision);
    useDescription(revision);
}

std::unique_ptr<ParameterEditorRootWidget> startedRoot()
{
    auto root = std::make_unique<ParameterEditorRootWidget>();
    root->initializeEditors();
    return root;
}

ParameterEditorWidget *tab(ParameterEditorRootWidget &root, const char *name)
{
    return root.findChild<ParameterEditorWidget *>(QLatin1String(name));
}

ParameterEditorPage *shownPage(ParameterEditorWidget *tab)
{
    return qobject_cast<ParameterEditorPage *>(tab->findChild<QStackedWidget *>(QStringLiteral("pages"))->currentWidget());
}

kub::ted::gui::EditorWidgetBase *editorOf(ParameterEditorPage *page, int category)
{
    for (kub::ted::gui::EditorWidgetBase *editor : page->editors)
        if (editor->category() == category)
            return editor;
    return nullptr;
}

QToolButton *button(QWidget *tab, const char *name)
{
    return tab->findChild<QToolButton *>(QLatin1String(name));
}

bool selectData(ParameterEditorWidget *tab, PS::Category category, PS::MemType memType, int area)
{
    bool result = false;
    const bool invoked = QMetaObject::invokeMethod(tab, "onSelectData", Q_RETURN_ARG(bool, result),
                                                   Q_ARG(kub::skpr::sysex::PS::Category, category),
                                                   Q_ARG(kub::skpr::sysex::PS::MemType, memType), Q_ARG(int, area));
    return invoked && result;
}

} // namespace fixture
