#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchEtcControllerUnitWidget;
}

namespace kub::ted::gui {

// What the four knobs control (their first assign slot), beside pedal and touch controls that
// edit nothing.
class PatchEtcControllerUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchEtcControllerUnitWidget(QWidget *parent = nullptr);
    ~PatchEtcControllerUnitWidget() override;

    Ui::PatchEtcControllerUnitWidget *form() const { return ui; }

    void setupEditor() override;
    int category() const override;

private:
    Ui::PatchEtcControllerUnitWidget *ui;
};

} // namespace kub::ted::gui
