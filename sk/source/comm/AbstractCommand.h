#pragma once

#include <sk/source/base/CommandErrorCode.h>

#include <QElapsedTimer>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>

#include <atomic>

namespace kub::skpr::midi {
class DeviceHandler;
}

namespace kub::skpr::comm {

class CommandRegistry;

// One operation on the instrument or one long job on PC files, run from start to end on the
// communication thread: started → prepare → steps until finish() → finalize → finished.
class AbstractCommand : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultReplyTimeoutMs = 1500;

    explicit AbstractCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);
    ~AbstractCommand() override;

    virtual QVariant info() const { return info_; }
    void setInfo(const QVariant &info) { info_ = info; }
    // Where a running command honours cancellation (and, in commands that can pause, suspension).
    virtual bool isCancelled();

    // Runs the whole command; only the communication thread (or a command running sub-commands)
    // calls it. No exception leaves it: a thrown error code becomes the command's error. A command
    // abandoned while it waited runs as cancelled.
    void run();
    // Takes a command out of its queue without running it: it ends as cancelled (unless it already
    // holds an error) and emits started and finished on the calling thread, so whoever counted it
    // sees it end.
    void discard();
    // Called by a synchronous waiter that gives up on a command still waiting for its turn: true
    // when the command will now never talk to the instrument, false when it has already started
    // (its own time-outs then end it).
    bool abandon();
    bool hasStarted() const { return phase_.load() != Queued; }
    // Milliseconds since the command last showed a sign of life (a step or a message); the
    // synchronous waits use it to bound a started command.
    qint64 quietMs() const;
    // True for commands that only ask the instrument (queries and reads): dropping one that waits
    // changes nothing on the instrument.
    virtual bool onlyAsks() const { return false; }
    // The longest a running command may stay quiet before something is wrong: its longest single
    // wait for the instrument.
    virtual int quietLimitMs() const { return replyTimeout(); }
    // Ends the step loop; with an error set, asks the series to cancel.
    void finish();
    // True when both ports are open; otherwise error 1 and finish.
    bool checkDevice();

    int errorCode() const { return errorCode_; }
    void setErrorCode(int code) { errorCode_ = code; }
    // The result record as it stands now; what finished(QVariant) carries.
    QVariant currentResult() const { return result(); }
    bool isSuspended() const { return suspended_; }
    bool isFinished() const { return finishedFlag_; }
    midi::DeviceHandler *deviceHandler() const { return deviceHandler_; }
    int replyTimeout() const { return replyTimeout_; }

    // The reply time-out of commands created from now on; tests shorten it.
    static void setDefaultReplyTimeout(int ms);
    static int defaultReplyTimeout();

signals:
    void progress(int done, int total);
    void started(QVariant info);
    void finished(QVariant result);
    void finished(QString result);
    void cancelRequested();

public slots:
    // Commands that run other work of their own stop it too.
    virtual void cancel();
    // Commands that keep a session going while paused start and stop that too.
    virtual void setSuspended(bool b);

protected:
    // A step or a message: the command is alive.
    void noteActivity();

    virtual void prepare() {}
    virtual void finalize() {}
    virtual void executeStep() = 0;
    virtual QVariant result() const = 0;
    virtual bool expectsReplies() const = 0;

private:
    friend class CommandRegistry;
    enum Phase { Queued, Running, Abandoned };

    void runSteps();
    void emitEnd();
    // Runs one piece of the command; an error it throws ends the command with that error.
    template <typename Work>
    void guarded(Work &&work);

    midi::DeviceHandler *deviceHandler_;
    std::atomic_bool finishedFlag_{false};
    QVariant info_;
    // Written from the GUI thread while the command runs on the communication thread.
    std::atomic_int errorCode_{CommandErrorCode::None};
    std::atomic_bool cancelFlag_{false};
    std::atomic_bool suspended_{false};
    std::atomic_int phase_{Queued};
    std::atomic<qint64> lastActivityMs_{0};
    QElapsedTimer clock_;
    int replyTimeout_;
    // The batch-cancel registry the command is listed in, if any; guarded by the registry.
    CommandRegistry *registry_ = nullptr;
};

// Commands are owned by shared pointers but belong to the thread that built them: the last
// release hands the object back to that thread, so cancel and suspend calls made there never
// meet a command being destroyed elsewhere.
using CommandPtr = QSharedPointer<AbstractCommand>;
CommandPtr adoptCommand(AbstractCommand *command);

} // namespace kub::skpr::comm
