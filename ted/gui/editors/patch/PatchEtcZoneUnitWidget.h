#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchEtcZoneUnitWidget;
}

namespace kub::ted::gui {

// A compact row for one zone of the stage setting: enable, key range (equal keys allowed), bend
// range, octave shift, transpose and the controller enables. Zone 0's enables default to on,
// the other zones' to off.
class PatchEtcZoneUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PatchEtcZoneUnitWidget(int zone, QWidget *parent);
    ~PatchEtcZoneUnitWidget() override;

    Ui::PatchEtcZoneUnitWidget *form() const { return ui; }
    int zone() const { return zone_; }

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    QString defaultValue(EditorPartsMixin *part) override;
    // The enables' "Default" goes the way of a click: stored, sent, undone and linked as one.
    void partsToDefault(EditorPartsMixin *part) override;
    int category() const override;

private:
    bool isEnableSwitch(EditorPartsMixin *part) const;

    Ui::PatchEtcZoneUnitWidget *ui;
    int zone_;
};

// The four zone rows stacked, zone 0 on top.
class PatchEtcZoneUnitContainerWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchEtcZoneUnitContainerWidget(QWidget *parent = nullptr);

    void setupEditor() override;
    int category() const override;
};

} // namespace kub::ted::gui
