#include <sk/source/gui/DetachableWindow.h>

#include <sk/source/gui/services/OwnStyle.h>
#include <sk/source/gui/services/SheetLookStyle.h>

#include <QLayout>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace kub::skpr::gui {

DetachableWindow::DetachableWindow() : QWidget(nullptr, Qt::Window) {}

void DetachableWindow::setTabLayout(QLayout *layout, int tabIndex)
{
    tabLayout = layout;
    this->tabIndex = tabIndex;
    // Taken off the page together with its widgets.
    if (layout)
        setLayout(layout);
    setOwnFusionStyle(this, this);
    takeTabLooks();
    modelGroupBoxLook()->applyTo(this);
}

// A window of its own draws its tab widgets plain, in its own style: the panes and tabs that the
// root of the pages gives its tab widgets belong to the root's window.
void DetachableWindow::takeTabLooks()
{
    for (QTabWidget *tabs : findChildren<QTabWidget *>()) {
        tabLooks.append({tabs, tabs->style(), tabs->tabBar()->style(), tabs->tabBar()->styleSheet()});
        tabs->setStyle(style());
        tabs->tabBar()->setStyleSheet(QString());
        tabs->tabBar()->setStyle(style());
    }
}

void DetachableWindow::giveTabLooksBack()
{
    for (const TabLook &look : std::as_const(tabLooks)) {
        if (!look.tabs)
            continue;
        if (look.style)
            look.tabs->setStyle(look.style);
        if (look.barStyle)
            look.tabs->tabBar()->setStyle(look.barStyle);
        look.tabs->tabBar()->setStyleSheet(look.barSheet);
    }
    tabLooks.clear();
}

void DetachableWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    giveTabLooksBack();
    emit closing(tabLayout, tabIndex);
}

} // namespace kub::skpr::gui

#include "moc_DetachableWindow.cpp"
