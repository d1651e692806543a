#pragma once

#include <EditorWidgetBase.h>

namespace kub::ted::gui {

class InstEditorWidget;

// The Inst page on a set read whole from the instrument's Work area, after a few of its values
// were written there: a pitch of -3 semitones and 40/512, a resonant filter, a looped wave.
class InstHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit InstHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private:
    void seedInstrument();
    void loadFromInstrument();

    InstEditorWidget *inst_ = nullptr;
};

} // namespace kub::ted::gui
