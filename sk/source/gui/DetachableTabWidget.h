#pragma once

// A tab widget whose pages can be taken out into windows of their own and put back. The page
// stays in the tab widget and shows "Detached." while its layout lives in the window.

#include <QHash>
#include <QList>
#include <QTabWidget>

class QLabel;

namespace kub::skpr::gui {

class DetachableWindow;

class DetachableTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit DetachableTabWidget(QWidget *parent = nullptr);
    ~DetachableTabWidget() override;

    // Every living detachable tab widget in construction order; the main window walks it at
    // start and at close.
    static QList<DetachableTabWidget *> instances;

    // The window of a detached tab, else the tab's page; null when there is no such tab.
    QWidget *tabContainer(int index) const;
    void setDetachedWindowTitle(QWidget *page, const QString &title);
    void detachTab(int index, bool visible);
    bool isDetached(int index) const { return detachedWindows.contains(index); }
    // The key of a tab in the settings: the "ID" property, "-" and the tab's text.
    QString tabId(int index) const;

public slots:
    void setDetachedWindowVisibles(bool visible);

private slots:
    void onPopupMenuRequested(QPoint position);
    void restoreTab(QLayout *l, int tabIndex);

private:
    QHash<QWidget *, QString> windowTitles;
    QHash<int, DetachableWindow *> detachedWindows;
    QHash<DetachableWindow *, QLabel *> placeholders;
};

} // namespace kub::skpr::gui
