#include <ted/gui/editors/patch/SpecPatchEditorWidget.h>

#include "ui_SpecEditorWidget.h"

#include <ted/gui/editors/patch/MixerMasterUnitWidget.h>
#include <ted/gui/editors/patch/SpecEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsTemplate.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>

#include <QLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

} // namespace

SpecPatchEditorWidget::SpecPatchEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent),
      masterVolumeDial_(new EditorPartsDial2(this)),
      masterPanDial_(new EditorPartsDial2(this))
{
    holdDial(masterVolumeDial_);
    holdDial(masterPanDial_);
}

SpecPatchEditorWidget::~SpecPatchEditorWidget()
{
    delete masterVolumeDial_;
    delete masterPanDial_;
}

// Once embedded, a dial belongs to the Spec page and may be destroyed before the holder: it then
// leaves the holder's parts, so no later reload or undo of the holder reaches it.
void SpecPatchEditorWidget::holdDial(EditorPartsDial2 *dial)
{
    const EditorPartsMixin *part = dial;
    connect(dial, &QObject::destroyed, this, [this, part] { forgetPart(part); });
}

int SpecPatchEditorWidget::category() const
{
    return PS::Patch;
}

void SpecPatchEditorWidget::setupEditor()
{
    registerParts(masterVolumeDial_, PATCH_MASTER_VOLUME, {}, 0);
    registerParts(masterPanDial_, PATCH_MASTER_PAN, {}, 0);
}

void SpecPatchEditorWidget::applyPsDataChanged(data::PsDataContainer *changed, const QString &key)
{
    // Written to the instrument only: a stage setting's data is no value of this holder's set.
    if (isMasterChangeElsewhere(psDataContainer(), changed, key) && changed->sendLevel >= 0)
        showRelayedValue(key, changed->valueByKey(key));
}

QSet<QString> SpecPatchEditorWidget::psDataKeys() const
{
    // Built once, by whichever thread asks first (a function-local static). An image applied to
    // the container (a read of the page) empties it first: the dials' own keys must come from the
    // image, or the dials would show their defaults whatever the instrument holds.
    static const QSet<QString> keys = [this] {
        const QStringList all = data::PsGetTemplateKeys(category());
        QSet<QString> skipped(all.cbegin(), all.cend());
        skipped.remove(psDataContainer()->key(PATCH_MASTER_VOLUME, {}, 0));
        skipped.remove(psDataContainer()->key(PATCH_MASTER_PAN, {}, 0));
        return skipped;
    }();
    return keys;
}

void embedSpecPatchControls(SpecEditorWidget *specPage, SpecPatchEditorWidget *holder)
{
    Ui::SpecEditorWidget *form = specPage->form();
    form->masterVolumeBase->layout()->addWidget(holder->masterVolumeDial());
    form->masterPanBase->layout()->addWidget(holder->masterPanDial());
    const QSize size = form->externalVolume->minimumSize();
    holder->masterVolumeDial()->setFixedSize(size);
    holder->masterPanDial()->setFixedSize(size);
    holder->hide();
}

} // namespace kub::ted::gui

#include "moc_SpecPatchEditorWidget.cpp"
