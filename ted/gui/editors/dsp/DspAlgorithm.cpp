/*
 * Holds the built-in table of DSP algorithms and turns it into the catalogue the editor works
 * with. dspAlgorithmCatalogue copies each entry into a DspAlgorithm, giving 7-bit rows the range
 * and centre of their type, while long rows bring their own. The place of a row in its list is the
 * element index by which the unit widgets and dspParameter7Value find it, so inserting or moving a
 * row changes which element it describes. The lookups by id and name search a catalogue the caller
 * owns and return pointers into it.
 */
#include <ted/gui/editors/dsp/DspAlgorithm.h>

#include <ted/gui/editors/dsp/DspParameterType.h>


namespace kub::ted::data {

namespace {

// One 7-bit parameter as written in the table. It has no range, because spanOfType derives that
// from the type name.
struct Row7 {
    const char *key;
    const char *label;
    // Looked up by exact spelling twice, by dspParameterTypeByName for the type object and by
    // spanOfType for the range, so both must know the name.
    const char *type;
    // A stored value, not an item index: the unit widget passes it through the type's indexOfValue
    // before it sets a control.
    int defaultValue;
};

// One long parameter. It has no type, so its range and centre stand in the row itself.
struct Row16 {
    const char *key;
    // The default is a stored word, while min and max go to the fader as they are and bound its
    // position, which is the word less the centre. So LowPhase may have a default of 589824 above
    // its maximum of 524288: less the centre of 524288 it is position 65536, inside 32769 to
    // 524288.
    int min, max, center, defaultValue;
};

// One algorithm with both of its row lists; either list may be empty, and Through has no rows at
// all.
struct Algorithm {
    const char *key;
    const char *name;
    QList<Row7> rows7;
    QList<Row16> rows16;
};

// The rows of Rotary and Drive Rotary that both share.
#define KUB_ROTARY_ROWS7                                                                                               \
    {"Speed", "Speed", "RotarySpeed", 1}, {"Brake", "Brake", "RotaryBrake", 0},                                        \
        {"FallAccel", "Fall Accel", "00_7F", 10}, {"RiseAccel", "Rise Accel", "00_7F", 18},                            \
        {"SlowRate", "Slow Rate", "00_7F", 16}, {"FastRate", "Fast Rate", "00_7F", 80},                                \
        {"VibCho", "Vibrato/Chorus", "RotaryVibCho", 0}, {"WetLevel", "Wet Level", "00_7F", 100},                      \
        {"DryLevel", "Dry Level", "00_7F", 0}
// Like the 7-bit rows above, a bare list without outer braces, so that an entry can put rows of
// its own before or after it. Rotary adds three long rows behind these seven, as elements 7 to 9.
// Drive Rotary puts two 7-bit rows in front of the shared ones, so Speed is element 0 in Rotary
// but element 2 there.
#define KUB_ROTARY_ROWS16                                                                                              \
    {"PhaserDepth", 8192, 524287, 0, 73728}, {"PhaserManual", 1, 1048575, 524288, 917504},                             \
        {"ChorusDepth", 0, 32767, 0, 2304}, {"Resonance", 32768, 524287, 0, 524287},                                   \
        {"LpfCutoff", 45056, 524287, 0, 180224}, {"ChorusLevel", 0, 524287, 0, 393216},                                \
        {"PhaserLevel", 0, 524287, 0, 393216}

// In id order: the position of an algorithm is its id.
const QList<Algorithm> &algorithmTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new algorithm belongs at the end, since an entry put in between would raise the id
    // of every one after it. A long row whose min equals its max, such as FixedInput, allows a
    // single value.
    static const QList<Algorithm> table{
        {"Through", "Through", {}, {}},
        {"Equalizer",
         "Equalizer",
         {{"Eq1Frequency", "EQ1 Frequency", "EqFrequency", 1},
          {"Eq1Gain", "EQ1 Gain", "EqGain", 64},
          {"Eq2Frequency", "EQ2 Frequency", "EqFrequency", 3},
          {"Eq2Gain", "EQ2 Gain", "EqGain", 64},
          {"Eq3Frequency", "EQ3 Frequency", "EqFrequency", 7},
          {"Eq3Gain", "EQ3 Gain", "EqGain", 64},
          {"InputLevel", "Input Level", "00_7F", 127},
          {"WetLevel", "Wet Level", "00_7F", 127},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {}},
        {"Compressor",
         "Compressor",
         {{"Attack", "Attack", "00_7F", 0},
          {"Release", "Release", "00_7F", 126},
          {"Depth", "Depth", "00_7F", 96},
          {"WetLevel", "Wet Level", "00_7F", 106},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {{"Sense", 0, 524287, 0, 524287},
          {"Rate", 0, 524287, 0, 524160},
          {"Threshold", 0, 524287, 0, 8192},
          {"Attack2", 0, 524287, 0, 524287},
          {"Release2", 0, 524287, 0, 16384}}},
        {"Limiter",
         "Limiter",
         {{"Limit", "Limit", "00_7F", 10},
          {"Attack", "Attack", "00_7F", 0},
          {"Release", "Release", "00_7F", 112},
          {"WetLevel", "Wet Level", "00_7F", 90},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {{"Sense", 0, 524287, 0, 524287},
          {"Rate", 0, 524287, 0, 520192},
          {"Attack2", 0, 524287, 0, 524287},
          {"Release2", 0, 524287, 0, 4096},
          {"Ratio", 0, 524287, 0, 524287}}},
        {"Enhancer",
         "Enhancer",
         {{"LowFrequency", "Low Frequency", "00_7F", 40},
          {"LowGain", "Low Gain", "00_7F", 45},
          {"HighFrequency", "High Frequency", "00_7F", 25},
          {"HighGain", "High Gain", "00_7F", 98},
          {"InputLevel", "Input Level", "00_7F", 120},
          {"WetLevel", "Wet Level", "00_7F", 120},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {{"LowPhase", 32769, 524288, 524288, 589824},
          {"HighPhase", 0, 491519, 0, 458752},
          {"DirectLevel", 0, 524287, 0, 491520}}},
        {"Reflection",
         "Early Reflection",
         {{"WetLevel", "Wet Level", "00_7F", 108},
          {"Feedback", "Feedback", "00_7F", 48},
          {"Tone", "Tone", "00_7F", 120},
          {"InputLevel", "Input Level", "00_7F", 96},
          {"DryLevel", "Dry Level", "00_7F", 108}},
         {}},
        {"Phaser",
         "Phaser",
         {{"Resonance", "Resonance", "00_7F", 64},
          {"Manual", "Manual", "40Center", 101},
          {"LfoRate", "LFO Rate", "00_7F", 8},
          {"LfoDepth", "LFO Depth", "00_7F", 111},
          {"LfoWaveform", "LFO Waveform", "LfoWaveformSinTriRnd", 0},
          {"InputLevel", "Input Level", "00_7F", 102},
          {"WetLevel", "Wet Level", "00_7F", 120},
          {"DryLevel", "Dry Level", "00_7F", 120}},
         {{"ModLimit", 262143, 524287, 0, 393215}}},
        {"Chorus",
         "Chorus",
         {{"LfoRate", "LFO Rate", "00_7F", 32},
          {"LfoDepth", "LFO Depth", "00_7F", 48},
          {"LfoWaveform", "LFO Waveform", "LfoWaveformSinTri", 0},
          {"Feedback", "Feedback", "40Center", 64},
          {"WetLevel", "Wet Level", "00_7F", 112},
          {"Polarity", "Polarity", "PlusMinus", 1},
          {"InputLevel", "Input Level", "00_7F", 112},
          {"DryLevel", "Dry Level", "00_7F", 112}},
         {{"DelayTimeL", 513, 1023, 0, 1023}, {"DelayTimeR", 1537, 2047, 0, 2047}}},
        {"Flanger",
         "Flanger",
         {{"LfoRate", "LFO Rate", "00_7F", 32},
          {"LfoDepth", "LFO Depth", "00_7F", 48},
          {"LfoWaveform", "LFO Waveform", "LfoWaveformSinTriRnd", 0},
          {"Feedback", "Feedback", "40Center", 104},
          {"WetLevel", "Wet Level", "00_7F", 112},
          {"InputLevel", "Input Level", "00_7F", 96},
          {"DryLevel", "Dry Level", "00_7F", 112}},
         {{"DelayTimeL", 513, 1023, 0, 516},
          {"DelayTimeR", 1537, 2047, 0, 1540},
          {"Polarity", 524289, 524289, 0, 524289}}},
        {"Tremolo",
         "Tremolo",
         {{"Rate", "LFO Rate", "00_7F", 58},
          {"Depth", "LFO Depth", "00_7F", 64},
          {"LfoWaveform", "LFO Waveform", "LfoWaveformSinTriTra", 0},
          {"WetLevel", "Wet Level", "00_7F", 127},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {}},
        {"AutoPan",
         "Auto Pan",
         {{"Rate", "LFO Rate", "00_7F", 24},
          {"Depth", "LFO Depth", "00_7F", 96},
          {"LfoWaveform", "LFO Waveform", "LfoWaveformSinTriTra", 0},
          {"Manual", "Manual", "40Center", 64},
          {"WetLevel", "Wet Level", "00_7F", 127},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {}},
        {"Rotary",
         "Rotary",
         {KUB_ROTARY_ROWS7},
         {KUB_ROTARY_ROWS16,
          {"FixedInput", 262144, 262144, 0, 262144},
          {"FixedDrive", 0, 0, 0, 0},
          {"FixedVolume", 131072, 131072, 0, 131072}}},
        {"RotaryDrive",
         "Drive Rotary",
         {{"OverdriveGain", "Overdrive Gain", "00_7F", 80},
          {"OverdriveLevel", "Overdrive Level", "00_7F", 33},
          KUB_ROTARY_ROWS7},
         {KUB_ROTARY_ROWS16}},
        {"LfoWah",
         "LFO Wah",
         {{"InputLevel", "Input Level", "00_7F", 91},
          {"Resonance", "Resonance", "00_7F", 111},
          {"Manual", "Manual", "00_7F", 22},
          {"LfoRate", "LFO Rate", "00_7F", 26},
          {"LfoDepth", "LFO Depth", "00_7F", 117},
          {"LfoWaveform", "LFO Waveform", "LfoWaveformSinTriRnd", 0},
          {"WetLevel", "Wet Level", "00_7F", 127},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {}},
        {"AutoWah",
         "Auto Wah",
         {{"InputLevel", "Input Level", "00_7F", 91},
          {"Resonance", "Resonance", "00_7F", 111},
          {"Manual", "Manual", "00_7F", 33},
          {"Depth", "Depth", "40Center", 120},
          {"WetLevel", "Wet Level", "00_7F", 120},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {{"Sensitivity", 0, 524287, 0, 393216}, {"KeyboardFollow", 0, 524287, 0, 196608}}},
        {"Distortion",
         "Distortion",
         {{"Gain", "Dist Gain", "00_7F", 42},
          {"Level", "Dist Level", "00_7F", 22},
          {"Low", "Dist Low", "00_7F", 64},
          {"High", "Dist High", "00_7F", 64},
          {"WahDepth", "Wah Depth", "40Center", 64},
          {"WahManual", "Wah Manual", "00_7F", 58},
          {"Routing", "Routing", "DistortionRouting", 3},
          {"Speaker", "Amp", "DistortionSpeaker", 0},
          {"WetLevel", "Wet Level", "00_7F", 100},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {}},
        {"PitchShifter",
         "Pitch Shifter",
         {{"Pitch", "Pitch", "PitchShifterPitch", 78},
          {"HighDamp", "High Damp", "00_7F", 96},
          {"Feedback", "Feedback", "00_7F", 0},
          {"InputLevel", "Input Level", "00_7F", 112},
          {"WetLevel", "Wet Level", "00_7F", 112},
          {"DryLevel", "Dry Level", "00_7F", 112},
          {"Fine", "Fine", "PitchShifterFineTune", 64}},
         {}},
        {"MultiChorus",
         "Multi Chorus",
         {{"LfoRate", "LFO Rate", "00_7F", 32},
          {"LfoDepth", "LFO Depth", "00_7F", 48},
          {"WetLevel", "Wet Level", "00_7F", 112},
          {"DryLevel", "Dry Level", "00_7F", 112}},
         {}},
        {"RingModulator",
         "Ring Modulator",
         {{"OscFrequency", "OSC Frequency", "00_7F", 104},
          {"LfoRate", "LFO Rate", "00_7F", 64},
          {"LfoDepth", "LFO Depth", "00_7F", 0},
          {"Tone", "Tone", "00_7F", 96},
          {"WetLevel", "Wet Level", "00_7F", 127},
          {"DryLevel", "Dry Level", "00_7F", 0}},
         {}},
        {"Delay",
         "Delay",
         {{"DelayTime", "Delay Time", "00_7F", 96},
          {"DelayRatioL", "Delay Ratio L", "00_7F", 48},
          {"DelayRatioR", "Delay Ratio R", "00_7F", 64},
          {"DelayLevelL", "Delay Level L", "00_7F", 112},
          {"DelayLevelR", "Delay Level R", "00_7F", 112},
          {"FeedbackType", "Feedback Type", "DelayFeedbackType", 0},
          {"Feedback", "Feedback", "00_7F", 64},
          {"HighDamp", "High Damp", "00_7F", 112},
          {"TempoSync", "Tempo Sync", "DelayTempoSync", 0},
          {"InputLevel", "Input Level", "00_7F", 112},
          {"DryLevel", "Dry Level", "00_7F", 112},
          {"WetLevel", "Wet Level", "00_7F", 127}},
         {}},
        {"PianoFx",
         "Piano Effect",
         {{"LidType", "Lid Type", "LidType", 1},
          {"ReflectionLevel", "Reflection Level", "00_7F", 0},
          {"InputLevel", "Input Level", "00_7F", 127},
          {"WetLevel", "Wet Level", "00_7F", 112},
          {"DryLevel", "Dry Level", "00_7F", 32}},
         {}},
    };
    return table;
}

#undef KUB_ROTARY_ROWS7
#undef KUB_ROTARY_ROWS16

// The range and centre of a 7-bit row follow from its type.
struct Span {
    // Both ends are included, and the centre is the value shown as neutral; 0 stands for a range
    // that simply starts at its lower end.
    int min, max, center;
};

// Plain types are found by name first, and then the type object is not looked at; any other name
// gets its range by counting the type's items.
Span spanOfType(const char *typeName, const DspParameterType *type)
{
    // The centred types lie evenly around 64: EqGain reaches 12 to each side (52 to 76),
    // PitchShifterPitch 24 (40 to 88) and PitchShifterFineTune 50 (14 to 114). 40Center takes the
    // full 7 bits, so it has 64 steps below the centre and 63 above.
    static const struct {
        const char *name;
        Span span;
    } kPlain[] = {{"00_7F", {0, 127, 0}},
                  {"40Center", {0, 127, 64}},
                  {"EqGain", {52, 76, 64}},
                  {"PitchShifterPitch", {40, 88, 64}},
                  {"PitchShifterFineTune", {14, 114, 64}}};
    for (const auto &plain : kPlain)
        if (qstrcmp(plain.name, typeName) == 0)
            return plain.span;
    // A type with items covers exactly its items.
    int count = 0;
    // The count relies on itemString returning an empty string just past the last item; an item
    // with empty text would end the count early and shorten the range.
    while (type && !type->itemString(count).isEmpty())
        ++count;
    // Three items give 0 to 2. Without a type or items the result is 0 to -1, a range that holds
    // no value.
    return {0, count - 1, 0};
}

} // namespace

// Sets the type alone; range and centre stay as they were, so a caller that changes the type has
// to set them as well.
void setDspParameterType(DspParameterDefinition &row, const QString &typeName)
{
    row.type = dspParameterTypeByName(typeName);
}

void dspAlgorithmCatalogue(QList<DspAlgorithm> &catalogue)
{
    // The list is rebuilt from nothing, so a second call does not double it. Pointers that the
    // lookups returned for this list earlier are no longer valid afterwards.
    catalogue.clear();
    const QList<Algorithm> &table = algorithmTable();
    catalogue.reserve(table.size());
    // Ids are counted along the table: Through gets 0, Equalizer 1, and PianoFx, the last entry,
    // 20.
    int id = 0;
    for (const Algorithm &a : table) {
        DspAlgorithm algorithm;
        algorithm.id = id++;
        algorithm.key = QString::fromLatin1(a.key);
        algorithm.name = QString::fromLatin1(a.name);
        algorithm.parameters7.reserve(a.rows7.size());
        for (const Row7 &r : a.rows7) {
            DspParameterDefinition row;
            row.key = QString::fromLatin1(r.key);
            row.label = QString::fromLatin1(r.label);
            // Must come before spanOfType, which is given row.type and would count no items while
            // it is still unset.
            setDspParameterType(row, QString::fromLatin1(r.type));
            const Span span = spanOfType(r.type, row.type);
            row.min = span.min;
            row.max = span.max;
            row.center = span.center;
            row.defaultValue = r.defaultValue;
            row.isLong = false;
            algorithm.parameters7.append(row);
        }
        algorithm.parameters16.reserve(a.rows16.size());
        for (const Row16 &r : a.rows16) {
            DspParameterDefinition row;
            row.key = QString::fromLatin1(r.key);
            // The table has no caption for long rows, so the key serves as the label too.
            row.label = row.key;
            row.min = r.min;
            row.max = r.max;
            row.center = r.center;
            row.defaultValue = r.defaultValue;
            // The unit widget asks for a type with items before it asks whether the row is long,
            // so a row without a type is sure to reach the long fader.
            row.type = nullptr;
            row.isLong = true;
            algorithm.parameters16.append(row);
        }
        catalogue.append(algorithm);
    }
}

// Compares the stored ids instead of using the id as an index, so an id outside the catalogue
// gives null and the order of the list does not matter. The pointer is valid only as long as the
// caller's list lives unchanged.
const DspAlgorithm *dspAlgorithmById(const QList<DspAlgorithm> &catalogue, int id)
{
    for (const DspAlgorithm &a : catalogue)
        if (a.id == id)
            return &a;
    return nullptr;
}

// Matches the name, not the key, and the case counts: "Early Reflection" finds the algorithm whose
// key is Reflection, while "Reflection" finds nothing. The pointer has the same lifetime as that
// of dspAlgorithmById.
const DspAlgorithm *dspAlgorithmByName(const QList<DspAlgorithm> &catalogue, const QString &name)
{
    for (const DspAlgorithm &a : catalogue)
        if (a.name == name)
            return &a;
    return nullptr;
}

// The stored value for a text, the way back from what an element displays. A row with items
// accepts only the exact text of one of them; other rows accept a decimal number.
std::optional<uint> dspParameter7Value(const DspAlgorithm &algorithm, int element, const QString &text)
{
    // An element outside the 7-bit list has no row, and its text is then read as a plain number.
    const DspParameterDefinition *row =
        element >= 0 && element < algorithm.parameters7.size() ? &algorithm.parameters7.at(element) : nullptr;
    if (row && row->type && row->type->hasItems()) {
        // The index k counts items from 0, and max - min is the last of them because spanOfType
        // set the range to exactly the items. valueOfIndex then turns the index into the stored
        // value, which need not be the same number.
        for (int k = 0; k <= row->max - row->min; ++k)
            if (row->type->itemString(k) == text)
                return uint(row->type->valueOfIndex(k));
        // Text that matches no item is refused here, even if it is a number.
        return std::nullopt;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // toUInt reports failure for empty, negative or non-numeric text, so "64" gives 64 while "-1"
    // gives nothing. The ok flag is what tells a real 0 from a failed conversion, which also
    // returns 0.
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace kub::ted::data
