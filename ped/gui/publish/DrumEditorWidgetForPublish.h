#pragma once

// The drum page of zone 1's tone tab in the parameter edit mode: twelve instrument units side by
// side, one octave of keys, and eleven key-group buttons that move them to another octave; above
// them the tone-wide controls of the zone's companion tone page, and its DSP page on a second
// tab. A group change is one undo step. The units are linked by a synchronizer that keeps coarse
// and fine tune apart.

#include <ped/gui/publish/TimbreEditorWidgetForPublishMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class DrumEditorWidgetForPublish;
}

namespace kub::ted::gui {

class DrumEditorUnitWidgetForPublish;

class DrumEditorWidgetForPublish : public EditorWidgetBase, public TimbreEditorWidgetForPublishMixin
{
    Q_OBJECT

public:
    static constexpr int kUnitCount = 12;
    static constexpr int kGroupCount = 11;

    explicit DrumEditorWidgetForPublish(QWidget *parent = nullptr);
    ~DrumEditorWidgetForPublish() override;

    void setupEditor() override;
    int category() const override;
    void setCompanionToneEditor(ToneEditorWidgetForPublish *companion) override;

    // Open or close one envelope panel in every unit.
    void togglePitchEnvelopes();
    void toggleFilterEnvelopes();
    void toggleAmpEnvelopes();

    int currentGroup() const { return group; }
    const QList<DrumEditorUnitWidgetForPublish *> &units() const { return units_; }
    Ui::DrumEditorWidgetForPublish *form() const { return ui; }

public slots:
    void setDetachedWindowVisibles(bool visible) override;
    void resetWidgetTabPosition() override;

protected slots:
    // Shows key group g (0..10): keys 12 g to 12 g + 11, cut at 127.
    void changeInstNumber(int g);

private:
    void toggleEnvelopes(void (DrumEditorUnitWidgetForPublish::*toggle)());

    Ui::DrumEditorWidgetForPublish *ui;
    int group = 0;
    QList<DrumEditorUnitWidgetForPublish *> units_;
};

} // namespace kub::ted::gui
