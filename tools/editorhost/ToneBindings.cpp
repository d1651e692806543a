/*
 * Registers each part of a list on a page with its parameter, without blocks and at element 0.
 */
#include <tools/editorhost/ToneBindings.h>

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ted::gui {

void registerToneParts(EditorWidgetBase *page, std::initializer_list<ToneBinding> bindings)
{
    for (const ToneBinding &b : bindings)
        page->registerParts(b.part, b.parameter, {}, 0);
}

} // namespace kub::ted::gui
