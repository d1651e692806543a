#pragma once

// A top-level window holding the layout of one detached tab; closing it hands the layout back.

#include <QList>
#include <QPointer>
#include <QWidget>

class QStyle;
class QTabWidget;

namespace kub::skpr::gui {

class DetachableWindow : public QWidget
{
    Q_OBJECT

public:
    DetachableWindow();

    // Takes the layout over, with every widget in it, and gives them the window's own look.
    void setTabLayout(QLayout *layout, int tabIndex);

signals:
    void closing(QLayout *layout, int tabIndex);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The look a tab widget of the page had in the tab, given back with the layout.
    struct TabLook {
        QPointer<QTabWidget> tabs;
        QPointer<QStyle> style;
        QPointer<QStyle> barStyle;
        QString barSheet;
    };
    void takeTabLooks();
    void giveTabLooksBack();

    QLayout *tabLayout = nullptr;
    int tabIndex = -1;
    QList<TabLook> tabLooks;
};

} // namespace kub::skpr::gui
