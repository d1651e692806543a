/*
 * Binds one pedal's form to the stage setting's pedal parameters. The controls of both assign
 * slots are registered once, each under its own block, while the single toggle mode control is
 * pointed at another block whenever the shown slot changes. Value changes pass through the base
 * class first, and a change of either target then goes on to the controller reset for this pedal.
 * The item lists go into the shared string table, keyed by parameter id, so they serve both slots
 * and any pedal.
 */
#include <ted/gui/editors/zone/PatchCommonPedalEditWidget.h>

#include "ui_PatchCommonPedalEditWidget.h"

#include <ted/gui/editors/zone/ControllerAssign.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

// Limits the pedal index before it is added to PATCH_ETC_ZONE_PEDAL1_ENABLE: 0 and 1 pass.
constexpr int kPedals = 2;

} // namespace

PatchCommonPedalEditWidget::PatchCommonPedalEditWidget(QWidget *parent, int pedalIndex)
    : EditorWidgetBase(parent), ui(new Ui::PatchCommonPedalEditWidget), pedalIndex_(pedalIndex)
{
    ui->setupUi(this);
    kub::checkedConnect(ui->buttonGroup, SIGNAL(idClicked(int)), this, SLOT(setAssignId(int)));
}

PatchCommonPedalEditWidget::~PatchCommonPedalEditWidget()
{
    delete ui;
}

int PatchCommonPedalEditWidget::category() const
{
    return PS::Patch;
}

void PatchCommonPedalEditWidget::setupEditor()
{
    setUpAssignButtons(ui->buttonGroup, ui->pushButton_1, ui->pushButton_2);
    assignId_ = 0;
    showAssignSlot(0, ui->pushButton_1, ui->pushButton_2, ui->targetwidget1, ui->targetwidget2);
    ui->groupBox->setTitle(tr("Pedal %1").arg(pedalIndex_ + 1));

    const quint16 pedal = quint16(pedalIndex_);
    struct Slot {
        EditorPartsMixin *target, *msb, *lsb, *sendData, *max, *min;
    };
    // The row number becomes the slot number of the block below, and the columns follow the member
    // order of Slot, with max ahead of min.
    const Slot panels[] = {{ui->Target, ui->MSB, ui->LSB, ui->SendData, ui->maxValue, ui->minValue},
                          {ui->Target2, ui->MSB2, ui->LSB2, ui->SendData2, ui->maxValue2, ui->minValue2}};
    for (quint16 slot = 0; slot < 2; ++slot) {
        // Pedal first, then slot: the second slot of the first pedal is {0, 1}.
        const BlockNumber block{pedal, slot};
        const Slot &s = panels[slot];
        registerParts(s.target, PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM, block, 0);
        registerParts(s.msb, PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MSB, block, 0);
        registerParts(s.lsb, PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_LSB, block, 0);
        registerParts(s.sendData, PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_DATATYPE, block, 0);
        registerParts(s.max, PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MAX, block, 0);
        registerParts(s.min, PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MIN, block, 0);
    }
    // The rates belong to the pedal as a whole, so their block carries no slot number.
    registerParts(ui->onRate, PATCH_ETC_PEDAL_ON_RATE, {pedal}, 0);
    registerParts(ui->offRate, PATCH_ETC_PEDAL_OFF_RATE, {pedal}, 0);
    // The mode is held per slot like the targets; the one list follows the slot shown.
    registerParts(ui->toggleMode, PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG,
                  {pedal, quint16(assignId_)}, 0);
    // With no keyboard known the row is hidden, but the control stays registered.
    ui->toggleModeWidget->setVisible(skpr::data::currentKeyboardInfo &&
                                     skpr::data::currentKeyboardInfo->hasPedalToggleMode());

    // Must follow the registrations, since it gives the toggle mode control its block and reloads
    // it.
    setAssignId(assignId_);
    ui->buttonWidget->setMinimumWidth(220);
    ui->buttonWidget->setMaximumWidth(220);
}

void PatchCommonPedalEditWidget::setAssignId(int id)
{
    assignId_ = id;
    showAssignSlot(id, ui->pushButton_1, ui->pushButton_2, ui->targetwidget1, ui->targetwidget2);
    // Any other id is still remembered and passed to showAssignSlot, but the toggle mode keeps its
    // former block.
    if (id != 0 && id != 1)
        return;
    // Pointed at the slot shown and refreshed; the busy container takes no report back.
    const data::PsDataContainer::BusyScope busy(psDataContainer());
    // The block has to change before the reload, or the control would be refreshed from the slot
    // just left.
    ui->toggleMode->setPsBlock({quint16(pedalIndex_), quint16(id)});
    reloadPartIfRegistered(ui->toggleMode);
}

void PatchCommonPedalEditWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    EditorWidgetBase::setPsDataValue(partWidget, value);
    if (partWidget != ui->Target && partWidget != ui->Target2)
        return;
    if (pedalIndex_ < 0 || pedalIndex_ >= kPedals)
        return;
    EditorPartsMixin *target = partWidget == ui->Target ? static_cast<EditorPartsMixin *>(ui->Target) : ui->Target2;
    // The enable id is counted up from pedal 1's, so index 1 gives the id directly after it.
    resetAssignedController(this, target, PATCH_ETC_ZONE_PEDAL1_ENABLE + uint(pedalIndex_));
}

void PatchCommonPedalEditWidget::reloadLists()
{
    registerAssignSendDataList(PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_DATATYPE);
    registerAssignTargetList({PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM}, true);
    data::PsItemStringTable::instance().addItems(PS::Patch,
                                                 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG,
                                                 {QStringLiteral("Momentary"), QStringLiteral("Toggle")});
}

} // namespace kub::ted::gui

#include "moc_PatchCommonPedalEditWidget.cpp"
