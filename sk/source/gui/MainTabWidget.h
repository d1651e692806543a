#pragma once

// A tab widget of the shell that can lock every tab but the current one.

#include <QTabWidget>

namespace kub::skpr::gui {

class MainTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit MainTabWidget(QWidget *parent = nullptr);

    void applyPlainStyle();

public slots:
    void disableTabWithoutCurrent();
    void enableAllTab();
};

} // namespace kub::skpr::gui
