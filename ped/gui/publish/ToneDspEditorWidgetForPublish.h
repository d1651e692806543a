#pragma once

// The tone's DSP page inside the parameter edit mode's tone page: the algorithm and twelve 7-bit
// parameters at a fixed height; the long parameters and the bypass button are not offered. It
// starts hidden on every tone page: its units are built when they first show.

#include <ted/gui/editors/dsp/ToneDspEditorWidget.h>

namespace kub::ted::gui {

class ToneDspEditorWidgetForPublish : public ToneDspEditorWidget
{
    Q_OBJECT

public:
    explicit ToneDspEditorWidgetForPublish(QWidget *parent = nullptr);

    void setupEditor() override;
    int parameter7Count() const override;

protected:
    void parameter7UnitsCreated() override;
};

} // namespace kub::ted::gui
