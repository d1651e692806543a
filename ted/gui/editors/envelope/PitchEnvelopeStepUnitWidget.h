#pragma once

// One step of the pitch envelope window: the level as a coarse fader (semitones, shown -63..+63)
// and a fine fader (1/128 semitone, shown -128..+127), both bound to the one level element, and
// the rate fader. Either level fader writes the joined level.

#include <ted/gui/framework/converters/PitchLevelConverter.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PitchEnvelopeStepUnitWidget;
}

namespace kub::ted::gui {

class PitchEnvelopeEditorWidget;
class SimpleFader;

class PitchEnvelopeStepUnitWidget : public EditorWidgetBase {
    Q_OBJECT

public:
    PitchEnvelopeStepUnitWidget(int step, PitchEnvelopeEditorWidget *window);
    ~PitchEnvelopeStepUnitWidget() override;

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    // The stored level and rate of this step, unconverted.
    QPair<double, double> storedLevelAndRate();

    SimpleFader *coarseFader() const;
    SimpleFader *fineFader() const;
    SimpleFader *rateFader() const;

private:
    Ui::PitchEnvelopeStepUnitWidget *ui;
    PitchEnvelopeEditorWidget *window;
    int step;
    PitchLevelConverter converter;
};

} // namespace kub::ted::gui
