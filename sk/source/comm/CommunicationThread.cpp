#include <sk/source/comm/CommunicationThread.h>

#include <sk/source/base/CheckedConnect.h>

namespace kub::skpr::comm {

CommunicationThread::CommunicationThread(QObject *parent) : QThread(parent)
{
    moveToThread(this);
    kub::checkedConnect(this, SIGNAL(proceed()), this, SLOT(executeCommand()), Qt::QueuedConnection);
}

void CommunicationThread::run()
{
    emit proceed();
    exec();
}

void CommunicationThread::executeCommand()
{
    if (queues_.firstNonEmpty() < 0) {
        queues_.waitForWork(kIdleSleepMs);
    } else if (CommandPtr command = queues_.takeNext()) {
        command->run();
    }
    emit proceed();
}

} // namespace kub::skpr::comm

#include "moc_CommunicationThread.cpp"
