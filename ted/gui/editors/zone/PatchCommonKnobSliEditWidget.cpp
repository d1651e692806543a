/*
 * Edits the two assign slots of one knob, one slider or the modulation controller, chosen by kind
 * and index. A per-kind table supplies the parameter ids; setupEditor binds both panels to them,
 * and the slot buttons only switch which panel is visible. Edited values pass through
 * setPsDataValue, which hands them to the base class and, for a target, then has the newly
 * assigned controller reset. reloadLists registers the texts and values of the send data and
 * target parts for all three kinds at once.
 */
#include <ted/gui/editors/zone/PatchCommonKnobSliEditWidget.h>

#include "ui_PatchCommonKnobSliEditWidget.h"

#include <ted/gui/editors/zone/ControllerAssign.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

// One kind's assign parameters.
struct AssignParameters {
    // One id serves both slots and all knobs or sliders of a kind; the block number passed to
    // registerParts tells them apart.
    uint target, msb, lsb, sendData, max, min;
    // The ids of the following knobs or sliders must be consecutive, because setPsDataValue adds
    // the index to this one.
    uint zoneEnable; // of the first knob or slider
    // Bounds that index, so the sum cannot run past the kind's last zone enable.
    int count;       // knobs or sliders; the modulation controller is one
};

const AssignParameters *assignParameters(int kind)
{
    static const AssignParameters knob{PATCH_ETC_KNOB_ASSIGNABLE_PARAM,    PATCH_ETC_KNOB_ASSIGNABLE_MSB,
                                       PATCH_ETC_KNOB_ASSIGNABLE_LSB,      PATCH_ETC_KNOB_ASSIGNABLE_DATATYPE,
                                       PATCH_ETC_KNOB_ASSIGNABLE_MAX,      PATCH_ETC_KNOB_ASSIGNABLE_MIN,
                                       PATCH_ETC_ZONE_KNOB1_ENABLE,        4};
    static const AssignParameters slider{PATCH_ETC_SLIDER_ASSIGNABLE_PARAM, PATCH_ETC_SLIDER_ASSIGNABLE_MSB,
                                         PATCH_ETC_SLIDER_ASSIGNABLE_LSB,   PATCH_ETC_SLIDER_ASSIGNABLE_DATATYPE,
                                         PATCH_ETC_SLIDER_ASSIGNABLE_MAX,   PATCH_ETC_SLIDER_ASSIGNABLE_MIN,
                                         PATCH_ETC_ZONE_SLIDER1_ENABLE,     6};
    static const AssignParameters modulation{
        PATCH_ETC_MODULATION_ASSIGNABLE_PARAM,    PATCH_ETC_MODULATION_ASSIGNABLE_MSB,
        PATCH_ETC_MODULATION_ASSIGNABLE_LSB,      PATCH_ETC_MODULATION_ASSIGNABLE_DATATYPE,
        PATCH_ETC_MODULATION_ASSIGNABLE_MAX,      PATCH_ETC_MODULATION_ASSIGNABLE_MIN,
        PATCH_ETC_ZONE_WHEEL_ENABLE,              1};
    // The entries are static, so the returned pointer stays valid. An unknown kind gives null,
    // which callers taking an arbitrary kind have to test.
    switch (kind) {
    case PatchCommonKnobSliEditWidget::Knob:
        return &knob;
    case PatchCommonKnobSliEditWidget::Slider:
        return &slider;
    case PatchCommonKnobSliEditWidget::Modulation:
        return &modulation;
    default:
        return nullptr;
    }
}

} // namespace

PatchCommonKnobSliEditWidget::PatchCommonKnobSliEditWidget(QWidget *parent, int index, int kind)
    : EditorWidgetBase(parent), ui(new Ui::PatchCommonKnobSliEditWidget), index_(index), kind_(kind)
{
    ui->setupUi(this);
    kub::checkedConnect(ui->buttonGroup, SIGNAL(idClicked(int)), this, SLOT(setAssignId(int)));
}

PatchCommonKnobSliEditWidget::~PatchCommonKnobSliEditWidget()
{
    delete ui;
}

int PatchCommonKnobSliEditWidget::category() const
{
    // The same category under which ControllerAssign registers the item lists.
    return PS::Patch;
}

