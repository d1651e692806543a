/*
 * Builds the main window in a fixed order, then keeps pages, lists and instrument connection in
 * step through signals. The constructor wires what the first connection attempt needs, turns the
 * event loop until that attempt is answered, and wires the rest afterwards. An attempt ends in
 * reconnectResult, which makes the reported model current or puts the window into its disconnected
 * state; connected, searchPending and reconnectDone carry that state between the slots. Mode
 * buttons only switch the stacked page, and the page change announces the mode so that pages can
 * reload. Connection work that would meet running commands waits until the progress panel hides.
 */
#include <sk/source/gui/mainwindow/MainWindow.h>

#include <sk/source/gui/DataReplaceUserConfirmChecker.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/gui/SplashWindow.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/OwnStyle.h>
#include <sk/source/gui/services/ToolButtonStyle.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/gui/services/WindowPlacement.h>

#include <platform/win32/DeviceNotifyRegister.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/InDevice.h>
#include <sk/source/midi/OutDevice.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsItemStringTable.h>

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QWindow>

namespace kub::skpr::gui {

using data::KeyboardInfo;

namespace {

// The description that accepts the model (trimmed in place) and the firmware revision the
// instrument reports, or null.
KeyboardInfo *acceptedModel(QString &modelName, comm::KeyboardCommunicator *communicator, uint *revision = nullptr)
{
    // The trimmed name goes back through the reference, so the caller shows and stores the very
    // text that was looked up.
    modelName = modelName.trimmed();
    // The name is tested alone first, so the instrument is not asked for its version when no
    // description knows the model.
    if (!KeyboardInfo::findByModelName(modelName))
        return nullptr;
    const uint reported = communicator->requestVersionNumber();
    // Written even when the lookup below finds nothing for this revision, and left untouched by
    // the return above, so callers have to test the returned pointer first.
    if (revision)
        *revision = reported;
    return KeyboardInfo::find(modelName, reported);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    CloseLockable::setMainWindow(this);
    new etc::DeviceNotifyRegister(this);
    // Stays in force for the whole start; the end of the constructor lifts it after the splash has
    // closed.
    WaitingNotifierWindow::setSuppressed(true);
    // Creates the form's objects, so nothing of the form may be touched earlier. It also connects
    // slots named after an object and its signal, which is how on_stackedWidget_currentChanged and
    // on_aboutQtButton_clicked are reached; renaming a slot or its object breaks that without a
    // compile error.
    setupUi(this);
    const QString toolSheet = toolButtonStyleSheet();
    // The reload buttons have a class of their own, and a braced list in a loop takes a single
    // element type, hence the casts.
    for (QToolButton *button : {static_cast<QToolButton *>(transferReloadButton),
                                static_cast<QToolButton *>(backupReloadButton), packageNewButton, packageOpenButton,
                                packageSaveButton, packageEditReloadButton,
                                static_cast<QToolButton *>(packageTransferReloadButton)})
        button->setStyleSheet(toolSheet);
    setWindowTitle(kProductTitle);

    // Has to exist before the first setSplashProgress, which uses the pointer unchecked.
    splash = new SplashWindow(this);
    splash->show();
    setSplashProgress(0, 0.0);

    // An accepted answer reloads the category selector and emits the success signal, so their
    // receivers must be listening before the attempt starts.
    makeConnectionsBeforeFirstAttempt();
    replaceChecker = new DataReplaceUserConfirmChecker(this);
    communicator = comm::KeyboardCommunicator::instance();
    // Stands here and not in makeConnectionsBeforeFirstAttempt because the communicator pointer is
    // still null while that runs.
    wiring.connect(communicator, SIGNAL(reconnected(bool)), this, SLOT(reconnectSearchFinished(bool)));

    comboBoxPackage->setPackage(&treeViewPackageContents->package);
    tabWidgetPackage->setCurrentWidget(tabPackageCurrent);
    packageDataKeyboardLabel->dragOutEnabled = false;
    packageDataKeyboardLabel->acceptedSuffix = QStringLiteral(".ZPK");
    wiring.connect(commandProgressIndicator, SIGNAL(hided()), replaceChecker, SLOT(clearLastSelected()));

    // The lists and pages get the communicator before the attempt, since an accepted answer
    // already makes the lists load.
    keyboardTreeView->setCommunicator(communicator);
    keyboardTreeView->setReplaceChecker(replaceChecker);
    pcTreeView->setCommunicator(communicator);
    sendPackageButton->setCommunicator(communicator);
    treeViewPackageContents->setCommunicator(communicator);
    pageAudio->setCommunicator(communicator);
    pagePreference->setCommunicator(communicator);

    etc::Settings *settings = etc::Settings::instance();
    QString lastModel = settings->lastConnectedModel;
    KeyboardInfo *lastInfo = KeyboardInfo::find(lastModel, settings->lastConnectedRevision);
    // Until an instrument is accepted, the last model and revision seen stand in for it, or the
    // default description when none matches them.
    data::currentKeyboardInfo = lastInfo ? lastInfo : KeyboardInfo::defaultInfo();
    communicator->deviceHandler()->outWaitTime = int(settings->midiOutWaitTime);

    fitIntoAvailableGeometry(this, settings->windowGeometry);

    // The pictures are the same for every firmware of the model.
    const KeyboardInfo *model = KeyboardInfo::all().first();
    transferKeyboardIcon->setPixmap(QPixmap(model->keyboardImagePath()));
    backupDataKeyboardLabel->setPixmap(QPixmap(model->keyboardBigImagePath()));
    packageDataKeyboardLabel->setPixmap(QPixmap(model->keyboardBigImagePath()));
    QApplication::setWindowIcon(QIcon(model->windowIconPath()));

    // The first attempt's answer comes through the event loop; the user cannot act meanwhile.
    reconnectDone = false;
    reconnect(true);
    // reconnectResult ends the loop by setting reconnectDone, whether it accepts the instrument or
    // not; an answer given inside reconnect skips the loop. WaitForMoreEvents sleeps between
    // events, so a path through an attempt that never reached reconnectResult would leave the
    // start hanging here.
    while (!reconnectDone)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // The transfer page's lists get their category once the attempt has judged the instrument (an
    // accepted answer fills them itself), so the instrument list never keeps asking an instrument
    // that has not answered yet and ends the start with an error box.
    if (!connected)
        comboBoxNormal->reload();

    // Reaches initializeWithConfirm through the connection made before the attempt.
    // allReloadRequired is connected only further down, so one emitted here clicks no reload
    // button.
    packageNewButton->click();
    // The busy-state connections do not exist yet, so this hide runs none of their enabling slots.
    commandProgressIndicator->hide();
    setOwnFusionStyle(keyboardProgressBar, keyboardProgressBar);
    setOwnFusionStyle(packageProgressBar, packageProgressBar);
    makeConnectionsAfterFirstAttempt();
    wireCommandSources();
    setSplashProgress(0, 1.0);

    ted::data::PsItemStringTable::instance().addBuiltInItems();
    ted::data::EditorSettings::instance();
    // The window comes up with the Stage Setting tab and the rest follows in idle turns, unless a
    // tab is to be restored detached, which needs its tab built first.
    if (settings->anyDetachableTabDetached())
        pageParameterEditor->initializeEditors();
    else
        pageParameterEditor->initializeEditorsInIdleTurns();
    // The first attempt is not relayed to the editors; later ones are.
    wiring.connect(this, SIGNAL(midiDeviceConnectionSucceeded()), pageParameterEditor,
                   SIGNAL(midiDeviceConnectionSucceeded()));
    restoreDetachedTabs();
    setSplashProgress(2, 1.0);

    // The buttons are found by type, so one added to the frame is connected without a change here.
    // It still needs a row in modes(), or its click does nothing.
    for (QToolButton *button : frameModeChanger->findChildren<QToolButton *>())
        wiring.connect(button, SIGNAL(clicked()), this, SLOT(onClickModeButton()));
    for (QToolButton *button : {toolButtonForCheck, toolButtonForMultiple, toolButtonBackup, toolButtonAudioImport,
                                toolButtonUserWaveConvert})
        button->hide();
    // isHidden() reports a button's own hidden flag, whereas isVisible() would be false for all
    // three while the window is not shown. The first two were hidden just above, so the frame
    // stays only if toolButtonPhraseConvert is not hidden.
    frameWave->setVisible(!toolButtonAudioImport->isHidden() || !toolButtonUserWaveConvert->isHidden() ||
                          !toolButtonPhraseConvert->isHidden());

    // Makes both category selectors announce their category once more, now that the later
    // connections exist too.
    emit constructed();
    // Goes through onClickModeButton, so it has to follow the loop that connects the mode buttons.
    toolButtonParameterEdit->click();
    splash->close();
    WaitingNotifierWindow::setSuppressed(false);
    MessageDialog::setEnabledGlobally(true);
}

MainWindow::~MainWindow()
{
    // Another window may have registered itself since, and its registration has to stay.
    if (CloseLockable::mainWindow() == this)
        CloseLockable::setMainWindow(nullptr);
    // Without its native window the tree has no repaint manager, so deleting the many thousand
    // widgets below skips the walk each one would make of its own subtree for pending repaints.
    destroy();
}

// Holds the connections that the attempt and the rest of the constructor rely on. Signals and
// slots are named by text and matched at run time, so a misspelt signature still compiles; the
// recorder keeps whether each connection took.
void MainWindow::makeConnectionsBeforeFirstAttempt()
{
    // Splash and parameter edit page.
    wiring.connect(pageParameterEditor, SIGNAL(signalInitializeProgress(double)), this,
                   SLOT(slotParameterEditorInitializeProgress(double)));
    // Category selectors and the lists they drive.
    const char *categoryChanged = SIGNAL(currentCategoryChanged(kub::skpr::data::const_DataCategory*));
    const char *reloadCategory = SLOT(reload(kub::skpr::data::const_DataCategory*));
    wiring.connect(comboBoxNormal, categoryChanged, pcTreeView, reloadCategory);
    wiring.connect(comboBoxNormal, categoryChanged, keyboardTreeView, reloadCategory);
    wiring.connect(comboBoxPackage, categoryChanged, treeViewPackageContents, reloadCategory);
    wiring.connect(comboBoxPackage, categoryChanged, treeViewPackageEditPcFile, reloadCategory);
    wiring.connect(this, SIGNAL(constructed()), comboBoxNormal, SLOT(emitCurrentCategoryChangedSignal()));
    wiring.connect(this, SIGNAL(constructed()), comboBoxPackage, SLOT(emitCurrentCategoryChangedSignal()));
    // The list follows requested() and not clicked(): a mode change calls the button's request()
    // slot, while clicked() also runs reconnectByReloadButton, which a mere page change should
    // not.
    wiring.connect(transferReloadButton, SIGNAL(requested()), comboBoxNormal, SLOT(reload()));
    wiring.connect(packageEditReloadButton, SIGNAL(clicked()), comboBoxPackage, SLOT(reload()));
    wiring.connect(backupReloadButton, SIGNAL(requested()), pcBackupFileTreeView, SLOT(reload()));
    wiring.connect(packageTransferReloadButton, SIGNAL(requested()), dataPackageFileTreeView, SLOT(reload()));
    // Memory bars.
    wiring.connect(keyboardTreeView, SIGNAL(notifyMemoryDisplayRequired(bool)), keyboardProgressBar,
                   SLOT(setVisible(bool)));
    wiring.connect(keyboardTreeView, SIGNAL(notifyCategoryCurrentMemory(int)), keyboardProgressBar,
                   SLOT(setValue(int)));
    wiring.connect(keyboardTreeView, SIGNAL(notifyCategoryTotalMemory(int)), keyboardProgressBar,
                   SLOT(setMaximum(int)));
    wiring.connect(treeViewPackageContents, SIGNAL(notifyCategoryCurrentMemory(int)), packageProgressBar,
                   SLOT(setValue(int)));
    wiring.connect(treeViewPackageContents, SIGNAL(notifyCategoryTotalMemory(int)), packageProgressBar,
                   SLOT(setMaximum(int)));
    wiring.connect(treeViewPackageContents, SIGNAL(notifyMemoryDisplayRequired(bool)), packageProgressBar,
                   SLOT(setVisible(bool)));
    // Package editing.
    wiring.connect(packageSaveButton, SIGNAL(clicked()), treeViewPackageContents, SLOT(save()));
    wiring.connect(packageNewButton, SIGNAL(clicked()), treeViewPackageContents, SLOT(initializeWithConfirm()));
    wiring.connect(packageOpenButton, SIGNAL(clicked()), treeViewPackageContents, SLOT(openFileWithConfirm()));
    wiring.connect(treeViewPackageContents, SIGNAL(reloaded(QVariant)), treeViewPackageAllContents,
                   SLOT(reload(QVariant)));
    wiring.connect(treeViewPackageContents, SIGNAL(notifyPackageFileName(QString)), label_5, SLOT(setText(QString)));
    // Package transfer and transfers between lists.
    wiring.connect(packageDataKeyboardLabel, SIGNAL(packageFileDropped(QString)), sendPackageButton,
                   SLOT(beginSend(QString)));
    wiring.connect(dataPackageFileTreeView, SIGNAL(selected(QStringList)), sendPackageButton,
                   SLOT(fileSelected(QStringList)));
    // A finished area delete moves the panel's count on, as commandFinished does in
    // connectProgress.
    wiring.connect(keyboardTreeView, SIGNAL(areaDeleteFinished()), commandProgressIndicator,
                   SLOT(incrementCommandCountCurrent()));
    // Instrument connection.
    wiring.connect(pagePreference, SIGNAL(midiDeviceConnectionRequired()), this, SLOT(challengeReconnect()));
    // The outcome signals also come from attempts and checks the page did not ask for, such as
    // those after a device is plugged in or removed.
    wiring.connect(this, SIGNAL(midiDeviceConnectionSucceeded()), pagePreference,
                   SLOT(onSuccessMidiDeviceConnection()));
    wiring.connect(this, SIGNAL(midiDeviceConnectionFailed()), pagePreference, SLOT(onFailMidiDeviceConnection()));
}

// Holds back what must not react during the first attempt: until this runs, errors of the lists
// and pages do not reach showError, and mode signals reload nothing.
void MainWindow::makeConnectionsAfterFirstAttempt()
{
    // Memory bars.
    wiring.connect(keyboardTreeView, SIGNAL(notifyCategoryMemoryOk()), this,
                   SLOT(setNormalTextToKeyboardProgressBar()));
    wiring.connect(keyboardTreeView, SIGNAL(notifyCategoryMemoryError()), this,
                   SLOT(setErrorTextToKeyoardProgressBar()));
    wiring.connect(keyboardTreeView, SIGNAL(requireCategoryMemoryReset()), keyboardProgressBar, SLOT(reset()));
    // Package editing.
    wiring.connect(treeViewPackageContents, SIGNAL(allReloadRequired()), packageEditReloadButton, SLOT(click()));
    wiring.connect(treeViewPackageEditPcFile, SIGNAL(fileDeleted()), treeViewPackageContents, SLOT(reload()));
    wiring.connect(treeViewPackageEditPcFile, SIGNAL(fileRenamed()), treeViewPackageContents, SLOT(reload()));
    // Transfers between lists.
    wiring.connect(pcTreeView, SIGNAL(multipleBulkSendEndCommandStarted()), keyboardTreeView,
                   SLOT(procForBulkSessionIsEndWithNoError()));
    // Errors.
    const char *notifyError = SIGNAL(notifyError(comm::CommandErrorCode::T,QString));
    for (QObject *source : {static_cast<QObject *>(keyboardTreeView), static_cast<QObject *>(pagePhraseConvert),
                            static_cast<QObject *>(pageAudio)})
        wiring.connect(source, notifyError, this, SLOT(showError(comm::CommandErrorCode::T,QString)));
    // Instrument connection.
    for (QObject *button : {static_cast<QObject *>(transferReloadButton), static_cast<QObject *>(backupReloadButton),
                            static_cast<QObject *>(packageTransferReloadButton)})
        wiring.connect(button, SIGNAL(clicked()), this, SLOT(reconnectByReloadButton()));
    // A reload of the phrase page checks the connection as the reload buttons do. Entering its
    // mode calls reload() too, so the check can follow a page change.
    wiring.connect(pagePhraseConvert, SIGNAL(reloaded()), this, SLOT(reconnectByReloadButton()));
    // Busy state.
    for (const char *slot : {SLOT(disableModeChange()), SLOT(disableBackupMode()), SLOT(disablePackageTransferMode())})
        wiring.connect(communicator, SIGNAL(newHeavyCommandRegistered()), this, slot);
    wiring.connect(communicator, SIGNAL(newHeavyCommandRegistered()), pagePhraseConvert, SLOT(disableSettingPanel()));
    // Whatever a heavy command disables comes back only when the panel hides. A slot added to the
    // disabling list needs its partner here, or that part stays locked.
    for (const char *slot : {SLOT(enableModeChange()), SLOT(enableBackupMode()), SLOT(enablePackageTransferMode())})
        wiring.connect(commandProgressIndicator, SIGNAL(hided()), this, slot);
    wiring.connect(commandProgressIndicator, SIGNAL(hided()), pagePhraseConvert, SLOT(enableSettingPanel()));
    wiring.connect(commandProgressIndicator, SIGNAL(hided()), keyboardTreeView, SLOT(clearIgnoreRow()));
    // Mode changes: each page reloads when it becomes current.
    wiring.connect(this, SIGNAL(transferModeTransitioned()), transferReloadButton, SLOT(request()));
    wiring.connect(this, SIGNAL(backupModeTransitioned()), backupReloadButton, SLOT(request()));
    // The package list hangs on clicked() itself, and this button's clicked() is not wired to the
    // connection check, so click() serves here where the other buttons need request().
    wiring.connect(this, SIGNAL(packageEditModeTransitioned()), packageEditReloadButton, SLOT(click()));
    wiring.connect(this, SIGNAL(packageTransferModeTransitioned()), packageTransferReloadButton, SLOT(request()));
    wiring.connect(this, SIGNAL(audioModeTransitioned()), pageAudio, SLOT(reload()));
    wiring.connect(this, SIGNAL(phraseConvertModeTransitioned()), pagePhraseConvert, SLOT(reload()));
    wiring.connect(this, SIGNAL(preferenceModeTransitioned()), pagePreference, SLOT(reload()));
}

// The source must have all four signals; only the start slot is the caller's choice. Registering a
// command raises the panel's maximum and finishing one raises its count, so a command that never
// reports its end leaves the count short.
void MainWindow::connectProgress(QObject *source, const char *startSlot)
{
    wiring.connect(source, SIGNAL(commandStarted(QVariant)), commandProgressIndicator, startSlot);
    wiring.connect(source, SIGNAL(commandProgress(int,int)), commandProgressIndicator, SLOT(setProgressValue(int,int)));
    wiring.connect(source, SIGNAL(commandFinished(QVariant)), commandProgressIndicator,
                   SLOT(incrementCommandCountCurrent()));
    wiring.connect(source, SIGNAL(newCommandRegistered()), commandProgressIndicator, SLOT(incrementCommandCountMax()));
}

// Joins the sources and the progress panel in both directions: progress goes to the panel, and the
// panel's cancel and suspend requests become known to the sources. It runs after setupUi, since
// the list is made of form objects and views inside the pages.
void MainWindow::wireCommandSources()
{
    const char *start = SLOT(start(QVariant));
    QList<QObject *> sources{pcTreeView, keyboardTreeView, treeViewPackageContents, sendPackageButton,
                             pagePhraseConvert->phraseTreeView()};
    sources += pageAudio->commandViews();
    for (QObject *source : std::as_const(sources))
        connectProgress(source, start);

    const char *cancel = SIGNAL(cancelRequested());
    const char *suspend = SIGNAL(suspendChangeRequested(bool));
    // The sender and the signal's text are only stored in the source, not connected here. A source
    // that is neither a tree view nor a command button is passed over and gets the progress
    // connections alone.
    for (QObject *source : std::as_const(sources)) {
        if (auto *view = qobject_cast<BaseTreeView *>(source)) {
            view->cancelSender = view->suspendSender = commandProgressIndicator;
            view->cancelSignal = cancel;
            view->suspendSignal = suspend;
        } else if (auto *button = qobject_cast<AbstractCommandButton *>(source)) {
            button->cancelSender = button->suspendSender = commandProgressIndicator;
            button->cancelSignal = cancel;
            button->suspendSignal = suspend;
        }
    }
}

// Stored records are looked up by tab id and not by position, so a changed tab order does not
// detach the wrong tab.
void MainWindow::restoreDetachedTabs()
{
    etc::Settings *settings = etc::Settings::instance();
    for (DetachableTabWidget *tabs : std::as_const(DetachableTabWidget::instances)) {
        for (int i = 0; i < tabs->count(); ++i) {
            etc::DetachableTabSettings record;
            settings->loadDetachableTabSettings(record, tabs->tabId(i));
            if (!record.detached)
                continue;
            // Relies on a detached tab keeping its index, as the loop goes on by index and asks
            // for container i right after.
            tabs->detachTab(i, false);
            // Without a stored size the window keeps the page's, as a detach from the menu gives.
            // It is made at once, so that its frame is known where the window system tells it
            // early; the parameter edit page shows it at the end of the start anyway.
            if (record.geometry.isValid()) {
                QWidget *window = tabs->tabContainer(i);
                // Called for its side effect: it creates the native window, without which
                // windowHandle() is null and the fitting would reckon with no frame.
                window->winId();
                fitIntoAvailableGeometry(window, record.geometry);
            }
        }
    }
}

// Writes a record for attached tabs as well, so that a tab put back into its page is stored as
// such.
void MainWindow::saveDetachedTabs()
{
    QList<etc::DetachableTabSettings> records;
    for (DetachableTabWidget *tabs : std::as_const(DetachableTabWidget::instances)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QWidget *container = tabs->tabContainer(i);
            // For an attached tab the geometry is merely its place inside the page;
            // restoreDetachedTabs skips such a record before it looks at the rectangle.
            records.append({tabs->tabId(i), tabs->isDetached(i), container->geometry(), container->isMaximized()});
        }
    }
    etc::Settings::instance()->saveDetachableTabSettings(records);
}

// The constructor reports stage 0 until its wiring is done and stage 2 after the detached tabs;
// stage 1 is fed by the parameter editor's own progress.
void MainWindow::setSplashProgress(int stage, double value)
{
    splash->setStageProgress(stage, value);
}

void MainWindow::fitIntoAvailableGeometry(QWidget *window, const QRect &geometry)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen there is nothing to fit into, and the window keeps the geometry it has.
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // As far as the window system has told it (nothing before the window is made).
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QRect placed = fittedWindowGeometry(geometry, frame, available);
    window->setGeometry(placed);
    // The window may refuse to get smaller than its minimum. The size it took is then fitted
    // again, but only the corner of the result is used, as the smaller size would be refused
    // again. With no frame, an area of 1280 by 720 at 0,0 and a minimum of 1400 by 800, the window
    // stays 1400 by 800 and ends at 0,0.
    if (window->size() != placed.size()) {
        const QRect larger(placed.topLeft(), window->size());
        window->setGeometry(QRect(fittedWindowGeometry(larger, frame, available).topLeft(), window->size()));
    }
}

