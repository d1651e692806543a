#pragma once

// One step of a rate/level envelope window: a level fader and a rate fader. The faders show the
// stored values shifted right by the window's shifts and write their values shifted back.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class EnvelopeStepUnitWidget;
}

namespace kub::ted::gui {

class EnvelopeEditorWidget;
class SimpleFader;

class EnvelopeStepUnitWidget : public EditorWidgetBase {
    Q_OBJECT

public:
    EnvelopeStepUnitWidget(int step, EnvelopeEditorWidget *window);
    ~EnvelopeStepUnitWidget() override;

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    SimpleFader *levelFader() const;
    SimpleFader *rateFader() const;

public slots:
    void switchEnvelopeNumber(uint number);
    void increaseLevel();
    void decreaseLevel();

private:
    Ui::EnvelopeStepUnitWidget *ui;
    EnvelopeEditorWidget *window;
    int step;
};

} // namespace kub::ted::gui
