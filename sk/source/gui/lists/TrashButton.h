#pragma once

// A push-button form of the trash box: it is checked while something is dragged over it.

#include <QPushButton>

namespace kub::skpr::gui {

class TrashButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

public slots:
    void showButtonMessage();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void release();
};

} // namespace kub::skpr::gui
