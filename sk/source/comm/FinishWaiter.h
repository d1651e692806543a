#pragma once

#include <QMutex>
#include <QObject>
#include <QVariant>

#include <atomic>

namespace kub::ted::comm {

// Lets a thread wait for a command that runs on the communication thread: the command's
// finished(QVariant) reaches finishSlot directly, and wait() polls for it.
class FinishWaiter : public QObject {
    Q_OBJECT

public:
    static constexpr int kPollMs = 10;

    explicit FinishWaiter(QObject *parent = nullptr) : QObject(parent) {}

    // True once the command has finished; false when limitMs passed first.
    bool wait(int limitMs);
    QVariant result() const;
    bool isDone() const { return done_; }

public slots:
    void finishSlot(QVariant result);

private:
    QVariant result_;
    std::atomic_bool done_{false};
    mutable QMutex mutex_;
};

} // namespace kub::ted::comm
