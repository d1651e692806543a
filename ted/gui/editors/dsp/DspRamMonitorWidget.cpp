/*
 * Hosts the units as child editors and turns a choice in the area list into read ranges for them.
 * setupEditor fills the list with "Default", the entries of the area table and "All", and
 * changeAreaSelect decodes the index by that same order, so the two must change together.
 */
#include <ted/gui/editors/dsp/DspRamMonitorWidget.h>

#include "ui_DspRamMonitorWidget.h"

#include <ted/gui/editors/dsp/DspRamArea.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

DspRamMonitorWidget::DspRamMonitorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(std::make_unique<Ui::DspRamMonitorWidget>())
{
    ui->setupUi(this);
    // Connected before setupEditor fills the list, so a change of the current index caused by
    // adding items reaches the slot too.
    kub::checkedConnect(ui->areaSelect, SIGNAL(currentIndexChanged(int)), this, SLOT(changeAreaSelect(int)));
}

DspRamMonitorWidget::~DspRamMonitorWidget() = default;

QList<DspRamMonitorRamUnitWidget *> DspRamMonitorWidget::ramUnits() const
{
    return {ui->paRamUnitWidget, ui->pbRamUnitWidget, ui->wRamUnitWidget, ui->dRamUnitWidget,
            ui->tRamUnitWidget,  ui->mpRamUnitWidget, ui->vaRamUnitWidget};
}

QList<DspRamMonitorFirUnitWidget *> DspRamMonitorWidget::firUnits() const
{
    return {ui->ins0UnitWidget, ui->ins1UnitWidget, ui->ins2UnitWidget, ui->ins3UnitWidget};
}

void DspRamMonitorWidget::setupEditor()
{
    setWindowTitle(tr("Dsp Ram Monitor"));
    for (DspRamMonitorRamUnitWidget *unit : ramUnits())
        addChildEditor(unit);
    for (DspRamMonitorFirUnitWidget *unit : firUnits())
        addChildEditor(unit);
    ui->areaSelect->addItem(tr("Default"));
    for (const DspRamArea &area : dspRamAreaTable())
        ui->areaSelect->addItem(area.name);
    ui->areaSelect->addItem(tr("All"));
}

int DspRamMonitorWidget::category() const
{
    return PS::System;
}

void DspRamMonitorWidget::changeAreaSelect(int index)
{
    const std::pair<DspRamMonitorRamUnitWidget *, DspRamArea::Ram> units[] = {
        {ui->paRamUnitWidget, DspRamArea::PARam}, {ui->pbRamUnitWidget, DspRamArea::PBRam},
        {ui->wRamUnitWidget, DspRamArea::WRam},   {ui->dRamUnitWidget, DspRamArea::DRam},
        {ui->tRamUnitWidget, DspRamArea::TRam},   {ui->mpRamUnitWidget, DspRamArea::MPRam}};
    const int areas = int(dspRamAreaTable().size());
    // Qt reports -1 when nothing is selected. With 12 areas the highest valid index is 13.
    if (index < 0 || index > areas + 1)
        return;
    for (const auto &[unit, ram] : units) {
        // "Default" keeps this empty block and so sets start and size to 0. "All" changes just the
        // count, leaving the start at 0; index 3 takes entry 2 of the table.
        DspRamArea::Block block{0, 0};
        if (index > areas)
            block.count = unit->ramWordCount();
        else if (index > 0)
            block = dspRamAreaTable()[size_t(index - 1)].blocks[ram];
        unit->setReadAddress(uint(block.start));
        unit->setReadSize(uint(block.count));
    }
}

} // namespace kub::ted::gui

#include "moc_DspRamMonitorWidget.cpp"
