#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class FixtureFaderEditorWidget;
}

namespace kub::ted::gui {

// A small Tone page of faders in each of their displays: decimal, a display offset, hexadecimal
// and the DSP fader's 20-bit word.
class FixtureFaderEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit FixtureFaderEditorWidget(QWidget *parent = nullptr);
    ~FixtureFaderEditorWidget() override;

    int category() const override;
    void setupEditor() override;
    void reloadWidget(EditorPartsMixin *part) override;

private:
    std::unique_ptr<Ui::FixtureFaderEditorWidget> ui_;
};

} // namespace kub::ted::gui
