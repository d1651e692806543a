#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

// A Tone page for looking at the dragged parts: bound sliders and dials (a drag is one undo
// step), a few unbound dials that show the colours a Work tone's defaults do not (below the
// centre, disabled), and the master tuning dial, unbound here as it edits a Spec parameter.
class DialsEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DialsEditorWidget(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;
};

} // namespace kub::ted::gui
