/*
 * Sets the interface through which a MIDI output is opened, closed and sent to. The base class
 * only keeps the port's description; derived classes do the actual work.
 */
#pragma once

#include <sk/source/midi/DeviceInfo.h>

#include <QByteArray>
#include <QObject>

namespace kub::skpr::midi {

// An output port: sends complete MIDI messages.
class AbstractOutDevice : public QObject {
    Q_OBJECT

public:
    explicit AbstractOutDevice(const OutDeviceInfo &info, QObject *parent = nullptr)
        : QObject(parent), info_(info)
    {
    }

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isUnmapped() = 0;

    const OutDeviceInfo &info() const { return info_; }

public slots:
    virtual void send(QByteArray message) = 0;

protected:
    OutDeviceInfo info_;
};

} // namespace kub::skpr::midi
