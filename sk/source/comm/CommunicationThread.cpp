#include <sk/source/comm/CommunicationThread.h>

#include <sk/source/base/CheckedConnect.h>

namespace kub::skpr::comm {

CommunicationThread::CommunicationThread(QObject *parent) : QThread(parent)
{
    moveToThread(this);
    kub::checkedConnect(this, SIGNAL(proceed()), this, SLOT(executeCommand()), Qt::QueuedConnection);
    // Called by the enqueuing thread after the command is in its queue.
    queues_.setWakeHandler([this] {
        if (idle_.exchange(false))
            emit proceed();
    });
}

void CommunicationThread::run()
{
    emit proceed();
    exec();
}

void CommunicationThread::executeCommand()
{
    if (CommandPtr command = queues_.takeNext()) {
        command->run();
        emit proceed();
        return;
    }
    // Idle: no next step is posted, so the event loop sleeps until an enqueue posts one or quit()
    // ends it. The second look closes the gap to an enqueue that came before idle_ was set:
    // whichever of the two clears idle_ posts the step, and only one of them can.
    idle_ = true;
    if (queues_.firstNonEmpty() >= 0 && idle_.exchange(false))
        emit proceed();
}

} // namespace kub::skpr::comm

#include "moc_CommunicationThread.cpp"
