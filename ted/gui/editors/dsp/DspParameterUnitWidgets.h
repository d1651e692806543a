#pragma once

// The units of a DSP page's 7-bit list and of its long list; the row decides which control is
// used, so both bind alike.

#include <ted/gui/editors/dsp/AbstractDspParameterUnitWidget.h>

namespace kub::ted::gui {

class DspParameter7UnitWidget : public AbstractDspParameterUnitWidget
{
    Q_OBJECT

public:
    using AbstractDspParameterUnitWidget::AbstractDspParameterUnitWidget;
};

class DspParameter16UnitWidget : public AbstractDspParameterUnitWidget
{
    Q_OBJECT

public:
    using AbstractDspParameterUnitWidget::AbstractDspParameterUnitWidget;
};

} // namespace kub::ted::gui
