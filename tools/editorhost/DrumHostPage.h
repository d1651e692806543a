#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

class DrumEditorWidget;

// The Drum page on key 36 ("C  2") read from the instrument: it first writes a few values of the
// key into the instrument's Work area, reads the kit-wide values and the key's back once the host
// has ended the container's busy state, and shows the key.
class DrumHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DrumHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private:
    void seedInstrument();
    void loadFromInstrument();

    DrumEditorWidget *drum_ = nullptr;
};

} // namespace kub::ted::gui
