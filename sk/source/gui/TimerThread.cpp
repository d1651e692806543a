#include <sk/source/gui/TimerThread.h>

#include <sk/source/base/CheckedConnect.h>

namespace kub::skpr::etc {

TimerThread::TimerThread(QObject *parent)
    : QThread(parent)
{
    // The turns run on the thread itself.
    moveToThread(this);
    kub::checkedConnect(this, SIGNAL(proceed()), this, SLOT(loop()), Qt::QueuedConnection);
}

void TimerThread::run()
{
    emit proceed();
    exec();
}

void TimerThread::loop()
{
    if (clock.isValid() && clock.elapsed() < interval) {
        msleep(1);
    } else {
        emit timeout();
        clock.start();
    }
    emit proceed();
}

} // namespace kub::skpr::etc
