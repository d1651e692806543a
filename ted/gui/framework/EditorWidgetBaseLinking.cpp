// The members of EditorWidgetBase that work through the parts synchronizer. Until pages link
// units, no page has a synchronizer: nothing is linked and every change takes the plain path.

#include "EditorWidgetBase.h"

namespace kub::ted::gui {

bool EditorWidgetBase::processSynchronizedChange(EditorPartsMixin *, QString &, bool)
{
    return false;
}

QList<EditorPartsMixin *> EditorWidgetBase::syncedParts(EditorPartsMixin *) const
{
    return {};
}

QList<PartsSyncButton *> EditorWidgetBase::syncButtons() const
{
    return {};
}

void EditorWidgetBase::setAllSyncButtonState(bool)
{
}

} // namespace kub::ted::gui
