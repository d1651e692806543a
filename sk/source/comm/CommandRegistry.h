#pragma once

#include <QSet>

namespace kub::skpr::comm {

class AbstractCommand;

// The commands of one batch: a failure of any of them cancels every other one still alive. A
// command leaves the registry when its last shared pointer lets it go, before it is destroyed,
// so a cancel from the communication thread never reaches a command being deleted elsewhere.
class CommandRegistry {
public:
    CommandRegistry() = default;
    CommandRegistry(const CommandRegistry &) = delete;
    CommandRegistry &operator=(const CommandRegistry &) = delete;
    ~CommandRegistry();

    void add(AbstractCommand *command);
    void cancelAll();

    // Takes a command out of whichever registry lists it.
    static void release(AbstractCommand *command);

private:
    QSet<AbstractCommand *> commands_;
};

} // namespace kub::skpr::comm
