#pragma once

class QWidget;

namespace kub::ted::gui {

class EditorWidgetBase;

// The DSP page on a Dsp set read from the instrument: a Rotary with its long words, or with
// EDITORHOST_DSP=equalizer an Equalizer with its frequency boxes.
EditorWidgetBase *createDspHostPage(QWidget *parent);

} // namespace kub::ted::gui
