#pragma once

#include <QMutex>
#include <QObject>
#include <QVariant>

#include <atomic>

namespace kub::ted::comm {

// Lets a thread wait for a command that runs on the communication thread: the command's
// started(QVariant) and finished(QVariant) reach the slots directly, and wait() polls for them.
class FinishWaiter : public QObject {
    Q_OBJECT

public:
    static constexpr int kPollMs = 10;

    explicit FinishWaiter(QObject *parent = nullptr) : QObject(parent) {}

    // True once the command has finished; false when it had not even started after turnLimitMs.
    // A command that runs ends by its own time-outs.
    bool wait(int turnLimitMs);
    QVariant result() const;

public slots:
    void startSlot(QVariant info);
    void finishSlot(QVariant result);

private:
    QVariant result_;
    std::atomic_bool started_{false};
    std::atomic_bool done_{false};
    mutable QMutex mutex_;
};

} // namespace kub::ted::comm
