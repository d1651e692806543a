#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

class LookupComboBox;

// A small Tone page for trying the lookup boxes and the LFO wave selectors: two touch tables as
// lookup boxes over the table list, and the vibrato and LFO wave selectors.
//
// EDITORHOST_LOOKUP=<text> types that text into the first lookup box once the page is shown, so
// that its candidate list opens.
class LookupEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit LookupEditorWidget(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;
    void reloadLists() override;

private:
    void typeIntoFirstBox(const QString &text);

    LookupComboBox *tvfTable_ = nullptr;
    LookupComboBox *kffTable_ = nullptr;
};

} // namespace kub::ted::gui
