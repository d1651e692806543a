#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

class StretchTuneEditorWidget;

// The StretchTune page on curves read from the instrument: it first writes a stretched curve into
// layer 1 and a gentler one into layer 2 of velocity split 1 of the instrument's Work area, reads
// the whole set back once the host has ended the container's busy state, and clicks key 60 on
// the strip.
class StretchTuneHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit StretchTuneHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private:
    void seedInstrument();
    void loadFromInstrument();

    StretchTuneEditorWidget *stretch_ = nullptr;
};

} // namespace kub::ted::gui
