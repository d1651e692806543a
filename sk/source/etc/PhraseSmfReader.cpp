/*
 * Turns a standard MIDI file into one time-ordered event table and a table of time signatures,
 * both held in the shared conversion state. The header comes first, as it sets the track count and
 * division that the track pass uses. That pass drops what the channel and settings exclude and
 * notes where each track's run of events ends; the runs are then merged and closed with an end
 * record. Event count, signature count and song end are not reset here, so the state must arrive
 * with them cleared.
 */
#include <sk/source/etc/PhraseSmfReader.h>

#include <sk/source/etc/PhraseEngineState.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kub::skpr::etc {

namespace {

using Setting = PhraseConverterSetting;

constexpr int MetaEvent = 0xFF;
constexpr int MetaEndOfTrack = 0x2F;
constexpr int MetaTrackName = 0x03;
constexpr int MetaTimeSignature = 0x58;
constexpr int SystemExclusive = 0xF0;
constexpr int SystemExclusiveEscape = 0xF7;
constexpr int NoRunningStatus = 0;
constexpr quint32 HeaderChunkLength = 6;

bool earlier(const PhraseSourceEvent &a, const PhraseSourceEvent &b)
{
    return a.time < b.time;
}

// Reads the tracks of one file. Every method returns a PhraseResult code.
class SmfReader
{
public:
    SmfReader(PhraseEngineState &state, std::FILE *file) : m_state(state), m_file(file) {}

    int readHeader();
    int readTracks();
    const std::vector<int> &trackEnds() const { return m_trackEnds; }

private:
    int readTrack(int track);
    int readEvent(int track, int status, bool &endOfTrack);
    int readMeta(int track, bool &endOfTrack);
    int readChannelMessage(int status, int firstDataByte);
    int keep(quint32 time, int status, int data1, int data2);

    bool byte(int &value);
    bool tag(const char *expected);
    bool bigEndian(int byteCount, quint32 &value);
    bool variableLength(quint32 &value);
    bool skip(quint32 byteCount);

