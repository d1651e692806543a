/*
 * Maps message ids to texts and puts boxes up through one replaceable presenter. An error request
 * becomes a queued signal of the single instance, whose show() slot builds the box later, on the
 * thread that created the instance. The replace question needs an answer back: the asking thread
 * emits it, then polls an atomic result, where the first answer written wins, be it a button, the
 * time limit or the program quitting. createInstance() has to come first: without an instance,
 * error requests are dropped and the replace question returns No.
 */
#include <sk/source/gui/services/MessageDialog.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/services/FileResultMessages.h>
#include <sk/source/gui/services/MessageBoxPresenter.h>

#include <platform/win32/gui/ShellFileOperations.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <utility>

namespace kub::skpr::gui {

namespace {

// Off at start: until setEnabledGlobally(true), show() drops its messages and the questions return
// their negative answer without a box.
std::atomic_bool boxesEnabled{false};
std::atomic_int confirmReplaceTimeLimitMs{MessageDialog::kDefaultConfirmReplaceTimeLimitMs};
// A plain copy of the holder's pointer, atomic so that a requesting thread can read it without
// touching the holder.
std::atomic<MessageDialog *> theInstance{nullptr};

std::unique_ptr<MessageDialog> &instanceHolder()
{
    static std::unique_ptr<MessageDialog> holder;
    return holder;
}

// Taken only with tryLock: a second Communication Error while one is open is dropped, also when
// it arrives through the open box's own event loop.
QMutex &communicationErrorMutex()
{
    static QMutex mutex;
    return mutex;
}

// Used on the GUI thread only.
std::shared_ptr<MessagePresenter> &presenterSlot()
{
    static std::shared_ptr<MessagePresenter> presenter = std::make_shared<MessageBoxPresenter>();
    return presenter;
}

// The text is the untranslated source string; messageText() translates it at each call, so the
// language installed at that moment counts.
struct MessageRow {
    const char *text;
    bool appendsDetail;
};

// Indexed by MessageType.
constexpr MessageRow kMessages[] = {
    {"", false},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "Communication Error"), false},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "File Read Error"), true},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "File Write Error"), true},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "File Format Error"), true},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "Already Running"), false},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "Memory Full"), false},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "Model Name Mismatch"), true},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "File Too Large"), true},
    // With the data the instrument holds instead, where the caller names it.
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "Piano Data is Different"), true},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "Phrase Convert Error"), true},
    {QT_TRANSLATE_NOOP("kub::skpr::gui::MessageDialog", "Bulk Dump is Disabled"), false},
};
constexpr int kMessageCount = int(std::size(kMessages));

// passesDetail decides whether the caller's detail is handed on at all; whether the message then
// shows it is up to appendsDetail in the table above.
struct CommandErrorRow {
    int type;
    bool passesDetail;
};

// Indexed by CommandErrorCode; the codes past the end (unset and beyond) show nothing.
constexpr CommandErrorRow kCommandErrors[] = {
    {MessageDialog::None, false},                 // none
    {MessageDialog::CommunicationError, false},   // communication
    {MessageDialog::MemoryFull, false},           // memory full
    {MessageDialog::FileFormatError, true},       // file format
    {MessageDialog::CommunicationError, false},   // protocol failure
    {MessageDialog::None, false},                 // cancelled
    {MessageDialog::FileReadError, true},         // file read
    {MessageDialog::FileWriteError, false},       // file write
    {MessageDialog::PianoDataIsDifferent, false}, // piano data different
    {MessageDialog::PhraseConvertError, true},    // phrase conversion
    {MessageDialog::FileTooLarge, true},          // file too large
    {MessageDialog::None, false},                 // other
    {MessageDialog::BulkDumpIsDisabled, false},   // bulk dump disabled
};
constexpr int kCommandErrorCount = int(std::size(kCommandErrors));
// A code added before Unset without a row here stops the build. Only the number of rows is
// checked, so their order has to be kept by hand.
static_assert(kCommandErrorCount == comm::CommandErrorCode::Unset);

