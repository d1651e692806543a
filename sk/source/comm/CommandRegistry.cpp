/*
 * Commands and registries point at each other, and one process-wide lock guards both directions,
 * so either side can go first. Whichever is destroyed or released clears the other's pointer.
 */
#include <sk/source/comm/CommandRegistry.h>

#include <sk/source/comm/AbstractCommand.h>

#include <QMutex>
#include <QMutexLocker>

namespace kub::skpr::comm {

namespace {

// One lock for every registry and the registry pointers of the commands.
QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

CommandRegistry::~CommandRegistry()
{
    QMutexLocker lock(&registryMutex());
    for (AbstractCommand *command : std::as_const(commands_))
        command->registry_ = nullptr;
}

void CommandRegistry::add(AbstractCommand *command)
{
    QMutexLocker lock(&registryMutex());
    // A command belongs to one registry at most; adding it to a second moves it there.
    if (command->registry_ && command->registry_ != this)
        command->registry_->commands_.remove(command);
    command->registry_ = this;
    commands_.insert(command);
}

void CommandRegistry::cancelAll()
{
    QMutexLocker lock(&registryMutex());
    // cancel() runs under a mutex that is not recursive, so an override that led back to add(),
    // release() or cancelAll() would deadlock.
    for (AbstractCommand *command : std::as_const(commands_))
        command->cancel();
}

void CommandRegistry::release(AbstractCommand *command)
{
    QMutexLocker lock(&registryMutex());
    if (command->registry_) {
        command->registry_->commands_.remove(command);
        command->registry_ = nullptr;
    }
}

} // namespace kub::skpr::comm
