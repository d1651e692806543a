/*
 * Drains the simulated instrument's record of received messages and sorts them into one list per
 * kind. Three-byte control changes are picked out first; anything else is tried as a parameter
 * write and, if that decoder throws, as a read. What neither decoder accepts is dropped. Order is
 * kept within a list, but not between lists.
 */
#pragma once

// What the simulated instrument received since the last call, by kind: parameter writes,
// parameter reads and control changes.

#include <tests/support/ParameterWrites.h>

#include <sk/source/midi/sysex/IPRDecoder.h>

struct ParameterRead {
    int category, psId;
    kub::skpr::sysex::BlockNumber blocks;
};

struct ControlChange {
    int channel, controller, value;
    bool operator==(const ControlChange &) const = default;
};

struct InstrumentTraffic {
    QList<ParameterWrite> writes;
    QList<ParameterRead> reads;
    QList<ControlChange> controlChanges;
};

inline InstrumentTraffic takeInstrumentTraffic(platform::instrument::SimulatedInstrument &instrument)
{
    InstrumentTraffic traffic;
    for (const auto &e : takeReceivedMessages(instrument)) {
        // The mask removes the channel from the status byte: B2 40 00 passes and becomes channel
        // 2, controller 64, value 0.
        if (e.bytes.size() == 3 && (quint8(e.bytes[0]) & 0xF0) == 0xB0) {
            traffic.controlChanges << ControlChange{quint8(e.bytes[0]) & 0x0F, int(e.bytes[1]), int(e.bytes[2])};
            continue;
        }
        kub::skpr::sysex::IPSDecoder write;
        kub::skpr::sysex::IPRDecoder read;
        try {
            write.decode(e.bytes);
            const auto &h = write.header();
            // Only the first value of the message is kept.
            traffic.writes << ParameterWrite{h.area.category, h.area.memType, h.area.number, h.parameterId, h.blocks,
                                             h.index, write.values().value(0)};
            continue;
        } catch (const kub::skpr::sysex::msg_error &) {
        }
        try {
            read.decode(e.bytes);
            traffic.reads << ParameterRead{read.header().area.category, read.header().parameterId,
                                           read.header().blocks};
        } catch (const kub::skpr::sysex::msg_error &) {
        }
    }
    return traffic;
}
