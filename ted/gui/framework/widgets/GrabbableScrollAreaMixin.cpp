/*
 * Turns pointer movement into scroll bar positions; beginGrabScroll must come first, since each
 * later step reckons from what it stored.
 */
#include <ted/gui/framework/widgets/GrabbableScrollAreaMixin.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace kub::ted::gui {

GrabbableScrollAreaMixin::GrabbableScrollAreaMixin(QAbstractScrollArea *area)
    : area(area), savedCursor(area->cursor())
{
}

void GrabbableScrollAreaMixin::beginGrabScroll()
{
    const QPoint pos = QCursor::pos();
    grabX = pos.x();
    grabY = pos.y();
    horizontalStart = area->horizontalScrollBar()->sliderPosition();
    verticalStart = area->verticalScrollBar()->sliderPosition();
}

void GrabbableScrollAreaMixin::grabScroll()
{
    const QPoint pos = QCursor::pos();
    // Reckoned from the start of the grab, so moves do not add up errors: from slider 100 and
    // pointer x 300, a pointer at 280 gives 120.
    area->horizontalScrollBar()->setSliderPosition(horizontalStart + grabX - pos.x());
    area->verticalScrollBar()->setSliderPosition(verticalStart + grabY - pos.y());
    area->setCursor(Qt::OpenHandCursor);
}

void GrabbableScrollAreaMixin::endGrabScroll()
{
    area->setCursor(savedCursor);
}

} // namespace kub::ted::gui
