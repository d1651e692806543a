/*
 * Chooses one of two sets of seed values and hands it to a ReadSetHostPage, together with a
 * function that creates the DSP editor. Each set begins with the algorithm number, followed by the
 * elements of its parameter arrays.
 */
#include <tools/editorhost/DspHostPage.h>

#include <tools/editorhost/ReadSetHostPage.h>

#include <ted/gui/editors/dsp/DspEditorWidget.h>

#include <sk/source/ps/PsParameterNames.h>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Dsp::Id;

QList<ReadSetHostPage::Seed> equalizerSeeds()
{
    QList<ReadSetHostPage::Seed> seeds{{DSP_DSP_ALGORITHM, {}, 1}};
    // 125Hz +6, 2.5kHz -6, 6.3kHz +2, then the levels.
    const int values[] = {9, 70, 4, 58, 18, 66, 110, 120, 10};
    // The last item of a seed is the element index within the array parameter; the algorithm, a
    // single value, leaves it out.
    for (int j = 0; j < 9; ++j)
        seeds.append({DSP_DSP_PARAMETER7, {}, values[j], j});
    return seeds;
}

QList<ReadSetHostPage::Seed> rotarySeeds()
{
    QList<ReadSetHostPage::Seed> seeds{{DSP_DSP_ALGORITHM, {}, 11}};
    // Slow, braking off, vibrato 2, a little quieter than the defaults.
    const int values7[] = {0, 0, 30, 18, 20, 80, 3, 90, 0};
    for (int j = 0; j < 9; ++j)
        seeds.append({DSP_DSP_PARAMETER7, {}, values7[j], j});
    const int words[] = {0x14000, 0xC0000, 0x1200, 0x60000, 0x30000, 0x50000, 0x58000, 0x40000, 0, 0x20000};
    for (int j = 0; j < 10; ++j)
        seeds.append({DSP_DSP_PARAMETER16, {}, words[j], j});
    return seeds;
}

} // namespace

EditorWidgetBase *createDspHostPage(QWidget *parent)
{
    // Only the exact text "equalizer" selects that set; an unset variable or any other value gives
    // the rotary.
    const bool equalizer = qEnvironmentVariable("EDITORHOST_DSP") == QLatin1String("equalizer");
    return new ReadSetHostPage(
        PS::Dsp, [](QWidget *p) { return new DspEditorWidget(p); }, equalizer ? equalizerSeeds() : rotarySeeds(),
        parent);
}

} // namespace kub::ted::gui
