#pragma once

// The DSP page on the DSP block of a tone (the Tone set's DSP name, algorithm and parameter
// arrays). The tone's sub-page opens it as a window of its own; choosing an algorithm also
// switches the tone's dynamic panning (off for "Through").

#include <ted/gui/editors/dsp/DspEditorWidget.h>

namespace kub::ted::gui {

class ToneDspEditorWidget : public DspEditorWidget
{
public:
    explicit ToneDspEditorWidget(QWidget *parent = nullptr);

    int category() const override;
    DspParameterDelegate *createParameterDelegate() const override;
    uint namePsId() const override;
    uint algorithmPsId() const override;
    uint parameter7PsId() const override;
    uint parameter16PsId() const override;
};

} // namespace kub::ted::gui
