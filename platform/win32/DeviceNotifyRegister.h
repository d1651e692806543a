#pragma once

// Tells a window when a USB device arrives or goes, and whether such a broadcast is about the
// instrument. The window receives a DeviceChangeEvent carrying the device-interface path of the
// USB device ("\\?\USB#VID_0BFE&PID_2C91#<instance>#{A5DCBF10-6530-11D2-901F-00C04FB951ED}").
//
// On Linux the kernel's uevents stand for the system's broadcasts: every user may listen on their
// netlink socket, no extra package or right is needed. Only USB devices themselves count, not
// their interfaces, as with the USB device interface class.

#include <QEvent>
#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;

namespace kub::skpr::etc {

// Vendor and product id as they appear in a USB device-interface path.
inline const QString instrumentUsbId = QStringLiteral("vid_0bfe&pid_2c91");

class DeviceChangeEvent : public QEvent {
public:
    // The system's event codes of a device change.
    enum Change { Arrival = 0x8000, RemoveComplete = 0x8004 };

    DeviceChangeEvent(Change change, QString devicePath);
    static QEvent::Type eventType();

    Change change() const { return change_; }
    QString devicePath() const { return devicePath_; }

private:
    Change change_;
    QString devicePath_;
};

// True when the device path holds the instrument's USB identity, in any case.
bool isInstrumentDeviceBroadcast(const QString &devicePath);

struct DeviceBroadcast {
    DeviceChangeEvent::Change change;
    QString devicePath;
    friend bool operator==(const DeviceBroadcast &, const DeviceBroadcast &) = default;
};
// The broadcast one kernel uevent datagram stands for: a USB device added or removed; nothing for
// any other event or a malformed datagram.
std::optional<DeviceBroadcast> deviceBroadcastFromUevent(const QByteArray &datagram);

class DeviceNotifyRegister : public QObject {
    Q_OBJECT

public:
    // Starts listening; the window becomes the parent and receives the broadcasts.
    explicit DeviceNotifyRegister(QObject *window);
    ~DeviceNotifyRegister() override;

    // The system's notices reach the window; without them no arrival is noticed.
    bool isRegistered() const { return registered; }

    // Hands the window a broadcast as the system would: the watcher's own way, and the tests'.
    void inject(DeviceChangeEvent::Change change, const QString &devicePath);

private slots:
    void readUevents();

private:
    QObject *window;
    bool registered = false;
    int socketHandle = -1;
    QSocketNotifier *notifier = nullptr;
};

} // namespace kub::skpr::etc
