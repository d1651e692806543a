#pragma once

// Carries a long job's progress to its progress window and the window's cancel back to the job.
// The job emits progressSignal(double) with the fraction done (0 to 1) after each step and stops
// on cancelSignal(). Only cancel() marks the messenger as cancelled; a cancel forwarded from the
// window re-emits cancelSignal() alone.

#include <QObject>

namespace kub::ted::data {

class HeavyProcessMessenger : public QObject
{
    Q_OBJECT

public:
    explicit HeavyProcessMessenger(QObject *parent);

    void cancel();
    void clearCanceled();
    bool isCanceled() const { return canceled; }

signals:
    void progressSignal(double fraction);
    void cancelSignal();

private:
    bool canceled = false;
};

} // namespace kub::ted::data
