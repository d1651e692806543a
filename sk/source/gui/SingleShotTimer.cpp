#include <sk/source/gui/SingleShotTimer.h>

#include <sk/source/base/CheckedConnect.h>

namespace kub::skpr::gui {

SingleShotTimer::SingleShotTimer(QObject *parent) : QObject(parent)
{
    timer.setSingleShot(true);
    // A coarse timer may fire a little early; the rules count whole seconds from their event.
    timer.setTimerType(Qt::PreciseTimer);
    kub::checkedConnect(&timer, SIGNAL(timeout()), this, SIGNAL(timeout()));
}

void SingleShotTimer::start(int msec)
{
    timer.start(msec);
}

void SingleShotTimer::stop()
{
    timer.stop();
}

bool SingleShotTimer::isActive() const
{
    return timer.isActive();
}

} // namespace kub::skpr::gui

#include "moc_SingleShotTimer.cpp"
