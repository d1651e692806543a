#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QList>

namespace Ui {
class PatchZoneWidget;
}

namespace kub::ted::gui {

class PatchZoneUnitKeyWidget;
class PatchZoneUnitWidget;

// The Zone tab of the Stage Setting page: four zone units side by side, linked by a zone
// synchronizer, and under them the keyboard on which the zones' key ranges are dragged. The
// keyboard reads and writes the ranges and enable switches through the zone accessors, so a
// dragged range takes the units' road (ordering, storing, sending, undo).
class PatchZoneWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    static constexpr int kZones = 4;

    explicit PatchZoneWidget(QWidget *parent = nullptr);
    ~PatchZoneWidget() override;

    Ui::PatchZoneWidget *form() const { return ui; }
    // Empty (null) before setupEditor.
    const QList<PatchZoneUnitWidget *> &zoneUnits() const { return units_; }
    PatchZoneUnitKeyWidget *keyWidget() const { return keyWidget_; }

    // The synchronizer first, so the keyboard and the units share it; then the keyboard, the
    // four units, and the drag scrolling of both bands.
    void setupEditor() override;
    int category() const override;

    // The zone accessors; zone is 0 to 3. A key of -1 is a box without a current item.
    bool isZoneResonanceReturnEnabled(int zone) const;
    // Low box first, then the high box, each through the unit's ordering rule.
    void setZoneKeyRange(int low, int high, int zone);
    void setZoneKeyRanges(const int lows[kZones], const int highs[kZones]);
    void zoneKeyRanges(int lows[kZones], int highs[kZones]) const;
    void zoneEnables(bool enables[kZones]) const;
    // The keyboard reads the ranges from the units again at its next paint, which this schedules.
    void refreshKeyWidget();

private:
    Ui::PatchZoneWidget *ui;
    QList<PatchZoneUnitWidget *> units_;
    PatchZoneUnitKeyWidget *keyWidget_ = nullptr;
};

} // namespace kub::ted::gui
