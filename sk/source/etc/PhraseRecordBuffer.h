#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>

namespace kub::skpr::etc {

// Record kinds of the phrase data besides notes (whose kind is the key number, 0 to 127).
namespace PhraseRecordKind {
enum : quint8 { Control = 0x80, ExtendedNote = 0xAA, End = 0xFC, LongDelta = 0xFF };
} // namespace PhraseRecordKind

constexpr int PhraseHeaderSize = 34;
constexpr int PhraseSongNameOffset = 22; // 12 characters, space-padded
constexpr int PhraseRecordSize = 5;
constexpr int PhraseRecordLimit = 8192; // the record bytes of one phrase stay below this

// The 5-byte records of one phrase, in the order written.
class PhraseRecordBuffer
{
public:
    PhraseRecordBuffer() { m_bytes.reserve(PhraseRecordLimit + 3 * PhraseRecordSize); }

    // Appends one record. A delta beyond one byte goes first into a long delta record, and the
    // record itself then has delta 0.
    void append(quint32 delta, quint8 kind, quint8 data2, quint8 data3, quint8 data4);
    bool full() const { return m_bytes.size() >= PhraseRecordLimit; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The 34-byte header in front of the records; the defaults are those of the empty phrase, one 4/4
// measure.
struct PhraseHeader
{
    quint32 totalSize = PhraseHeaderSize + 2 * PhraseRecordSize;
    quint32 phraseLength = 384;
    quint8 ticksPerBeat = 96;
    quint8 beatsPerMeasure = 4;
    std::array<char, 12> songName{{'U', 'n', 't', 'i', 't', 'l', 'e', 'd', ' ', ' ', ' ', ' '}};

    QByteArray bytes() const;
};

} // namespace kub::skpr::etc