// One table serves both directions: onClickModeButton goes from button to page,
// emitModeTransitionedSignal from page to signal. It is built from the form's members at each
// call, so it holds real pointers only after setupUi.
QList<MainWindow::Mode> MainWindow::modes() const
{
    return {
        {toolButtonTransfer, pageTransfer, &MainWindow::transferModeTransitioned},
        {toolButtonBackup, pageBackup, &MainWindow::backupModeTransitioned},
        {toolButtonPackageEdit, pagePackageEdit, &MainWindow::packageEditModeTransitioned},
        {toolButtonPackageTransfer, pagePackageTransfer, &MainWindow::packageTransferModeTransitioned},
        {toolButtonUserWaveConvert, pageUserWave, &MainWindow::userWaveConvertModeTransitioned},
        {toolButtonPhraseConvert, pagePhraseConvert, &MainWindow::phraseConvertModeTransitioned},
        {toolButtonAudioImport, pageAudio, &MainWindow::audioModeTransitioned},
        {toolButtonParameterEdit, pageParameterEditor, &MainWindow::parameterEditModeTransitioned},
        {toolButtonPreference, pagePreference, &MainWindow::preferenceModeTransitioned},
        {toolButtonForCheck, pageForCheck, nullptr},
        {toolButtonForMultiple, pageForMultiple, nullptr},
    };
}

