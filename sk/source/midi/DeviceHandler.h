#pragma once

#include <sk/source/midi/DeviceInfo.h>
#include <sk/source/midi/DeviceSearcher.h>

#include <QByteArray>
#include <QObject>
#include <QMutex>
#include <QRecursiveMutex>
#include <QWaitCondition>

#include <atomic>
#include <thread>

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
    // Searches on the calling thread and opens the pair found.
    bool openBySearch();
    // Searches on a thread of its own and returns at once; searchFinished() follows on this
    // object's thread once the pair found is open (true) or none answered (false). A call while
    // a search runs does nothing.
    void startSearch();
    bool isSearching() const;
    // The ports last connected, tried before all others by the searches.
    void setPreferredPorts(const QString &inName, const QString &outName);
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
    bool isMidiThruOn() const { return midiThruOn_; }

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
    // Every message as it arrives, on the port's receiving thread, whoever takes it after.
    void arrived(QByteArray message);
    void sent(QByteArray message);
    void searchFinished(bool found);

private slots:
    void midiThru(QByteArray message);
    void on_inDevice_received();

private:
    // Refreshed port lists, the preferred ports first.
    std::pair<InDeviceInfoList, OutDeviceInfoList> searchLists();
    void finishSearch(bool found, const InDeviceInfo &in, const OutDeviceInfo &out);

    bool midiThruOn_ = false;
    DeviceSearcher searcher_;
    QString preferredIn_;
    QString preferredOut_;
    // Two searches at once would take each other's ports.
    QMutex searchMutex_;
    std::atomic_bool searching_{false};

    DWORD lastSendTime_ = 0;
    bool sentBefore_ = false;
    mutable QRecursiveMutex mutex_;

    // What waitForReceived() waits on. Never held while taking mutex_: the port's callback
    // takes it while close() may hold mutex_ and wait for that callback.
    QMutex waitMutex_;
    QWaitCondition waitCondition_;
    quint64 arrivals_ = 0;
    quint64 wakeCalls_ = 0;

    // Declared last: stopped and joined before the members it uses go.
    std::jthread searchThread_;
};

} // namespace kub::skpr::midi
