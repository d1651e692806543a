#pragma once

// A top-level window holding the layout of one detached tab; closing it hands the layout back.

#include <QWidget>

namespace kub::skpr::gui {

class DetachableWindow : public QWidget
{
    Q_OBJECT

public:
    DetachableWindow();

    // Takes the layout over, with every widget in it.
    void setTabLayout(QLayout *layout, int tabIndex);

signals:
    void closing(QLayout *layout, int tabIndex);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLayout *tabLayout = nullptr;
    int tabIndex = -1;
};

} // namespace kub::skpr::gui
