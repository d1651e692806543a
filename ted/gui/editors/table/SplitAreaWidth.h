#pragma once

class QScrollArea;
class QWidget;

namespace kub::ted::gui {

// Widens the scroll area so that the content's widest unit fits beside the vertical scroll bar:
// only the height scrolls.
void fitScrollAreaToContentWidth(QScrollArea *area, QWidget *content);

} // namespace kub::ted::gui
