/*
 * Installs a hook for data applies that runs pending events, user input excepted, only while the
 * waiting window is shown.
 */
#include <ted/gui/framework/windows/WaitingWindowApplyHook.h>

#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/data/PsDataContainerImage.h>

#include <QCoreApplication>

namespace kub::ted::gui {

void keepWaitingWindowPaintedDuringApplies()
{
    data::PsSetApplyHook([] {
        if (skpr::gui::WaitingNotifierWindow::isShown())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

} // namespace kub::ted::gui
