#pragma once

#include <ted/gui/editors/zone/KeyboadWidget.h>

namespace kub::ted::gui {

class PatchZoneWidget;

// The keyboard under the zone units with one bar per zone from its low to its high key, steel
// blue when the zone is enabled, grey when not. Dragging an end of a bar moves that key; on
// release only the dragged end is written into the zone's key-range boxes, onto the ranges they
// hold then. A press where both ends of a zone lie takes both, and the first horizontal move
// decides which one follows; on the rows where two bars' handles overlap one press drags the ends
// of both zones. GUI thread only.
class PatchZoneUnitKeyWidget : public KeyboadWidget
{
    Q_OBJECT

public:
    static constexpr int kZones = 4;

    PatchZoneUnitKeyWidget(PatchZoneWidget *zonePage, int whiteKeyWidth, int whiteKeyHeight, int blackKeyWidth,
                           int blackKeyHeight, int keyboardType);

    // The base's set-up, then every zone over the whole keyboard until the units are read.
    void setupEditor() override;
    int category() const override;
    void keyClicked(int key) override;

    // The ranges are read from the zone units again at the next paint.
    void markRangesStale() { rangesStale_ = true; }

    // The bar of a zone: its y and the x of the centre of a key (key 0's for a key of -1).
    int barY(int zone) const;
    int endX(int key) const;
    // The widget's own copy of the ranges, which a drag moves before the release writes it.
    int lowKey(int zone) const { return lows_[zone]; }
    int highKey(int zone) const { return highs_[zone]; }
    bool zoneEnabled(int zone) const { return enables_[zone]; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void readZoneEnables();
    void readZoneRanges();
    void writeZoneRange(int zone);
    bool onHandle(int x, int y, int zone, int key) const;
    bool withinHandleRows(int y, int zone) const;

    PatchZoneWidget *zonePage_;
    bool enables_[kZones] = {};
    int lows_[kZones] = {};
    int highs_[kZones] = {};
    int draggedLow_ = -1;
    int draggedHigh_ = -1;
    int pressX_ = -1;
    bool rangesStale_ = true;
};

} // namespace kub::ted::gui
