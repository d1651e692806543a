/*
 * Opens the tone page made for publishing on a set seeded with effect, filter and envelope values.
 * The seed list and a widget factory go to ReadSetHostPage, and a callback hung on that host picks
 * the tab and sizes the window once loading is done. The callback is attached before the host is
 * returned to the caller.
 */
#include <tools/editorhost/ToneZoneHostPage.h>

#include <tools/editorhost/ReadSetHostPage.h>

#include <ped/gui/publish/ToneEditorWidgetForPublish.h>

#include <sk/source/ps/PsParameterNames.h>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Tone::Id;

// A seed gives the id, the block, the value and, where needed, an element index. {pitchRate, {1},
// 300} sets block 1 to 300, while the DSP entry ending in 30, 2 puts 30 into element 2. In the
// filter and amplitude envelopes, blocks 2 to 4 share one rate and blocks 5 and 6 another.
QList<ReadSetHostPage::Seed> toneZoneSeeds()
{
    // Short names for the six envelope arrays keep the table below readable; each is indexed by
    // block.
    constexpr uint pitchLevel = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL;
    constexpr uint pitchRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE;
    constexpr uint filterLevel = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL;
    constexpr uint filterRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE;
    constexpr uint ampLevel = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL;
    constexpr uint ampRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE;
    // A pitch that starts high and falls, a filter that opens and closes slowly, a soft attack.
    return {
        {TONE_TONE_LEVEL, {}, 110},
        {TONE_TONE_SYS_FX_SEND_REV_SEND, {}, 64},
        {TONE_TONE_SYS_FX_SEND_CHO_SEND, {}, 20},
        {TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF, {}, 1},
        {TONE_TONE_ADDITIONAL_PORTAMENTO_TIME, {}, 40},
        {TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF, {}, 200},
        {TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE, {}, 90},
        {TONE_TONE_DSP_ALGORITHM, {}, 11}, // a Rotary: slow, braked, chorus C1
        {TONE_TONE_DSP_PARAMETER7, {}, 0, 0},
        {TONE_TONE_DSP_PARAMETER7, {}, 1, 1},
        {TONE_TONE_DSP_PARAMETER7, {}, 30, 2},
        {TONE_TONE_DSP_PARAMETER7, {}, 18, 3},
        {TONE_TONE_DSP_PARAMETER7, {}, 2, 6},
        {pitchLevel, {0}, 200},  {pitchRate, {1}, 300},   {pitchRate, {2}, 700},  {pitchLevel, {2}, 96},
        {filterLevel, {0}, 150}, {filterRate, {1}, 420},  {filterLevel, {1}, 250}, {filterRate, {2}, 330},
        {filterRate, {3}, 330},  {filterRate, {4}, 330},  {filterLevel, {2}, 180}, {filterRate, {5}, 640},
        {filterRate, {6}, 640},  {filterLevel, {5}, 90},  {ampLevel, {0}, 40},     {ampRate, {1}, 380},
        {ampLevel, {1}, 230},    {ampRate, {2}, 450},     {ampRate, {3}, 450},     {ampRate, {4}, 450},
        {ampLevel, {2}, 170},    {ampRate, {5}, 300},     {ampRate, {6}, 300},
    };
}

} // namespace

EditorWidgetBase *createToneZoneHostPage(QWidget *parent)
{
    auto *host = new ReadSetHostPage(
        PS::Tone, [](QWidget *p) { return new ToneEditorWidgetForPublish(p); }, toneZoneSeeds(), parent);
    // Runs with the editor page, not the host, which is why the window is reached through the
    // page.
    host->afterLoad = [](EditorWidgetBase *page) {
        const QString tab = qEnvironmentVariable("EDITORHOST_TONEZONE");
        // Tabs are chosen by position, so reordering them in the form means changing the indices
        // here. With any other value, or none, the current tab stays.
        auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        if (tab == QLatin1String("dsp"))
            tabs->setCurrentIndex(1);
        else if (tab == QLatin1String("lfo"))
            tabs->setCurrentIndex(2);
        // The Tone tab's whole content, as far as the screen allows: its scroll area would
        // otherwise keep the host at the tab widget's small hint.
        const auto *area = page->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        // The extra 40 by 70 pixels leave room around the scrolled content for what encloses it.
        const QSize content = area->widget()->sizeHint() + QSize(40, 70);
        const QSize screen = QApplication::primaryScreen()->availableSize() - QSize(20, 40);
        // The limit works on each side separately: content of 1400 by 700 on a limit of 1260 by
        // 760 becomes 1260 by 700.
        page->window()->resize(content.boundedTo(screen));
    };
    return host;
}

} // namespace kub::ted::gui
