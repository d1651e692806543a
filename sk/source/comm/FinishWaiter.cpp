#include "FinishWaiter.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

namespace kub::ted::comm {

bool FinishWaiter::wait(int turnLimitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done_) {
        if (!started_ && timer.elapsed() >= turnLimitMs)
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

QVariant FinishWaiter::result() const
{
    QMutexLocker lock(&mutex_);
    return result_;
}

void FinishWaiter::startSlot(QVariant)
{
    started_ = true;
}

void FinishWaiter::finishSlot(QVariant result)
{
    QMutexLocker lock(&mutex_);
    result_ = result;
    done_ = true;
}

} // namespace kub::ted::comm
