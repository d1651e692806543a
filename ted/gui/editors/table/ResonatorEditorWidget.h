#pragma once

// The resonator page: the damper resonance of the piano sound. The four damper-noise blocks stand
// side by side; one of the 88 damper-resonator blocks (one per key) is shown at a time, chosen by
// key name, the choice living only in the faders' block numbers. Two "Sync All" boxes spread a
// value over the four noise blocks or over all 88 keys.

#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/page/SpreadUndoRecorder.h>

namespace Ui {
class ResonatorEditorWidget;
}

namespace kub::ted::gui {

class SimpleFader;

class ResonatorEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ResonatorEditorWidget(QWidget *parent = nullptr);
    ~ResonatorEditorWidget() override;

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    int category() const override;

    Ui::ResonatorEditorWidget *form() const { return ui; }

private slots:
    void changeResonatorBlock(int bn);
    void ChangeSyncNoise(int checkBoxState);
    void ChangeSyncReso(int checkBoxState);

private:
    QList<SimpleFader *> damperResoFaders() const;
    // The four faders (blocks 0 to 3) of the damper-noise row the widget belongs to; empty for
    // any other widget.
    QList<SimpleFader *> damperNoiseRowOf(const QWidget *widget) const;
    // The damper-resonator faders a synchronised change spreads over all keys: all but the comb
    // filter's.
    bool spreadsOverKeys(const QWidget *widget) const;

    Ui::ResonatorEditorWidget *ui;
    bool syncReso = false;
    bool syncNoise = false;
    bool switchingBlock = false;
    SpreadUndoRecorder spread_;
};

} // namespace kub::ted::gui
