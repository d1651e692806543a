#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

class PatchCommonKnobSliEditWidget;

// Two knob assign units of the stage setting (slot 2 shown), its master and its system effect
// pages on the Work stage setting, read from the instrument after a few values were written
// into it.
class StageEffectsHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit StageEffectsHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private:
    void seedInstrument();
    void loadFromInstrument();

    QList<PatchCommonKnobSliEditWidget *> knobs_;
};

} // namespace kub::ted::gui
