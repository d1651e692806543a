#include <ted/gui/editors/patch/MixerMasterUnitWidget.h>

#include "ui_MixerMasterUnitWidget.h"

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

MixerMasterUnitWidget::MixerMasterUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::MixerMasterUnitWidget)
{
    ui->setupUi(this);
}

MixerMasterUnitWidget::~MixerMasterUnitWidget()
{
    delete ui;
}

int MixerMasterUnitWidget::category() const
{
    return skpr::sysex::PS::Patch;
}

void MixerMasterUnitWidget::setupEditor()
{
    using enum skpr::sysex::PsParam::Patch::Id;
    registerParts(ui->volume, PATCH_MASTER_VOLUME, {}, 0);
    registerParts(ui->pan, PATCH_MASTER_PAN, {}, 0);
}

} // namespace kub::ted::gui

#include "moc_MixerMasterUnitWidget.cpp"
