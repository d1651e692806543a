#pragma once

// The tuning curve of the stretch-tune pages: the 88 values of the edited curve (green) as a
// polyline over the key strip below, each point above its key's centre, the other layer's curve
// (gray) under it on the StretchTune page, a dotted line under every key and a red marker on the
// selected key. It keeps no values: every paint reads them through the key unit.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

class StretchTuneKeyUnitWidget;
class StretchTuneKeyWidget;

class StretchTuneGraphWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    StretchTuneGraphWidget(StretchTuneKeyUnitWidget *unit, StretchTuneKeyWidget *keyWidget);

    // Takes the key sizes from the strip.
    void setupEditor() override;
    int category() const override;
    // The graph's drawn size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The x of a key's point: the centre of a white key, the boundary a black key covers.
    int keyX(int key) const;
    // The height of a value: 512 at mid-height, the span over the whole height, truncated toward
    // zero and not clamped (values outside the span lie outside the widget).
    static int valueY(int value, int span, int height);

    int graphWidth = 0;
    int graphHeight = 0;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takeKeySizes();

    StretchTuneKeyUnitWidget *unit;
    StretchTuneKeyWidget *keyWidget;
    int whiteKeyWidth = 0;
    int whiteKeyHeight = 0;
    int blackKeyWidth = 0;
    int blackKeyHeight = 0;
};

} // namespace kub::ted::gui
