#pragma once

#include <sk/source/ps/PsParameterNames.h>

#include <initializer_list>

namespace kub::ted::gui {

class EditorPartsMixin;
class EditorWidgetBase;

// A part and the Tone parameter it edits (element 0, no blocks).
struct ToneBinding {
    EditorPartsMixin *part;
    skpr::sysex::PsParam::Tone::Id parameter;
};

void registerToneParts(EditorWidgetBase *page, std::initializer_list<ToneBinding> bindings);

} // namespace kub::ted::gui
