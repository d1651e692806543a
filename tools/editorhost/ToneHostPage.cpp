#include "ToneHostPage.h"

#include <ToneEditorWidget.h>

#include <PsDataContainer.h>
#include <PsWholeSet.h>

#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {
constexpr int kPresetTone = 12;
} // namespace

ToneHostPage::ToneHostPage(QWidget *parent)
    : EditorWidgetBase(parent), preset_(std::make_unique<data::PsDataContainer>(PS::Tone))
{
    preset_->setLocation(PS::Preset, kPresetTone);
}

ToneHostPage::~ToneHostPage() = default;

int ToneHostPage::category() const
{
    return PS::Tone;
}

void ToneHostPage::setupEditor()
{
    tone_ = new ToneEditorWidget(this);
    tone_->setPsDataContainer(preset_.get());
    tone_->reloadListsRecursively();
    tone_->setupEditor();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tone_);
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

void ToneHostPage::loadFromInstrument()
{
    preset_->endBusy();
    data::PsReceiveAllParameters(preset_.get(), PS::Preset, kPresetTone);
    tone_->reloadAllParts();
}

} // namespace kub::ted::gui
