#pragma once

#include <QCursor>

class QAbstractScrollArea;

namespace kub::ted::gui {

// Scrolls a scroll area by dragging its content: the content follows the pointer in screen
// coordinates, so a drag goes on over child widgets and outside the area. The owner decides
// which button grabs and calls the three steps from its mouse handlers.
class GrabbableScrollAreaMixin
{
public:
    explicit GrabbableScrollAreaMixin(QAbstractScrollArea *area);

    // Remembers the global cursor position and both scroll bars' positions.
    void beginGrabScroll();
    // Moves both scroll bars by the distance the cursor went since the grab began.
    void grabScroll();
    // Gives the area back the cursor it had at construction.
    void endGrabScroll();

private:
    QAbstractScrollArea *area;
    int grabX = 0;
    int grabY = 0;
    int horizontalStart = 0;
    int verticalStart = 0;
    QCursor savedCursor;
};

} // namespace kub::ted::gui
