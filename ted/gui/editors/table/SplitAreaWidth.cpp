/*
 * Adds the content's minimum width, the inner layout's side margins, the scroll bar and both frame
 * edges into one width.
 */
#include <ted/gui/editors/table/SplitAreaWidth.h>

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace kub::ted::gui {

void fitScrollAreaToContentWidth(QScrollArea *area, QWidget *content)
{
    const QWidget *inner = area->widget();
    const QMargins margins = inner && inner->layout() ? inner->layout()->contentsMargins() : QMargins();
    const int width = content->minimumSizeHint().width() + margins.left() + margins.right() +
                      area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth();
    // The minimum only grows, so a repeated call never narrows the area.
    area->setMinimumWidth(qMax(area->minimumWidth(), width));
}

} // namespace kub::ted::gui
