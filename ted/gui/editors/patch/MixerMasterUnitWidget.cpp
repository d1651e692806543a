/*
 * Binds two controls to the master volume and pan and takes over changes of the same two values
 * made in other containers. A foreign change passes the filter function first, then is shown here
 * under its unchanged key.
 */
#include <ted/gui/editors/patch/MixerMasterUnitWidget.h>

#include "ui_MixerMasterUnitWidget.h"

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

bool isMasterChangeElsewhere(const data::PsDataContainer *own, data::PsDataContainer *changed, const QString &key)
{
    using enum skpr::sysex::PsParam::Patch::Id;
    // The own container is turned away, so a value is not relayed back onto itself. The category
    // is tested before the key is resolved, because the ids compared below are Patch ids.
    if (!changed || !own || changed == own || changed->category() != skpr::sysex::PS::Patch)
        return false;
    const uint psId = changed->parameterIdOfKey(key);
    return psId == PATCH_MASTER_VOLUME || psId == PATCH_MASTER_PAN;
}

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

void MixerMasterUnitWidget::applyPsDataChanged(data::PsDataContainer *changed, const QString &key)
{
    if (isMasterChangeElsewhere(psDataContainer(), changed, key))
        showRelayedValue(key, changed->valueByKey(key));
}

} // namespace kub::ted::gui

#include "moc_MixerMasterUnitWidget.cpp"
