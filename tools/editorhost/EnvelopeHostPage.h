#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

class EnvelopeEditorWidget;

// The split page's TVA and pitch envelope windows, one above the other. It first writes a sample
// envelope 2 (TVA) and a pitch envelope into the instrument's Work area, then reads the whole
// split back once the host has ended the container's busy state, and shows envelope 2.
class EnvelopeHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit EnvelopeHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private:
    void seedInstrument();
    void loadFromInstrument();

    EnvelopeEditorWidget *tva_ = nullptr;
};

} // namespace kub::ted::gui
