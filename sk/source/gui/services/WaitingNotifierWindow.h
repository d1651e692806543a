#pragma once

// The "Please Wait ..." window of a long operation on the GUI thread, used as a scope guard:
// create it on the stack, showIfPermitted(), work, let it go. Of nested windows only the
// outermost shows; none shows while suppressed (during start-up). While one is shown the main
// window refuses to close, until the last window of the nest is gone.

#include <QDialog>

#include <memory>

namespace Ui {
class WaitingNotifierWindow;
}

namespace kub::skpr::gui {

class WaitingNotifierWindow : public QDialog
{
    Q_OBJECT

public:
    explicit WaitingNotifierWindow(QWidget *parent = nullptr);
    ~WaitingNotifierWindow() override;

    void showIfPermitted();
    bool isPermitted() const { return permitted_; }

    static void setSuppressed(bool suppressed);
    // A waiting window is on screen. Readable from any thread without a lock: long applies of
    // parameter values let the GUI repaint while it is set.
    static bool isShown();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::WaitingNotifierWindow> ui_;
    bool permitted_ = false;
};

} // namespace kub::skpr::gui
