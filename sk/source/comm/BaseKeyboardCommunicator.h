#pragma once

#include <sk/source/comm/CommandQueues.h>
#include <sk/source/comm/CommandRegistry.h>

#include <QCoreApplication>
#include <QMutexLocker>
#include <QObject>
#include <QRecursiveMutex>

#include <atomic>

namespace kub::skpr::midi {
class DeviceHandler;
}

namespace kub::skpr::comm {

class CommunicationThread;

// Owns the MIDI ports and the communication thread. There is one communicator per process,
// reached through the instance() of its class; whichever instance() runs first decides the class.
class BaseKeyboardCommunicator : public QObject {
    Q_OBJECT

public:
    // Searches the instrument on the MIDI ports, then starts the communication thread.
    explicit BaseKeyboardCommunicator(QObject *parent = nullptr);
    ~BaseKeyboardCommunicator() override;

    // Drop every queued command, then open the ports by search or by the given names.
    bool reconnect();
    bool reconnectByNames(const QString &inName, const QString &outName);
    // reconnect() with the search off the calling thread, which keeps its events going:
    // reconnected() tells the outcome. A call while a search runs only drops the queued commands.
    void startReconnect();
    void closeDevice();
    bool isConnected() const { return connected_; }

    midi::DeviceHandler *deviceHandler() const { return deviceHandler_; }
    CommandQueues &queues();
    const CommandQueues &queues() const;
    void enqueue(int queue, const CommandPtr &command);
    // Empties the five queues; the running command goes on. Every dropped command ends as
    // cancelled (started and finished are emitted on this thread), so whoever counted it sees it
    // end.
    void clearCommandQueues();

    // A failure of any command so wired cancels every other wired command still alive.
    void batchCancelWiring(AbstractCommand *command);

signals:
    void newHeavyCommandRegistered();
    void cancelRequestedFromCommand();
    void reconnected(bool found);

protected:
    static void discardAll(const QList<CommandPtr> &dropped);

private slots:
    void cancelWiredCommands();
    void searchFinished(bool found);

protected:
    // The one communicator, created as a T on first use and owned by the application object.
    template <typename T>
    static T *instanceAs()
    {
        if (!instance_) {
            QMutexLocker lock(&instanceMutex_);
            if (!instance_)
                instance_ = new T(QCoreApplication::instance());
        }
        return qobject_cast<T *>(instance_.load());
    }

private:
    static std::atomic<BaseKeyboardCommunicator *> instance_;
    static QRecursiveMutex instanceMutex_;

    midi::DeviceHandler *deviceHandler_;
    CommandRegistry batch_;
    CommunicationThread *thread_;
    bool connected_ = false;
};

} // namespace kub::skpr::comm