// Only switches the page; the stacked widget's currentChanged leads on to the mode signal. The
// button of the page already shown therefore announces nothing. It depends on sender(), so a
// direct call finds no button.
void MainWindow::onClickModeButton()
{
    for (const Mode &mode : modes()) {
        if (mode.button == sender()) {
            stackedWidget->setCurrentWidget(mode.page);
            return;
        }
    }
}

void MainWindow::on_stackedWidget_currentChanged(int index)
{
    QWidget *page = stackedWidget->widget(index);
    emitModeTransitionedSignal(page);
    // The editor's detached windows follow its page: they show while it is current and hide with
    // any other.
    pageParameterEditor->setDetachedWindowVisibles(page == pageParameterEditor);
}

// The queues are cleared before the mode is announced, because receivers of the signal reload
// their pages and queue new reads, which a later clearing would throw away.
void MainWindow::emitModeTransitionedSignal(QWidget *page)
{
    // Queued reads belong to the page being left; queued parameter writes must still reach the
    // instrument, or it would keep older values than the editors show. The model-name query
    // belongs to the connection, not to a page: dropped, it would answer with no name, and the
    // window would close a working instrument.
    if (communicator) {
        for (int queue = 0; queue < comm::CommandQueues::kQueueCount; ++queue) {
            if (queue != comm::KeyboardCommunicator::kModelQueue)
                communicator->clearQueuedQueries(queue);
        }
    }
    stackedWidget->setFocus(Qt::OtherFocusReason);
    for (const Mode &mode : modes()) {
        if (mode.page == page && mode.signal)
            emit(this->*mode.signal)();
    }
}

