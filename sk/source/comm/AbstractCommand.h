#pragma once

#include "CommandErrorCode.h"

#include <QObject>
#include <QVariant>

#include <atomic>

namespace kub::skpr::midi {
class DeviceHandler;
}

namespace kub::skpr::comm {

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
    // calls it. No exception leaves it: a thrown error code becomes the command's error.
    void run();
    // Ends the step loop; with an error set, asks the series to cancel.
    void finish();
    // True when both ports are open; otherwise error 1 and finish.
    bool checkDevice();

    int errorCode() const { return errorCode_; }
    void setErrorCode(int code) { errorCode_ = code; }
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
    void setSuspended(bool b);

protected:
    virtual void prepare() {}
    virtual void finalize() {}
    virtual void executeStep() = 0;
    virtual QVariant result() const = 0;
    virtual bool expectsReplies() const = 0;

private:
    void runSteps();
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
    int replyTimeout_;
};

} // namespace kub::skpr::comm
