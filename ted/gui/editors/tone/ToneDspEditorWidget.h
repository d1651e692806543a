#pragma once

// The window that edits a tone's DSP effect (name, algorithm and its parameters) on the tone
// page's container. For now it is an empty page of the Tone category: the tone pages open and
// close it, and it reports its closing through closed(bool) like every editor window.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

class ToneDspEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ToneDspEditorWidget(QWidget *parent = nullptr);

    int category() const override;
};

} // namespace kub::ted::gui