// Null means an invalid variant or a null QString. An empty but non-null string counts as a detail
// here, and show() leaves it out of the text later.
bool isNullDetail(const QVariant &detail)
{
    return !detail.isValid() || (detail.metaType() == QMetaType::fromType<QString>() && detail.toString().isNull());
}

QString confirmationTitle()
{
    return QCoreApplication::translate("kub::skpr::gui::MessageDialog", "Confirmation");
}

// The prefix brings its own trailing space: "Restore from " and Gig give Restore from "Gig", with
// Sure? on the next line.
QString quoted(const QString &prefix, const QString &name)
{
    return prefix + QLatin1Char('"') + name + QStringLiteral("\",\nSure?");
}

} // namespace

MessageDialog *MessageDialog::createInstance()
{
    // A second call returns here, before the wiring below, so that no signal is connected twice
    // and no request shows two boxes.
    if (MessageDialog *existing = instance())
        return existing;
    // The string-based signatures below name these types, and a queued call can copy its arguments
    // only when their types are registered.
    qRegisterMetaType<QVariant>("QVariant");
    qRegisterMetaType<QMessageBox::StandardButton>("QMessageBox::StandardButton");
    auto *dialog = new MessageDialog;
    instanceHolder().reset(dialog);
    theInstance.store(dialog);
    // Queued even for a request from the GUI thread itself: the caller goes on at once, and the
    // box opens from the event loop, not in the middle of the caller's work.
    kub::checkedConnect(dialog, SIGNAL(requested(int)), dialog, SLOT(show(int)), Qt::QueuedConnection);
    kub::checkedConnect(dialog, SIGNAL(requested(int,QVariant)), dialog, SLOT(show(int,QVariant)),
                        Qt::QueuedConnection);
    // A replace question still open when the program quits must not hold its thread.
    if (QCoreApplication *app = QCoreApplication::instance())
        kub::checkedConnect(app, SIGNAL(aboutToQuit()), dialog, SLOT(abandonConfirmReplace()));
    // Copies into the PC folders ask and report through this service.
    setShellCopyPrompts({askReplaceFile, [](const QString &sourcePath, const QString &) {
                             // A failed copy is reported through the queue like other errors, with
                             // the source's file name alone as detail.
                             request(FileWriteError, QFileInfo(sourcePath).fileName());
                         }});
    return dialog;
}

MessageDialog *MessageDialog::instance()
{
    return theInstance.load();
}

void MessageDialog::setPresenter(std::shared_ptr<MessagePresenter> presenter)
{
    // The slot is refilled even for null, so presenter() can dereference it without a check.
    presenterSlot() = presenter ? std::move(presenter) : std::make_shared<MessageBoxPresenter>();
}

MessagePresenter &MessageDialog::presenter()
{
    return *presenterSlot();
}

void MessageDialog::setEnabledGlobally(bool enabled)
{
    boxesEnabled = enabled;
}

bool MessageDialog::isEnabledGlobally()
{
    return boxesEnabled;
}

void MessageDialog::setConfirmReplaceTimeLimit(int ms)
{
    // Zero or less means no limit. The waiting loop reads the value on each round, so a change
    // also reaches a question already waiting.
    confirmReplaceTimeLimitMs = ms;
}

QString MessageDialog::messageText(int type)
{
    // With 12 rows, ids 1 to 11 have a text; None, negative and larger ids give a null string.
    if (type <= None || type >= kMessageCount)
        return QString();
    return tr(kMessages[type].text);
}

bool MessageDialog::appendsDetail(int type)
{
    return type > None && type < kMessageCount && kMessages[type].appendsDetail;
}

int MessageDialog::commandErrorMessageType(int code)
{
    return code >= 0 && code < kCommandErrorCount ? kCommandErrors[code].type : None;
}

// Kept per thread: a scope limits only what its own thread requests, and other threads' errors are
// still shown.
thread_local int MessageDialog::TellOnce::depth_ = 0;
thread_local bool MessageDialog::TellOnce::told_ = false;

