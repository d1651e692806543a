#include <ted/gui/editors/patch/PatchEtcControllerUnitWidget.h>

#include "ui_PatchEtcControllerUnitWidget.h"

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

constexpr quint16 kFirstAssignSlot = 0;

} // namespace

PatchEtcControllerUnitWidget::PatchEtcControllerUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEtcControllerUnitWidget)
{
    ui->setupUi(this);
}

PatchEtcControllerUnitWidget::~PatchEtcControllerUnitWidget()
{
    delete ui;
}

int PatchEtcControllerUnitWidget::category() const
{
    return PS::Patch;
}

// A knob's target is placed by knob and assign slot; a key with the knob alone would name no
// element of the set, so each list edits the knob's first slot.
void PatchEtcControllerUnitWidget::setupEditor()
{
    EditorPartsMixin *targets[] = {ui->knob1Target, ui->knob2Target, ui->knob3Target, ui->knob4Target};
    for (quint16 knob = 0; knob < 4; ++knob)
        registerParts(targets[knob], PATCH_ETC_KNOB_ASSIGNABLE_PARAM, {knob, kFirstAssignSlot}, 0);
}

} // namespace kub::ted::gui

#include "moc_PatchEtcControllerUnitWidget.cpp"
