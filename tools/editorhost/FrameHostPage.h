#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

// One tab of the parameter edit page on two fixture pages: the fixture Tone page with a data
// name field, then the lookup page without one; the box above the tab switches between them. No
// area is selected, so the tab reads "Not Selected" and its data buttons are disabled.
class FrameHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit FrameHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;
};

} // namespace kub::ted::gui
