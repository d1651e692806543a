#pragma once

// The single-shot timer a timed rule of the shell runs on. Tests put in a subclass that notes
// what was asked for and fires when the test says, so no test waits out the rule's seconds.

#include <QObject>
#include <QTimer>

namespace kub::skpr::gui {

class SingleShotTimer : public QObject
{
    Q_OBJECT

public:
    explicit SingleShotTimer(QObject *parent = nullptr);

    // Fires timeout() once, msec from now; a start while running starts over.
    virtual void start(int msec);
    virtual void stop();
    virtual bool isActive() const;

signals:
    void timeout();

private:
    QTimer timer;
};

} // namespace kub::skpr::gui
