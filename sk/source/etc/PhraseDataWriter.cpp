/*
 * Turns the kept source events into phrase records and writes them behind a header. One walk over
 * the time-ordered events picks the start, converts event by event and closes with an end record
 * padded to a whole measure. The records stay in memory until the walk has succeeded, because the
 * header needs their total size and the phrase length. The output is committed last, so an early
 * return leaves it uncommitted. Progress runs from 60 to 100 in this phase.
 */
#include <sk/source/etc/PhraseDataWriter.h>

#include <platform/win32/WholeFile.h>

#include <sk/source/etc/PhraseEngineState.h>
#include <sk/source/etc/PhraseMeasureGrid.h>
#include <sk/source/etc/PhraseRecordBuffer.h>

#include <QFile>

#include <algorithm>
#include <optional>

namespace kub::skpr::etc {

namespace {

using Setting = PhraseConverterSetting;

constexpr quint32 PhraseTicksPerQuarter = 96;
constexpr int PlainReleaseVelocity = 64;

// The time signature the phrase carries: the one in effect at the start of the range, when the
// instrument can play it.
struct PhraseTimeSignature
{
    quint8 ticksPerBeat;
    quint8 beatsPerMeasure;
    quint32 measureTicks; // phrase ticks

    // Works from the length of one beat in phrase ticks. At division 480, a 6/8 measure has 1440
    // source ticks, so a beat is 240 * 96 / 480 = 48 and the signature is kept, with 288 ticks a
    // measure. A 2/2 measure has beats of 192 ticks and is replaced by 4/4.
    PhraseTimeSignature(const PhraseMeasureGrid::Segment &segment, quint32 division)
    {
        quint64 sourceMeasure = segment.measureLength;
        const int numerator = segment.numerator;
        const quint64 beatTicks = (sourceMeasure / quint64(numerator)) * PhraseTicksPerQuarter / division;
        if ((beatTicks == 96 && numerator >= 2 && numerator <= 8)
            || (beatTicks == 48 && numerator >= 2 && numerator <= 16)) {
            ticksPerBeat = quint8(beatTicks);
            beatsPerMeasure = quint8(numerator);
        } else {
            ticksPerBeat = 96;
            beatsPerMeasure = 4;
            // The source length is replaced too, so that measureTicks becomes 384 and the padding
            // in finish() agrees with the signature in the header.
            sourceMeasure = quint64(division) * 4;
        }
        measureTicks = quint32(sourceMeasure * PhraseTicksPerQuarter / division);
    }
};

// Walks the merged event table once and collects the phrase records.
class PhraseWalk
{
public:
    explicit PhraseWalk(const PhraseEngineState &state)
        : m_state(state),
          m_division(quint32(state.division)),
          m_events(state.events.data()),
          m_n(state.keptEvents),
          m_grid(m_division, state.timeSignatures.data(), state.timeSignatureCount)
    {
    }

    int run();
    bool converted() const { return m_converted; }
    const PhraseRecordBuffer &records() const { return m_records; }
    quint32 phraseLength() const { return m_phraseLength; }
    const PhraseTimeSignature &timeSignature() const { return *m_timeSignature; }

private:
    quint32 scaled(quint64 t) const { return quint32(quint32(t) * PhraseTicksPerQuarter) / m_division; }
    int firstEvent(quint64 start) const;
    int chooseStart();
    void chooseEnd(quint64 selectedEnd, quint64 &end, quint32 &delta) const;
    bool writeControl(const PhraseSourceEvent &event, quint32 delta);
    bool writeNote(int index, quint32 delta);
    bool put(quint32 delta, quint8 kind, quint8 data2, quint8 data3, quint8 data4);
    void lastEventEnd(quint64 &end, quint32 &delta) const;
    bool finish(quint64 end, quint32 delta);

