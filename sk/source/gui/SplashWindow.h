#pragma once

// The frameless window shown while the main window is being built: the instrument's picture,
// the product's name and version, and a bar of the start-up's progress.

#include <QWidget>

#include <memory>

namespace Ui {
class SplashWindow;
}

namespace kub::skpr::gui {

class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget *parent = nullptr);
    ~SplashWindow() override;

    int progressValue() const;

public slots:
    // The share of the start-up done, 0 to 1; repaints at once, as the GUI thread is busy.
    void setProgress(double progress);
    // The main window's stages: 0 the construction before the editor pages (the first tenth),
    // 1 the building of the editor pages (the rest), 2 done. Other stages change nothing.
    void setStageProgress(int stage, double value);

private:
    std::unique_ptr<Ui::SplashWindow> ui_;
};

} // namespace kub::skpr::gui
