/*
 * Owns the device handler and the communication thread, and feeds commands into that thread's
 * queues. Each way of reconnecting first empties the queues, so waiting commands end as cancelled
 * instead of running against the newly opened ports. When a wired command fails, its
 * cancelRequested signal is relayed through this object to the whole batch.
 */
#include <sk/source/comm/BaseKeyboardCommunicator.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/CommunicationThread.h>

#include <sk/source/midi/DeviceHandler.h>

namespace kub::skpr::comm {

std::atomic<BaseKeyboardCommunicator *> BaseKeyboardCommunicator::instance_{nullptr};
QRecursiveMutex BaseKeyboardCommunicator::instanceMutex_;

BaseKeyboardCommunicator::BaseKeyboardCommunicator(QObject *parent)
    : QObject(parent), deviceHandler_(new midi::DeviceHandler)
{
    connected_ = deviceHandler_->openBySearch();
    // Direct, so the batch is cancelled inside the failing command's finish(), before that
    // restores its own error and flag. A queued call would arrive after the restore.
    kub::checkedConnect(this, SIGNAL(cancelRequestedFromCommand()), this, SLOT(cancelWiredCommands()),
                        Qt::DirectConnection);
    kub::checkedConnect(deviceHandler_, SIGNAL(searchFinished(bool)), this, SLOT(searchFinished(bool)));
    thread_ = new CommunicationThread;
    thread_->start(QThread::InheritPriority);
}

BaseKeyboardCommunicator::~BaseKeyboardCommunicator()
{
    // The thread has to end before the handler is closed and deleted, because running commands use
    // the handler.
    thread_->quit();
    thread_->wait();
    delete thread_;
    deviceHandler_->close();
    delete deviceHandler_;
    BaseKeyboardCommunicator *self = this;
    // Cleared only if it still points here, so a communicator that has taken over the place stays
    // registered.
    instance_.compare_exchange_strong(self, nullptr);
}

CommandQueues &BaseKeyboardCommunicator::queues()
{
    return thread_->queues();
}

const CommandQueues &BaseKeyboardCommunicator::queues() const
{
    return thread_->queues();
}

void BaseKeyboardCommunicator::enqueue(int queue, const CommandPtr &command)
{
    thread_->queues().enqueue(queue, command);
}

void BaseKeyboardCommunicator::discardAll(const QList<CommandPtr> &dropped)
{
    for (const CommandPtr &command : dropped)
        command->discard();
}

void BaseKeyboardCommunicator::clearCommandQueues()
{
    discardAll(queues().clearAll());
}

bool BaseKeyboardCommunicator::reconnect()
{
    clearCommandQueues();
    connected_ = deviceHandler_->openBySearch();
    return connected_;
}

bool BaseKeyboardCommunicator::reconnectByNames(const QString &inName, const QString &outName)
{
    clearCommandQueues();
    connected_ = deviceHandler_->openByNames(inName, outName);
    return connected_;
}

void BaseKeyboardCommunicator::startReconnect()
{
    clearCommandQueues();
    // Set before the search starts, so that it cannot overwrite the outcome searchFinished()
    // stores.
    connected_ = false;
    deviceHandler_->startSearch();
}

void BaseKeyboardCommunicator::searchFinished(bool found)
{
    // Stored before the signal, so receivers already find the new state.
    connected_ = found;
    emit reconnected(found);
}

void BaseKeyboardCommunicator::closeDevice()
{
    // The queues are kept: a command still waiting finds the ports closed in run() and ends with
    // the Communication error.
    deviceHandler_->close();
    connected_ = false;
}

void BaseKeyboardCommunicator::batchCancelWiring(AbstractCommand *command)
{
    // The way down goes through the registry, not a connection per command: the relay runs on
    // the communication thread while commands are released on theirs.
    batch_.add(command);
    kub::checkedConnect(command, SIGNAL(cancelRequested()), this, SIGNAL(cancelRequestedFromCommand()),
                        Qt::DirectConnection);
}

void BaseKeyboardCommunicator::cancelWiredCommands()
{
    batch_.cancelAll();
}

} // namespace kub::skpr::comm

#include "moc_BaseKeyboardCommunicator.cpp"
