#pragma once

class QWidget;

namespace kub::ted::gui {

class EditorWidgetBase;

// The parameter edit mode's tone page on a zone's Work tone read from the instrument, with its
// envelopes shaped so the graphs show them; EDITORHOST_TONEZONE=dsp or lfo opens that tab.
EditorWidgetBase *createToneZoneHostPage(QWidget *parent);

} // namespace kub::ted::gui
