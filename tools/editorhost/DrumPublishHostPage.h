#pragma once

class QWidget;

namespace kub::ted::gui {

class EditorWidgetBase;

// Zone 1's drum page as the parameter edit mode composes it (the companion tone page's controls
// and DSP page inside), on its own containers read from the instrument after twelve differing
// instruments of the C2 octave were written there; the C2 group is shown and the pitch
// envelope panels are open. The page the host gives a container only holds it.
EditorWidgetBase *createDrumPublishHostPage(QWidget *parent);

} // namespace kub::ted::gui
