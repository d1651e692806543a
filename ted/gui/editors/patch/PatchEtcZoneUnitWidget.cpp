/*
 * Shows a row of controls for each zone, bound to the stage setting's zone parameters with the
 * zone index as block number. Reloading puts a stored key into its dial as a number, and a key
 * reported by a dial is checked against the other end of the range before the base class writes
 * it. The enable switches get their defaults by zone instead of from the base class. The container
 * widget builds the four rows and adopts them as child editors.
 */
#include <ted/gui/editors/patch/PatchEtcZoneUnitWidget.h>

#include "ui_PatchEtcZoneUnitWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>

#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

constexpr int kZones = 4;

} // namespace

PatchEtcZoneUnitWidget::PatchEtcZoneUnitWidget(int zone, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEtcZoneUnitWidget), zone_(zone)
{
    ui->setupUi(this);
}

PatchEtcZoneUnitWidget::~PatchEtcZoneUnitWidget()
{
    delete ui;
}

int PatchEtcZoneUnitWidget::category() const
{
    return PS::Patch;
}

void PatchEtcZoneUnitWidget::setupEditor()
{
    ui->zoneBase->setTitle(tr("Zone ") + QString::number(zone_ + 1));
    // The block number picks this zone's element of each parameter: the row titled "Zone 3" has
    // zone_ 2 and edits block 2.
    const BlockNumber block{quint16(zone_)};
    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->zoneEnable, PATCH_ETC_ZONE_ZONE_ENABLE},
        {ui->keyRangeLow, PATCH_ETC_ZONE_KEYRANGE_LOW},
        {ui->keyRangeHigh, PATCH_ETC_ZONE_KEYRANGE_HI},
        {ui->bendRangeLow, PATCH_ETC_ZONE_BENDRANGE_LOW},
        {ui->bendRangeHigh, PATCH_ETC_ZONE_BENDRANGE_HI},
        {ui->octaveShift, PATCH_ETC_ZONE_OCTAVESHIFT},
        {ui->transpose, PATCH_ETC_ZONE_TRANSPOSE},
        {ui->knob1Enable, PATCH_ETC_ZONE_KNOB1_ENABLE},
        {ui->knob2Enable, PATCH_ETC_ZONE_KNOB2_ENABLE},
        {ui->knob3Enable, PATCH_ETC_ZONE_KNOB3_ENABLE},
        {ui->knob4Enable, PATCH_ETC_ZONE_KNOB4_ENABLE},
        {ui->wheelEnable, PATCH_ETC_ZONE_WHEEL_ENABLE},
        {ui->bendEnable, PATCH_ETC_ZONE_BENDER_ENABLE},
        {ui->arpeggioEnable, PATCH_ETC_ZONE_ARPEGGIO_ENABLE},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, block, 0);
}

// A key turned past the other end of the range is set back to it; the dial's report of the
// corrected key is what gets written. Equal keys are a range of one key.
void PatchEtcZoneUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    const int key = value.toInt();
    // With a range of 48 to 72, a low key of 75 is set to 72; the report that follows carries 72,
    // passes this test and reaches the base class.
    if (partWidget == ui->keyRangeLow && key > ui->keyRangeHigh->value()) {
        ui->keyRangeLow->setValue(ui->keyRangeHigh->value());
        return;
    }
    if (partWidget == ui->keyRangeHigh && key < ui->keyRangeLow->value()) {
        ui->keyRangeHigh->setValue(ui->keyRangeLow->value());
        return;
    }
    EditorWidgetBase::setPsDataValue(partWidget, value);
}

// The stage setting keeps its keys as note names (the page's lists); a dial shows the key number.
void PatchEtcZoneUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    data::PsDataContainer *container = psDataContainer();
    if (!container || (part != ui->keyRangeLow && part != ui->keyRangeHigh)) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    // Only the two key dials get this far, which is what the static cast relies on.
    static_cast<EditorPartsDial2 *>(part->widget())->setValue(int(container->valueByKey(part->psDataKey(container))));
}

bool PatchEtcZoneUnitWidget::isEnableSwitch(EditorPartsMixin *part) const
{
    // A new enable switch has to be added here as well, or its default comes from the base class
    // and no longer depends on the zone.
    const QWidget *enables[] = {ui->zoneEnable,  ui->knob1Enable,  ui->knob2Enable,  ui->knob3Enable,
                                ui->knob4Enable, ui->funcSwEnable, ui->sliderEnable, ui->wheelEnable,
                                ui->bendEnable,  ui->pedalEnable,  ui->arpeggioEnable};
    return std::find(std::begin(enables), std::end(enables), part->widget()) != std::end(enables);
}

QString PatchEtcZoneUnitWidget::defaultValue(EditorPartsMixin *part)
{
    data::PsDataContainer *container = psDataContainer();
    // Without a container there is no item text to look up, so even a switch falls back to the
    // base class's default.
    if (!container || !isEnableSwitch(part))
        return EditorWidgetBase::defaultValue(part);
    const BlockNumber block{quint16(zone_)};
    // The item number, 1 for zone 0 and 0 for zones 1 to 3, is turned into the parameter's item
    // text, the form in which partsToDefault hands it to setValue.
    return container->itemString(PS::Patch, partPsId(part->widget()), zone_ == 0 ? 1 : 0, block, 0);
}

void PatchEtcZoneUnitWidget::partsToDefault(EditorPartsMixin *part)
{
    if (!isEnableSwitch(part)) {
        EditorWidgetBase::partsToDefault(part);
        return;
    }
    part->setValue(defaultValue(part));
}

PatchEtcZoneUnitContainerWidget::PatchEtcZoneUnitContainerWidget(QWidget *parent) : EditorWidgetBase(parent)
{
}

int PatchEtcZoneUnitContainerWidget::category() const
{
    return PS::Patch;
}

void PatchEtcZoneUnitContainerWidget::setupEditor()
{
    auto *layout = new QVBoxLayout(this);
    for (int zone = 0; zone < kZones; ++zone) {
        // The row is created as a child of this widget, so Qt deletes it along with the container.
        // The loop order sets both the order of adoption and the place in the stack.
        auto *unit = new PatchEtcZoneUnitWidget(zone, this);
        addChildEditor(unit);
        layout->addWidget(unit);
    }
}

} // namespace kub::ted::gui

#include "moc_PatchEtcZoneUnitWidget.cpp"
