/*
 * Gives the abstract coefficient-table page its four concrete forms, which differ in a label and
 * in the target number from 0 to 3. Word size and count stay at the base's defaults of 20 bits and
 * 512 words, and loading, reading, writing and verifying are inherited unchanged.
 */
#pragma once

// The four FIR tables of the DSP, by target.

#include <ted/gui/editors/dsp/DspRamMonitorFirUnitWidget.h>

namespace kub::ted::gui {

class DspRamMonitorIns0UnitWidget : public DspRamMonitorFirUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorFirUnitWidget::DspRamMonitorFirUnitWidget;
    QString name() const override { return QStringLiteral("ins0"); }
    // Each subclass needs a target of its own: two with the same number would work on the same
    // table of the instrument.
    uint firTarget() const override { return 0; }
};

class DspRamMonitorIns1UnitWidget : public DspRamMonitorFirUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorFirUnitWidget::DspRamMonitorFirUnitWidget;
    QString name() const override { return QStringLiteral("ins1"); }
    uint firTarget() const override { return 1; }
};

class DspRamMonitorIns2UnitWidget : public DspRamMonitorFirUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorFirUnitWidget::DspRamMonitorFirUnitWidget;
    QString name() const override { return QStringLiteral("ins2"); }
    uint firTarget() const override { return 2; }
};

class DspRamMonitorIns3UnitWidget : public DspRamMonitorFirUnitWidget
{
    Q_OBJECT

public:
    using DspRamMonitorFirUnitWidget::DspRamMonitorFirUnitWidget;
    QString name() const override { return QStringLiteral("ins3"); }
    uint firTarget() const override { return 3; }
};

} // namespace kub::ted::gui
