#pragma once

#include <ted/gui/editors/tone/WaveSplitEditorWidget.h>

namespace kub::ted::gui {

// The wave split window on a Split set whose first splits already divide the keyboard, so the
// picture shows several ranges.
class WaveSplitHostPage : public WaveSplitEditorWidget
{
    Q_OBJECT

public:
    using WaveSplitEditorWidget::WaveSplitEditorWidget;

    void setupEditor() override;
};

} // namespace kub::ted::gui
