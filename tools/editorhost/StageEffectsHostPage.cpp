#include <tools/editorhost/StageEffectsHostPage.h>

#include <ted/gui/editors/zone/PatchCommonKnobSliEditWidget.h>
#include <ted/gui/editors/zone/PatchMasterEffectWidget.h>
#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Patch::Id;

namespace {

constexpr int kKnobs = 2; // beside the master page; all four do not fit a 1280-pixel screen

} // namespace

StageEffectsHostPage::StageEffectsHostPage(QWidget *parent) : EditorWidgetBase(parent)
{
}

int StageEffectsHostPage::category() const
{
    return PS::Patch;
}

void StageEffectsHostPage::setupEditor()
{
    seedInstrument();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *topRow = new QHBoxLayout;
    for (int i = 0; i < kKnobs; ++i) {
        auto *knob = new PatchCommonKnobSliEditWidget(this, i, PatchCommonKnobSliEditWidget::Knob);
        addChildEditor(knob);
        topRow->addWidget(knob, 0, Qt::AlignTop);
        knobs_ << knob;
    }
    auto *master = new PatchMasterEffectWidget(this);
    addChildEditor(master);
    topRow->addWidget(master, 0, Qt::AlignTop);
    topRow->addStretch();
    layout->addLayout(topRow);

    auto *system = new PatchSystemEffectWidget(this);
    // Room for the whole page, as the Stage Setting's tab gives it; set before adoption fixes
    // the page's minimum size.
    auto *area = system->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    area->setMinimumSize(area->widget()->sizeHint() + QSize(2 * area->frameWidth(), 2 * area->frameWidth()));
    addChildEditor(system);
    layout->addWidget(system, 1);
    // The host ends the container's busy state after set-up; values can be stored from then on.
    QTimer::singleShot(0, this, [this] { loadFromInstrument(); });
}

void StageEffectsHostPage::seedInstrument()
{
    auto *communicator = data::keyboardCommunicatorTed();
    auto send = [&](uint psId, int value, const BlockNumber &block = {}) {
        communicator->sendParameterValue(PS::Patch, int(psId), value, 0, 0, block, PS::Work);
    };
    // Slot 2 of the knobs: hold and NRPN 1:8 on the LSB.
    const int targets[kKnobs] = {65, 99};
    for (quint16 knob = 0; knob < kKnobs; ++knob) {
        send(PATCH_ETC_KNOB_ASSIGNABLE_PARAM, targets[knob], {knob, 1});
        send(PATCH_ETC_KNOB_ASSIGNABLE_MIN, 10 * knob, {knob, 1});
        send(PATCH_ETC_KNOB_ASSIGNABLE_MAX, 127 - 5 * knob, {knob, 1});
    }
    send(PATCH_ETC_KNOB_ASSIGNABLE_MSB, 1, {1, 1});
    send(PATCH_ETC_KNOB_ASSIGNABLE_LSB, 8, {1, 1});
    send(PATCH_ETC_KNOB_ASSIGNABLE_DATATYPE, 1, {1, 1});
    // A flanger with its preset, a plate reverb, a synced delay.
    const std::pair<uint, int> values[] = {
        {PATCH_SYS_CHO_TYPE, 3},     {PATCH_SYS_CHO_RATE, 1},       {PATCH_SYS_CHO_DEPTH, 5},
        {PATCH_SYS_CHO_FEEDBACK, 112}, {PATCH_SYS_CHO_TONE, 127},   {PATCH_SYS_CHO_DELAY, 0},
        {PATCH_CHORUS_RETURN, 64},   {PATCH_SYS_REV_TYPE, 3},       {PATCH_SYS_REV_FEEDBACK, 50},
        {PATCH_SYS_REV_ER_LEVEL, 64}, {PATCH_SYS_REV_DAMP, 102},    {PATCH_SYS_REV_TONE, 58},
        {PATCH_REVERB_RETURN, 64},   {PATCH_SYS_DEL_TEMPO_SYNC, 4}, {PATCH_SYS_DEL_TIME, 90},
        {PATCH_SYS_DEL_FEEDBACK, 40}, {PATCH_MAS_EQ_LOW_FREQ, 3},   {PATCH_MAS_EQ_MID1_FREQ, 4},
        {PATCH_MAS_EQ_MID2_FREQ, 18}, {PATCH_MAS_EQ_HIGH_FREQ, 9},  {PATCH_MAS_EQ_LOW_GAIN, 70},
        {PATCH_COMP_POSITION, 1},    {PATCH_MAS_LIM_THRESHOLD, 100},
    };
    for (const auto &[psId, value] : values)
        send(psId, value);
}

// Every bound control's value, then slot 2 of each knob.
void StageEffectsHostPage::loadFromInstrument()
{
    data::PsDataContainer *container = psDataContainer();
    for (EditorPartsMixin *part : allParts()) {
        QWidget *w = part->widget();
        container->receiveValue(partPsId(w), PS::Work, container->number, partPsBlock(w), partPsIndex(w));
    }
    reloadAllParts();
    for (PatchCommonKnobSliEditWidget *knob : std::as_const(knobs_))
        knob->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
}

} // namespace kub::ted::gui

#include "moc_StageEffectsHostPage.cpp"
