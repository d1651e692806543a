#pragma once

// The value types of DSP 7-bit parameters: whether a parameter's stored values have item texts,
// the text of each item, and how a stored value maps to the position of its item in a list.
// Types are stateless and shared: one object per type, found by its registry name, never deleted
// by a caller. Callable from any thread.

#include <QPair>
#include <QString>

namespace kub::ted::data {

class DspParameterType
{
public:
    virtual bool hasItems() const = 0;
    // Empty for a position outside the type's items, and always in a type without items.
    virtual QString itemString(int index) const = 0;
    virtual int indexOfValue(int value) const { return value; }
    virtual int valueOfIndex(int index) const { return index; }
    // The stored values that the item of value stands for.
    virtual QPair<int, int> valueRange(int value) const = 0;

protected:
    // Stateless objects owned by the registry: nobody deletes one through the base.
    ~DspParameterType() = default;
};

// One class per registry name: "Dsp", the name, "ParameterType".
#define KUB_DSP_PARAMETER_TYPE(Name)                                                                                   \
    class Dsp##Name##ParameterType final : public DspParameterType                                                     \
    {                                                                                                                  \
    public:                                                                                                            \
        bool hasItems() const override;                                                                                \
        QString itemString(int index) const override;                                                                  \
        QPair<int, int> valueRange(int value) const override;                                                          \
    }

KUB_DSP_PARAMETER_TYPE(00_7F);
KUB_DSP_PARAMETER_TYPE(40Center);
KUB_DSP_PARAMETER_TYPE(DelayFeedbackType);
KUB_DSP_PARAMETER_TYPE(DelayTempoSync);
KUB_DSP_PARAMETER_TYPE(DelayTempoSyncDummy);
KUB_DSP_PARAMETER_TYPE(DistortionRouting);
KUB_DSP_PARAMETER_TYPE(DistortionSpeaker);
KUB_DSP_PARAMETER_TYPE(EqGain);
KUB_DSP_PARAMETER_TYPE(LfoWaveformSinTri);
KUB_DSP_PARAMETER_TYPE(LfoWaveformSinTriRnd);
KUB_DSP_PARAMETER_TYPE(LfoWaveformSinTriTra);
KUB_DSP_PARAMETER_TYPE(LidType);
KUB_DSP_PARAMETER_TYPE(OnOff);
KUB_DSP_PARAMETER_TYPE(PitchShifterFineTune);
KUB_DSP_PARAMETER_TYPE(PitchShifterPitch);
KUB_DSP_PARAMETER_TYPE(PlusMinus);
KUB_DSP_PARAMETER_TYPE(RotaryBrake);
KUB_DSP_PARAMETER_TYPE(RotarySpeed);
KUB_DSP_PARAMETER_TYPE(RotaryVibCho);

#undef KUB_DSP_PARAMETER_TYPE

// The one type whose items are not in the order of their stored values: the items run by rising
// frequency, the stored values do not.
class DspEqFrequencyParameterType final : public DspParameterType
{
public:
    bool hasItems() const override;
    QString itemString(int index) const override;
    // Both answer 0 outside 0..19.
    int indexOfValue(int value) const override;
    int valueOfIndex(int index) const override;
    QPair<int, int> valueRange(int value) const override;
};

// The type registered under name (exact, case-sensitive), or null. The registry is filled once,
// on first use, from whichever thread comes first.
const DspParameterType *dspParameterTypeByName(const QString &name);

} // namespace kub::ted::data
