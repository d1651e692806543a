#include <sk/source/gui/DetachableWindow.h>

#include <sk/source/gui/services/OwnStyle.h>
#include <sk/source/gui/services/SheetLookStyle.h>

#include <QLayout>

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
    modelGroupBoxLook()->applyTo(this);
}

void DetachableWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closing(tabLayout, tabIndex);
}

} // namespace kub::skpr::gui

#include "moc_DetachableWindow.cpp"
