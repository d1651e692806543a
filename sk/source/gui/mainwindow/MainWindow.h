#pragma once

// The one top-level window the user works in: a column of mode buttons beside the pages, the
// progress panel below them. It wires the pages, lists and services together, follows the
// instrument's connection and decides at close whether the program may end.

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/SingleShotTimer.h>
#include <sk/source/gui/services/CloseLockable.h>
#include "ui_MainWindow.h"

#include <sk/source/base/CommandErrorCode.h>

#include <QMainWindow>

#include <memory>

namespace kub::skpr::comm {
class KeyboardCommunicator;
}
namespace kub::skpr::etc {
class DeviceChangeEvent;
}

namespace kub::skpr::gui {

class DataReplaceUserConfirmChecker;
class SplashWindow;

class MainWindow : public QMainWindow, private Ui::MainWindow, public CloseLockable
{
    Q_OBJECT

public:
    static inline const QString kProductTitle = QStringLiteral("VORAN Tonalis for QN-4T");
    static inline const QString kDisconnectedText = QStringLiteral("<Disconnected>");

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void setCloseLocked(bool locked) override { closeLocked = locked; }
    void setSplashProgress(int stage, double value);
    // Gives window geometry (its client area) fitted into the primary screen's available area with
    // the frame the window system gives it so far: the frame no larger than the area, and moved
    // inside it (fittedWindowGeometry). A window whose minimum size is larger than the area keeps
    // that size, its frame's top-left corner at the area's. A stored rectangle reaches the window
    // only so: one larger than any screen would be drawn whole at every close, and edges near the
    // limits of int overflow.
    static void fitIntoAvailableGeometry(QWidget *window, const QRect &geometry);
    void connectProgress(QObject *source, const char *startSlot);

    bool isConnected() const { return connected; }
    // The timer the retries after a device arrival run on; the window owns it.
    void setReconnectTimer(SingleShotTimer *timer);

    // Every connection the constructor made by signature, with whether it took.
    using Connection = kub::ConnectionRecorder::Connection;
    const QList<Connection> &connections() const { return wiring.connections(); }
    // The form's objects, for whoever drives the window from outside (the screenshot switch, tests).
    const Ui::MainWindow &form() const { return *this; }

public slots:
    void showError(comm::CommandErrorCode::T code, QString detail);
    void reconnect(bool showMsg);
    void reconnect();

signals:
    void constructed();
    void transferModeTransitioned();
    void backupModeTransitioned();
    void packageEditModeTransitioned();
    void packageTransferModeTransitioned();
    void phraseConvertModeTransitioned();
    void userWaveConvertModeTransitioned();
    void audioModeTransitioned();
    void parameterEditModeTransitioned();
    void preferenceModeTransitioned();
    void midiDeviceConnectionSucceeded();
    void midiDeviceConnectionFailed();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Device arrival and removal broadcasts reach the window as events; all go on to the base.
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    bool reconnectResult(QString modelName);
    void on_aboutQtButton_clicked();
    void on_stackedWidget_currentChanged(int index);
    void emitModeTransitionedSignal(QWidget *page);
    void reconnectByReloadButton();
    void challengeReconnect();
    void devicePluggedEvent();
    void deviceUnpluggedEvent();
    void enableBackupMode();
    void disableBackupMode();
    void enablePackageTransferMode();
    void disablePackageTransferMode();
    void enableModeChange();
    void disableModeChange();
    void setNormalTextToKeyboardProgressBar();
    void setErrorTextToKeyoardProgressBar();
    void onClickModeButton();
    void slotParameterEditorInitializeProgress(double value);
    void reconnectSearchFinished(bool found);

private:
    struct Mode {
        QToolButton *button;
        QWidget *page;
        void (MainWindow::*signal)(); // null: the page announces nothing
    };

    void makeConnectionsBeforeFirstAttempt();
    void makeConnectionsAfterFirstAttempt();
    void wireCommandSources();
    void restoreDetachedTabs();
    void saveDetachedTabs();
    QList<Mode> modes() const;
    void setKeyboardWidgetsEnabled(bool enabled);
    void startReconnectTimer(int msec);
    void setKeyboardDisconnected();
    void deviceChangeEvent(const etc::DeviceChangeEvent *event);
    // Whether the instrument still answers as an accepted model; makes it current when so.
    bool acceptInstrument(QString modelName);

    bool connected = false;
    std::unique_ptr<SingleShotTimer> reconnectTimer = std::make_unique<SingleShotTimer>();
    int retryCount = 0;
    // A search of the current attempt runs; whether the reconnect timer started that attempt.
    bool searchPending = false;
    bool searchByTimer = false;
    SplashWindow *splash = nullptr;
    bool reconnectDone = false;
    bool closeLocked = false;
    comm::KeyboardCommunicator *communicator = nullptr;
    DataReplaceUserConfirmChecker *replaceChecker = nullptr;
    kub::ConnectionRecorder wiring;
};

} // namespace kub::skpr::gui
