/*
 * Shows the progress of the running command and counts finished commands against registered ones.
 * When the counts meet, setCommandCount() starts a single-shot timer whose timeout hides the
 * panel. Hiding emits hided(), which is connected to the slot that zeroes both counts, so the next
 * batch counts from the beginning.
 */
#include <sk/source/gui/CommandProgressIndicator.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/OwnStyle.h>
#include "ui_CommandProgressIndicator.h"

#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>

namespace kub::skpr::gui {

CommandProgressIndicator::CommandProgressIndicator(QWidget *parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::CommandProgressIndicator>())
{
    ui_->setupUi(this);
    setCommandCount(0, 0);
    setOwnFusionStyle(ui_->progressBarCurrent, this);
    setOwnFusionStyle(ui_->progressBarTotal, this);
    hideTimer_.setSingleShot(true);
    kub::checkedConnect(&hideTimer_, SIGNAL(timeout()), this, SLOT(hide()));
    kub::checkedConnect(this, SIGNAL(hided()), this, SLOT(resetCommandCount()));
    kub::checkedConnect(ui_->cancelPushButton, SIGNAL(clicked()), this, SLOT(requestCancel()));
    resetCommandCount();
}

CommandProgressIndicator::~CommandProgressIndicator() = default;

void CommandProgressIndicator::setHideDelay(int ms)
{
    hideDelayMs_ = ms;
}

void CommandProgressIndicator::start(QString title)
{
    // An earlier disableCancel() may have left the button disabled; startWithoutTotalProgress()
    // leaves it as it is.
    ui_->cancelPushButton->setEnabled(true);
    showTotalProgress();
    startCommon(title);
}

void CommandProgressIndicator::start(QVariant title)
{
    start(title.toString());
}

void CommandProgressIndicator::startWithoutTotalProgress(QString title)
{
    hideTotalProgress();
    startCommon(title);
}

void CommandProgressIndicator::startWithoutTotalProgress(QVariant title)
{
    startWithoutTotalProgress(title.toString());
}

void CommandProgressIndicator::startCommon(const QString &title)
{
    // A command may start while the hide after the previous one is still pending; without this the
    // panel would vanish during the new command.
    hideTimer_.stop();
    // The title carries file and item names; the bar would take their "%p", "%v" and "%m" for
    // its own placeholders and has no escape. An invisible word joiner after each "%" keeps
    // them text.
    QString shown = title;
    shown.replace(QLatin1Char('%'), QStringLiteral("%\u2060"));
    // Added after the replacement so that this "%p" stays a live placeholder: the title "Send" at
    // 40 percent reads "Send    (40%)".
    ui_->progressBarCurrent->setFormat(shown + QStringLiteral("    (%p%)"));
    setProgressValue(0);
    show();
}

void CommandProgressIndicator::setCommandCount(int current, int max)
{
    if (max <= current)
        hideWithDelay();
    // The maximum goes first because QProgressBar ignores a value outside its range: with the
    // maximum still at 3, a value of 4 would be dropped.
    ui_->progressBarTotal->setMaximum(max);
    ui_->progressBarTotal->setValue(current);
    ui_->progressBarTotal->setFormat(QStringLiteral("%1/%2").arg(current).arg(max));
}

void CommandProgressIndicator::resetCommandCount()
{
    registered_ = 0;
    finished_ = 0;
    // Zero of zero counts as caught up, so a reset starts the hide timer too; after hided() its
    // timeout finds the panel hidden already.
    setCommandCount(0, 0);
}

void CommandProgressIndicator::incrementCommandCountMax()
{
    ++registered_;
    setCommandCount(finished_, registered_);
}

void CommandProgressIndicator::incrementCommandCountCurrent()
{
    ++finished_;
    setCommandCount(finished_, registered_);
}

void CommandProgressIndicator::setProgressValue(int n)
{
    QProgressBar *bar = ui_->progressBarCurrent;
    // Clamped, since the bar would ignore a value beyond its ends rather than stop there.
    bar->setValue(qBound(bar->minimum(), n, bar->maximum()));
}

void CommandProgressIndicator::setProgressValue(int current, int max)
{
    const int barMax = ui_->progressBarCurrent->maximum();
    int value = 0;
    // A negative current or a max below 1 shows an empty bar, which also rules out dividing by
    // zero. With a bar maximum of 100, 1 of 3 gives 33, the fraction cut off. The product is
    // formed in long double because it could overflow an int.
    if (current < 0 || max < 1)
        value = 0;
    else if (current >= max)
        value = barMax;
    else
        value = int(static_cast<long double>(current) * barMax / max);
    setProgressValue(value);
}

void CommandProgressIndicator::hideTotalProgress()
{
    ui_->progressBarTotal->hide();
    // Hiding the bar does not remove the spacer's gap, so it is shrunk by hand; the layout takes
    // up the new size only after invalidate().
    ui_->horizontalSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    ui_->horizontalLayout->invalidate();
}

void CommandProgressIndicator::showTotalProgress()
{
    ui_->progressBarTotal->show();
    ui_->horizontalSpacer->changeSize(10, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    ui_->horizontalLayout->invalidate();
}

void CommandProgressIndicator::requestCancel()
{
    // The suspend request brackets the question and is withdrawn after either answer. A cancel is
    // emitted before the withdrawal, so it goes out while the suspension still stands.
    emit suspendChangeRequested(true);
    // The question closes as No when the batch ends first.
    if (MessageDialog::askCancel(this, SIGNAL(hided())))
        emit cancelRequested();
    emit suspendChangeRequested(false);
}

void CommandProgressIndicator::requestCancelWithoutConfirm()
{
    emit cancelRequested();
}

void CommandProgressIndicator::disableCancel()
{
    ui_->cancelPushButton->setEnabled(false);
}

void CommandProgressIndicator::hideWithDelay(int delayTime)
{
    // Starting a running timer restarts it, so the delay counts from the latest call.
    hideTimer_.setInterval(delayTime);
    hideTimer_.start();
}

void CommandProgressIndicator::hideWithDelay()
{
    hideWithDelay(hideDelayMs_);
}

void CommandProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->isAccepted())
        emit showed();
}

void CommandProgressIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hide by the window system (the main window minimised) ends no batch.
    if (event->isAccepted() && !event->spontaneous())
        emit hided();
}

void CommandProgressIndicator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui_->retranslateUi(this);
}

} // namespace kub::skpr::gui

#include "moc_CommandProgressIndicator.cpp"
