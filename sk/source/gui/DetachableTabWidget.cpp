/*
 * Moves the layout of a tab page into a separate window and back. detachTab() leaves the page in
 * place with a placeholder label and files the window under the tab's index; the window's closing
 * signal brings layout and index to restoreTab(), which reverses this. As the index is the key,
 * tabs must not be inserted, removed or reordered while one is detached.
 */
#include <sk/source/gui/DetachableTabWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/DetachableWindow.h>
#include <sk/source/gui/services/OwnStyle.h>

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

namespace kub::skpr::gui {

QList<DetachableTabWidget *> DetachableTabWidget::instances;

DetachableTabWidget::DetachableTabWidget(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    kub::checkedConnect(tabBar(), SIGNAL(customContextMenuRequested(QPoint)), this,
                        SLOT(onPopupMenuRequested(QPoint)));
    QStyle *style = setOwnFusionStyle(this, this);
    // A style set on a widget does not pass to its children, so the tab bar needs it separately.
    tabBar()->setStyle(style);
    instances.append(this);
}

DetachableTabWidget::~DetachableTabWidget()
{
    instances.removeOne(this);
    // Windows of tabs still detached hold their pages' widgets; they go with the tab widget.
    qDeleteAll(detachedWindows);
}

QWidget *DetachableTabWidget::tabContainer(int index) const
{
    if (DetachableWindow *window = detachedWindows.value(index))
        return window;
    return widget(index);
}

void DetachableTabWidget::setDetachedWindowTitle(QWidget *page, const QString &title)
{
    windowTitles.insert(page, title);
}

QString DetachableTabWidget::tabId(int index) const
{
    return property("ID").toString() + QLatin1Char('-') + tabText(index);
}

void DetachableTabWidget::onPopupMenuRequested(QPoint position)
{
    QMenu menu;
    QAction *detach = menu.addAction(tr("Detach"));
    const int index = tabBar()->tabAt(position);
    detach->setEnabled(!detachedWindows.contains(index));
    if (menu.exec(QCursor::pos()) == detach)
        detachTab(index, true);
}

void DetachableTabWidget::detachTab(int index, bool visible)
{
    QWidget *page = widget(index);
    // A menu opened beside the tabs gives index -1, which has no page. Detaching a tab twice would
    // take away the placeholder's layout.
    if (detachedWindows.contains(index) || !page)
        return;
    auto *window = new DetachableWindow;
    window->setWindowTitle(windowTitles.value(page, tabText(index)));
    window->setTabLayout(page->layout(), index);
    kub::checkedConnect(window, SIGNAL(closing(QLayout*,int)), this, SLOT(restoreTab(QLayout*,int)));

    // The window must have taken the page's layout by now, because a widget that has a layout does
    // not accept another.
    auto *placeholderLayout = new QVBoxLayout(page);
    auto *placeholder = new QLabel(tr("Detached."), page);
    placeholderLayout->addWidget(placeholder);
    placeholderLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Expanding));

    detachedWindows.insert(index, window);
    placeholders.insert(window, placeholder);
    window->setMinimumSize(minimumSizeHint() + QSize(70, 70));
    window->setVisible(visible);
    // The whole page where the screen has room for it, measured as the window shows it (its
    // editors lay out anew when shown).
    const QSize room = screen()->availableGeometry().size();
    // The minimum is applied last and wins over the screen limit. A hint of 1500x900 on a
    // 1280x1024 area gives 1280x900 if the minimum is smaller.
    window->resize(window->sizeHint().boundedTo(room).expandedTo(window->minimumSize()));
}

void DetachableTabWidget::restoreTab(QLayout *l, int tabIndex)
{
    QWidget *page = widget(tabIndex);
    if (!page)
        return;
    // The placeholder's layout goes first, as setLayout() has no effect on a page that still has
    // one. Deleting a layout spares its widgets, so the label is deleted separately below.
    delete page->layout();
    if (l)
        page->setLayout(l);
    DetachableWindow *window = detachedWindows.take(tabIndex);
    delete placeholders.take(window);
}

void DetachableTabWidget::setDetachedWindowVisibles(bool visible)
{
    for (DetachableWindow *window : std::as_const(detachedWindows))
        window->setVisible(visible);
}

} // namespace kub::skpr::gui

#include "moc_DetachableTabWidget.cpp"