void MainWindow::enableModeChange()
{
    frameModeChanger->setEnabled(true);
}

// Disabling the frame disables the buttons inside it, so the user cannot change the page with them
// while heavy commands run.
void MainWindow::disableModeChange()
{
    frameModeChanger->setEnabled(false);
}

void MainWindow::enableBackupMode()
{
    pageBackup->setEnabled(true);
}

// Switches the page as a whole. A widget inside it that setKeyboardWidgetsEnabled has disabled
// stays disabled when the page is enabled again.
void MainWindow::disableBackupMode()
{
    pageBackup->setEnabled(false);
}

void MainWindow::enablePackageTransferMode()
{
    pagePackageTransfer->setEnabled(true);
}

void MainWindow::disablePackageTransferMode()
{
    pagePackageTransfer->setEnabled(false);
}

void MainWindow::slotParameterEditorInitializeProgress(double value)
{
    // The tabs built in idle turns after the window shows report too; the closed splash takes
    // none of it, so nothing turns the event loop in the middle of a build step.
    if (splash->isVisible())
        setSplashProgress(1, value);
}

void MainWindow::on_aboutQtButton_clicked()
{
    QApplication::aboutQt();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi(this);
        // Comes after retranslateUi, which sets the form's own texts again. While the first
        // attempt is still open the plain title stays, since nothing is known about the instrument
        // yet.
        setWindowTitle(connected || !reconnectDone ? kProductTitle : kProductTitle + u' ' + kDisconnectedText);
    }
}

