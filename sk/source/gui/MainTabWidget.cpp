/*
 * Locks the tab widget to its current page or frees the tabs again, and can give the widget and
 * its tab bar one shared style.
 */
#include <sk/source/gui/MainTabWidget.h>

#include <sk/source/gui/services/OwnStyle.h>

#include <QTabBar>

namespace kub::skpr::gui {

MainTabWidget::MainTabWidget(QWidget *parent) : QTabWidget(parent) {}

void MainTabWidget::applyPlainStyle()
{
    setDocumentMode(false);
    tabBar()->setStyle(setOwnFusionStyle(this, this));
}

void MainTabWidget::disableTabWithoutCurrent()
{
    // Enables the current tab too, so calling this again after a page change moves the lock.
    for (int i = 0; i < count(); ++i)
        setTabEnabled(i, i == currentIndex());
}

void MainTabWidget::enableAllTab()
{
    for (int i = 0; i < count(); ++i)
        setTabEnabled(i, true);
}

} // namespace kub::skpr::gui

#include "moc_MainTabWidget.cpp"
