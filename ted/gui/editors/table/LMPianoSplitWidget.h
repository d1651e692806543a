#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class LMPianoSplitWidget;
}

namespace kub::ted::gui {

// One of the eight split slots of the selected key of an LM piano channel: the Split set it
// plays, its velocity range, maximum level, level depth and level curve. The channel points it at
// another key.
class LMPianoSplitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    LMPianoSplitWidget(int channel, int key, int splitIndex, QWidget *parent);
    ~LMPianoSplitWidget() override;

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

    // Shows and edits the slot of another key; stores and sends nothing.
    void setKeyNumber(int key);

private:
    Ui::LMPianoSplitWidget *ui;
    int channel;
    int keyNumber; // the key it was set up with
    int splitIndex;
};

} // namespace kub::ted::gui