// The refusals come first and the settings are written only after all of them have passed, so a
// close that is turned down stores nothing.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // The base class accepts the event, so each refusal below has to ignore it afterwards.
    QMainWindow::closeEvent(event);
    // The lock is tested first, so a locked window does not ask about saving the package.
    if (closeLocked || !treeViewPackageContents->confirmSaveIfModified()) {
        event->ignore();
        return;
    }
    if (commandProgressIndicator->isVisible()) {
        if (!MessageDialog::askExit()) {
            event->ignore();
            return;
        }
        // The user has just agreed to leave, so the cancel must not ask a second time.
        commandProgressIndicator->requestCancelWithoutConfirm();
    }
    etc::Settings *settings = etc::Settings::instance();
    // A maximized window's geometry is that of the maximized state; skipping it keeps the last
    // normal rectangle for the next start.
    if (!isMaximized()) {
        settings->windowGeometry = geometry();
        settings->save();
    }
    saveDetachedTabs();
    // Detached tabs are windows of their own and have to close too, which is why their state is
    // saved before this.
    QApplication::closeAllWindows();
}

// Instrument connection.

void MainWindow::reconnect()
{
    reconnect(true);
}

// The flag is ignored, so both overloads do the same. The outcome comes later through
// reconnectResult; connected may be unchanged when this returns.
void MainWindow::reconnect(bool)
{
    // Commands are running while the panel shows, so the attempt waits for it to hide.
    // challengeReconnect removes this connection when it runs.
    if (commandProgressIndicator->isVisible()) {
        kub::checkedConnect(commandProgressIndicator, SIGNAL(hided()), this, SLOT(challengeReconnect()));
        return;
    }
    // challengeReconnect calls straight into this method, so sender() still names the timer when
    // its timeout started the attempt.
    const bool byTimer = sender() == reconnectTimer.get();
    // The search under way answers this request as well, and is retried when either may be.
    if (searchPending) {
        searchByTimer = searchByTimer || byTimer;
        return;
    }
    etc::Settings *settings = etc::Settings::instance();
    // Without the automatic search the stored ports are opened directly. searchPending stays false
    // on this path, so reconnectSearchFinished takes no part and a failure is not retried.
    if (!settings->midiAutoSearch) {
        // Whether the ports opened shows in the model name: none without them.
        communicator->reconnectByNames(settings->midiInDevice, settings->midiOutDevice);
        communicator->requestModelName(this, SLOT(reconnectResult(QString)));
        return;
    }
    // Set before the search starts, since a result delivered inside startReconnect would otherwise
    // be dropped as one this window did not ask for.
    searchPending = true;
    searchByTimer = byTimer;
    communicator->deviceHandler()->setPreferredPorts(settings->midiInDevice, settings->midiOutDevice);
    communicator->startReconnect();
}

