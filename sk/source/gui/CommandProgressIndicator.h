#pragma once

// The progress panel: a count bar of finished over registered commands, a progress bar of the
// running command and a Cancel button. It shows when a command starts and hides a moment after
// the finished count has caught up; hided() marks the end of a batch for the whole program.
// Command sources connect newCommandRegistered() to incrementCommandCountMax(),
// commandStarted(QVariant) to start(QVariant), commandProgress(int,int) to
// setProgressValue(int,int) and commandFinished(QVariant) to incrementCommandCountCurrent();
// they connect cancelRequested() and suspendChangeRequested(bool) to every command they start.

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class CommandProgressIndicator;
}

namespace kub::skpr::gui {

class CommandProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultHideDelayMs = 500;

    explicit CommandProgressIndicator(QWidget *parent = nullptr);
    ~CommandProgressIndicator() override;

    // The delay of hideWithDelay(); tests shorten it.
    void setHideDelay(int ms);
    int hideDelay() const { return hideDelayMs_; }

signals:
    void cancelRequested();
    void suspendChangeRequested(bool suspended);
    void showed();
    void hided();

public slots:
    void start(QString title);
    void start(QVariant title);
    void startWithoutTotalProgress(QString title);
    void startWithoutTotalProgress(QVariant title);
    void setCommandCount(int current, int max);
    void resetCommandCount();
    void incrementCommandCountMax();
    void incrementCommandCountCurrent();
    void setProgressValue(int n);
    void setProgressValue(int current, int max);
    void hideTotalProgress();
    void showTotalProgress();
    void requestCancel();
    void requestCancelWithoutConfirm();
    void disableCancel();

private slots:
    void hideWithDelay(int delayTime);
    void hideWithDelay();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void startCommon(const QString &title);

    QTimer hideTimer_;
    std::unique_ptr<Ui::CommandProgressIndicator> ui_;
    int registered_ = 0;
    int finished_ = 0;
    int hideDelayMs_ = kDefaultHideDelayMs;
};

} // namespace kub::skpr::gui
