#pragma once

// A small progress window for a long job of the editors: a subject, a bar and a Cancel button
// that asks before it cancels. The job links it to its messenger with connectMessenger, shows it,
// reports the fraction done through the messenger and deletes the window when done.

#include <QWidget>

#include <memory>

namespace Ui {
class ProgressBarForm;
}

namespace kub::ted::data {
class HeavyProcessMessenger;
}

namespace kub::ted::gui {

class ProgressBarForm : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBarForm(QWidget *parent = nullptr);
    ~ProgressBarForm() override;

    QString subject() const;
    int progress() const;
    // The messenger's progress moves the bar; a confirmed cancel makes the messenger emit
    // cancelSignal().
    void connectMessenger(data::HeavyProcessMessenger *messenger);

public slots:
    void setSubject(QString subject);
    void setProgress(int value);
    // The fraction done, 0 to 1, of the bar's maximum, truncated.
    void setProgress(double fraction);
    void setCancelable(bool cancelable);
    void setAutoDeleteOnClose(bool autoDelete);

signals:
    void cancelClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_cancel_clicked();

private:
    std::unique_ptr<Ui::ProgressBarForm> ui_;
    bool autoDeleteOnClose = false;
};

} // namespace kub::ted::gui
