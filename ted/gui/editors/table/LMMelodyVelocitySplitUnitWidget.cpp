/*
 * Edits one velocity split, addressed by the pair of melody split and velocity split index; the
 * values it registers all use that two-part block number. The Split number control gets extra
 * handling, since it refers to a set of another category and can ask for that set's editor; the
 * request leaves through this widget's otherEditorRequired signal. Lists for the number and the
 * two curves come from the shared string table.
 */
#include <ted/gui/editors/table/LMMelodyVelocitySplitUnitWidget.h>
#include "ui_LMMelodyVelocitySplitUnitWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::LMMelody::Id;

} // namespace

LMMelodyVelocitySplitUnitWidget::LMMelodyVelocitySplitUnitWidget(int splitIndex, int velocitySplitIndex, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMMelodyVelocitySplitUnitWidget), splitIndex(splitIndex),
      velocitySplitIndex(velocitySplitIndex)
{
    ui->setupUi(this);
    ui->groupBox->setTitle(tr("Velo Split %1").arg(velocitySplitIndex));
}

LMMelodyVelocitySplitUnitWidget::~LMMelodyVelocitySplitUnitWidget()
{
    delete ui;
}

int LMMelodyVelocitySplitUnitWidget::category() const
{
    return PS::LMMelody;
}

// The lists are requested by category and parameter id without a block number, so all velocity
// splits ask for the same three.
void LMMelodyVelocitySplitUnitWidget::reloadLists()
{
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addUserPsNames(PS::LMMelody, LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER, PS::Split);
    table.addTableList(PS::LMMelody, LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_CURVE_TBL);
    table.addTableList(PS::LMMelody, LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_CURVE_TBL);
}

void LMMelodyVelocitySplitUnitWidget::setupEditor()
{
    const BlockNumber block{quint16(splitIndex), quint16(velocitySplitIndex)};
    registerParts(ui->splitNumber, LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER, block, 0);
    // The number names a Split set, not an LMMelody one, so the control's category differs from
    // what category() returns.
    ui->splitNumber->category = PS::Split;
    ui->splitNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int,QString)));

    const std::pair<EditorPartsMixin *, uint> bindings[] = {
        {ui->velocityHigh, LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_HIGH},
        {ui->velocityLow, LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_LOW},
        {ui->maxLevel, LMMELODY_MELODY_SPLITS_VELO_SPLITS_MAX_LEVEL},
        {ui->veloLevelDepth, LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_DEPTH},
        {ui->veloLevelCurve, LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_CURVE_TBL},
        {ui->contLevelDepth, LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_DEPTH},
        {ui->contLevelCurve, LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_CURVE_TBL},
    };
    for (const auto &[part, psId] : bindings)
        registerParts(part, psId, block, 0);
    // Stands after the loop because that is where this part is registered.
    reloadPartIfRegistered(ui->contLevelCurve);
}

} // namespace kub::ted::gui

#include "moc_LMMelodyVelocitySplitUnitWidget.cpp"
