/*
 * Supplies the concrete units of the resonator monitor, each answering three questions for
 * ResoRamMonitorUnitWidget. The base class does the work: it takes the title from unitLabel(),
 * selects a key and then requests or sends dataPsId(), and stops a Read at valueCount(). A count
 * of 1 also makes it hide the size entry. The subclasses hold no state; the first key lives in the
 * base.
 */
#pragma once

// The 17 values of the resonator RAM as its monitor shows them: label, parameter and how many
// keys hold a value (92 for the per-key values, 1 for the single ones).

#include <ted/gui/editors/dsp/ResoRamMonitorUnitWidget.h>

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

namespace resoUnit {
using enum skpr::sysex::PsParam::System::Id;
// Valid keys are 0 to 91. ResoRamMonitorWidget limits its key selector with a 92 of its own, so
// the two must change together.
constexpr int kKeys = 92;
} // namespace resoUnit

// The title is set in setupEditor and not during construction, because a virtual call from the
// base constructor would not reach this class.
class ResoRamMonitorDamperEnvCurUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Current"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_DAMPER_ENVELOPE_CURRENT; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// A Read of 4 rows from key 90 fills the rows headed 0005A and 0005B, then warns at the third and
// trims the table to two.
class ResoRamMonitorDamperEnvTarUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Target"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_DAMPER_ENVELOPE_TARGET; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// One rate per key, unlike the linear bias and the attack rate of the same envelope, which are
// single values.
class ResoRamMonitorDamperEnvRateUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Rate"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_DAMPER_ENVELOPE_RATE; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// Only key 0 is in range here, so Read returns its row only while the window's first key is 0.
class ResoRamMonitorDamperEnvLinearUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Linear"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_DAMPER_ENVELOPE_RATE_LINEAR_BIAS; }
    int valueCount() const override { return 1; }
};

// With the size entry hidden and left at 1, Read and Write each handle one row.
class ResoRamMonitorDamperEnvAtkUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Attack"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_DAMPER_ENVELOPE_ATTACK_RATE; }
    int valueCount() const override { return 1; }
};

// The title is the same as that of the damper and total volume units; the parameter id alone
// decides which value is read and written.
class ResoRamMonitorResonanceEnvCurUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Current"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_RESONANCE_ENVELOPE_CURRENT; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// Write checks each text against the bit width of this parameter, looked up through dataPsId(), so
// units may differ in the largest value they accept.
class ResoRamMonitorResonanceEnvTarUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Target"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// Held per key like the damper rate, but under a parameter of its own, so writing one leaves the
// other's rows alone.
class ResoRamMonitorResonanceEnvRateUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Rate"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_RESONANCE_ENVELOPE_RATE; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// The bias is a separate parameter from the per-key rate above, and one value serves instead of
// 92.
class ResoRamMonitorResonanceEnvLinearUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Linear"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_RESONANCE_ENVELOPE_RATE_LINEAR_BIAS; }
    int valueCount() const override { return 1; }
};

// A single value: a first key of 1 or more is out of range and leaves the table empty after Read.
class ResoRamMonitorResonanceEnvAtkUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Attack"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_RESONANCE_ENVELOPE_ATTACK_RATE; }
    int valueCount() const override { return 1; }
};

// Held per key, so a row's header matters on Write: it names the key whose filter value is
// replaced.
class ResoRamMonitorHighPassFilterUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("HPF"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_HIGH_PASS_FILTER; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// The title refers to the comb filter's write address, not to the Write button; both buttons of
// the unit work on this address.
class ResoRamMonitorCombFilterWriteUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Write"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_COMB_FILTER_WRITE_ADDRESS; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// The title refers to the comb filter's read address; the unit can write it as well as read it.
class ResoRamMonitorCombFilterReadUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Read"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_COMB_FILTER_READ_ADDRESS; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// Shares the one key select parameter with every other unit, which works because each unit sends
// its key again before each request or value.
class ResoRamMonitorCombFilterFeedbackUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Feedback"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_COMB_FILTER_FEEDBACK; }
    int valueCount() const override { return resoUnit::kKeys; }
};

// A count of 1 keeps this unit to one row, whose header reads 00000.
class ResoRamMonitorTotalVolumeCurUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Current"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_TOTAL_VOLUME_CURRENT; }
    int valueCount() const override { return 1; }
};

// Differs from the envelope targets in its count: those hold a value for each key, this one a
// single value.
class ResoRamMonitorTotalVolumeTarUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Target"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_TOTAL_VOLUME_TARGET; }
    int valueCount() const override { return 1; }
};

// Single as well, so all three total volume units need a first key of 0 to be read.
class ResoRamMonitorTotalVolumeRateUnitWidget : public ResoRamMonitorUnitWidget
{
    Q_OBJECT

public:
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;
    QString unitLabel() const override { return QStringLiteral("Rate"); }
    int dataPsId() const override { return resoUnit::SYSTEM_RESO_TOTAL_VOLUME_RATE; }
    int valueCount() const override { return 1; }
};

} // namespace kub::ted::gui
