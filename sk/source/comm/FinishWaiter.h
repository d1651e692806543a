#pragma once

#include <QMutex>
#include <QObject>
#include <QVariant>
#include <QWaitCondition>

namespace kub::skpr::comm {
class AbstractCommand;
}

namespace kub::ted::comm {

// Lets a thread wait for a command that runs on the communication thread: the command's
// started(QVariant) and finished(QVariant) reach the slots directly and wake wait().
class FinishWaiter : public QObject {
    Q_OBJECT

public:
    // How the wait ended.
    enum Outcome {
        Finished, // the command ran (or was discarded) and delivered its result
        NotStarted, // its turn did not come in time: abandoned, the instrument was not asked
        Stalled, // it started but showed no sign of life for longer than its own time-outs allow
    };
    // Room beyond a started command's own longest wait before the waiter stops trusting it.
    static constexpr int kQuietAllowanceMs = 1000;

    explicit FinishWaiter(QObject *parent = nullptr) : QObject(parent) {}

    // Waits for command to finish. A command that has not started after turnLimitMs is abandoned
    // (it will go by without asking the instrument); one that has started is waited for while it
    // keeps working, and cancelled once it stays quiet past its own limit.
    Outcome wait(skpr::comm::AbstractCommand *command, int turnLimitMs);
    QVariant result() const;

public slots:
    void startSlot(QVariant info);
    void finishSlot(QVariant result);

private:
    QVariant result_;
    bool done_ = false;
    mutable QMutex mutex_;
    QWaitCondition changed_;
};

} // namespace kub::ted::comm
