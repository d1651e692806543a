#pragma once

class QWidget;

namespace kub::ted::gui {

class EditorWidgetBase;

// The System page. EDITORHOST_SYSTEM=dspram opens the DSP RAM monitor on "sys1" and reads PRAM A
// and VARAM, after writing a pattern into them through the instrument's word registers;
// EDITORHOST_SYSTEM=reso opens the resonator RAM monitor and reads a few damper keys.
EditorWidgetBase *createSystemHostPage(QWidget *parent);

} // namespace kub::ted::gui
