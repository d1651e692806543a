#pragma once

#include "DeviceInfo.h"
#include "DeviceSearcher.h"

#include <QByteArray>
#include <QObject>
#include <QMutex>
#include <QRecursiveMutex>
#include <QWaitCondition>

#include <atomic>

namespace kub::skpr::midi {

class InDevice;
class OutDevice;

// The one way to the instrument's MIDI ports: holds the open input and output port, opens a pair
// by description, by name or by searching, sends with a minimum interval and hands out received
// messages one at a time.
class DeviceHandler : public QObject {
    Q_OBJECT

public:
    explicit DeviceHandler(QObject *parent = nullptr);
    ~DeviceHandler() override;

    void refreshDeviceLists();
    bool open(const InDeviceInfo &in, const OutDeviceInfo &out);
    bool openByNames(const QString &inName, const QString &outName);
    bool openBySearch();
    void close();

    // Sends at least outWaitTime milliseconds after the end of the previous send.
    void send(const QByteArray &message);
    QByteArray takeReceived();
    // Blocks until a received message is waiting (true), timeoutMs passes, the input port
    // closes or wakeWaiters() is called (false). Other threads may send and close meanwhile.
    bool waitForReceived(int timeoutMs);
    // Makes the waits in progress return early.
    void wakeWaiters();
    void clearReceived();
    void setMidiThru(bool on);

    bool isOpen() const;
    DeviceSearcher &searcher() { return searcher_; }

    InDeviceInfoList inDeviceInfoList;
    OutDeviceInfoList outDeviceInfoList;
    InDevice *inDevice = nullptr;
    OutDevice *outDevice = nullptr;
    // Set on the GUI thread, read by the sending thread.
    std::atomic_int outWaitTime{0};

signals:
    void received();
    void sent(QByteArray message);

private slots:
    void midiThru(QByteArray message);
    void on_inDevice_received();

private:
    bool midiThruOn_ = false;
    DeviceSearcher searcher_;
    DWORD lastSendTime_ = 0;
    bool sentBefore_ = false;
    mutable QRecursiveMutex mutex_;

    // What waitForReceived() waits on. Never held while taking mutex_: the port's callback
    // takes it while close() may hold mutex_ and wait for that callback.
    QMutex waitMutex_;
    QWaitCondition waitCondition_;
    quint64 arrivals_ = 0;
    quint64 wakeCalls_ = 0;
};

} // namespace kub::skpr::midi
