#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

// The parameter edit mode's four stage-setting part units with their tone buttons, inside its
// Stage Setting editor, on the Work stage setting read from the instrument: zone 1 a drum preset,
// zone 2 a user layer tone, zones 3 and 4 user melodies.
EditorWidgetBase *createPublishPartsHostPage(QWidget *parent);

} // namespace kub::ted::gui