MessageDialog::TellOnce::TellOnce(bool toldBefore)
{
    // Only the outermost scope takes toldBefore; an inner one leaves the running action's state as
    // it is.
    if (depth_++ == 0)
        told_ = toldBefore;
}

MessageDialog::TellOnce::~TellOnce()
{
    if (--depth_ == 0)
        told_ = false;
}

bool MessageDialog::TellOnce::takeTurn()
{
    // Outside a scope each request gets its turn. Inside one, the first exchange returns the old
    // false and so grants it; later ones find true and are refused.
    if (depth_ == 0)
        return true;
    return !std::exchange(told_, true);
}

MessageDialog::TellOnce::State MessageDialog::TellOnce::takeRunning()
{
    // Depth 0 makes code that runs in between count as outside the action. The state has to be
    // given back on the same thread before the outer scope ends, or its destructor would count
    // down from 0 to -1 and never clear the state.
    return {std::exchange(depth_, 0), std::exchange(told_, false)};
}

void MessageDialog::TellOnce::giveBackRunning(const State &state)
{
    // Overwrites the present values, so scopes opened in between must have ended by now.
    depth_ = state.depth;
    told_ = state.told;
}

void MessageDialog::request(int type, const QVariant &detail)
{
    MessageDialog *dialog = instance();
    if (!dialog)
        return;
    // The turn is used up when the request is made, not when the box shows. It comes after the
    // instance check, so a request that nobody can receive does not spend it.
    if (type == CommunicationError && !TellOnce::takeTurn())
        return;
    if (isNullDetail(detail))
        emit dialog->requested(type);
    else
        emit dialog->requested(type, detail);
}

void MessageDialog::requestFileError(int fileResult, const QVariant &detail)
{
    // A result without a message becomes None; it is still queued, and show() drops it.
    request(fileResultToMessageType(fileResult), detail);
}

void MessageDialog::requestCommandError(comm::CommandErrorCode::T code, const QVariant &detail)
{
    if (code < 0 || code >= kCommandErrorCount)
        return;
    // The row may withhold the detail: code 7, file write, asks for File Write Error without it,
    // although that message could show one.
    const CommandErrorRow &row = kCommandErrors[code];
    request(row.type, row.passesDetail ? detail : QVariant());
}

void MessageDialog::requestFileFormatError(const QVariant &detail)
{
    request(FileFormatError, detail);
}

void MessageDialog::requestCommunicationError()
{
    request(CommunicationError);
}

void MessageDialog::requestMemoryFull()
{
    request(MessageType::MemoryFull);
}

void MessageDialog::showNow(int type, const QVariant &detail)
{
    // A direct call, past both the queue and TellOnce; show() still drops the message while boxes
    // are switched off.
    if (MessageDialog *dialog = instance())
        dialog->show(type, detail);
}

void MessageDialog::show(int type)
{
    show(type, QVariant());
}

void MessageDialog::show(int type, QVariant detail)
{
    if (!boxesEnabled)
        return;
    // Branches off before the table is consulted: this message has a guard against a second box,
    // and shows a detail although its row says it appends none.
    if (type == CommunicationError) {
        showCommunicationError(detail.toString());
        return;
    }
    if (type <= CommunicationError || type >= kMessageCount)
        return;
    QString text = messageText(type);
    const QString detailText = detail.toString();
    // File Read Error with the detail A.ZPK becomes two lines, the message and then the file name.
    if (appendsDetail(type) && !detailText.isEmpty())
        text += QLatin1Char('\n') + detailText;
    presenter().exec({QMessageBox::Warning, tr("Error"), text, QMessageBox::Ok, QMessageBox::NoButton});
}

