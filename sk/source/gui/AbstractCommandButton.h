#pragma once

// The base of buttons that start commands: a command source the progress panel follows, and the
// senders whose signals cancel and suspend the button's commands.

#include <QToolButton>
#include <QVariant>

namespace kub::skpr::comm {
class KeyboardCommunicator;
}

namespace kub::skpr::gui {

class AbstractCommandButton : public QToolButton
{
    Q_OBJECT

public:
    using QToolButton::QToolButton;

    void setCommunicator(comm::KeyboardCommunicator *communicator) { this->communicator = communicator; }

    QObject *cancelSender = nullptr;
    const char *cancelSignal = "";
    QObject *suspendSender = nullptr;
    const char *suspendSignal = "";

signals:
    void commandStarted(QVariant info);
    void commandProgress(int current, int max);
    void commandFinished(QVariant result);
    void newCommandRegistered();

protected:
    comm::KeyboardCommunicator *communicator = nullptr;
};

} // namespace kub::skpr::gui
