#pragma once

#include <EditorWidgetBase.h>

namespace kub::ted::gui {

class SplitEditorWidget;

// The Split page on a set read whole from the instrument's Work area, after a few of its values
// were written there: a detuned pitch, an open filter, four wave splits. EDITORHOST_SPLIT=wavesplit
// opens the wave split window once the values are shown.
class SplitHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SplitHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private:
    void seedInstrument();
    void loadFromInstrument();

    SplitEditorWidget *split_ = nullptr;
};

} // namespace kub::ted::gui
