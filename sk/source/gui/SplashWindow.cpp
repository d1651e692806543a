/*
 * Shows a frameless, always-on-top start-up window whose bar follows the loading stages.
 * setStageProgress maps a stage's own 0 to 1 range onto the whole bar, and setProgress shows the
 * result.
 */
#include <sk/source/gui/SplashWindow.h>

#include <sk/source/gui/services/OwnStyle.h>
#include <sk/source/gui/services/WindowPlacement.h>
#include "ui_SplashWindow.h"

#include <sk/source/data/KeyboardInfo.h>

#include <QCoreApplication>

namespace kub::skpr::gui {

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::SplashWindow>())
{
    ui_->setupUi(this);
    setOwnFusionStyle(ui_->progressBar, this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setProgress(0);

    centerOnPrimaryScreen(this);
    const QList<data::KeyboardInfo *> models = data::KeyboardInfo::all();
    if (!models.isEmpty())
        ui_->icon->setPixmap(QPixmap(models.first()->windowIconPath()));
    ui_->name->setText(QStringLiteral("VORAN Tonalis for QN-4T"));
    ui_->version->setText(tr("Version ") + QStringLiteral("1.0.1"));
}

SplashWindow::~SplashWindow() = default;

int SplashWindow::progressValue() const
{
    return ui_->progressBar->value();
}

void SplashWindow::setProgress(double progress)
{
    ui_->progressBar->setValue(int(progress * ui_->progressBar->maximum()));
    // Lets the bar repaint while the caller keeps the thread busy; other pending events run here
    // too.
    QCoreApplication::processEvents();
}

void SplashWindow::setStageProgress(int stage, double value)
{
    // Stage 0 fills the first tenth and stage 1 the rest: half of stage 1 gives 0.1 + 0.9 * 0.5 =
    // 0.55. Stage 2 fills the bar whatever the value.
    switch (stage) {
    case 0: setProgress(0.1 * value); break;
    case 1: setProgress(0.1 + 0.9 * value); break;
    case 2: setProgress(1.0); break;
    default: break;
    }
}

} // namespace kub::skpr::gui

#include "moc_SplashWindow.cpp"
