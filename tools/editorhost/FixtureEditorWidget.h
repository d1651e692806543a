#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class FixtureEditorWidget;
}

namespace kub::ted::gui {

class FixtureAcousticUnit;

// A small Tone page for trying the framework's controls: switches and item lists of the tone,
// and the acoustic simulation as a unit of its own.
class FixtureEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit FixtureEditorWidget(QWidget *parent = nullptr);
    ~FixtureEditorWidget() override;

    int category() const override;
    void setupEditor() override;

private:
    std::unique_ptr<Ui::FixtureEditorWidget> ui_;
};

} // namespace kub::ted::gui
