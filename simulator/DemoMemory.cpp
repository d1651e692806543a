/*
 * Fills a simulated instrument with demo contents. Tones, drum kits, layer tones and stage
 * settings are written value by value and then turned into stored areas by store(), while phrases
 * are built as whole byte arrays. Stage settings name their tones by number, so the tones and the
 * settings must both be in user memory before the recall near the end copies the first setting
 * into Work.
 */
#include <simulator/DemoMemory.h>

#include <simulator/SimulatedInstrument.h>
#include <simulator/ToneNumbers.h>

#include <sk/source/ps/PsParameterNames.h>

#include <QStringList>

namespace platform::instrument {

using namespace kub::skpr::sysex;

namespace {

using enum PsParam::Tone::Id;
using enum PsParam::Patch::Id;
using enum PsParam::Drum::Id;
using enum PsParam::LayerTone::Id;

// When a tone is recalled, the instrument takes types 2 and 5 for a drum and a layer tone and any
// other type for a melody.
constexpr int kTimbreDrum = 2;
constexpr int kTimbreLayerTone = 5;

// A name into the elements of a name parameter, padded with blanks.
void writeName(SimulatedInstrument &instrument, PS::Category category, int number, int nameId, const QString &name)
{
    // The parameter's own element count sets the length: a longer name is cut, and blanks
    // overwrite whatever a shorter one leaves.
    const int count = PsGetParameterAttrib(category, quint32(nameId)).count;
    for (int i = 0; i < count; ++i)
        instrument.setValue(category, PS::User, number, nameId, {}, i, i < name.size() ? name.at(i).toLatin1() : ' ');
}

// The values written so far made into the area's stored data.
void store(SimulatedInstrument &instrument, PS::Category category, int number)
{
    // setValue() alone creates an area that does not yet count as existing; writing its own bytes
    // back through setAreaData() marks it as existing. This must follow the values, or the area
    // would still be reported as empty.
    instrument.setAreaData(category, PS::User, number, instrument.areaData(category, PS::User, number));
}

// The seed spreads the values so that tones can be told apart: seed 2 gives level 84, reverb send
// 30 and chorus send 18. toneArea is an index among the Tone areas, not a tone number.
void addTone(SimulatedInstrument &instrument, int toneArea, const QString &name, int timbreType, int seed)
{
    writeName(instrument, PS::Tone, toneArea, TONE_TONE_NAME, name);
    instrument.setValue(PS::Tone, PS::User, toneArea, TONE_TONE_KEYON_TIMBRE_TYPE, {}, 0, timbreType);
    instrument.setValue(PS::Tone, PS::User, toneArea, TONE_TONE_LEVEL, {}, 0, 90 - seed * 3);
    instrument.setValue(PS::Tone, PS::User, toneArea, TONE_TONE_SYS_FX_SEND_REV_SEND, {}, 0, 20 + seed * 5);
    instrument.setValue(PS::Tone, PS::User, toneArea, TONE_TONE_SYS_FX_SEND_CHO_SEND, {}, 0, 10 + seed * 4);
    // Data the current firmware wrote: nothing the editor would have to complete.
    instrument.setValue(PS::Tone, PS::User, toneArea, TONE_TONE_ADDITIONAL_DATA_VERSION, {}, 0, 1);
    store(instrument, PS::Tone, toneArea);
}

// A phrase of `notes` notes, a beat apart, in 4/4 at 96 ticks a beat, named in its header.
QByteArray phrase(const QString &name, int notes)
{
    // Lowest byte first: 384 becomes 80 01 00 00 in hex.
    const auto u32 = [](QByteArray &out, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    // The header is 4 tag bytes, three 4-byte words, 6 single bytes and 12 name bytes, 34 in all;
    // the length written below relies on it.
    constexpr int kHeaderBytes = 34;
    constexpr int kRecordBytes = 5;
    constexpr int kTicksPerBeat = 96;
    constexpr int kBeatsPerMeasure = 4;
    // Rounds up to whole measures: 1150 notes make 288 measures, which is 110592 ticks.
    const int measures = (notes + kBeatsPerMeasure - 1) / kBeatsPerMeasure;
    QByteArray data("PVOR");
    // The extra record is the end mark: 1150 notes give 34 + 5 * 1151 = 5789 bytes.
    u32(data, quint32(kHeaderBytes + kRecordBytes * (notes + 1)));
    u32(data, 1);
    u32(data, quint32(measures * kBeatsPerMeasure * kTicksPerBeat));
    data.append(char(0)).append(char(kTicksPerBeat)).append(char(kBeatsPerMeasure)).append(3, char(0));
    // Exactly 12 characters starting at byte 22, where the instrument looks for a phrase's name.
    data.append(name.toLatin1().left(12).leftJustified(12, ' '));
    for (int i = 0; i < notes; ++i) {
        // The first byte is the distance from the record before, so the first note has 0 and the
        // others one beat. The second runs 48, 53, 58, 63, 68, 49 and stays within 48 to 71.
        const char record[] = {char(i == 0 ? 0 : kTicksPerBeat), char(48 + (i * 5) % 24), char(80 + i % 40), 0, 48};
        data.append(record, kRecordBytes);
    }
    const char end[] = {0, char(0xFC), 0, 0, 0};
    data.append(end, kRecordBytes);
    return data;
}

} // namespace

void fillDemoMemory(SimulatedInstrument &instrument)
{
    const QStringList melodies{"Bright Grand", "Warm Pad",     "Jazz Organ", "Soft Strings", "Rhodes Classic",
                               "Nylon Guitar", "Brass Stab",   "Choir Aah",  "Vibraphone",   "Harp Gliss"};
    for (int i = 0; i < melodies.size(); ++i)
        addTone(instrument, i, melodies[i], 0, i);

    const QStringList drums{"Studio Kit", "Jazz Brushes", "Rock Kit"};
    for (int i = 0; i < drums.size(); ++i) {
        // A drum kit takes two areas: its Tone area carries the name that the instrument reports
        // for the kit, its Drum area the values per key.
        addTone(instrument, userToneArea(PS::Drum, i), drums[i], kTimbreDrum, i);
        // Kit 1 at key 40 gets 10 + 40 - 30 = 20; over the three kits the values run from 6 to 37.
        for (int key = 36; key < 48; ++key)
            instrument.setValue(PS::Drum, PS::User, i, DRUM_DRUM_INSTRUMENTS_REVERB_SEND, {quint16(key)}, 0, 10 * i + key - 30);
        store(instrument, PS::Drum, i);
    }

    const QStringList layerTones{"Piano Pad Layer", "String Stack", "Bell Layer"};
    for (int i = 0; i < layerTones.size(); ++i) {
        // A layer tone is split in the same way, with its name in the Tone area and its
        // oscillators in its own.
        addTone(instrument, userToneArea(PS::LayerTone, i), layerTones[i], kTimbreLayerTone, i);
        for (int osc = 0; osc < 6; ++osc)
            instrument.setValue(PS::LayerTone, PS::User, i, LAYERTONE_LAYERTONE_OSC_REVERB_SEND, {quint16(osc)}, 0, 60 + 10 * i + osc);
        store(instrument, PS::LayerTone, i);
    }

    // Stage settings on every other area, so the lists show used and empty areas; each plays
    // user tones on its four zones.
    struct Stage {
        const char *name;
        int zones[4];
    };
    // Zones hold tone numbers, which userToneNumber() gives; the area indexes that addTone() takes
    // would not do here.
    const int drum0 = userToneNumber(PS::Drum, 0);
    const int layer0 = userToneNumber(PS::LayerTone, 0);
    const int layer1 = userToneNumber(PS::LayerTone, 1);
    const auto melody = [](int i) { return userToneNumber(PS::Melody, i); };
    const Stage stages[] = {
        {"Grand Stage", {drum0, layer0, melody(0), melody(8)}},
        {"Warm Pad Split", {melody(1), layer1, melody(3), melody(7)}},
        {"Jazz Trio", {userToneNumber(PS::Drum, 1), melody(2), melody(4), melody(8)}},
        {"Organ Layer", {melody(2), layer0, melody(6), melody(9)}},
        {"Strings Duo", {melody(3), userToneNumber(PS::LayerTone, 1), melody(7), melody(5)}},
        {"Rock Night", {userToneNumber(PS::Drum, 2), userToneNumber(PS::LayerTone, 2), melody(6), melody(1)}},
    };
    for (int s = 0; s < int(std::size(stages)); ++s) {
        const int area = s * 2;
        writeName(instrument, PS::Patch, area, PATCH_ETC_NAME, QString::fromLatin1(stages[s].name));
        instrument.setValue(PS::Patch, PS::User, area, PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0, 1);
        for (int zone = 0; zone < 4; ++zone) {
            // The zone index serves as the block number of the part. On recall the part's reverb
            // send replaces the one its tone brings.
            const BlockNumber part{quint16(zone)};
            instrument.setValue(PS::Patch, PS::User, area, PATCH_PART_TONE_NUM, part, 0, stages[s].zones[zone]);
            instrument.setValue(PS::Patch, PS::User, area, PATCH_PART_VOLUME, part, 0, 110 - zone * 12 - s);
            instrument.setValue(PS::Patch, PS::User, area, PATCH_PART_REV_SEND, part, 0, 30 + zone * 10 + s);
        }
        store(instrument, PS::Patch, area);
    }

    // Twelve phrases of about 6 KB, with a gap after every fourth.
    for (int i = 0; i < 12; ++i)
        instrument.setAreaData(PS::PhraseDir, PS::User, i + i / 4, phrase(QStringLiteral("Phrase %1").arg(i + 1), 1150 + 7 * i));

    // A recall copies the images as they stand, so user data changed after this line would not
    // show in Work.
    instrument.selectStageSetting(0);
    // The system settings are always in Work memory, whole, as the System Setting tab reads them.
    instrument.setAreaData(PS::Spec, PS::Work, 0, instrument.areaData(PS::Spec, PS::Work, 0));
}

} // namespace platform::instrument
