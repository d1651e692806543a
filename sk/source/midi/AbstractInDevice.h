#pragma once

#include <sk/source/midi/DeviceInfo.h>
#include <sk/source/midi/IMidiInHandler.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>

namespace kub::skpr::midi {

// An input port: queues every received system-exclusive message, oldest first, and tells its
// handler and the connected receivers.
class AbstractInDevice : public QObject {
    Q_OBJECT

public:
    explicit AbstractInDevice(const InDeviceInfo &info, QObject *parent = nullptr);

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isUnmapped() = 0;

    const InDeviceInfo &info() const { return info_; }

    // The oldest queued message; empty when there is none.
    QByteArray takeMessage();
    bool hasMessage();
    void clearMessages();
    // Installs or (with nullptr) removes the receive hook; the port does not own it.
    void setHandler(IMidiInHandler *handler);
    // Queues a message, runs the handler, then emits received().
    void pushMessage(const QByteArray &message);

signals:
    void received();
    void midiThru(QByteArray message);

protected:
    InDeviceInfo info_;

private:
    QList<QByteArray> queue_;
    QRecursiveMutex queueMutex_;
    QRecursiveMutex handlerMutex_;
    IMidiInHandler *handler_ = nullptr;
};

} // namespace kub::skpr::midi
