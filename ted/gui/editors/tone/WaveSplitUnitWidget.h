#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class WaveSplitUnitWidget;
}

namespace kub::ted::gui {

// One wave split of a Split set: its wave, offsets, envelope choices and high key. The wave split
// window shows four of them and points them at the split of its page; the low key is derived by
// the window, so the unit has no control for it.
class WaveSplitUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    WaveSplitUnitWidget(int splitNumber, QWidget *parent);
    ~WaveSplitUnitWidget() override;

    int splitNumber() const { return splitNumber_; }
    // Retitles the unit, points every control at split n and reloads them.
    void setSplitNumber(int n);

    void setupEditor() override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    EditorPartsMixin *keyRangeHighPart() const;

private slots:
    void copyWaveSplitBlock();
    void pasteWaveSplitBlock();

private:
    void setTitle();

    Ui::WaveSplitUnitWidget *ui;
    int splitNumber_;
};

} // namespace kub::ted::gui
