#pragma once

// One element of a DSP page's parameter arrays: a caption and three controls bound to the
// element, of which the row of the algorithm in use shows at most one: a dial for plain 7-bit
// values, an item box for 7-bit values with items, a long fader (hexadecimal) for long values.
// The hidden bindings may name elements the array does not have; they are never loaded.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class AbstractDspParameterUnitWidget;
}

namespace kub::ted::data {
struct DspParameterDefinition;
}

namespace kub::ted::gui {

class DspEditorWidget;

class AbstractDspParameterUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    // holder: the page's widget that shows the unit, when not the page itself.
    AbstractDspParameterUnitWidget(int index, DspEditorWidget *page, QWidget *holder = nullptr);
    ~AbstractDspParameterUnitWidget() override;

    void setupEditor() override;
    // Points the page's item provider at this unit's element, so that the item box receives the
    // element's items when the lists are handed out.
    void reloadLists() override;
    // The current algorithm's row of the part's array at the unit's index, as item text.
    QString defaultValue(EditorPartsMixin *part) override;
    // Only the control the row shows is loaded.
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

    // Shows the row (null: nothing) in the one control that suits it, with its range, items and
    // centre; toDefault also sets the control to the row's default, which is written like a change.
    virtual void setParameter(const data::DspParameterDefinition *row, bool toDefault);

    // The controls, for the page's undo entries and for tests.
    EditorPartsMixin *dialPart() const;
    EditorPartsMixin *itemBoxPart() const;
    EditorPartsMixin *longFaderPart() const;

private:
    const data::DspParameterDefinition *currentRow(EditorPartsMixin *part) const;

    Ui::AbstractDspParameterUnitWidget *ui;
    int index_;
    DspEditorWidget *page_;
};

} // namespace kub::ted::gui
