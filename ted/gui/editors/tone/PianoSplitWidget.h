#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PianoSplitWidget;
}

namespace kub::ted::gui {

// One of the four velocity splits of the selected key of a Piano layer: the Split set it plays,
// its velocity range top, damper behaviour and level. The layer points it at another key.
class PianoSplitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PianoSplitWidget(int layer, int key, int split, QWidget *parent);
    ~PianoSplitWidget() override;

    void setupEditor() override;
    int category() const override;

    // Shows and edits the split of another key; writes nothing.
    void setKey(int shownKey);

private:
    Ui::PianoSplitWidget *ui;
    int layer;
    int split;
    int key; // the key it was set up with
};

} // namespace kub::ted::gui
