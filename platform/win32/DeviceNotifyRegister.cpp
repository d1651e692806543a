/*
 * Turns kernel uevents about USB devices into DeviceChangeEvents for one window. When the socket
 * notifier reports the netlink socket readable, readUevents drains it, deviceBroadcastFromUevent
 * parses each kernel datagram, and inject delivers what the parser yields. The parser keeps no
 * state, so it works without a socket. Outside Linux no socket is opened: isRegistered() stays
 * false and only direct calls of inject reach the window.
 */
#include <platform/win32/DeviceNotifyRegister.h>


#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kub::skpr::etc {

namespace {

const QString kUsbDeviceClass = QStringLiteral("{A5DCBF10-6530-11D2-901F-00C04FB951ED}");

// The kernel's multicast group of uevents (the device manager's own group is 2).
constexpr unsigned kKernelUeventGroup = 1;

QString hexId(uint id)
{
    // Restores the leading zeros that PRODUCT lacks: "bfe" becomes "0BFE", without which the path
    // would not contain instrumentUsbId.
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

DeviceChangeEvent::DeviceChangeEvent(Change change, QString devicePath)
    : QEvent(eventType()), change_(change), devicePath_(std::move(devicePath))
{
}

QEvent::Type DeviceChangeEvent::eventType()
{
    // Registered once, on the first call, so that every event carries the same type and receivers
    // can compare against it.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool isInstrumentDeviceBroadcast(const QString &devicePath)
{
    return devicePath.contains(instrumentUsbId, Qt::CaseInsensitive);
}

std::optional<DeviceBroadcast> deviceBroadcastFromUevent(const QByteArray &datagram)
{
    // "<action>@<path>" and then KEY=value fields, each ended by a zero byte.
    const QList<QByteArray> fields = datagram.split('\0');
    // Splitting an empty datagram still gives one empty field, so it is the missing '@' that
    // rejects it.
    if (fields.isEmpty() || !fields.first().contains('@'))
        return std::nullopt;
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray &field : fields) {
        const qsizetype equals = field.indexOf('=');
        // Skips the header and the empty field after the last zero byte. Only the first '='
        // divides, so a value may contain more of them.
        if (equals > 0)
            values.insert(field.left(equals), field.mid(equals + 1));
    }
    const QByteArray action = values.value("ACTION");
    // One plugged device also raises uevents for its interfaces; letting those through would
    // announce it several times. An absent key reads as empty and fails here too.
    if (values.value("SUBSYSTEM") != "usb" || values.value("DEVTYPE") != "usb_device")
        return std::nullopt;
    DeviceChangeEvent::Change change;
    if (action == "add")
        change = DeviceChangeEvent::Arrival;
    else if (action == "remove")
        change = DeviceChangeEvent::RemoveComplete;
    else
        return std::nullopt;

    // PRODUCT is "vendor/product/release" in hexadecimal without leading zeros.
    const QList<QByteArray> product = values.value("PRODUCT").split('/');
    if (product.size() != 3)
        return std::nullopt;
    bool vendorOk = false;
    bool productOk = false;
    const uint vendor = product.at(0).toUInt(&vendorOk, 16);
    const uint productId = product.at(1).toUInt(&productOk, 16);
    // toUInt accepts 32-bit values, so the range check is what keeps hexId at four digits.
    if (!vendorOk || !productOk || vendor > 0xFFFF || productId > 0xFFFF)
        return std::nullopt;
    const QByteArray devicePath = values.value("DEVPATH");
    // The last path component, such as "1-2" from "/devices/usb1/1-2"; without a slash lastIndexOf
    // gives -1 and the whole text is kept.
    const QString instance = QString::fromLatin1(devicePath.mid(devicePath.lastIndexOf('/') + 1));
    return DeviceBroadcast{change, QStringLiteral("\\\\?\\USB#VID_%1&PID_%2#%3#%4")
                                       .arg(hexId(vendor), hexId(productId), instance, kUsbDeviceClass)};
}

DeviceNotifyRegister::DeviceNotifyRegister(QObject *window) : QObject(window), window(window)
{
#ifdef Q_OS_LINUX
    // Non-blocking, because readUevents reads until recvfrom fails; a blocking socket would hang
    // the event loop there.
    socketHandle = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    if (socketHandle < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kKernelUeventGroup;
    if (::bind(socketHandle, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(socketHandle);
        // Keeps the destructor from closing the descriptor a second time.
        socketHandle = -1;
        return;
    }
    notifier = new QSocketNotifier(socketHandle, QSocketNotifier::Read, this);
    // A typed connection: the stand-ins sit below the checked string helper.
    registered = bool(connect(notifier, &QSocketNotifier::activated, this, &DeviceNotifyRegister::readUevents));
#endif
}

DeviceNotifyRegister::~DeviceNotifyRegister()
{
    // Must go before the descriptor is closed; left to the QObject destructor, it would still be
    // watching a closed one.
    delete notifier;
#ifdef Q_OS_LINUX
    if (socketHandle >= 0)
        ::close(socketHandle);
#endif
}

void DeviceNotifyRegister::inject(DeviceChangeEvent::Change change, const QString &devicePath)
{
    DeviceChangeEvent event(change, devicePath);
    // Delivered synchronously, so the event can live on the stack and the window has handled it
    // before the next datagram is read.
    QCoreApplication::sendEvent(window, &event);
}

void DeviceNotifyRegister::readUevents()
{
#ifdef Q_OS_LINUX
    // A uevent is at most a few KiB; anything longer is cut and then found malformed.
    QByteArray buffer(16 * 1024, Qt::Uninitialized);
    for (;;) {
        sockaddr_nl sender{};
        socklen_t senderSize = sizeof sender;
        const ssize_t n = ::recvfrom(socketHandle, buffer.data(), size_t(buffer.size()), 0,
                                     reinterpret_cast<sockaddr *>(&sender), &senderSize);
        if (n < 0)
            return; // drained, or the socket failed: the next notice tries again
        // Only the kernel speaks for the devices.
        if (sender.nl_pid != 0)
            continue;
        if (const auto broadcast = deviceBroadcastFromUevent(buffer.left(n)))
            inject(broadcast->change, broadcast->devicePath);
    }
#endif
}

} // namespace kub::skpr::etc

#include "moc_DeviceNotifyRegister.cpp"
