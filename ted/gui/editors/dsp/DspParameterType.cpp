/*
 * Holds the item texts of the DSP parameter types and the registry that finds a type by name. Two
 * macros generate the methods of each type, one for types with a text table and one for types
 * without. Position and stored value are the same number except in EqFrequency, which converts
 * between them through two arrays that are inverses of each other. The type objects carry no
 * state, so one shared object serves all callers.
 */
#include <ted/gui/editors/dsp/DspParameterType.h>

#include <QHash>

#include <array>
#include <span>

namespace kub::ted::data {

namespace {

using Items = std::span<const char *const>;

// The position in each table is the item's index and, except in kEqFrequency, also its stored
// value. Reordering a table or inserting an item in the middle would change the meaning of values
// already stored.
constexpr const char *kDelayFeedbackType[] = {"Stereo", "Cross"};
constexpr const char *kDelayTempoSync[] = {"Off", "1/4", "1/3", "3/8", "1/2", "2/3", "3/4", "1"};
// The first eight items equal those of kDelayTempoSync, so values 0 to 7 read alike in both types;
// only 8 to 10 are extra.
constexpr const char *kDelayTempoSyncDummy[] = {"Off", "1/4", "1/3", "3/8", "1/2", "2/3",
                                                "3/4", "1",   "4/3", "3/2", "2"};
constexpr const char *kDistortionRouting[] = {"Dist", "Wah", "Wah-Dist", "Dist-Wah"};
constexpr const char *kDistortionSpeaker[] = {"Bypass", "TCombo", "FCombo", "ACombo", "BCombo",
                                              "JCombo", "MStack", "RStack", "BassC",  "BassS"};
// Listed by rising frequency, not by stored value; kEqFrequencyValues must keep one entry per
// item, in this same order.
constexpr const char *kEqFrequency[] = {"100Hz",  "125Hz",  "160Hz",  "200Hz",  "250Hz",  "315Hz",  "400Hz",
                                        "500Hz",  "630Hz",  "800Hz",  "1.0kHz", "1.3kHz", "1.6kHz", "2.0kHz",
                                        "2.5kHz", "3.2kHz", "4.0kHz", "5.0kHz", "6.3kHz", "8.0kHz"};
constexpr const char *kLfoWaveformSinTri[] = {"Sin", "Tri"};
constexpr const char *kLfoWaveformSinTriRnd[] = {"Sin", "Tri", "Random"};
constexpr const char *kLfoWaveformSinTriTra[] = {"Sin", "Tri", "Tra"};
constexpr const char *kLidType[] = {"Closed", "Semi Opened", "Full Opened"};
constexpr const char *kOnOff[] = {"Off", "On"};
constexpr const char *kPlusMinus[] = {"-", "+"};
constexpr const char *kRotaryBrake[] = {"Rotate", "Stop"};
constexpr const char *kRotarySpeed[] = {"Slow", "Fast"};
constexpr const char *kRotaryVibCho[] = {"Off", "V1", "C1", "V2", "C2", "V3", "C3"};

// The stored value of each "EqFrequency" position; the items below 1.0kHz are stored after it.
constexpr std::array<int, 20> kEqFrequencyValues{8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                                 0, 1, 2,  3,  4,  5,  6,  7,  18, 19};
// The inverse of the table above, computed at compile time so the two cannot drift apart. Position
// 0 holds value 8, so indexes[8] becomes 0; position 10 holds value 0, so indexes[0] becomes 10.
// This needs each value from 0 to 19 exactly once: a duplicate would overwrite one entry and leave
// another at 0.
constexpr std::array<int, 20> kEqFrequencyIndexes = [] {
    std::array<int, 20> indexes{};
    for (int i = 0; i < 20; ++i)
        indexes[kEqFrequencyValues[i]] = i;
    return indexes;
}();

// The size is cast to int so that a negative index is compared as a signed number and gives an
// empty string.
QString itemAt(Items items, int index)
{
    return index >= 0 && index < int(items.size()) ? QString::fromLatin1(items[index]) : QString();
}

// The fallback 0 is also a regular answer, so a caller that must tell the two apart has to check
// the range first.
int lookUp(const std::array<int, 20> &table, int i)
{
    return i >= 0 && i < int(table.size()) ? table[i] : 0;
}

} // namespace

// Every item stands for exactly one stored value.
#define KUB_DSP_TYPE_WITHOUT_ITEMS(Name)                                                                               \
    bool Dsp##Name##ParameterType::hasItems() const { return false; }                                                  \
    QString Dsp##Name##ParameterType::itemString(int) const { return QString(); }                                     \
    QPair<int, int> Dsp##Name##ParameterType::valueRange(int value) const { return {value, value}; }
// Pasting k##Name ties a type to its text table, so a type listed with this macro but lacking a
// table does not compile. The array converts to a span that carries its length, which gives itemAt
// the right bound for each table.
#define KUB_DSP_TYPE_WITH_ITEMS(Name)                                                                                  \
    bool Dsp##Name##ParameterType::hasItems() const { return true; }                                                   \
    QString Dsp##Name##ParameterType::itemString(int index) const { return itemAt(k##Name, index); }                  \
    QPair<int, int> Dsp##Name##ParameterType::valueRange(int value) const { return {value, value}; }

// The names are pasted between "Dsp" and "ParameterType", which is why 00_7F and 40Center work
// although neither is an identifier by itself. Each name needs a class of that name in the header,
// and a type that moves between the two macros changes whether the delegate builds an item list
// for it.
KUB_DSP_TYPE_WITHOUT_ITEMS(00_7F)
KUB_DSP_TYPE_WITHOUT_ITEMS(40Center)
KUB_DSP_TYPE_WITHOUT_ITEMS(EqGain)
KUB_DSP_TYPE_WITHOUT_ITEMS(PitchShifterFineTune)
KUB_DSP_TYPE_WITHOUT_ITEMS(PitchShifterPitch)
KUB_DSP_TYPE_WITH_ITEMS(DelayFeedbackType)
KUB_DSP_TYPE_WITH_ITEMS(DelayTempoSync)
KUB_DSP_TYPE_WITH_ITEMS(DelayTempoSyncDummy)
KUB_DSP_TYPE_WITH_ITEMS(DistortionRouting)
KUB_DSP_TYPE_WITH_ITEMS(DistortionSpeaker)
KUB_DSP_TYPE_WITH_ITEMS(EqFrequency)
KUB_DSP_TYPE_WITH_ITEMS(LfoWaveformSinTri)
KUB_DSP_TYPE_WITH_ITEMS(LfoWaveformSinTriRnd)
KUB_DSP_TYPE_WITH_ITEMS(LfoWaveformSinTriTra)
KUB_DSP_TYPE_WITH_ITEMS(LidType)
KUB_DSP_TYPE_WITH_ITEMS(OnOff)
KUB_DSP_TYPE_WITH_ITEMS(PlusMinus)
KUB_DSP_TYPE_WITH_ITEMS(RotaryBrake)
KUB_DSP_TYPE_WITH_ITEMS(RotarySpeed)
KUB_DSP_TYPE_WITH_ITEMS(RotaryVibCho)

#undef KUB_DSP_TYPE_WITHOUT_ITEMS
#undef KUB_DSP_TYPE_WITH_ITEMS

int DspEqFrequencyParameterType::indexOfValue(int value) const
{
    // Stored value 8 gives position 0, "100Hz"; stored value 0 gives position 10, "1.0kHz".
    return lookUp(kEqFrequencyIndexes, value);
}

int DspEqFrequencyParameterType::valueOfIndex(int index) const
{
    // The way back: position 10 gives stored value 0, while positions 18 and 19 stand for
    // themselves.
    return lookUp(kEqFrequencyValues, index);
}

const DspParameterType *dspParameterTypeByName(const QString &name)
{
    // Filled once under the initialisation guard of a local static, so no thread ever sees a
    // half-filled table or reads a flag outside a lock; afterwards it is only read.
    static const QHash<QString, const DspParameterType *> registry = [] {
        // The objects are static because the hash keeps their addresses after the lambda has
        // returned; plain locals would leave dangling pointers. A new type needs an object here
        // and an entry in the hash below: without the entry it still compiles, but looking it up
        // gives null.
        static const Dsp00_7FParameterType t00_7F;
        static const Dsp40CenterParameterType t40Center;
        static const DspDelayFeedbackTypeParameterType tDelayFeedbackType;
        static const DspDelayTempoSyncParameterType tDelayTempoSync;
        static const DspDelayTempoSyncDummyParameterType tDelayTempoSyncDummy;
        static const DspDistortionRoutingParameterType tDistortionRouting;
        static const DspDistortionSpeakerParameterType tDistortionSpeaker;
        static const DspEqFrequencyParameterType tEqFrequency;
        static const DspEqGainParameterType tEqGain;
        static const DspLfoWaveformSinTriParameterType tLfoWaveformSinTri;
        static const DspLfoWaveformSinTriRndParameterType tLfoWaveformSinTriRnd;
        static const DspLfoWaveformSinTriTraParameterType tLfoWaveformSinTriTra;
        static const DspLidTypeParameterType tLidType;
        static const DspOnOffParameterType tOnOff;
        static const DspPitchShifterFineTuneParameterType tPitchShifterFineTune;
        static const DspPitchShifterPitchParameterType tPitchShifterPitch;
        static const DspPlusMinusParameterType tPlusMinus;
        static const DspRotaryBrakeParameterType tRotaryBrake;
        static const DspRotarySpeedParameterType tRotarySpeed;
        static const DspRotaryVibChoParameterType tRotaryVibCho;
        return QHash<QString, const DspParameterType *>{
            {QStringLiteral("00_7F"), &t00_7F},
            {QStringLiteral("40Center"), &t40Center},
            {QStringLiteral("DelayFeedbackType"), &tDelayFeedbackType},
            {QStringLiteral("DelayTempoSync"), &tDelayTempoSync},
            {QStringLiteral("DelayTempoSyncDummy"), &tDelayTempoSyncDummy},
            {QStringLiteral("DistortionRouting"), &tDistortionRouting},
            {QStringLiteral("DistortionSpeaker"), &tDistortionSpeaker},
            {QStringLiteral("EqFrequency"), &tEqFrequency},
            {QStringLiteral("EqGain"), &tEqGain},
            {QStringLiteral("LfoWaveformSinTri"), &tLfoWaveformSinTri},
            {QStringLiteral("LfoWaveformSinTriRnd"), &tLfoWaveformSinTriRnd},
            {QStringLiteral("LfoWaveformSinTriTra"), &tLfoWaveformSinTriTra},
            {QStringLiteral("LidType"), &tLidType},
            {QStringLiteral("OnOff"), &tOnOff},
            {QStringLiteral("PitchShifterFineTune"), &tPitchShifterFineTune},
            {QStringLiteral("PitchShifterPitch"), &tPitchShifterPitch},
            {QStringLiteral("PlusMinus"), &tPlusMinus},
            {QStringLiteral("RotaryBrake"), &tRotaryBrake},
            {QStringLiteral("RotarySpeed"), &tRotarySpeed},
            {QStringLiteral("RotaryVibCho"), &tRotaryVibCho},
        };
    }();
    // value on a const hash inserts nothing for an unknown name, so lookups from several threads
    // do not change the table.
    return registry.value(name, nullptr);
}

} // namespace kub::ted::data
