#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchCommonUnitWidget;
}

namespace kub::ted::gui {

// The Common tab of the Stage Setting page: tempo, the user phrase (chosen in the data selector,
// shown as number and name on a button), arpeggio hold and hammer response, above the controller
// assign editors of the four knobs, six sliders, the modulation wheel and the two pedals.
class PatchCommonUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchCommonUnitWidget(QWidget *parent = nullptr);
    ~PatchCommonUnitWidget() override;

    Ui::PatchCommonUnitWidget *form() const { return ui; }

    void setupEditor() override;
    void reloadLists() override;
    // The item lists reloadLists registers, for a host that builds this unit later.
    static void registerItemLists();
    int category() const override;

private slots:
    void on_phraseButton_clicked();
    void on_phraseCombo_currentIndexChanged(int index);

private:
    Ui::PatchCommonUnitWidget *ui;
};

} // namespace kub::ted::gui
