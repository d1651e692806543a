/*
 * Hosts the resonator units and hands them a common first key. A change of the selector arrives in
 * setReso_readKey, which copies the key into each unit; no unit is read or written by that.
 * setupEditor must run first, since it fills the unit list.
 */
#include <ted/gui/editors/dsp/ResoRamMonitorWidget.h>

#include "ui_ResoRamMonitorWidget.h"

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {

// One past the last key of the per-key values.
constexpr quint64 kKeyMaximum = 92;

} // namespace

ResoRamMonitorWidget::ResoRamMonitorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(std::make_unique<Ui::ResoRamMonitorWidget>())
{
    ui->setupUi(this);
    kub::checkedConnect(ui->resoReadKey, SIGNAL(valueChanged(QString)), this, SLOT(setReso_readKey(QString)));
}

ResoRamMonitorWidget::~ResoRamMonitorWidget() = default;

void ResoRamMonitorWidget::setupEditor()
{
    setWindowTitle(tr("Reso Ram Monitor"));
    ui->resoReadKey->setDisplayBase(SimpleFader::Hexadecimal);
    // The end value 92 can be selected but holds no data: a Read from there warns and shows no
    // rows.
    ui->resoReadKey->setMaximum(kKeyMaximum);
    ui->resoReadKey->setValue(0);
    units_ = {ui->damperEnvCurWidget,     ui->damperEnvTarWidget,   ui->damperEnvRateWidget,
              ui->damperEnvAtkWidget,     ui->damperEnvLinearWidget, ui->resoEnvCurWidget,
              ui->resoEnvTarWidget,       ui->resoEnvRateWidget,    ui->resoEnvAtkWidget,
              ui->resoEnvLinearWidget,    ui->highPassFilterWidget, ui->totalVolumeCurWidget,
              ui->totalVolumeTarWidget,   ui->totalVolumeRateWidget, ui->combFilterWriteWidget,
              ui->combFilterReadWidget,   ui->combFilterFeedbackWidget};
    for (ResoRamMonitorUnitWidget *unit : units_)
        addChildEditor(unit);
    // The unit list was still empty when the selector was set above, so a signal from it reached
    // no unit; this call gives them key 0.
    setReso_readKey(QStringLiteral("0"));
}

int ResoRamMonitorWidget::category() const
{
    return PS::System;
}

void ResoRamMonitorWidget::setReso_readKey(QString str)
{
    // A text that is no decimal number gives 0, which selects the first key.
    const unsigned key = str.toUInt();
    for (ResoRamMonitorUnitWidget *unit : units_)
        unit->setReadKey(key);
}

} // namespace kub::ted::gui

#include "moc_ResoRamMonitorWidget.cpp"
