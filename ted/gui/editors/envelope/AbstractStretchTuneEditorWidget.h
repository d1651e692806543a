#pragma once

// The page that tunes each of the 88 piano keys: a key selector, the Tuning fader on the selected
// key's value, the range of the curve graph and the instrument's stretch-tuning edit mode, above
// the key unit (the curve of all 88 values over a clickable key strip). A subclass names the
// parameter set: how the fader is pointed at a key and how a key's values are read.

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QStringList>

namespace Ui {
class AbstractStretchTuneEditorWidget;
}

namespace kub::ted::gui {

class StretchTuneKeyUnitWidget;

class AbstractStretchTuneEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    static constexpr int KeyCount = 88;
    // The key tuning, the one parameter of both curve categories, under the same id in each.
    static constexpr uint KeyTunePsId = skpr::sysex::PsParam::StretchTune::STRETCHTUNE_LAYER_SPLIT_KEYTUNE;
    static_assert(KeyTunePsId == skpr::sysex::PsParam::ToneStretchTune::TONESTRETCHTUNE_KEYTUNE);

    explicit AbstractStretchTuneEditorWidget(QWidget *parent = nullptr);
    ~AbstractStretchTuneEditorWidget() override;

    // The common part: key names, range modes, full range. Subclasses bind the fader first.
    void setupEditor() override;
    // Reloads every part, then repaints the key unit.
    void reloadAllParts() override;

    // Points the Tuning fader at the selected key and shows its value.
    virtual void changeTuningKey() = 0;
    // Reads one key's value(s) for the graph into values (room for two); answers the index of the
    // edited layer's value, or -1 when there is one value only. A text that is no number reads 0.
    virtual int keyTuneValues(int key, int *values) = 0;

    // The designed size, grown only as far as the contents need: the page is fixed in size.
    QSize sizeHint() const override;

    // Shows the container's value of the key the fader points at; writes nothing back.
    void reloadTuning();
    // Repaints the curve and the key strip.
    void repaintKeyUnit();

    Ui::AbstractStretchTuneEditorWidget *form() const { return ui; }
    StretchTuneKeyUnitWidget *keyUnit() const { return keyUnit_; }

    // Puts a unit alone into an empty place of a form, in a vertical box without margins, so the
    // graph and the key strip line up and the page keeps to its designed size.
    static void installUnit(QWidget *place, QWidget *unit);

    // The selected key, 0-87.
    int stretchTuneKeyNum = 0;
    // The span of values the graph shows over its full height: 1024, 512 or 256.
    int rangeSpan = 1024;

public slots:
    // Selects the key the fader edits (from the key selector or the key strip).
    void setStretchTuneKeyNum(int key);

protected:
    // Builds the key unit into its place; a subclass calls it from its setupEditor.
    void addKeyUnit();
    // A changed fader value is recorded as one undo entry of every element it wrote, by data
    // key: the entry restores them all, also after the fader was pointed at another key.
    bool setPsDataValueFromParts(QWidget *partWidget, const QString &value) override;
    // The data keys a fader change writes.
    virtual QStringList tuningWriteKeys() = 0;
    // The stored value of one element; a text that is no number reads 0.
    int keyTune(const BlockNumber &block, int key);

private slots:
    void on_enableEditMode_toggled();
    void on_rangeMode_currentIndexChanged(int index);

private:
    Ui::AbstractStretchTuneEditorWidget *ui;
    StretchTuneKeyUnitWidget *keyUnit_ = nullptr;
};

} // namespace kub::ted::gui
