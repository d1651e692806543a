#pragma once

// The DSP page as the parameter edit mode names it: the DSP editor itself, adding nothing.

#include <ted/gui/editors/dsp/DspEditorWidget.h>

namespace kub::ted::gui {

class DspEditorWidgetForPublish : public DspEditorWidget
{
public:
    using DspEditorWidget::DspEditorWidget;
};

} // namespace kub::ted::gui
