/*
 * Ties an action to its part: the part's widget becomes the parent and deletes the action with
 * itself.
 */
#include <ted/gui/framework/page/ActionWithEditorParts.h>

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <QWidget>

namespace kub::ted::gui {

ActionWithEditorParts::ActionWithEditorParts(EditorPartsMixin *part) : QAction(part->widget()), part_(part)
{
}

} // namespace kub::ted::gui

#include "moc_ActionWithEditorParts.cpp"
