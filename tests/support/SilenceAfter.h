#pragma once

// An instrument that answers a few requests and then falls silent. The answers get the reply
// time-out the program was set up with, so a busy machine does not turn a late answer into
// silence; the reads that follow wait only the short time-out, set just before the last answer
// goes out.

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>

inline void silenceAfter(platform::instrument::SimulatedInstrument &instrument, int properReplies, int shortTimeoutMs)
{
    instrument.setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::Silent, properReplies,
                             [shortTimeoutMs] { kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(shortTimeoutMs); });
}

// The instrument answers again, within the program's own reply time, and the program has heard it
// answer a read asked outside any action, as a reload asks: a change, which asks nothing of an
// instrument that stopped answering, reads it again from now on. Between two cases it ends what
// a silent instrument left: the question a change asks in passing may meet the silence, or its
// answer come after a short reply time on a busy machine, and the program would go on asking it
// into the next case, whose changes would take the instrument for silent.
inline void answerAgain(platform::instrument::SimulatedInstrument &instrument)
{
    namespace PS = kub::skpr::sysex::PS;
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kub::skpr::comm::AbstractCommand::kDefaultReplyTimeoutMs);
    instrument.setReplyFault(platform::instrument::SimulatedInstrument::ReplyFault::None);
    bool ok = false;
    kub::ted::comm::KeyboardCommunicatorTed::instance()->requestSingleValue(
        &ok, PS::System, kub::skpr::sysex::PsParam::System::SYSTEM_BULK_SESSION_ENABLE);
}
