#pragma once

// The demo memory on a simulated instrument that the real parameter edit root is connected to,
// with the message boxes, the data selectors and the save dialog played by scripts: made once for
// a test, filled again before each case, and telling after each case what the boxes showed.

#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/ScriptedChoices.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace fixture {

struct ScriptedRootSession {
    // Once: the instrument, the root's connection to it and its model description.
    bool start()
    {
        instrument = std::make_unique<platform::instrument::SimulatedInstrument>();
        return files.isValid() && connectParameterRoot(*instrument)
               && useDescription(platform::instrument::SimulatedInstrument::kRevision);
    }

    // Before each case: the demo memory again, fresh scripts, stores without their pause; the save
    // dialog answers "saved.stage" in the session's folder.
    void begin()
    {
        answerAgain(*instrument);
        refillDemoMemory(*instrument);
        instrument->setBulkSessionEnabled(true);
        presenter = std::make_shared<ScriptedPresenter>();
        kub::skpr::gui::MessageDialog::setPresenter(presenter);
        dialogs = std::make_shared<ScriptedChoices>();
        dialogs->savePath = files.filePath(QStringLiteral("saved.stage"));
        kub::ted::gui::EditorFormDialogs::set(dialogs);
        kub::ped::gui::ParameterEditorWidget::setStoreSettleMs(0);
    }

    // The root built as the program builds it: the Stage Setting tab before the window shows,
    // the other tabs when the choice of the stage setting in area first reaches them. Null when
    // the build did not wait for that.
    std::unique_ptr<kub::ped::gui::ParameterEditorRootWidget> rootWithStageSetting(int area)
    {
        auto root = std::make_unique<kub::ped::gui::ParameterEditorRootWidget>();
        root->initializeEditorsInIdleTurns();
        if (root->isInitialized())
            return nullptr;
        dialogs->row = area;
        button(tab(*root, "tabPatch"), "dataSelect")->click();
        return root;
    }

    // After each case: the scripts and the pause as they were; the texts the message boxes showed.
    QStringList end()
    {
        kub::ted::gui::EditorFormDialogs::set(nullptr);
        kub::ped::gui::ParameterEditorWidget::setStoreSettleMs(kub::ped::gui::ParameterEditorWidget::kDefaultStoreSettleMs);
        return presenter->texts();
    }

    QTemporaryDir files;
    std::unique_ptr<platform::instrument::SimulatedInstrument> instrument;
    std::shared_ptr<ScriptedPresenter> presenter;
    std::shared_ptr<ScriptedChoices> dialogs;
};

} // namespace fixture
