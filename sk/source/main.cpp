#include <platform/win32/MultipleRunDetector.h>
#include <platform/win32/RuntimeFolder.h>
#include <sk/source/UnattendedRun.h>
#include <sk/source/gui/lists/DataPackageContentsTreeView.h>
#include <sk/source/gui/mainwindow/MainWindow.h>
#include <sk/source/gui/services/MessageDialog.h>

#include <platform/win32/ShellFolders.h>
#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/base/DebugOutput.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/framework/windows/WaitingWindowApplyHook.h>
#include <ted/gui/tools/GeneralController.h>

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace kub::skpr;

namespace {

// Leaves the simulated QN-4T out, for users who do not want it among their MIDI ports.
const QString kNoSimulatedInstrument = QStringLiteral("--no-simulated-instrument");
// Opens the MIDI test controller, which no menu opens.
const QString kTestController = QStringLiteral("--test-controller");

// Ends the communication thread while the windows and checkers its commands report to still
// exist: the queued commands are dropped, a running one is cut off from the instrument.
void stopCommunication()
{
    comm::KeyboardCommunicator *communicator = comm::KeyboardCommunicator::instance();
    communicator->clearCommandQueues();
    communicator->closeDevice();
    delete communicator;
}

} // namespace

int main(int argc, char **argv)
{
    // Before anything can write a trace; held until main returns.
    const kub::DebugOutputFilter debugOutput;
    // Before Qt's start asks for it: a session without a runtime folder (a root shell) gets the
    // program's private one, never one in the shared temporary folder that another account may
    // have taken first, and no notice of it on every start. Held until main returns.
    const std::unique_ptr<etc::PrivateRunFolder> ownRuntimeFolder = etc::useRuntimeFolder();
    QApplication app(argc, argv);
    gui::MessageDialog::createInstance();
    if (UnattendedRun::isRequested())
        UnattendedRun::takeOverMessageBoxes();
    gui::MessageDialog::setEnabledGlobally(true);
    // Held until main returns.
    const etc::MultipleRunDetector detector;
    if (detector.alreadyRunning()) {
        // A lock that could not be made is no running copy: the box says what failed, and where.
        if (detector.failure().isEmpty())
            gui::MessageDialog::showNow(gui::MessageDialog::AlreadyRunning);
        else
            gui::MessageDialog::showNow(gui::MessageDialog::FileWriteError, detector.failure());
        return -1;
    }

    // Listed after every real port, so a real QN-4T is found first; it holds a memory in use,
    // filled on its own thread while the window is being built.
    std::unique_ptr<platform::instrument::SimulatedInstrument> simulated;
    if (!QCoreApplication::arguments().contains(kNoSimulatedInstrument)) {
        simulated = std::make_unique<platform::instrument::SimulatedInstrument>(
            platform::instrument::SimulatedInstrument::kDefaultPortName, platform::instrument::fillDemoMemory);
    }
    // For screenshots: a folder offered as one more mounted volume, a memory card.
    if (const QString card = qEnvironmentVariable("TONALIS_CARD_VOLUME"); !card.isEmpty()) {
        setMountedVolumeSource({});
        const MountedVolumeList volumes = mountedVolumes() << MountedVolume{card, QStringLiteral("QN4T CARD")};
        setMountedVolumeSource([volumes] { return volumes; });
    }

    kub::ted::gui::keepWaitingWindowPaintedDuringApplies();

    gui::MessageDialog::setEnabledGlobally(false);
    int result = 0;
    {
        // Never destroyed: once it has closed, saved what it keeps and the communication has
        // stopped, the process's exit takes its many thousand widgets at once, where deleting them
        // one by one made the close wait.
        auto *window = new gui::MainWindow;
        window->show();
        // For screenshots: open this package in the package editor and start on the page of this
        // mode button.
        const QString openPackage = qEnvironmentVariable("TONALIS_OPEN_PACKAGE");
        if (auto *editor = openPackage.isEmpty() ? nullptr : window->findChild<gui::DataPackageContentsTreeView *>())
            editor->reload(openPackage);
        const QString startMode = qEnvironmentVariable("TONALIS_START_MODE");
        if (auto *mode = startMode.isEmpty() ? nullptr : window->findChild<QToolButton *>(startMode))
            mode->click();
        // And show this category's lists (its tag, e.g. PHRASE).
        const QString startCategory = qEnvironmentVariable("TONALIS_START_CATEGORY");
        auto *selector = window->findChild<QComboBox *>(QStringLiteral("comboBoxNormal"));
        for (int i = 0; selector && !startCategory.isEmpty() && i < selector->count(); ++i) {
            const auto *category = selector->itemData(i).value<data::const_DataCategory *>();
            if (category && category->tag() == startCategory)
                selector->setCurrentIndex(i);
        }
        if (QCoreApplication::arguments().contains(kTestController)) {
            QTimer::singleShot(0, window, [window] {
                // Beside the main window where the screen has room, else where the system puts it.
                QWidget *controller = kub::ted::gui::GeneralController::instance();
                const QRect beside(window->frameGeometry().topRight() + QPoint(1, 0), controller->frameSize());
                if (window->screen()->availableGeometry().contains(beside))
                    controller->move(beside.topLeft());
                kub::ted::gui::GeneralController::showController();
            });
        }
        if (UnattendedRun::isRequested())
            UnattendedRun::reportShown(window, window->isConnected());
        result = QApplication::exec();
        stopCommunication();
    }
    kub::ted::data::PsSetApplyHook({});
    return result;
}
