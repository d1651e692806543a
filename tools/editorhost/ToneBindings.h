#pragma once

#include <initializer_list>

namespace kub::ted::gui {

class EditorPartsMixin;
class EditorWidgetBase;

// A part and the name of the Tone parameter it edits (element 0, no blocks).
struct ToneBinding {
    EditorPartsMixin *part;
    const char *parameter;
};

void registerToneParts(EditorWidgetBase *page, std::initializer_list<ToneBinding> bindings);

} // namespace kub::ted::gui
