#pragma once

#include <ted/gui/editors/envelope/LayerToneOscUnitWidget.h>

#include <ted/data/layertone/LayerToneSplitConversion.h>

#include <optional>

namespace kub::ted::gui {

// The oscillator unit the layer-tone page builds, as the parameter edit mode shows it: without
// the start trigger's hint. A split picked by the user is asked back from the instrument (the
// split number it means, and whether Init By Wave is on); with Init By Wave on, the instrument
// fills the oscillator from the split's wave itself and the unit brings its own copy in line,
// sending nothing but the pick.
class LayerToneOscUnitWidgetForPublish : public LayerToneOscUnitWidget
{
    Q_OBJECT

public:
    using LayerToneOscUnitWidget::LayerToneOscUnitWidget;

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    // A split pick is one undo entry of every value it may write, the pick first.
    bool setPsDataValueFromParts(QWidget *partWidget, const QString &value) override;
    // "Default" on the split list picks the default split, read back, initialised, linked and
    // undone as any pick; the other controls keep the framework's.
    void partsToDefault(EditorPartsMixin *part) override;
    void reloadWidget(EditorPartsMixin *part) override;
    int unitVariant() const override;

    // Fills the oscillator from the table's row of the split number the instrument reports.
    // False when the instrument did not answer; a row the table lacks initialises nothing.
    bool initializeByWave();
    // The wave table's row of a split number, read once per model; none for a number outside the
    // table, a table that cannot be read or a line that is short of numbers.
    static std::optional<data::SplitSound> readInitByWaveEntry(int splitNumber);
    // How often a wave table was read from the resources in this process: once per model at most.
    static int initByWaveTableReadCount();

private:
    // The rest of a split change: read back, store, initialise, show the state on the page.
    void followSplitChange();
    std::optional<uint> readSplitNumber();
    // The keys a split pick writes, the pick's first: the split number and what Init By Wave sets.
    QStringList splitChoiceKeys() const;
};

} // namespace kub::ted::gui
