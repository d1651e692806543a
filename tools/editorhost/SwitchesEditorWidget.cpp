/*
 * Fills a page with four boxes, top to bottom: switch lamps, plain switches, a level meter and a
 * key split view. Only the lamps are bound to tone parameters, through registerToneParts; the
 * other controls get fixed sample states during set-up. addLamp and addPlainSwitch each create a
 * control, place it in the given grid and return it.
 */
#include <tools/editorhost/SwitchesEditorWidget.h>

#include <tools/editorhost/ToneBindings.h>

#include <ted/gui/editors/tone/KeySplitView.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/widgets/IlluminatedSwitchButton.h>
#include <ted/gui/framework/widgets/LevelMeter.h>
#include <ted/gui/framework/widgets/StandardGuiSwitchButton.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kub::ted::gui {

using enum skpr::sysex::PsParam::Tone::Id;

namespace {

constexpr QSize kLampSize(56, 24);

EditorPartsIlluminatedSwitchButton *addLamp(QGridLayout *grid, const QString &label)
{
    // An empty QGridLayout already reports one row, so the first lamp goes to row 1, the next to
    // row 2, and row 0 stays empty.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label), row, 0);
    // Made without a parent; the grid's addWidget gives it to the box that holds the grid.
    auto *lamp = new EditorPartsIlluminatedSwitchButton;
    lamp->setFixedSize(kLampSize);
    grid->addWidget(lamp, row, 1);
    return lamp;
}

IlluminatedSwitchButton *addPlainSwitch(QGridLayout *grid, int column, const QString &text, bool styleSheet,
                                        bool inverted, bool state)
{
    auto *button = new IlluminatedSwitchButton;
    button->setText(text);
    button->setStyleSheetMode(styleSheet);
    // The two colours are set for the palette look only; a style sheet switch keeps its own.
    if (!styleSheet) {
        button->setOnColor(QColor(0, 255, 255));
        button->setOffColor(QColor(200, 213, 255));
    }
    button->setInverted(inverted);
    button->setState(state);
    button->setMinimumWidth(90);
    grid->addWidget(button, 0, column);
    return button;
}

} // namespace

SwitchesEditorWidget::SwitchesEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {}

int SwitchesEditorWidget::category() const
{
    return skpr::sysex::PS::Tone;
}

void SwitchesEditorWidget::setupEditor()
{
    auto *page = new QVBoxLayout(this);

    auto *lampBox = new QGroupBox(tr("Switch lamps"));
    auto *lamps = new QGridLayout(lampBox);
    // A braced list is evaluated from left to right, so the addLamp calls fill the grid in the
    // order written here. Each entry pairs a new lamp with the parameter it shows.
    registerToneParts(this, {
        {addLamp(lamps, tr("Portamento")), TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF},
        {addLamp(lamps, tr("Legato")), TONE_TONE_ADDITIONAL_LEGATO_ONOFF},
        {addLamp(lamps, tr("Mono Mode")), TONE_TONE_ADDITIONAL_MONOMODE_ONOFF},
        {addLamp(lamps, tr("Dynamic Panning")), TONE_TONE_DYNAMIC_PANNING},
        {addLamp(lamps, tr("Post DSP")), TONE_TONE_DSPPAN},
        {addLamp(lamps, tr("Damper Noise")), TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE},
    });
    // The empty third column takes the spare width and keeps labels and lamps together at the
    // left.
    lamps->setColumnStretch(2, 1);
    page->addWidget(lampBox);

    auto *plainBox = new QGroupBox(tr("Illuminated switches: style sheet, palette, inverted palette"));
    auto *plain = new QGridLayout(plainBox);
    addPlainSwitch(plain, 0, tr("Sheet On"), true, false, true);
    addPlainSwitch(plain, 1, tr("Sheet Off"), true, false, false);
    addPlainSwitch(plain, 2, tr("Palette On"), false, false, true);
    addPlainSwitch(plain, 3, tr("Palette Off"), false, false, false);
    addPlainSwitch(plain, 4, tr("Inverted Off"), false, true, false);
    auto *twoSided = new StandardGuiSwitchButton;
    twoSided->setTexts(tr("Mono"), tr("Poly"));
    twoSided->setState(1);
    plain->addWidget(twoSided, 0, 5);
    page->addWidget(plainBox);

    auto *meterBox = new QGroupBox(tr("Level meter"));
    auto *meterLayout = new QVBoxLayout(meterBox);
    auto *meter = new LevelMeter;
    // Wide enough to show every column at its full width.
    meter->setMinimumSize(meter->columnCount() * LevelMeter::kColumnWidth, 80);
    // Spreads the sample levels and keeps them within 0 to 127: columns 0 to 3 get 20, 57, 94 and
    // 3, the last from 131 % 128.
    for (int column = 0; column < meter->columnCount(); ++column)
        meter->setValue(column, (column * 37 + 20) % 128);
    meterLayout->addWidget(meter);
    page->addWidget(meterBox);

    auto *splitBox = new QGroupBox(tr("Key split view"));
    auto *splitLayout = new QVBoxLayout(splitBox);
    auto *splits = new KeySplitView;
    splits->setMinimumSize(750, 80);
    // High keys in ascending order, each split starting one key above the previous end: 0-23,
    // 24-35 and so on. The uneven steps include narrow splits such as 60-61, and the last ends at
    // 127, the top MIDI key.
    splits->setHighKeys({23, 35, 47, 54, 59, 61, 64, 71, 83, 95, 107, 127});
    splitLayout->addWidget(splits);
    page->addWidget(splitBox);
    // Takes the spare height, so the boxes stay at the top of the page.
    page->addStretch();
}

} // namespace kub::ted::gui

#include "moc_SwitchesEditorWidget.cpp"
