#pragma once

// Whether the communicator has nothing queued and no transfer running. Tests wait for it between
// cases; a loaded machine can need a step time-out or two for a cancelled transfer and the series
// end it queued, so the wait is long, while an idle communicator ends it at once.

#include <sk/source/comm/BaseKeyboardCommunicator.h>
#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/comm/CommandQueues.h>

constexpr int kCommunicatorSettleMs = 30000;

inline bool communicatorIdle(const kub::skpr::comm::BaseKeyboardCommunicator &communicator)
{
    return communicator.queues().firstNonEmpty() < 0 && !kub::skpr::comm::BulkDumpCommand::isAnyRunning();
}
