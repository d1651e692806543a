#pragma once

// The messages the program sent to the simulated instrument as short tokens, so that a test can
// check their order at a glance.

#include <simulator/SimulatedInstrument.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>

#include <QList>
#include <QString>
#include <QStringList>

// The program's messages as short tokens: "R<category>:<id>" a read, "W<category>:<id>=<value>" a
// write, "CC" and "PC" channel messages, "BULK" a run of other system-exclusive messages.
inline QStringList tokens(const QList<platform::instrument::SimulatedInstrument::LogEntry> &log)
{
    QStringList list;
    for (const platform::instrument::SimulatedInstrument::LogEntry &entry : log) {
        if (!entry.incoming || entry.bytes.isEmpty())
            continue;
        const int status = quint8(entry.bytes.at(0));
        if ((status & 0xF0) == 0xB0 || (status & 0xF0) == 0xC0) {
            list << ((status & 0xF0) == 0xB0 ? QStringLiteral("CC") : QStringLiteral("PC"));
            continue;
        }
        try {
            kub::skpr::sysex::IPSDecoder write;
            write.decode(entry.bytes);
            list << QStringLiteral("W%1:%2=%3")
                        .arg(write.header().area.category)
                        .arg(write.header().parameterId)
                        .arg(write.values().value(0));
            continue;
        } catch (const kub::skpr::sysex::msg_error &) {
        }
        try {
            kub::skpr::sysex::IPRDecoder read;
            read.decode(entry.bytes);
            list << QStringLiteral("R%1:%2").arg(read.header().area.category).arg(read.header().parameterId);
            continue;
        } catch (const kub::skpr::sysex::msg_error &) {
        }
        if (list.isEmpty() || list.last() != QLatin1String("BULK"))
            list << QStringLiteral("BULK");
    }
    return list;
}

// Whether the expected tokens appear in this order (others may lie between them).
inline bool inOrder(const QStringList &list, const QStringList &expected, QString *missing)
{
    qsizetype at = 0;
    for (const QString &token : expected) {
        at = list.indexOf(token, at);
        if (at < 0) {
            *missing = token;
            return false;
        }
        ++at;
    }
    return true;
}
