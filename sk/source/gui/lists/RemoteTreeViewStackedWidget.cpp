/*
 * Switches pages by fixed index, so the pages must be added in the order normal, package, audio
 * recorder; an index without a page changes nothing.
 */
#include <sk/source/gui/lists/RemoteTreeViewStackedWidget.h>

namespace kub::skpr::gui {

RemoteTreeViewStackedWidget::RemoteTreeViewStackedWidget(QWidget *parent) : QStackedWidget(parent) {}

void RemoteTreeViewStackedWidget::goToNormalPage()
{
    setCurrentIndex(0);
}

void RemoteTreeViewStackedWidget::goToPackagePage()
{
    setCurrentIndex(1);
}

void RemoteTreeViewStackedWidget::goToAudioRecorderPage()
{
    setCurrentIndex(2);
}

} // namespace kub::skpr::gui

#include "moc_RemoteTreeViewStackedWidget.cpp"
