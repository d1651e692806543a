#pragma once

// The parameter writes the simulated instrument received since the last call. A marker write
// queued behind them proves that whatever the program queued before has arrived.

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QThread>

struct ParameterWrite {
    int category, memType, number, psId;
    kub::skpr::sysex::BlockNumber blocks;
    int index;
    int value;
};

// The messages the instrument received before the marker; the log is cleared.
inline QList<platform::instrument::SimulatedInstrument::LogEntry>
takeReceivedMessages(platform::instrument::SimulatedInstrument &instrument)
{
    namespace PS = kub::skpr::sysex::PS;
    constexpr int kMarkerNumber = 127;
    kub::ted::comm::KeyboardCommunicatorTed::instance()->sendParameterValue(PS::Setup, 0, 1, 0, kMarkerNumber, {},
                                                                            PS::Work);
    // Gives up only after 5 s without any new message: a busy machine delivers the queue late,
    // but it delivers.
    QElapsedTimer quiet;
    quiet.start();
    qsizetype seen = -1;
    while (quiet.elapsed() < 5000) {
        QList<platform::instrument::SimulatedInstrument::LogEntry> received;
        const auto log = instrument.log();
        if (log.size() != seen) {
            seen = log.size();
            quiet.restart();
        }
        for (const auto &e : log) {
            if (!e.incoming)
                continue;
            kub::skpr::sysex::IPSDecoder d;
            try {
                d.decode(e.bytes);
                const auto &h = d.header();
                if (h.area.category == PS::Setup && h.area.number == kMarkerNumber) {
                    instrument.clearLog();
                    return received;
                }
            } catch (const kub::skpr::sysex::msg_error &) {
            }
            received << e;
        }
        QThread::msleep(2);
    }
    qWarning("the marker write never reached the instrument");
    return {};
}

// The demo memory again, once whatever the program queued before has reached the instrument:
// written after the fill, it would be the next case's starting data.
inline void refillDemoMemory(platform::instrument::SimulatedInstrument &instrument)
{
    takeReceivedMessages(instrument);
    platform::instrument::fillDemoMemory(instrument);
}

inline QList<ParameterWrite> takeParameterWrites(platform::instrument::SimulatedInstrument &instrument)
{
    QList<ParameterWrite> writes;
    for (const auto &e : takeReceivedMessages(instrument)) {
        kub::skpr::sysex::IPSDecoder d;
        try {
            d.decode(e.bytes);
        } catch (const kub::skpr::sysex::msg_error &) {
            continue;
        }
        const auto &h = d.header();
        writes << ParameterWrite{h.area.category, h.area.memType, h.area.number, h.parameterId, h.blocks, h.index,
                                 d.values().value(0)};
    }
    return writes;
}

// The parameters the instrument was asked for among the messages, in order: "<category>
// <parameter>" each.
inline QStringList parameterRequests(const QList<platform::instrument::SimulatedInstrument::LogEntry> &messages)
{
    QStringList requests;
    for (const auto &e : messages) {
        kub::skpr::sysex::IPRDecoder d;
        try {
            d.decode(e.bytes);
        } catch (const kub::skpr::sysex::msg_error &) {
            continue;
        }
        requests << QStringLiteral("%1 %2").arg(d.header().area.category).arg(d.header().parameterId);
    }
    return requests;
}

// The parameter requests among the messages that were asked more than once, one line each
// ("3/3/2 89[0] {0,0,0,0} x2": category/memory/number parameter[index] {blocks} times), but those
// each bulk read asks for itself: whether bulk sessions are on, and the existence, size and name of
// the area it selects before each (another area each time).
inline QStringList repeatedRequests(const QList<platform::instrument::SimulatedInstrument::LogEntry> &messages)
{
    namespace PS = kub::skpr::sysex::PS;
    using enum kub::skpr::sysex::PsParam::System::Id;
    QMap<QString, int> asked;
    for (const auto &e : messages) {
        if (!e.incoming)
            continue;
        kub::skpr::sysex::IPRDecoder d;
        try {
            d.decode(e.bytes);
        } catch (const kub::skpr::sysex::msg_error &) {
            continue;
        }
        const auto &h = d.header();
        if (h.area.category == PS::System
            && (h.parameterId == SYSTEM_BULK_SESSION_ENABLE || h.parameterId == SYSTEM_CURRENT_PS_EXISTENCE
                || h.parameterId == SYSTEM_CURRENT_PS_SIZE || h.parameterId == SYSTEM_CURRENT_PS_NAME))
            continue;
        QStringList blocks;
        for (const quint16 block : h.blocks)
            blocks << QString::number(block);
        ++asked[QStringLiteral("%1/%2/%3 %4[%5] {%6}")
                    .arg(h.area.category)
                    .arg(h.area.memType)
                    .arg(h.area.number)
                    .arg(h.parameterId)
                    .arg(h.index)
                    .arg(blocks.join(u','))];
    }
    QStringList repeated;
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        if (it.value() > 1)
            repeated << it.key() + QStringLiteral(" x%1").arg(it.value());
    return repeated;
}

// The parameter writes the instrument received since the last call, one line each ("System 0
// 203[2] = 1"), but those a read makes itself (the user area whose name it reads next chosen, the
// arpeggio renewal that opens a bulk receive of the Work stage setting): what a read sent beside
// its reads.
inline QStringList writesBesideReads(platform::instrument::SimulatedInstrument &instrument)
{
    namespace PS = kub::skpr::sysex::PS;
    using enum kub::skpr::sysex::PsParam::System::Id;
    QStringList writes;
    for (const ParameterWrite &write : takeParameterWrites(instrument)) {
        if (write.category == PS::System
            && (write.psId == SYSTEM_PS_MEMORY || write.psId == SYSTEM_PS_CATEGORY || write.psId == SYSTEM_PS_NUMBER
                || write.psId == SYSTEM_UIM_RENEW_ARPEGGIO))
            continue;
        writes << QStringLiteral("%1 %2 %3[%4] = %5")
                      .arg(kub::skpr::sysex::PsGetCategoryInfo(PS::Category(write.category)).name)
                      .arg(write.number)
                      .arg(write.psId)
                      .arg(write.index)
                      .arg(write.value);
    }
    return writes;
}
