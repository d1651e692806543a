#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

// A Tone page for looking at the switch family and the tone editors' pictures: parameter-bound
// switch lamps, plain illuminated switches in both looks, the two-sided switches, a level meter
// and a key split view with a handful of splits.
class SwitchesEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SwitchesEditorWidget(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;
};

} // namespace kub::ted::gui
