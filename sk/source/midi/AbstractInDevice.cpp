/*
 * Buffers incoming messages between the receiving side and the code that reads them. pushMessage()
 * appends, runs the handler and then signals; takeMessage() hands the messages out in order of
 * arrival.
 */
#include <sk/source/midi/AbstractInDevice.h>

#include <QMutexLocker>

namespace kub::skpr::midi {

AbstractInDevice::AbstractInDevice(const InDeviceInfo &info, QObject *parent) : QObject(parent), info_(info) {}

QByteArray AbstractInDevice::takeMessage()
{
    QMutexLocker lock(&queueMutex_);
    return queue_.isEmpty() ? QByteArray() : queue_.takeFirst();
}

bool AbstractInDevice::hasMessage()
{
    QMutexLocker lock(&queueMutex_);
    return !queue_.isEmpty();
}

void AbstractInDevice::clearMessages()
{
    QMutexLocker lock(&queueMutex_);
    queue_.clear();
}

void AbstractInDevice::setHandler(IMidiInHandler *handler)
{
    // Waits while another thread is inside the handler, so the old one is no longer running there
    // once this returns.
    QMutexLocker lock(&handlerMutex_);
    handler_ = handler;
}

void AbstractInDevice::pushMessage(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    QMutexLocker lock(&queueMutex_);
    queue_.append(message);
    {
        QMutexLocker handlerLock(&handlerMutex_);
        if (handler_)
            handler_->handleMidiIn();
    }
    emit received();
}

} // namespace kub::skpr::midi

#include "moc_AbstractInDevice.cpp"
