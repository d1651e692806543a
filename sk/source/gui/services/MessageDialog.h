#pragma once

// The one place where the program tells the user about an error or asks a question. Errors are
// requested by id from any thread and shown later on the GUI thread; questions are asked on the
// GUI thread, except the replace question, which a worker thread asks and waits for. While boxes
// are switched off, errors are dropped and questions give their negative answer at once.

#include <sk/source/gui/services/MessagePresenter.h>

#include <sk/source/base/CommandErrorCode.h>

#include <QMessageBox>
#include <QObject>
#include <QVariant>

#include <atomic>
#include <memory>

namespace kub::skpr::gui {

class MessageDialog : public QObject
{
    Q_OBJECT

public:
    enum MessageType {
        None = 0,
        CommunicationError = 1,
        FileReadError = 2,
        FileWriteError = 3,
        FileFormatError = 4,
        AlreadyRunning = 5,
        MemoryFull = 6,
        ModelNameMismatch = 7,
        FileTooLarge = 8,
        PianoDataIsDifferent = 9,
        PhraseConvertError = 10,
        BulkDumpIsDisabled = 11,
    };
    Q_ENUM(MessageType)

    // The replace question's waiting thread looks for the answer this often.
    static constexpr int kConfirmReplacePollMs = 10;
    // After this long unanswered the replace question counts as No, so that a GUI thread that
    // never delivers the question cannot hold the asking thread for ever.
    static constexpr int kDefaultConfirmReplaceTimeLimitMs = 10 * 60 * 1000;

    // Creates the process-wide instance on the calling (GUI) thread and wires its queued requests.
    static MessageDialog *createInstance();
    static MessageDialog *instance();

    // Null restores the real message boxes.
    static void setPresenter(std::shared_ptr<MessagePresenter> presenter);
    // What shows every box; windows with questions of their own ask through it too.
    static MessagePresenter &presenter();
    static void setEnabledGlobally(bool enabled);
    static bool isEnabledGlobally();
    static void setConfirmReplaceTimeLimit(int ms);

    static QString messageText(int type);
    static bool appendsDetail(int type);
    // Command error code to message id; None for codes that show nothing.
    static int commandErrorMessageType(int code);

    // From any thread.
    static void request(int type, const QVariant &detail = QVariant());
    static void requestFileError(int fileResult, const QVariant &detail);
    static void requestCommandError(comm::CommandErrorCode::T code, const QVariant &detail);
    static void requestFileFormatError(const QVariant &detail);
    static void requestCommunicationError();
    static void requestMemoryFull();
    // Shows the box at once, on the GUI thread; for main before the event loop runs.
    static void showNow(int type, const QVariant &detail = QVariant());

    // On the GUI thread.
    // An editor's warning: a box titled "Caution" with the text and OK.
    static void showCaution(const QString &text);
    static QMessageBox::StandardButton askYesNoCancel(const QString &text);
    static bool askYesNo(const QString &text);
    static QMessageBox::StandardButton askSaveUserWaveChanges();
    static QMessageBox::StandardButton askSavePackageChanges();
    static bool askExit();
    static bool askResetCurrentData();
    static bool askCalibrateMidiOutInterval();
    static bool askRestoreFrom(const QString &name);
    static bool askSendPackage(const QString &name);
    // Asked by a copy into a PC folder before a file replaces one of the same name: Yes, Yes to
    // All, No (the default), No to All or Cancel.
    static QMessageBox::StandardButton askReplaceFile(const QString &path);
    // The question closes unanswered (false) when sender emits signal meanwhile.
    static bool askCancel(QObject *sender, const char *signal);

    // From any thread; a worker thread waits, emitting waitRequired() every poll, until the GUI
    // thread has the answer, the question is abandoned or its time limit has passed.
    static QMessageBox::StandardButton requestConfirmReplace(const QString &text);

    // One action of the user's: the first Communication Error it requests on the calling
    // thread is shown, later ones are dropped, so that an instrument that stopped answering costs
    // the action one box; none where the user was told already (toldBefore). Scopes nest; the
    // outermost is the action.
    class TellOnce
    {
    public:
        explicit TellOnce(bool toldBefore);
        ~TellOnce();
        TellOnce(const TellOnce &) = delete;
        TellOnce &operator=(const TellOnce &) = delete;
        // False where the running action told it already; else true, and it counts as told.
        static bool takeTurn();

        // The running action's turn, taken out while input that waited is delivered within it.
        struct State {
            int depth = 0;
            bool told = false;
        };
        static State takeRunning();
        static void giveBackRunning(const State &state);

    private:
        static thread_local int depth_;
        static thread_local bool told_;
    };

    static bool connectToInstance(bool connect, const char *signal, QObject *receiver, const char *member,
                                  Qt::ConnectionType type = Qt::AutoConnection);

public slots:
    // Ends a pending replace question with No and closes its box; the program calls it on quitting.
    void abandonConfirmReplace();

signals:
    void requested(int type);
    void requested(int type, QVariant detail);
    void requestedConfirmReplace(QString text);
    void confirmReplaceFinished(QMessageBox::StandardButton button);
    void waitRequired();
    void confirmReplaceAbandoned();

private slots:
    void show(int type);
    void show(int type, QVariant detail);
    void confirmReplaceEntity(QString text);
    void setConfirmReplaceResult(QMessageBox::StandardButton button);

private:
    MessageDialog() = default;
    // A detail, where one is given, says what the failure means for the user's work.
    static void showCommunicationError(const QString &detail);
    static QMessageBox::StandardButton ask(const QString &text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QObject *closeSender = nullptr, const char *closeSignal = nullptr);

    // 0 while the pending replace question has no answer.
    std::atomic_int confirmReplaceResult{0};
    std::atomic_bool confirmReplacePending{false};
    // Questions asked and questions delivered to the GUI thread; a delivery that is not the
    // latest question belongs to one that was abandoned and is not shown.
    std::atomic_int confirmReplaceAsked{0};
    int confirmReplaceDelivered = 0;
};

} // namespace kub::skpr::gui
