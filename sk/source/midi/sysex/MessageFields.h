#pragma once

// The field groups that several messages share. Category and memory type go out as one raw
// byte each, every other number as a 14-bit field.

#include <sk/source/ps/PsCatalog.h>

#include <QByteArray>

namespace kub::skpr::sysex {

// The body of HBR, ACK, RJC, ESS and EBS, and the start of every HBS and parameter header:
// category, memory type, area number (offsets 6, 7, 8-9).
struct AreaBody {
    int category = 0;
    int memType = 0;
    quint16 number = 0;

    void write(QByteArray &out) const;
    // Throws msg_error Malformed when the message is too short.
    static AreaBody read(const QByteArray &message);

    friend bool operator==(const AreaBody &, const AreaBody &) = default;
};

// The body of an IPR and the first 18 body bytes of an IPS (offsets 6-23).
struct ParameterHeader {
    AreaBody area;
    BlockNumber blocks{0, 0, 0, 0}; // outermost first; written innermost (entry 3) first
    quint16 parameterId = 0;
    quint16 index = 0;  // the first element
    quint16 length = 0; // count of elements - 1

    // Missing block entries go out as 0, entries past the fourth are dropped.
    void write(QByteArray &out) const;
    // Throws msg_error Malformed when the message is too short.
    static ParameterHeader read(const QByteArray &message);

    friend bool operator==(const ParameterHeader &, const ParameterHeader &) = default;
};

// Offset of the first value of an IPS, just past the parameter header.
inline constexpr qsizetype kParameterValuesOffset = 24;

// Bits of one value of a parameter in IPR/IPS: its bitWidth; 0 for no category or no parameter.
quint8 valueBits(int category, quint32 parameterId);

// blocks brought to exactly four entries: 0 appended, entries past the fourth dropped.
BlockNumber fourBlocks(BlockNumber blocks);

} // namespace kub::skpr::sysex
