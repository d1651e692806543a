#pragma once

class QWidget;

namespace kub::ted::gui {

class EditorWidgetBase;

// The layer-tone page of zone 2 as the parameter edit mode composes it (the companion tone page's
// controls and DSP page inside, the Init By Wave switch of its Spec editor), on its own containers
// read from the instrument after six differing oscillators were written there; the amplifier
// envelope panels are open. The page the host gives a container only holds it.
EditorWidgetBase *createLayerTonePublishHostPage(QWidget *parent);

} // namespace kub::ted::gui
