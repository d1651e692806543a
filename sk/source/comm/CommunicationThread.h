#pragma once

#include <sk/source/comm/CommandQueues.h>

#include <QThread>

namespace kub::skpr::comm {

// Runs the queued commands one at a time, each to its end, on a thread of its own. One command
// per turn of the thread's event loop, so that a quit request is served between commands.
class CommunicationThread : public QThread {
    Q_OBJECT

public:
    // The longest an idle thread waits before it looks at its event loop again; a queued
    // command wakes it at once.
    static constexpr int kIdleSleepMs = 5;

    explicit CommunicationThread(QObject *parent = nullptr);

    CommandQueues &queues() { return queues_; }

signals:
    void proceed();

protected:
    void run() override;

private slots:
    void executeCommand();

private:
    CommandQueues queues_;
};

} // namespace kub::skpr::comm