void PatchCommonKnobSliEditWidget::setupEditor()
{
    // The ids must be set before a click can arrive: QButtonGroup otherwise hands out negative
    // ids, which showAssignSlot ignores.
    setUpAssignButtons(ui->buttonGroup, ui->pushButton_1, ui->pushButton_2);
    setAssignId(0);

    if (kind_ == Knob)
        ui->groupBox->setTitle(tr("Knob %1").arg(index_ + 1));
    else if (kind_ == Slider)
        ui->groupBox->setTitle(tr("Slider %1").arg(index_ + 1));
    else if (kind_ == Modulation)
        ui->groupBox->setTitle(tr("Modulation"));

    // An unknown kind registers no parts, and its title stays as the form defines it.
    if (const AssignParameters *p = assignParameters(kind_)) {
        struct Slot {
            EditorPartsMixin *target, *msb, *lsb, *sendData, *max, *min;
        };
        const Slot panels[] = {{ui->Target, ui->MSB, ui->LSB, ui->SendData, ui->Max, ui->Min},
                              {ui->Target_2, ui->MSB_2, ui->LSB_2, ui->SendData_2, ui->Max_2, ui->Min_2}};
        for (quint16 slot = 0; slot < 2; ++slot) {
            // The modulation controller is one: its slot is its only block, whatever its index.
            const BlockNumber block = kind_ == Modulation ? BlockNumber{slot} : BlockNumber{quint16(index_), slot};
            const Slot &s = panels[slot];
            registerParts(s.target, p->target, block, 0);
            registerParts(s.msb, p->msb, block, 0);
            registerParts(s.lsb, p->lsb, block, 0);
            registerParts(s.sendData, p->sendData, block, 0);
            registerParts(s.max, p->max, block, 0);
            registerParts(s.min, p->min, block, 0);
        }
    }

    setAssignId(assignId_);
    // Equal minimum and maximum fix the width of the button area at 220 pixels.
    ui->buttonwidget->setMinimumWidth(220);
    ui->buttonwidget->setMaximumWidth(220);
}

void PatchCommonKnobSliEditWidget::setAssignId(int id)
{
    // The id is stored even when showAssignSlot ignores it, so assignId_ matches the visible panel
    // only for 0 and 1.
    assignId_ = id;
    showAssignSlot(id, ui->pushButton_1, ui->pushButton_2, ui->parameter1, ui->parameter2);
}

void PatchCommonKnobSliEditWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    // Runs first and for every part; the checks below decide only whether a controller reset
    // follows.
    EditorWidgetBase::setPsDataValue(partWidget, value);
    if (partWidget != ui->Target && partWidget != ui->Target_2)
        return;
    const AssignParameters *p = assignParameters(kind_);
    // Knobs are accepted with index 0 to 3 and sliders with 0 to 5. Beyond that, the sum below
    // would name a parameter that is not this kind's zone enable. The modulation controller's
    // index is not used.
    if (!p || (kind_ != Modulation && (index_ < 0 || index_ >= p->count)))
        return;
    // For the third slider, index 2, this is the first slider's zone enable id plus 2.
    const uint zoneEnable = kind_ == Modulation ? p->zoneEnable : p->zoneEnable + uint(index_);
    // partWidget is a plain QWidget, so the part is taken from the form again to get the
    // EditorPartsMixin that the reset reads the chosen text from.
    EditorPartsMixin *target = partWidget == ui->Target ? static_cast<EditorPartsMixin *>(ui->Target) : ui->Target_2;
    resetAssignedController(this, target, zoneEnable);
}

void PatchCommonKnobSliEditWidget::reloadLists()
{
    // One send data list and one target list serve knobs, sliders and the modulation controller.
    for (int kind : {Knob, Slider, Modulation})
        registerAssignSendDataList(assignParameters(kind)->sendData);
    // The false selects the list ending in the pedal rates. It is built anew on each call, so
    // calling this after the current model changes brings in that model's additional targets.
    registerAssignTargetList({assignParameters(Knob)->target, assignParameters(Slider)->target,
                              assignParameters(Modulation)->target},
                             false);
}

} // namespace kub::ted::gui

#include "moc_PatchCommonKnobSliEditWidget.cpp"
