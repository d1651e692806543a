#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <sk/source/ps/PsCatalog.h>

#include <array>

namespace Ui {
class LayerToneOscUnitWidget;
}

class QAbstractButton;

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class EditorPartsDial;
class LayerToneEditorWidget;
class PartsSyncButton;

// One oscillator of a layer tone: its split, ranges and sends, and its pitch, filter and
// amplifier sections, each with an envelope panel that folds in and out around a graph. The
// fine tune and the LFO depths show on a scale of their own; the low/high pairs stay in order.
// It can fill its oscillator from a split's data and copy and paste a whole oscillator.
class LayerToneOscUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // holder: the page's widget that shows the unit, when not the page itself.
    LayerToneOscUnitWidget(int oscIndex, LayerToneEditorWidget *page, QWidget *holder = nullptr);
    ~LayerToneOscUnitWidget() override;

    // Level (level true) or time of one envelope point (kind 0 pitch, 1 filter, 2 amplifier) on
    // the graphs' scale: pitch levels a quarter of the stored value, all else as stored.
    uint envelopePointPart(uint point, uint envelopeKind, bool level) override;
    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    // A split change rewrites the filter, tuning, envelopes, pan and volume: undo restores them.
    QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;
    virtual int unitVariant() const;

    // Each opens its panel when it is folded in and folds it in otherwise.
    void togglePitchEnvelope();
    void toggleFilterEnvelope();
    void toggleAmpEnvelope();

    // Writes (stored and sent) the oscillator's filter, tuning, pan, volume and envelopes from
    // a Split set's values, then shows them.
    void initializeFromSplitData(data::PsDataContainer *split);
    void reloadPartsExceptSplit();

    int oscillatorIndex() const { return oscIndex; }
    // The split number last stored for this oscillator.
    uint splitNumber() const { return currentSplitNumber; }

public slots:
    void setSyncButtonState(bool on);

private slots:
    void copyOscBlock();
    void pasteOscBlock();
    int TransLayerTonePitchPsLevel(int level);
    void onChangedPsData(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber blocks,
                         uint index);
    void on_pitchEnvelopeButton_clicked();
    void on_filterEnvelopeButton_clicked();
    void on_ampEnvelopeButton_clicked();

protected:
    Ui::LayerToneOscUnitWidget *ui;

private:
    // One envelope's dials by point; no dial edits point 0's time or the amplifier's last level.
    struct Envelope {
        std::array<EditorPartsDial *, 7> levels{};
        std::array<EditorPartsDial *, 7> times{};
    };
    struct Panel {
        QWidget *panel;
        QAbstractButton *button;
        int openHeight;
        QWidget *envelopeBox;
        QWidget *sectionBox;
    };

    void bindParts();
    void link();
    void toggleEnvelope(const Panel &panel);
    // True when the change left the pair out of order: sender then shows the other's value.
    bool keepsRangeOrder(QWidget *sender);
    QList<EditorPartsMixin *> envelopeDials() const;

    int oscIndex;
    LayerToneEditorWidget *page;
    PartsSyncButton *syncButton = nullptr;
    bool savedInitByWaveState = true;
    uint currentSplitNumber = 0;
    std::array<Envelope, 3> envelopes;
};

} // namespace kub::ted::gui
