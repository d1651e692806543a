#include "BaseKeyboardCommunicator.h"

#include "CommunicationThread.h"

#include <DeviceHandler.h>

namespace kub::skpr::comm {

std::atomic<BaseKeyboardCommunicator *> BaseKeyboardCommunicator::instance_{nullptr};
QRecursiveMutex BaseKeyboardCommunicator::instanceMutex_;

BaseKeyboardCommunicator::BaseKeyboardCommunicator(QObject *parent)
    : QObject(parent), deviceHandler_(new midi::DeviceHandler)
{
    connected_ = deviceHandler_->openBySearch();
    thread_ = new CommunicationThread;
    thread_->start(QThread::InheritPriority);
}

BaseKeyboardCommunicator::~BaseKeyboardCommunicator()
{
    thread_->quit();
    thread_->wait();
    delete thread_;
    deviceHandler_->close();
    delete deviceHandler_;
    BaseKeyboardCommunicator *self = this;
    instance_.compare_exchange_strong(self, nullptr);
}

CommandQueues &BaseKeyboardCommunicator::queues()
{
    return thread_->queues();
}

void BaseKeyboardCommunicator::enqueue(int queue, const CommandPtr &command)
{
    thread_->queues().enqueue(queue, command);
}

bool BaseKeyboardCommunicator::reconnect()
{
    queues().clearAll();
    connected_ = deviceHandler_->openBySearch();
    return connected_;
}

bool BaseKeyboardCommunicator::reconnectByNames(const QString &inName, const QString &outName)
{
    queues().clearAll();
    connected_ = deviceHandler_->openByNames(inName, outName);
    return connected_;
}

void BaseKeyboardCommunicator::closeDevice()
{
    deviceHandler_->close();
    connected_ = false;
}

void BaseKeyboardCommunicator::batchCancelWiring(AbstractCommand *command)
{
    const bool up = connect(command, SIGNAL(cancelRequested()), this, SIGNAL(cancelRequestedFromCommand()),
                            Qt::DirectConnection);
    const bool down = connect(this, SIGNAL(cancelRequestedFromCommand()), command, SLOT(cancel()), Qt::DirectConnection);
    Q_ASSERT(up && down);
    Q_UNUSED(up);
    Q_UNUSED(down);
}

} // namespace kub::skpr::comm