void MessageDialog::showCommunicationError(const QString &detail)
{
    QMutex &mutex = communicationErrorMutex();
    // The mutex is not recursive, and the open box's event loop can bring the next error on this
    // same thread: a blocking lock() would wait for itself for ever.
    if (!mutex.tryLock())
        return;
    QString text = messageText(CommunicationError);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    presenter().exec({QMessageBox::Warning, tr("Error"), text, QMessageBox::Ok, QMessageBox::NoButton});
    // Released only after exec() has returned, so the guard covers the whole time the box is open.
    mutex.unlock();
}

void MessageDialog::showCaution(const QString &text)
{
    presenter().exec({QMessageBox::Warning, QStringLiteral("Caution"), text, QMessageBox::Ok, QMessageBox::NoButton});
}

QMessageBox::StandardButton MessageDialog::ask(const QString &text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton, QObject *closeSender,
                                               const char *closeSignal)
{
    // Sounds first, since exec() returns only when the question is over. Whether boxes are
    // switched on is for the callers to check before they come here.
    presenter().beep();
    return presenter().exec({QMessageBox::Question, confirmationTitle(), text, buttons, defaultButton}, closeSender,
                            closeSignal);
}

QMessageBox::StandardButton MessageDialog::askYesNoCancel(const QString &text)
{
    if (!boxesEnabled)
        return QMessageBox::Cancel;
    const QMessageBox::StandardButton answer =
        ask(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    // Closing the box counts as Cancel.
    return answer == QMessageBox::Yes || answer == QMessageBox::No ? answer : QMessageBox::Cancel;
}

bool MessageDialog::askYesNo(const QString &text)
{
    // Anything but Yes counts as no, a closed box included. While boxes are off, the left side
    // ends the expression before a sound or a box.
    return boxesEnabled && ask(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QMessageBox::StandardButton MessageDialog::askSaveUserWaveChanges()
{
    return askYesNoCancel(tr("User Wave Tone Data has Changed.\nSave Changes?"));
}

QMessageBox::StandardButton MessageDialog::askSavePackageChanges()
{
    return askYesNoCancel(tr("Package Data has Changed.\nSave Changes?"));
}

bool MessageDialog::askExit()
{
    return askYesNo(tr("Exit?"));
}

bool MessageDialog::askResetCurrentData()
{
    return askYesNo(tr("Reset Current Data,\nSure?"));
}

bool MessageDialog::askCalibrateMidiOutInterval()
{
    return askYesNo(tr("Calibrate MIDI OUT Interval,\nSure?"));
}

bool MessageDialog::askRestoreFrom(const QString &name)
{
    return askYesNo(quoted(tr("Restore from "), name));
}

bool MessageDialog::askSendPackage(const QString &name)
{
    return askYesNo(quoted(tr("Send Package "), name));
}

QMessageBox::StandardButton MessageDialog::askReplaceFile(const QString &path)
{
    if (!boxesEnabled)
        return QMessageBox::No;
    const QString text = tr("\"%1\" already exists.\nReplace it?").arg(QFileInfo(path).fileName());
    return ask(text,
               QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::Cancel,
               QMessageBox::No);
}

bool MessageDialog::askCancel(QObject *sender, const char *signal)
{
    // A box closed by the signal returns NoButton, which is not Yes and so gives false.
    return boxesEnabled
           && ask(tr("Cancel?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No, sender, signal)
                  == QMessageBox::Yes;
}

QMessageBox::StandardButton MessageDialog::requestConfirmReplace(const QString &text)
{
    MessageDialog *dialog = instance();
    if (!dialog)
        return QMessageBox::No;
    // Connected for the length of this call only; both connections are taken down again before it
    // returns.
    kub::checkedConnect(dialog, SIGNAL(requestedConfirmReplace(QString)), dialog, SLOT(confirmReplaceEntity(QString)));
    kub::checkedConnect(dialog, SIGNAL(confirmReplaceFinished(QMessageBox::StandardButton)), dialog,
                        SLOT(setConfirmReplaceResult(QMessageBox::StandardButton)));

    // The order matters: the old answer is cleared before the question counts as pending, and the
    // question is numbered before it is emitted, so that its delivery finds the matching number.
    dialog->confirmReplaceResult = 0;
    dialog->confirmReplacePending = true;
    ++dialog->confirmReplaceAsked;
    emit dialog->requestedConfirmReplace(text);

    QElapsedTimer waited;
    waited.start();
    // 0 stands for unanswered, which is why NoButton, itself 0, must never be stored as an answer.
    while (dialog->confirmReplaceResult == 0) {
        const int limit = confirmReplaceTimeLimitMs;
        if (limit > 0 && waited.hasExpired(limit)) {
            // Going through abandonConfirmReplace() both closes an open box and settles the
            // result. If a button was pressed just before, that answer stays and is returned.
            dialog->abandonConfirmReplace();
            break;
        }
        QThread::msleep(kConfirmReplacePollMs);
        emit dialog->waitRequired();
    }
    // From here on, a late delivery of this question fails isCurrent() and opens no box.
    dialog->confirmReplacePending = false;

    kub::checkedDisconnect(dialog, SIGNAL(requestedConfirmReplace(QString)), dialog,
                           SLOT(confirmReplaceEntity(QString)));
    kub::checkedDisconnect(dialog, SIGNAL(confirmReplaceFinished(QMessageBox::StandardButton)), dialog,
                           SLOT(setConfirmReplaceResult(QMessageBox::StandardButton)));
    return QMessageBox::StandardButton(dialog->confirmReplaceResult.load());
}

void MessageDialog::abandonConfirmReplace()
{
    int unanswered = 0;
    // No is stored only where there is no answer yet, and only then is the signal sent that closes
    // the box; an answered or absent question is left alone.
    if (confirmReplacePending && confirmReplaceResult.compare_exchange_strong(unanswered, QMessageBox::No))
        emit confirmReplaceAbandoned();
}

void MessageDialog::confirmReplaceEntity(QString text)
{
    // Late deliveries count too. If question 1 timed out undelivered and question 2 is asked, the
    // first delivery makes 1 against 2 asked and is dropped; the second makes 2 and is shown.
    const int delivered = ++confirmReplaceDelivered;
    const auto isCurrent = [this, delivered] {
        return confirmReplacePending && confirmReplaceResult == 0 && delivered == confirmReplaceAsked;
    };
    if (!isCurrent())
        return;
    if (!boxesEnabled) {
        emit confirmReplaceFinished(QMessageBox::No);
        return;
    }
    presenter().beep();
    QMessageBox::StandardButton answer = presenter().exec(
        {QMessageBox::Question, confirmationTitle(), tr("Replace ") + text + QStringLiteral(",\nSure?"),
         QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, QMessageBox::No},
        this, SIGNAL(confirmReplaceAbandoned()));
    // Checked again because the question may have been abandoned, and even a new one asked, while
    // the box was open; this answer must not settle the new one.
    if (!isCurrent())
        return;
    // A box closed without a button gives NoButton, which is 0 and would leave the asking thread
    // waiting.
    if (answer != QMessageBox::Yes && answer != QMessageBox::YesToAll && answer != QMessageBox::NoToAll)
        answer = QMessageBox::No;
    emit confirmReplaceFinished(answer);
}

void MessageDialog::setConfirmReplaceResult(QMessageBox::StandardButton button)
{
    // Replaces only 0, so an answer that comes after the question was abandoned does not overwrite
    // the No.
    int unanswered = 0;
    confirmReplaceResult.compare_exchange_strong(unanswered, int(button));
}

bool MessageDialog::connectToInstance(bool connect, const char *signal, QObject *receiver, const char *member,
                                      Qt::ConnectionType type)
{
    MessageDialog *dialog = instance();
    if (!dialog)
        return false;
    // The signal and member are SIGNAL() and SLOT() strings. The connection type matters for
    // connecting only, and false also means that there is no instance.
    return connect ? bool(kub::checkedConnect(dialog, signal, receiver, member, type))
                   : kub::checkedDisconnect(dialog, signal, receiver, member);
}

} // namespace kub::skpr::gui

#include "moc_MessageDialog.cpp"
