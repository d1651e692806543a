/*
 * Builds a page in three boxes: sliders, dials, and dials that stand on their own. The parts of
 * the first two are created straight inside the lists given to registerToneParts(), which pair
 * each part with a Tone parameter id; the third box is left out of that registration and gets
 * fixed values. Two small helpers place each new part in the next free row or column of its grid.
 */
#include <tools/editorhost/DialsEditorWidget.h>

#include <tools/editorhost/ToneBindings.h>

#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/controls/MasterTuneDial.h>

#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kub::ted::gui {

using enum skpr::sysex::PsParam::Spec::Id;
using enum skpr::sysex::PsParam::Tone::Id;

namespace {

constexpr QSize kDialSize(35, 35);
constexpr quint32 kSpecSettingTune = SPEC_SETTING_TUNE;

// A dial with its label underneath, in the next column of the grid.
template <typename Dial>
Dial *addDial(QGridLayout *grid, const QString &label)
{
    // Read before anything is added: adding the dial makes the grid wider, and the label has to
    // land in the dial's column.
    const int column = grid->columnCount();
    auto *dial = new Dial;
    dial->setFixedSize(kDialSize);
    grid->addWidget(dial, 0, column, Qt::AlignHCenter);
    auto *text = new QLabel(label);
    text->setAlignment(Qt::AlignHCenter);
    grid->addWidget(text, 1, column);
    return dial;
}

EditorPartsSlider *addSlider(QGridLayout *grid, const QString &label)
{
    // Taken once for both widgets, since adding the label already adds a row to the grid.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label), row, 0);
    auto *slider = new EditorPartsSlider;
    slider->setOrientation(Qt::Horizontal);
    slider->setMinimumWidth(200);
    grid->addWidget(slider, row, 1);
    return slider;
}

} // namespace

DialsEditorWidget::DialsEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {}

int DialsEditorWidget::category() const
{
    return skpr::sysex::PS::Tone;
}

void DialsEditorWidget::setupEditor()
{
    auto *page = new QVBoxLayout(this);

    auto *sliderBox = new QGroupBox(tr("Sliders"));
    auto *sliders = new QGridLayout(sliderBox);
    // Elements of a braced list are evaluated from left to right, so the sliders appear in the
    // order written here. As plain function arguments their order would be unspecified.
    registerToneParts(this, {
        {addSlider(sliders, tr("Level")), TONE_TONE_LEVEL},
        {addSlider(sliders, tr("Vibrato Rate")), TONE_TONE_LFO_VIB_RATE},
        {addSlider(sliders, tr("Lid Depth")), TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_DEPTH},
    });
    page->addWidget(sliderBox);

    auto *dialBox = new QGroupBox(tr("Dials"));
    auto *dials = new QGridLayout(dialBox);
    // Level and vibrato rate are registered a second time here, so the same parameter can be
    // watched on a slider and on a dial.
    registerToneParts(this, {
        {addDial<EditorPartsDial2>(dials, tr("Level")), TONE_TONE_LEVEL},
        {addDial<EditorPartsDial2>(dials, tr("Vib Rate")), TONE_TONE_LFO_VIB_RATE},
        {addDial<EditorPartsDial2>(dials, tr("Vib Depth")), TONE_TONE_LFO_VIB_MOD_DEPTH},
        {addDial<EditorPartsDial2>(dials, tr("TVA Sens")), TONE_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS},
        {addDial<EditorPartsDial2>(dials, tr("Octave")), TONE_TONE_OCT_SHIFT},
    });
    page->addWidget(dialBox);

    auto *otherBox = new QGroupBox(tr("Unbound: below the centre, disabled, master tuning"));
    auto *others = new QGridLayout(otherBox);
    // Values are offsets from the centre of 64: 40 shows -24, as the first label says, and 100
    // shows +36. The two disabled dials thus cover both sides of the centre.
    const auto plain = [others](const QString &label, int value, bool enabled) {
        auto *dial = addDial<EditorPartsDial2>(others, label);
        dial->setRange(0, 127);
        dial->setCenterValue(64);
        dial->setValue(value);
        dial->setEnabled(enabled);
    };
    plain(tr("-24"), 40, true);
    plain(tr("Disabled"), 40, false);
    plain(tr("Disabled"), 100, false);
    auto *tune = addDial<MasterTuneDial>(others, tr("Master Tune"));
    // The tuning dial gets its attributes from the Spec category, while category() answers Tone
    // for this page; that is why it is not passed to registerToneParts().
    tune->setParameterAttrib(&skpr::sysex::PsGetParameterAttrib(skpr::sysex::PS::Spec, kSpecSettingTune));
    tune->setValue(560);
    page->addWidget(otherBox);
    // Takes up the spare height, so the boxes stay together at the top.
    page->addStretch(1);
}

} // namespace kub::ted::gui

#include "moc_DialsEditorWidget.cpp"
