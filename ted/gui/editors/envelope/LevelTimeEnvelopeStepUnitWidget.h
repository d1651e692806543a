#pragma once

// One step of a level/time envelope window: a level fader and a time fader on the raw values of
// [oscillator, step].

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class LevelTimeEnvelopeStepUnitWidget;
}

namespace kub::ted::gui {

class LevelTimeEnvelopeEditorWidget;
class SimpleFader;

class LevelTimeEnvelopeStepUnitWidget : public EditorWidgetBase {
    Q_OBJECT

public:
    LevelTimeEnvelopeStepUnitWidget(int oscillator, int step, LevelTimeEnvelopeEditorWidget *window);
    ~LevelTimeEnvelopeStepUnitWidget() override;

    void setupEditor() override;
    int category() const override;

    SimpleFader *levelFader() const;
    SimpleFader *timeFader() const;

public slots:
    void switchEnvelopeNumber();
    void increaseLevel();
    void decreaseLevel();

private:
    Ui::LevelTimeEnvelopeStepUnitWidget *ui;
    LevelTimeEnvelopeEditorWidget *window;
    int oscillator;
    int step;
};

} // namespace kub::ted::gui