void MainWindow::reconnectSearchFinished(bool found)
{
    if (!searchPending)
        return; // a search this window did not ask for
    // Cleared before the outcome is passed on, so a new attempt asked for by a receiver of the
    // failure signal is not swallowed as part of this one.
    searchPending = false;
    if (found) {
        etc::Settings *settings = etc::Settings::instance();
        const midi::DeviceHandler *ports = communicator->deviceHandler();
        settings->midiInDevice = ports->inDevice->info().name();
        settings->save();
        settings->midiOutDevice = ports->outDevice->info().name();
        settings->save();
        // A port that answers is not yet an accepted instrument; reconnectResult decides that when
        // the name arrives.
        communicator->requestModelName(this, SLOT(reconnectResult(QString)));
        return;
    }
    // No port answered, so there is nobody to ask for a model name: the attempt has failed, once.
    reconnectResult(QString());
    // Only attempts begun by the timer are repeated. After a device arrival retryCount is 0, and
    // failures at 0, 1, 2 and 3 each start another attempt 3 seconds later; the fifth failure
    // finds 4 and stops.
    if (searchByTimer && retryCount <= 3) {
        ++retryCount;
        startReconnectTimer(3000);
    }
}

// The common end of an attempt, with an empty name when no port answered. Both outcomes set
// reconnectDone, on which the constructor waits.
bool MainWindow::reconnectResult(QString modelName)
{
    uint revision = 0;
    KeyboardInfo *info = acceptedModel(modelName, communicator, &revision);
    if (!info) {
        setKeyboardDisconnected();
        reconnectDone = true;
        return false;
    }
    // Set before comboBoxNormal->reload() refills the lists, so what they look up there already
    // belongs to the accepted model.
    data::currentKeyboardInfo = info;
    for (QLabel *label : {labelKeyboardName, labelBackupKeyboardName, labelPackageKeyboardName})
        label->setText(modelName);
    setKeyboardWidgetsEnabled(true);
    etc::Settings *settings = etc::Settings::instance();
    settings->lastConnectedModel = modelName;
    settings->save();
    settings->lastConnectedRevision = revision;
    settings->save();
    setWindowTitle(kProductTitle);
    comboBoxNormal->reload();
    // True before the success signal goes out, so a receiver that asks isConnected() gets the new
    // state.
    connected = true;
    emit midiDeviceConnectionSucceeded();
    reconnectDone = true;
    return true;
}