    PhraseEngineState &m_state;
    std::FILE *m_file;
    std::vector<int> m_trackEnds; // event count after each track: each track's events are one run
};

bool SmfReader::byte(int &value)
{
    const int c = std::getc(m_file);
    if (c == EOF)
        return false;
    value = c;
    return true;
}

bool SmfReader::tag(const char *expected)
{
    char read[4];
    return std::fread(read, 1, 4, m_file) == 4 && std::memcmp(read, expected, 4) == 0;
}

// Builds the number from its most significant byte down: 01 E0 gives 1 * 256 + 224 = 480. After a
// short read, value holds just the part read so far, so callers use it only after a true result.
bool SmfReader::bigEndian(int byteCount, quint32 &value)
{
    value = 0;
    for (int i = 0; i < byteCount; ++i) {
        int b;
        if (!byte(b))
            return false;
        value = (value << 8) | quint32(b);
    }
    return true;
}

// Each byte adds seven bits, and a set top bit says another follows: 81 48 gives 1 * 128 + 72 =
// 200.
bool SmfReader::variableLength(quint32 &value)
{
    value = 0;
    int b;
    do {
        if (!byte(b))
            return false;
        value = (value << 7) | quint32(b & 0x7F);
    } while (b & 0x80);
    return true;
}

bool SmfReader::skip(quint32 byteCount)
{
    // Seeking past the end succeeds; the next read then reports the truncated file.
    return byteCount == 0 || ::fseeko(m_file, off_t(byteCount), SEEK_CUR) == 0;
}

int SmfReader::readHeader()
{
    quint32 length, format, tracks, division;
    if (!tag("MThd") || !bigEndian(4, length) || !bigEndian(2, format) || (format != 0 && format != 1)
        || !bigEndian(2, tracks) || !bigEndian(2, division))
        return PhraseResult::NotStandardMidiFile;
    // A division of 0 would give measures of no length.
    if (division == 0)
        return PhraseResult::NotStandardMidiFile;
    // A longer header chunk is legal; what follows the six bytes read here is not needed.
    if (length > HeaderChunkLength && !skip(length - HeaderChunkLength))
        return PhraseResult::NotStandardMidiFile;
    m_state.format = int(format);
    m_state.trackCount = int(tracks);
    m_state.division = int(division);
    return PhraseResult::Converted;
}

int SmfReader::readTracks()
{
    std::memcpy(m_state.songName.data(), "Untitled    ", SongNameLength);
    reportPhraseProgress(2);
    for (int track = 0; track < m_state.trackCount; ++track) {
        if (const int result = readTrack(track); result != PhraseResult::Converted)
            return result;
        m_trackEnds.push_back(m_state.keptEvents);
        // The song lasts as long as its longest track, counting the delta before the end-of-track
        // event and the time of events that were filtered out.
        m_state.songEnd = std::max(m_state.songEnd, m_state.trackTime);
        if (m_state.trackCount >= 2)
            reportPhraseProgress((track + 1) * (38 / m_state.trackCount) + 2);
    }
    return PhraseResult::Converted;
}

int SmfReader::readTrack(int track)
{
    m_state.trackTime = 0;
    quint32 length;
    // The chunk length must be present but is not used afterwards: the end-of-track event ends the
    // loop, and the next track's tag is expected right behind it.
    if (!tag("MTrk") || !bigEndian(4, length))
        return PhraseResult::StructureError;
    int runningStatus = NoRunningStatus;
    for (bool endOfTrack = false; !endOfTrack;) {
        quint32 delta;
        int status;
        if (!variableLength(delta) || !byte(status))
            return PhraseResult::StructureError;
        m_state.trackTime += delta;
        int result;
        if (status < 0x80) {
            // A data byte: the message repeats the running status, which must exist.
            if (runningStatus == NoRunningStatus)
                return PhraseResult::StructureError;
            result = readChannelMessage(runningStatus, status);
        } else {
            // Only channel messages set the running status. Meta and system events leave it as it
            // was, so data bytes after them still repeat the last channel message.
            if (status < 0xF0)
                runningStatus = status;
            result = readEvent(track, status, endOfTrack);
        }
        if (result != PhraseResult::Converted)
            return result;
        // Tested after each event, which adds at most one record, so keep() can store without a
        // bounds check of its own. Stopping at a full table also leaves one slot for the end
        // record.
        if (m_state.keptEvents >= PhraseTableSize)
            return PhraseResult::TooLarge;
    }
    return PhraseResult::Converted;
}

int SmfReader::readEvent(int track, int status, bool &endOfTrack)
{
    quint32 length;
    switch (status) {
    case MetaEvent:
        return readMeta(track, endOfTrack);
    case SystemExclusive:
    case SystemExclusiveEscape:
        return variableLength(length) && skip(length) ? PhraseResult::Converted : PhraseResult::StructureError;
    case 0xF1:
    case 0xF3:
        return skip(1) ? PhraseResult::Converted : PhraseResult::StructureError;
    case 0xF2:
        return skip(2) ? PhraseResult::Converted : PhraseResult::StructureError;
    default:
        // F4 to FE are taken as having no data bytes. What remains is 80 to EF, a channel message,
        // whose first data byte is fetched now because readChannelMessage expects it to have been
        // read.
        if (status > 0xF3)
            return PhraseResult::Converted;
        int first;
        return byte(first) ? readChannelMessage(status, first) : PhraseResult::StructureError;
    }
}

int SmfReader::readMeta(int track, bool &endOfTrack)
{
    int type;
    quint32 length;
    if (!byte(type) || !variableLength(length))
        return PhraseResult::StructureError;
    if (type == MetaEndOfTrack) {
        endOfTrack = true;
        return skip(length) ? PhraseResult::Converted : PhraseResult::StructureError;
    }
    // A later name in the first track replaces an earlier one. The name is padded with spaces, not
    // ended with a zero, and characters beyond SongNameLength are skipped so that the next delta
    // is read from the right place.
    if (type == MetaTrackName && track == 0 && length > 0) {
        std::array<char, SongNameLength> name;
        name.fill(' ');
        const quint32 kept = std::min<quint32>(length, SongNameLength);
        if (std::fread(name.data(), 1, kept, m_file) != kept)
            return PhraseResult::StructureError;
        m_state.songName = name;
        return skip(length - kept) ? PhraseResult::Converted : PhraseResult::StructureError;
    }
    if (type == MetaTimeSignature) {
        int numerator, exponent;
        if (length < 2 || !byte(numerator) || !byte(exponent) || !skip(length - 2))
            return PhraseResult::StructureError;
        // Measures of no length would stall the measure grid: such a file is refused.
        const auto measureLength = quint32(
                std::floor(double(m_state.division) * 4.0 * numerator / std::pow(2.0, exponent)));
        // For 6/8 at division 480 the exponent is 3, so a measure is 480 * 4 * 6 / 8 = 1440 ticks.
        // A numerator of 0, or an exponent large enough to round the length down to nothing, ends
        // here.
        if (measureLength == 0)
            return PhraseResult::StructureError;
        if (m_state.timeSignatureCount >= PhraseTableSize)
            return PhraseResult::TooLarge;
        m_state.timeSignatures[m_state.timeSignatureCount++] = {
                m_state.trackTime, measureLength, quint8(numerator), quint8(1u << std::min(exponent, 8))};
        return PhraseResult::Converted;
    }
    return skip(length) ? PhraseResult::Converted : PhraseResult::StructureError;
}

// The first data byte arrives already read, since under running status readTrack took it while
// looking for a status byte. The second is read before any filtering, so a dropped message still
// leaves the file at the next delta.
int SmfReader::readChannelMessage(int status, int firstDataByte)
{
    const int kind = status & 0xF0;
    const bool onChannel = (status & 0x0F) == m_state.channel;
    int second = 0;
    if (kind != 0xC0 && kind != 0xD0 && !byte(second))
        return PhraseResult::StructureError;
    // Data bytes with the top bit set would collide with the phrase record kinds.
    if ((firstDataByte | second) & 0x80)
        return PhraseResult::StructureError;
    const quint32 time = m_state.trackTime;
    switch (kind) {
    case PhraseStatus::NoteOff:
        if (!onChannel || !m_state.passes(Setting::NoteEvent))
            return PhraseResult::Converted;
        // Collects which release velocities occur: 1 for velocity 0, 2 for 64, 4 for others.
        // Velocities 0, 64 and 64 together give 3. Note-ons turned into note-offs below are not
        // counted.
        m_state.noteOffKinds |= second == 0 ? 1 : second == 64 ? 2 : 4;
        return keep(time, PhraseStatus::NoteOff, firstDataByte, second);
    case PhraseStatus::NoteOn:
        if (!onChannel || !m_state.passes(Setting::NoteEvent))
            return PhraseResult::Converted;
        // A note-on with velocity 0 is a release by MIDI convention: 90 3C 00 is kept as a
        // note-off for key 60.
        return keep(time, second == 0 ? PhraseStatus::NoteOff : PhraseStatus::NoteOn, firstDataByte, second);
    case PhraseStatus::Controller:
        if (!onChannel || firstDataByte >= Setting::ControllerCount
            || !m_state.passes(Setting::FirstControllerEvent + firstDataByte))
            return PhraseResult::Converted;
        return keep(time, PhraseStatus::Controller, firstDataByte, second);
    case PhraseStatus::PitchBend:
        if (!onChannel || !m_state.passes(Setting::PitchBendEvent))
            return PhraseResult::Converted;
        return keep(time, PhraseStatus::PitchBend, firstDataByte, second);
    default: // polyphonic pressure, program change, channel pressure
        return PhraseResult::Converted;
    }
}

int SmfReader::keep(quint32 time, int status, int data1, int data2)
{
    m_state.events[m_state.keptEvents++] = {time, status, data1, data2};
    return PhraseResult::Converted;
}

// Merges the tracks into one time order. Events of equal time keep their table order, so earlier
// tracks come first and each track keeps its own order.
void mergeTracks(PhraseEngineState &state, const std::vector<int> &trackEnds)
{
    auto *events = state.events.data();
    const int n = state.keptEvents;
    int runStart = 0;
    for (int runEnd : trackEnds) {
        // The merge needs both halves sorted. Everything before runStart was merged by earlier
        // rounds: with track ends 3 and 5, the second round sorts events 3 and 4 and merges them
        // into the first three.
        std::stable_sort(events + runStart, events + runEnd, earlier);
        std::inplace_merge(events, events + runStart, events + runEnd, earlier);
        if (runEnd > runStart && runEnd >= 2)
            reportPhraseProgress(40 + (20 * (runEnd - 1)) / n);
        runStart = runEnd;
    }
    // Signatures are accepted from every track, so until here the table is in track order, not
    // time order.
    std::stable_sort(state.timeSignatures.begin(), state.timeSignatures.begin() + state.timeSignatureCount,
                     [](const TimeSignatureEntry &a, const TimeSignatureEntry &b) { return a.time < b.time; });
}

} // namespace

int readSmf(PhraseEngineState &state)
{
    reportPhraseProgress(0);
    std::FILE *file = std::fopen(state.inputPath.constData(), "rb");
    if (!file)
        return PhraseResult::InputNotOpened;
    SmfReader reader(state, file);
    int result = reader.readHeader();
    if (result == PhraseResult::Converted)
        result = reader.readTracks();
    std::fclose(file);
    if (result != PhraseResult::Converted)
        return result;
    reportPhraseProgress(40);
    mergeTracks(state, reader.trackEnds());
    // Placed after the merge, behind the last kept event and not counted in keptEvents. Its time
    // can lie well after that event, as it comes from the longest track.
    state.events[state.keptEvents] = {state.songEnd, PhraseStatus::End, 0, 0};
    return PhraseResult::Converted;
}

} // namespace kub::skpr::etc
