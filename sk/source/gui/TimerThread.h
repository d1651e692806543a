#pragma once

#include <QElapsedTimer>
#include <QThread>

namespace kub::skpr::etc {

// Emits timeout() on its own thread every interval milliseconds, polling every millisecond
// through its event loop, without a system timer. The first turn times out at once. The owner
// ends it with quit() and wait().
//
// The object itself stays on its creator's thread, so it may have a parent there; its turns run
// on the started thread through a context object that lives there.
class TimerThread : public QThread
{
    Q_OBJECT

public:
    explicit TimerThread(QObject *parent = nullptr);

    int interval = 1000; // milliseconds, set before start()

signals:
    void proceed();
    void timeout();

protected:
    void run() override;

private slots:
    void loop();

private:
    QElapsedTimer clock; // since the last timeout(); invalid before the first
};

} // namespace kub::skpr::etc