void MainWindow::challengeReconnect()
{
    // Takes away the wait set up by reconnect or deviceUnpluggedEvent, so that later hides of the
    // panel start no further attempts.
    kub::checkedDisconnect(commandProgressIndicator, SIGNAL(hided()), this, SLOT(challengeReconnect()));
    reconnect(false);
}

// While connected, a press only checks that the instrument still answers, using the removal check;
// otherwise it starts a new attempt.
void MainWindow::reconnectByReloadButton()
{
    if (connected)
        deviceUnpluggedEvent();
    else
        challengeReconnect();
}

void MainWindow::devicePluggedEvent()
{
    // A new arrival gets the full number of retries again. Since the timer is restarted each time,
    // several arrivals in quick succession lead to one attempt, a second after the last.
    retryCount = 0;
    startReconnectTimer(1000);
}

// A removal alone does not end the connection; the instrument is asked again and given up only if
// it no longer answers as an accepted model.
void MainWindow::deviceUnpluggedEvent()
{
    if (!connected)
        return;
    if (commandProgressIndicator->isVisible()) {
        // What follows the running commands is a full attempt and not the short check below.
        kub::checkedConnect(commandProgressIndicator, SIGNAL(hided()), this, SLOT(challengeReconnect()));
        return;
    }
    // A named copy, because acceptedModel trims its argument in place.
    QString modelName = communicator->modelName();
    if (!acceptedModel(modelName, communicator))
        setKeyboardDisconnected();
}

