/*
 * Binds the tempo to the stage setting and puts a key range check in front of the base class's
 * value writing. A value from a range box is passed on only when neither of the two checks claims
 * it. The remaining slots have empty bodies.
 */
#include <ted/gui/editors/patch/PatchEtcSequencesUnitWidget.h>

#include "ui_PatchEtcSequencesUnitWidget.h"

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

} // namespace

PatchEtcSequencesUnitWidget::PatchEtcSequencesUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEtcSequencesUnitWidget)
{
    // The generated setup also connects the slots named on_object_signal, so renaming a control in
    // the form or a slot here drops the connection without a compile error.
    ui->setupUi(this);
    ui->stepSeqNumber->hide();
    ui->arpeggioType->hide();
    ui->phraseNumber->hide();
}

PatchEtcSequencesUnitWidget::~PatchEtcSequencesUnitWidget()
{
    delete ui;
}

int PatchEtcSequencesUnitWidget::category() const
{
    return PS::Patch;
}

void PatchEtcSequencesUnitWidget::setupEditor()
{
    registerParts(ui->tempo, PATCH_ETC_TEMPO, {}, 0);
    ui->looperBase->hide();
}

// Each key range keeps its low key strictly below its high key.
void PatchEtcSequencesUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value)
{
    // A part that is no combo box gives null and skips both checks. The phrase range is tried only
    // after the arpeggio check has returned false.
    auto *box = qobject_cast<QComboBox *>(partWidget);
    if (box
        && (EditorPartsComboBox::keepRangeOrder(box, ui->arpeggioKeyRangeLow, ui->arpeggioKeyRangeHigh, false)
            || EditorPartsComboBox::keepRangeOrder(box, ui->phraseKeyRangeLow, ui->phraseKeyRangeHigh, false)))
        return;
    EditorWidgetBase::setPsDataValue(partWidget, value);
}

void PatchEtcSequencesUnitWidget::on_stepSeqNumberButton_clicked()
{
}

void PatchEtcSequencesUnitWidget::on_arpeggioTypeButton_clicked()
{
}

void PatchEtcSequencesUnitWidget::on_phraseNumberButton_clicked()
{
}

void PatchEtcSequencesUnitWidget::on_stepSeqNumber_currentIndexChanged(int)
{
}

void PatchEtcSequencesUnitWidget::on_arpeggioType_currentIndexChanged(int)
{
}

void PatchEtcSequencesUnitWidget::on_phraseNumber_currentIndexChanged(int)
{
}

} // namespace kub::ted::gui

#include "moc_PatchEtcSequencesUnitWidget.cpp"
