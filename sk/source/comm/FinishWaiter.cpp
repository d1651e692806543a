#include "FinishWaiter.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

namespace kub::ted::comm {

bool FinishWaiter::wait(int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done_) {
        if (timer.elapsed() >= limitMs)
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

void FinishWaiter::finishSlot(QVariant result)
{
    QMutexLocker lock(&mutex_);
    result_ = result;
    done_ = true;
}

} // namespace kub::ted::comm
