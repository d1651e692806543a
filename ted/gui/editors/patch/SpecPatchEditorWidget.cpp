#include <ted/gui/editors/patch/SpecPatchEditorWidget.h>

#include "ui_SpecEditorWidget.h"

#include <ted/gui/editors/patch/SpecEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsTemplate.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>

#include <QLayout>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

QMutex keySetMutex;
std::atomic<bool> keySetBuilt{false};
QSet<QString> keySet;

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

QSet<QString> SpecPatchEditorWidget::psDataKeys() const
{
    if (!keySetBuilt.load(std::memory_order_acquire)) {
        const QMutexLocker lock(&keySetMutex);
        if (!keySetBuilt.load(std::memory_order_relaxed)) {
            QStringList keys = data::PsGetTemplateKeys(category());
            keys << psDataContainer()->key(PATCH_MASTER_VOLUME, {}, 0) << psDataContainer()->key(PATCH_MASTER_PAN, {}, 0);
            keySet = QSet<QString>(keys.cbegin(), keys.cend());
            keySetBuilt.store(true, std::memory_order_release);
        }
    }
    return keySet;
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
