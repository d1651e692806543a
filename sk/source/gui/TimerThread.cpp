#include <sk/source/gui/TimerThread.h>

namespace kub::skpr::etc {

TimerThread::TimerThread(QObject *parent)
    : QThread(parent)
{
}

void TimerThread::run()
{
    // Created here, so it belongs to this thread: the queued turns run on it, not on the
    // creator's thread (a QThread with a parent cannot be moved onto itself).
    QObject turns;
    connect(this, &TimerThread::proceed, &turns, [this] { loop(); }, Qt::QueuedConnection);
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

#include "moc_TimerThread.cpp"
