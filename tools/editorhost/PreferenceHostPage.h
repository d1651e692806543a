#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

// The parameter editors' preference dialog, set into the page so a picture shows it; it lists
// the ports the editors' communicator sees, the simulated instrument's among them.
class PreferenceHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PreferenceHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;
};

} // namespace kub::ted::gui
