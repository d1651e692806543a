/*
 * Shows the progress of a job and lets the user cancel it, linked to the job by signals only.
 * Fractions from the messenger are scaled to the bar's range. A confirmed Cancel emits
 * cancelClicked() and then closes the window, while closing it in another way emits no cancel. The
 * window deletes itself on closing only when setAutoDeleteOnClose() asked for it.
 */
#include <ted/gui/framework/windows/ProgressBarForm.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_ProgressBarForm.h"

#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/OwnStyle.h>
#include <ted/data/HeavyProcessMessenger.h>

#include <QCloseEvent>

#include <cmath>

namespace kub::ted::gui {

ProgressBarForm::ProgressBarForm(QWidget *parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::ProgressBarForm>())
{
    ui_->setupUi(this);
    skpr::gui::setOwnFusionStyle(ui_->progressBar, this);
}

ProgressBarForm::~ProgressBarForm() = default;

QString ProgressBarForm::subject() const
{
    return ui_->subject->text();
}

int ProgressBarForm::progress() const
{
    return ui_->progressBar->value();
}

void ProgressBarForm::connectMessenger(data::HeavyProcessMessenger *messenger)
{
    // The signature in SLOT picks the overload that takes a fraction, not the one that takes a bar
    // value.
    kub::checkedConnect(messenger, SIGNAL(progressSignal(double)), this, SLOT(setProgress(double)));
    kub::checkedConnect(this, SIGNAL(cancelClicked()), messenger, SIGNAL(cancelSignal()));
}

void ProgressBarForm::setSubject(QString subject)
{
    ui_->subject->setText(subject);
}

void ProgressBarForm::setProgress(int value)
{
    ui_->progressBar->setValue(value);
}

void ProgressBarForm::setProgress(double fraction)
{
    QProgressBar *bar = ui_->progressBar;
    // With a maximum of 100, a fraction of 0.999 gives 99.9 and then 99, so rounding never shows a
    // full bar early.
    const double value = std::trunc(fraction * bar->maximum());
    // The bar ignores values outside its range; checked before the conversion, which a NaN or a
    // huge fraction would make undefined.
    if (value >= bar->minimum() && value <= bar->maximum())
        bar->setValue(int(value));
    update();
}

void ProgressBarForm::setCancelable(bool cancelable)
{
    // Disables just the button; the window can still be closed.
    ui_->cancel->setEnabled(cancelable);
}

void ProgressBarForm::setAutoDeleteOnClose(bool autoDelete)
{
    autoDeleteOnClose = autoDelete;
}

void ProgressBarForm::closeEvent(QCloseEvent *event)
{
    // The deletion waits for the event loop, so on_cancel_clicked(), which gets here through
    // close(), can still return into a living object.
    if (autoDeleteOnClose)
        deleteLater();
    event->accept();
}

void ProgressBarForm::on_cancel_clicked()
{
    const QMessageBox::StandardButton answer = skpr::gui::MessageDialog::presenter().exec(
        {QMessageBox::Question, tr("Question"), tr("Cancel ?"), QMessageBox::Yes | QMessageBox::No});
    // Any answer but Yes leaves both the job and the window as they are.
    if (answer != QMessageBox::Yes)
        return;
    // The cancel goes out while the window is still open; close() may then schedule its deletion.
    emit cancelClicked();
    close();
}

} // namespace kub::ted::gui

#include "moc_ProgressBarForm.cpp"
