/*
 * Describes each RAM to the common page through constant overrides, with no state or logic of its
 * own. The page builds its title, dump file name, parameter traffic and end-of-RAM check from
 * these values. Six classes name one data parameter for the whole word; VARAM names two for its
 * halves, and the page tells it apart by its address parameter.
 */
#pragma once

// The seven RAMs of the DSP as the monitor shows them: name, parameters, word size and count.

#include <ted/gui/editors/dsp/DspRamMonitorRamUnitWidget.h>

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

namespace ramUnit {
using enum skpr::sysex::PsParam::System::Id;
}

class DspRamMonitorPARamUnitWidget : public DspRamMonitorRamUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget;
    // The name also goes into the dump file name, here "DSP_PRAM A.txt", so two RAMs with the same
    // name would overwrite each other's dump.
    QString ramName() const override { return QStringLiteral("PRAM A"); }
    // The enumerators are reached through ramUnit, which keeps them out of kub::ted::gui for
    // whoever includes this header.
    int addressPsId() const override { return ramUnit::SYSTEM_DSP_PARAM_ADRS; }
    int dataPsId() const override { return ramUnit::SYSTEM_DSP_PARAM_DATA; }
    // Also sets the digits shown for a word: 20 / 4 = 5.
    int wordBits() const override { return 20; }
    int wordCount() const override { return 256; }
};

class DspRamMonitorPBRamUnitWidget : public DspRamMonitorRamUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget;
    QString ramName() const override { return QStringLiteral("PRAM B"); }
    // Address and data parameter must belong to the same RAM, since the page sends one and then
    // requests or sends the other.
    int addressPsId() const override { return ramUnit::SYSTEM_DSP_PBRAM_ADRS; }
    int dataPsId() const override { return ramUnit::SYSTEM_DSP_PBRAM_DATA; }
    int wordBits() const override { return 20; }
    int wordCount() const override { return 256; }
};

class DspRamMonitorWRamUnitWidget : public DspRamMonitorRamUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget;
    QString ramName() const override { return QStringLiteral("WRAM"); }
    int addressPsId() const override { return ramUnit::SYSTEM_DSP_WRAM_ADRS; }
    int dataPsId() const override { return ramUnit::SYSTEM_DSP_WRAM_DATA; }
    // A 32-bit word shows as 32 / 4 = 8 digits.
    int wordBits() const override { return 32; }
    int wordCount() const override { return 256; }
};

class DspRamMonitorDRamUnitWidget : public DspRamMonitorRamUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget;
    QString ramName() const override { return QStringLiteral("DRAM"); }
    int addressPsId() const override { return ramUnit::SYSTEM_DSP_DRAM_ADRS; }
    int dataPsId() const override { return ramUnit::SYSTEM_DSP_DRAM_DATA; }
    int wordBits() const override { return 32; }
    int wordCount() const override { return 256; }
};

class DspRamMonitorTRamUnitWidget : public DspRamMonitorRamUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget;
    QString ramName() const override { return QStringLiteral("TRAM"); }
    int addressPsId() const override { return ramUnit::SYSTEM_DSP_TRAM_ADRS; }
    int dataPsId() const override { return ramUnit::SYSTEM_DSP_TRAM_DATA; }
    int wordBits() const override { return 20; }
    // Addresses run from 0 to 0xFF; a read that reaches 0x100 stops with a caution.
    int wordCount() const override { return 256; }
};

class DspRamMonitorMPRamUnitWidget : public DspRamMonitorRamUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget;
    QString ramName() const override { return QStringLiteral("MPRAM"); }
    int addressPsId() const override { return ramUnit::SYSTEM_DSP_MPRAM_ADRS; }
    int dataPsId() const override { return ramUnit::SYSTEM_DSP_MPRAM_DATA; }
    int wordBits() const override { return 32; }
    // The largest of the RAMs, with addresses up to 0x7FF. The monitor's "All" choice takes its
    // read size from this count.
    int wordCount() const override { return 2048; }
};

class DspRamMonitorVARamUnitWidget : public DspRamMonitorRamUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget;
    QString ramName() const override { return QStringLiteral("VARAM"); }
    int addressPsId() const override { return ramUnit::SYSTEM_DSP_VARAM_ADRS; }
    // The halves replace dataPsId, which stays at the base's 0 and goes unused because the page
    // takes its split-word path for this RAM.
    int dataLowPsId() const override { return ramUnit::SYSTEM_DSP_VARAM_DATA_L; }
    int dataHighPsId() const override { return ramUnit::SYSTEM_DSP_VARAM_DATA_H; }
    // For split words this reaches just the title; the cells' digits and limits come from the
    // page's own field widths.
    int wordBits() const override { return 32; }
    int wordCount() const override { return 256; }
};

} // namespace kub::ted::gui
