#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

// The Stage Setting page on its Common tab, on the Work stage setting read from the instrument
// after a tempo, a user phrase and a few assignments were written into it.
EditorWidgetBase *createStageSettingHostPage(QWidget *parent);
// The four part units on one synchronizer beside the effect unit, the controller and sequence
// units below, on the Work stage setting read from the instrument.
EditorWidgetBase *createPatchPartsHostPage(QWidget *parent);
// The four compact zone rows on the Work stage setting read from the instrument.
EditorWidgetBase *createPatchZonesHostPage(QWidget *parent);

// The mixer's sixteen parts on the Work stage setting read from the instrument, parts 2 and 6
// linked.
EditorWidgetBase *createMixerHostPage(QWidget *parent);

} // namespace kub::ted::gui
