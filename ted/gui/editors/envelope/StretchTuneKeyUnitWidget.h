#pragma once

// The working area of the stretch-tune pages: the curve graph above the key strip. Its two
// children reach the page through it.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class StretchTuneKeyUnitWidget;
}

namespace kub::ted::gui {

class AbstractStretchTuneEditorWidget;
class StretchTuneGraphWidget;
class StretchTuneKeyWidget;

class StretchTuneKeyUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit StretchTuneKeyUnitWidget(AbstractStretchTuneEditorWidget *editor);
    ~StretchTuneKeyUnitWidget() override;

    // Builds the key strip (white keys 16 x 60, black keys 10 x 40, 88 keys) and the graph.
    void setupEditor() override;
    int category() const override;

    // The page's selected key, graph span, key selection and key values.
    int currentKey() const;
    int rangeSpan() const;
    void selectKey(int key);
    int keyTuneValues(int key, int *values);

    StretchTuneKeyWidget *keyWidget() const { return keyWidget_; }
    StretchTuneGraphWidget *graphWidget() const { return graphWidget_; }

private:
    Ui::StretchTuneKeyUnitWidget *ui;
    AbstractStretchTuneEditorWidget *editor;
    StretchTuneKeyWidget *keyWidget_ = nullptr;
    StretchTuneGraphWidget *graphWidget_ = nullptr;
};

} // namespace kub::ted::gui