    const PhraseEngineState &m_state;
    // Must stay declared before m_grid, which is built from it: members are initialised in the
    // order of declaration.
    const quint32 m_division;
    const PhraseSourceEvent *m_events;
    const int m_n; // kept events; m_events[m_n] is the end event
    const PhraseMeasureGrid m_grid;
    // Empty until run() has chosen the start position, on which it depends; finish() and
    // timeSignature() need it set.
    std::optional<PhraseTimeSignature> m_timeSignature;
    PhraseRecordBuffer m_records;
    quint64 m_start = 0;
    quint32 m_previousTime = 0;
    // Both hold the value of a controller 88 event: the walk sets the first when it passes one,
    // and writeNote() sets the second while it looks ahead for the note off.
    int m_velocityPrefix = 0;
    int m_releasePrefix = 0;
    bool m_converted = false;
    // The last record written before the end, for an end at the last event.
    quint64 m_lastTime = 0;
    bool m_lastIsNote = false;
    quint32 m_lastGate = 0; // source ticks
    quint32 m_phraseLength = 0;
};

// A binary search, so the events must be sorted by time. When none is at or after start the result
// is m_n, the index of the end event, and the walk stops at once.
int PhraseWalk::firstEvent(quint64 start) const
{
    const auto *found = std::lower_bound(m_events, m_events + m_n, start,
                                         [](const PhraseSourceEvent &e, quint64 t) { return e.time < t; });
    return int(found - m_events);
}

// Sets the start position from the setting and returns the index of the first event converted.
int PhraseWalk::chooseStart()
{
    switch (m_state.from) {
    case Setting::ConvertFrom::FirstNote: {
        const auto *note = std::find_if(m_events, m_events + m_n,
                                        [](const PhraseSourceEvent &e) { return e.status == PhraseStatus::NoteOn; });
        if (note != m_events + m_n) {
            m_start = note->time;
            // Searching again by time, instead of starting at the note itself, includes events
            // that share the note's time but come before it in the table, such as a volume change.
            return firstEvent(m_start);
        }
        [[fallthrough]];
    }
    case Setting::ConvertFrom::FirstEvent:
        // Also reached when the song has no note on. With no kept events, entry 0 is the end
        // event.
        m_start = m_events[0].time;
        return 0;
    case Setting::ConvertFrom::SelectedMeasure:
        m_start = m_grid.measureStart(qint64(m_state.fromMeasure) - 1);
        return firstEvent(m_start);
    default: // BeginningOfSong
        m_start = 0;
        return 0;
    }
}

int PhraseWalk::run()
{
    const int first = chooseStart();
    m_timeSignature.emplace(m_grid.segmentAt(m_start), m_division);
    // The division by m_n + 1 also works with no kept events and keeps the value at 97 or less,
    // below the 98 reported after the walk. With 99 events, index 50 gives 60 + 1900 / 100 = 79.
    reportPhraseProgress(60 + (38 * first) / (m_n + 1));

    const bool endsAtMeasure = m_state.to == Setting::ConvertTo::SelectedMeasure;
    // The measure number is used as a 0-based index without subtracting 1, which gives the start
    // of the following measure: for measure 4 in 4/4 at division 480 that is 7680, the end of
    // measure 4.
    const quint64 selectedEnd = endsAtMeasure ? m_grid.measureStart(m_state.toMeasure) : 0;
    m_previousTime = quint32(m_start);
    m_lastTime = m_start;
    // No index check is needed, because the end event behind the kept ones stops the loop.
    for (int i = first; m_events[i].status != PhraseStatus::End; ++i) {
        const PhraseSourceEvent &event = m_events[i];
        // Note offs are consumed by writeNote(), which looks ahead from the note on. Since they
        // are skipped before the end test, a note off beyond the selected end does not finish the
        // phrase.
        if (event.status == PhraseStatus::NoteOff)
            continue;
        // The first event that reaches the selected end gives way to the end record.
        if (endsAtMeasure && event.time >= selectedEnd)
            return finish(selectedEnd, scaled(selectedEnd) - scaled(m_previousTime)) ? PhraseResult::Converted
                                                                                     : PhraseResult::TooLarge;
        // Subtracting scaled absolute times keeps rounding errors from adding up. At division 480,
        // the times 7, 14 and 21 scale to 1, 2 and 4, so the deltas are 1, 1 and 2; scaling each
        // step of 7 by itself would give 1, 1 and 1.
        const quint32 delta = scaled(event.time) - scaled(m_previousTime);
        if (event.status == PhraseStatus::Controller && event.data1 == VelocityPrefixController) {
            m_velocityPrefix = event.data2;
            // m_previousTime stays as it is, so the time up to this event goes into the next
            // delta.
            continue;
        }
        // Set by notes, controllers and pitch bends, but not by controller 88 alone; if it stays
        // false, writePhraseData() reports that there was nothing to convert.
        m_converted = true;
        if (!(event.status == PhraseStatus::NoteOn ? writeNote(i, delta) : writeControl(event, delta)))
            return PhraseResult::TooLarge;
        m_previousTime = event.time;
        reportPhraseProgress(60 + (38 * i) / (m_n + 1));
    }
    quint64 end;
    quint32 delta;
    chooseEnd(selectedEnd, end, delta);
    return finish(end, delta) ? PhraseResult::Converted : PhraseResult::TooLarge;
}

// The end position and the end record's delta once the walk reached the end event.
void PhraseWalk::chooseEnd(quint64 selectedEnd, quint64 &end, quint32 &delta) const
{
    switch (m_state.to) {
    case Setting::ConvertTo::LastEvent:
        lastEventEnd(end, delta);
        break;
    case Setting::ConvertTo::SelectedMeasure: // as the last event, but never beyond the selected end
        lastEventEnd(end, delta);
        if (end >= selectedEnd) {
            end = selectedEnd;
            delta = scaled(end) - scaled(m_previousTime);
        }
        break;
    default: { // EndOfSong: the end moves up to the end of its measure
        end = m_grid.measureEndFrom(m_state.songEnd);
        const quint64 moved = end - m_state.songEnd;
        // The part up to the song end is rounded down, so the added part is rounded up to reach
        // the measure line. At division 480 with a song end of 1901, 380 ticks plus 19 * 96 / 480
        // = 3.8, taken as 4, make 384; rounding down would leave 383.
        delta = scaled(m_state.songEnd) - scaled(m_previousTime)
                + quint32((moved * PhraseTicksPerQuarter + m_division - 1) / m_division);
        break;
    }
    }
}

bool PhraseWalk::writeControl(const PhraseSourceEvent &event, quint32 delta)
{
    m_lastIsNote = false;
    m_lastTime = event.time;
    // Controllers and pitch bends share this record kind; the status byte, 0xB0 or 0xE0, tells
    // them apart.
    return put(delta, PhraseRecordKind::Control, quint8(event.status), quint8(event.data1), quint8(event.data2));
}

bool PhraseWalk::writeNote(int index, quint32 delta)
{
    const PhraseSourceEvent &on = m_events[index];
    const PhraseSourceEvent *off = nullptr;
    // The first later note off on the same key ends the note. Of several controller 88 events
    // before it, the last one sets the release prefix.
    for (int j = index + 1; j < m_n && !off; ++j) {
        const PhraseSourceEvent &e = m_events[j];
        if (e.status == PhraseStatus::NoteOff && e.data1 == on.data1)
            off = &e;
        else if (e.status == PhraseStatus::Controller && e.data1 == VelocityPrefixController)
            m_releasePrefix = e.data2;
    }
    if (!off)
        return true; // a note that never ends has no record form; it still counts as converted
    const quint32 gate = off->time - on.time;
    const quint32 gateTicks = scaled(gate);
    const int release = off->data2;
    // True when some note off has a velocity other than 0. Only then does a release of 0 count as
    // a real value that needs an extended record; otherwise it is treated like the plain 64.
    const bool velocitiesUsed = (m_state.noteOffKinds & ~1) != 0;
    const bool plain = m_velocityPrefix == 0 && m_releasePrefix == 0
            && (release == PlainReleaseVelocity || (release == 0 && !velocitiesUsed));
    if (!plain) {
        if (!put(delta, PhraseRecordKind::ExtendedNote, quint8(m_velocityPrefix), quint8(release),
                 quint8(m_releasePrefix)))
            return false;
        // The extended record goes before its note and has already taken the delta, so the note
        // follows at the same time.
        delta = 0;
        m_velocityPrefix = m_releasePrefix = 0;
    }
    // The gate goes high part first, seven bits and then eight: 1500 source ticks at division 480
    // are 300 phrase ticks, stored as 1 and 44.
    if (!put(delta, quint8(on.data1), quint8(on.data2), quint8((gateTicks >> 8) & 0x7F), quint8(gateTicks & 0xFF)))
        return false;
    m_lastIsNote = true;
    m_lastTime = on.time;
    m_lastGate = gate;
    return true;
}

bool PhraseWalk::put(quint32 delta, quint8 kind, quint8 data2, quint8 data3, quint8 data4)
{
    m_records.append(delta, kind, data2, data3, data4);
    // The record that reaches the limit is the one that fails. Records of 5 bytes fit up to 1638
    // times (8190 bytes), with long delta and end records included.
    return !m_records.full();
}

void PhraseWalk::lastEventEnd(quint64 &end, quint32 &delta) const
{
    end = m_lastIsNote ? m_lastTime + m_lastGate : m_lastTime;
    delta = m_lastIsNote ? scaled(m_lastGate) : 0;
}

// Writes the end record at `end` and pads the phrase to whole phrase measures.
bool PhraseWalk::finish(quint64 end, quint32 delta)
{
    // The comparison guards the unsigned subtraction when the selected end lies before the start.
    quint32 length = end > m_start ? scaled(end - m_start) : 0;
    const quint32 measure = m_timeSignature->measureTicks;
    // The length and the end record's delta grow by the same amount, so both mark the same point.
    // A length of 400 with measures of 384 leaves a rest of 16, and 368 is added to reach 768.
    if (const quint32 rest = length % measure; rest != 0) {
        length += measure - rest;
        delta += measure - rest;
    }
    m_phraseLength = length;
    return put(delta, PhraseRecordKind::End, 0, 0, 0);
}

} // namespace

int writePhraseData(PhraseEngineState &state)
{
    reportPhraseProgress(60);
    // Opened before the walk, so that an output that cannot be opened is reported before the
    // conversion work is done.
    WholeFile output(QFile::decodeName(state.outputPath));
    if (!output.open(QIODevice::WriteOnly))
        return PhraseResult::WriteError;
    PhraseWalk walk(state);
    if (const int result = walk.run(); result != PhraseResult::Converted)
        return result;
    if (!walk.converted())
        return PhraseResult::StructureError;
    reportPhraseProgress(98);
    PhraseHeader header;
    header.totalSize = quint32(PhraseHeaderSize + walk.records().bytes().size());
    header.phraseLength = walk.phraseLength();
    header.ticksPerBeat = walk.timeSignature().ticksPerBeat;
    header.beatsPerMeasure = walk.timeSignature().beatsPerMeasure;
    header.songName = state.songName;
    // The hook changes the header's copy; the name in the state stays as read.
    convertSongName(header.songName);
    const QByteArray bytes = header.bytes() + walk.records().bytes();
    // A short write counts as a failure, and the commit is then not attempted.
    if (output.write(bytes) != bytes.size() || !output.commit())
        return PhraseResult::WriteError;
    reportPhraseProgress(100);
    return PhraseResult::Converted;
}

} // namespace kub::skpr::etc
