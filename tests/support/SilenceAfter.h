#pragma once

// An instrument that answers a few requests and then falls silent. The answers get the reply
// time-out the program was set up with, so a busy machine does not turn a late answer into
// silence; the reads that follow wait only the short time-out, set just before the last answer
// goes out.

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>

inline void silenceAfter(platform::instrument::SimulatedInstrument &instrument, int properReplies, int shortTimeoutMs)
{
    instrument.setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::Silent, properReplies,
                             [shortTimeoutMs] { kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(shortTimeoutMs); });
}
