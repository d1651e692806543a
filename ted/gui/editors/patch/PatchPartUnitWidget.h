#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchPartUnitWidget;
}

namespace kub::ted::gui {

class PartsSyncButton;

// One part (zone) of the stage setting in a narrow column: tone, fine tune in cents, effect
// sends, pan, volume, key and bend ranges, octave shift, transpose and the zone's controller
// switches, with a sync button that links it to its sibling units. The host constructs the four
// units with itself as parent and holds the synchronizer they share.
class PatchPartUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PatchPartUnitWidget(int part, QWidget *parent);
    ~PatchPartUnitWidget() override;

    Ui::PatchPartUnitWidget *ui() const { return ui_; }
    int partIndex() const { return part_; }
    PartsSyncButton *syncButton() const { return syncButton_; }

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

signals:
    // For hosts that mirror part values elsewhere; this unit emits none.
    void part1234Changed(uint part, uint psId, QString value);

public slots:
    void setSyncButtonState(bool b);
    // Only the unit of part 0 shows the DSP line; nothing is sent.
    void setPart1DspLineWithoutSend(bool b);
    // Stores and shows one of the mirrored part values without sending it.
    void setPart1234DataWithoutSend(uint part, uint psId, QString value);

private slots:
    void copyCurrentPart();
    void pasteCurrentPart();

private:
    Ui::PatchPartUnitWidget *ui_;
    int part_;
    PartsSyncButton *syncButton_ = nullptr;
};

} // namespace kub::ted::gui
