#pragma once

#include <sk/source/etc/PhraseConverterSetting.h>

#include <QByteArray>
#include <QtGlobal>

#include <array>

namespace kub::skpr::etc {

class PhraseConverter;

// What a conversion ends with; the phrase convert command maps these to its error codes.
namespace PhraseResult {
enum T : int {
    Converted = 0,
    InputNotOpened = 1,
    StructureError = 2, // also: nothing to convert in the range
    TooLarge = 3,
    NotStandardMidiFile = 4,
    WriteError = 5,
};
} // namespace PhraseResult

// Status values of the kept events; the channel is not stored (all are on the selected one).
namespace PhraseStatus {
enum : int { NoteOff = 0x80, NoteOn = 0x90, Controller = 0xB0, PitchBend = 0xE0, End = 0xFC };
} // namespace PhraseStatus

// One kept event of the MIDI file, at its absolute time in source ticks.
struct PhraseSourceEvent
{
    quint32 time = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
};

struct TimeSignatureEntry
{
    quint32 time = 0;
    quint32 measureLength = 0; // source ticks
    quint8 numerator = 0;
    quint8 denominator = 0; // the note value: 4 for a quarter
};

// Both tables are allocated once for the process; the last event entry is kept for the end event.
constexpr int PhraseTableSize = 82000;
constexpr int SongNameLength = 12;
constexpr int VelocityPrefixController = 88;

// The one working record of the engine, used only under the conversion mutex.
struct PhraseEngineState
{
    int channel = 0;
    int from = 0;
    int to = 0;
    int fromMeasure = 0;
    int toMeasure = 0;
    std::array<int, PhraseConverterSetting::EventCount> filter{};
    QByteArray inputPath;
    QByteArray outputPath;
    PhraseConverter *running = nullptr;
    quint32 trackTime = 0;
    quint32 songEnd = 0;
    int format = 0;
    int trackCount = 0;
    int division = 0;
    std::array<char, SongNameLength> songName{};
    std::array<PhraseSourceEvent, PhraseTableSize> events{};
    int keptEvents = 0; // the end event follows them
    std::array<TimeSignatureEntry, PhraseTableSize> timeSignatures{};
    int timeSignatureCount = 0;
    int noteOffKinds = 0; // 1: velocity 0, 2: velocity 64, 4: any other velocity

    void reset();
    void load(const PhraseConverterSetting &setting);
    bool passes(int eventIndex) const { return filter[eventIndex] != 0; }
};

// Both go through the hooks that the latest PhraseConverter installed.
void reportPhraseProgress(int value);
void convertSongName(std::array<char, SongNameLength> &name);

} // namespace kub::skpr::etc