void MainWindow::startReconnectTimer(int msec)
{
    // A device plugged in beside a working instrument must not disturb the connection.
    if (connected)
        return;
    reconnectTimer->stop();
    // Unique, because this runs at every start of the timer and plain connections would add up to
    // several attempts per timeout. Connecting here also covers a timer put in later by
    // setReconnectTimer.
    kub::checkedConnect(reconnectTimer.get(), SIGNAL(timeout()), this, SLOT(challengeReconnect()),
                        Qt::UniqueConnection);
    reconnectTimer->start(msec);
}

void MainWindow::setReconnectTimer(SingleShotTimer *timer)
{
    // Deletes the former timer together with its connection and any pending timeout. The new one
    // must not be null, as startReconnectTimer uses it unchecked.
    reconnectTimer.reset(timer);
}

bool MainWindow::event(QEvent *event)
{
    // The type number is what makes the static cast below valid.
    if (event->type() == etc::DeviceChangeEvent::eventType())
        deviceChangeEvent(static_cast<const etc::DeviceChangeEvent *>(event));
    return QMainWindow::event(event);
}

void MainWindow::deviceChangeEvent(const etc::DeviceChangeEvent *event)
{
    // Devices that are not the instrument's end here; of the rest, only an arrival and a completed
    // removal have an effect.
    if (!etc::isInstrumentDeviceBroadcast(event->devicePath()))
        return;
    if (event->change() == etc::DeviceChangeEvent::Arrival)
        devicePluggedEvent();
    else if (event->change() == etc::DeviceChangeEvent::RemoveComplete)
        deviceUnpluggedEvent();
}

// Leaves data::currentKeyboardInfo alone, so the window goes on with the model it had last.
void MainWindow::setKeyboardDisconnected()
{
    // Cleared first, because startReconnectTimer refuses to start while it is true and no retry
    // would follow.
    connected = false;
    communicator->closeDevice();
    setWindowTitle(kProductTitle + u' ' + kDisconnectedText);
    for (QLabel *label : {labelKeyboardName, labelBackupKeyboardName, labelPackageKeyboardName})
        label->setText(kDisconnectedText);
    setKeyboardWidgetsEnabled(false);
    // Comes after closeDevice, so the list is not filled again from the instrument just given up.
    keyboardTreeView->reload();
    emit midiDeviceConnectionFailed();
}

void MainWindow::setKeyboardWidgetsEnabled(bool enabled)
{
    for (QWidget *widget : {widgetTransferKeyboard, widgetBackupKeyboard, widgetBackupSendReceive,
                            widgetPackageTransferKeyboard, widgetPackageTransferSend})
        widget->setEnabled(enabled);
}

void MainWindow::setNormalTextToKeyboardProgressBar()
{
    // QProgressBar replaces %p by the percentage and keeps the second % as text, so 30 of 120
    // reads "25% used".
    keyboardProgressBar->setFormat(tr("%p% used"));
}

void MainWindow::setErrorTextToKeyoardProgressBar()
{
    keyboardProgressBar->reset();
    keyboardProgressBar->setFormat(QStringLiteral("<Error>"));
    // A range of 0 to 1 with the value 0 draws an empty bar; a range of 0 to 0 would show the busy
    // animation instead. The error text stays until setNormalTextToKeyboardProgressBar replaces
    // the format.
    keyboardProgressBar->setMaximum(1);
    keyboardProgressBar->setMinimum(0);
    keyboardProgressBar->setValue(0);
}

void MainWindow::showError(comm::CommandErrorCode::T code, QString detail)
{
    MessageDialog::requestCommandError(code, QVariant(detail));
}

} // namespace kub::skpr::gui

#include "moc_MainWindow.cpp"
