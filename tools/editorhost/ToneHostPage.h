#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class ToneEditorWidget;

// The tone page with its sub-page on Preset tone 12 of the simulated instrument, read whole once
// the host has set the page up, as the tone editor form shows a Preset tone.
class ToneHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ToneHostPage(QWidget *parent = nullptr);
    ~ToneHostPage() override;

    int category() const override;
    void setupEditor() override;
    // The tone form's whole content, as far as the screen allows.
    QSize sizeHint() const override;

private:
    void seedInstrument();
    void loadFromInstrument();

    std::unique_ptr<data::PsDataContainer> preset_;
    ToneEditorWidget *tone_ = nullptr;
};

} // namespace kub::ted::gui
