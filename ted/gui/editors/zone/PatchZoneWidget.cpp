/*
 * Builds the zone page and then relays key ranges and enable switches between the keyboard and the
 * zone units. setupEditor appends the units in zone order, so a zone number doubles as the index
 * into units_. The accessors look units up through QList::value, which yields null for an index
 * outside the list. Calls made before setupEditor, or with a zone that has no unit, therefore
 * change nothing or return neutral values.
 */
#include <ted/gui/editors/zone/PatchZoneWidget.h>

#include "ui_PatchZoneWidget.h"

#include <ted/gui/editors/zone/PatchZoneSynchronizer.h>
#include <ted/gui/editors/zone/PatchZoneUnitKeyWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>

#include <sk/source/ps/PsCatalog.h>

#include <QHBoxLayout>

namespace kub::ted::gui {

namespace {

// The zone keyboard: all 128 notes, white keys 14 x 55, black keys 8 x 35.
constexpr int kWhiteKeyWidth = 14;
constexpr int kWhiteKeyHeight = 55;
constexpr int kBlackKeyWidth = 8;
constexpr int kBlackKeyHeight = 35;
constexpr int kAllNotesKeyboard = 2;

} // namespace

PatchZoneWidget::PatchZoneWidget(QWidget *parent) : EditorWidgetBase(parent), ui(new Ui::PatchZoneWidget)
{
    ui->setupUi(this);
}

PatchZoneWidget::~PatchZoneWidget()
{
    // Frees only the form's struct of pointers; the widgets it names are children of this page and
    // are destroyed by Qt's parent ownership.
    delete ui;
}

int PatchZoneWidget::category() const
{
    return skpr::sysex::PS::Patch;
}

void PatchZoneWidget::setupEditor()
{
    setPartsSynchronizer(new PatchZoneSynchronizer(psDataContainer(), this));

    keyWidget_ = new PatchZoneUnitKeyWidget(this, kWhiteKeyWidth, kWhiteKeyHeight, kBlackKeyWidth, kBlackKeyHeight,
                                            kAllNotesKeyboard);
    addChildEditor(keyWidget_);
    auto *keyLayout = new QHBoxLayout;
    keyLayout->addWidget(keyWidget_);
    ui->keyWidget->setLayout(keyLayout);

    auto *unitLayout = new QHBoxLayout;
    for (int zone = 0; zone < kZones; ++zone) {
        auto *unit = new PatchZoneUnitWidget(zone, this);
        addChildEditor(unit);
        unitLayout->addWidget(unit, 0);
        units_ << unit;
    }
    ui->zoneUnit->setLayout(unitLayout);

    ui->scrollArea->installFilterToChildren();
    ui->scrollArea_2->installFilterToChildren();
}

bool PatchZoneWidget::isZoneResonanceReturnEnabled(int zone) const
{
    // The null test must come first: operator[] has no fallback for an index outside the list, so
    // it is reached only when value() has found a unit.
    return units_.value(zone) && units_[zone]->isResonanceReturnLevelEnabled();
}

void PatchZoneWidget::setZoneKeyRange(int low, int high, int zone)
{
    if (PatchZoneUnitWidget *unit = units_.value(zone))
        unit->setKeyRange(low, high);
}

void PatchZoneWidget::setZoneKeyRanges(const int lows[kZones], const int highs[kZones])
{
    for (int zone = 0; zone < kZones; ++zone)
        setZoneKeyRange(lows[zone], highs[zone], zone);
}

void PatchZoneWidget::zoneKeyRanges(int lows[kZones], int highs[kZones]) const
{
    for (int zone = 0; zone < kZones; ++zone) {
        // Preset to -1, so a zone without a unit reads like a pair of boxes without a current
        // item.
        lows[zone] = highs[zone] = -1;
        if (PatchZoneUnitWidget *unit = units_.value(zone))
            unit->keyRange(&lows[zone], &highs[zone]);
    }
}

void PatchZoneWidget::zoneEnables(bool enables[kZones]) const
{
    for (int zone = 0; zone < kZones; ++zone) {
        PatchZoneUnitWidget *unit = units_.value(zone);
        // A missing unit counts as disabled.
        enables[zone] = unit && unit->isZoneEnabled();
    }
}

void PatchZoneWidget::refreshKeyWidget()
{
    if (!keyWidget_)
        return;
    // Marked before the update: update() only schedules a paint, and that paint must already find
    // the ranges stale.
    keyWidget_->markRangesStale();
    ui->keyWidget->update();
}

} // namespace kub::ted::gui

#include "moc_PatchZoneWidget.cpp"
