#include <sk/source/comm/CommunicationThread.h>

namespace kub::skpr::comm {

CommunicationThread::CommunicationThread(QObject *parent) : QThread(parent)
{
    moveToThread(this);
    const bool ok = connect(this, SIGNAL(proceed()), this, SLOT(executeCommand()), Qt::QueuedConnection);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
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
