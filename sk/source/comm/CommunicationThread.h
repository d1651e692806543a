#pragma once

#include <sk/source/comm/CommandQueues.h>

#include <QThread>

#include <atomic>

namespace kub::skpr::comm {

// Runs the queued commands one at a time, each to its end, on a thread of its own. One command
// per turn of the thread's event loop, so that a quit request is served between commands. An
// idle thread sleeps in its event loop until an enqueue wakes it: it takes no time while idle.
class CommunicationThread : public QThread {
    Q_OBJECT

public:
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
    // Set while no step of the loop is posted; an enqueue that clears it posts the next one.
    std::atomic<bool> idle_{false};
};

} // namespace kub::skpr::comm
