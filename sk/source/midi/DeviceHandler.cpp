/*
 * Owns at most one pair of MIDI ports and opens it directly, by port names or by a search over the
 * listed ports. openBySearch() searches on the caller's thread, while startSearch() uses a thread
 * of its own and hands the result to finishSearch(). Messages leave through send(); arrivals are
 * awaited with waitForReceived() and fetched with takeReceived(). mutex_ guards the ports,
 * waitMutex_ the counters behind the waits, and searchMutex_ admits one search at a time.
 */
#include <sk/source/midi/DeviceHandler.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/midi/InDevice.h>
#include <sk/source/midi/OutDevice.h>

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace kub::skpr::midi {

DeviceHandler::DeviceHandler(QObject *parent) : QObject(parent) {}

DeviceHandler::~DeviceHandler()
{
    // A search still running stops within a probe time and opens nothing.
    if (searchThread_.joinable()) {
        searchThread_.request_stop();
        // Joined before the members go, since the search thread uses searcher_ and searchMutex_.
        searchThread_.join();
    }
    close();
}

void DeviceHandler::refreshDeviceLists()
{
    inDeviceInfoList.refresh();
    outDeviceInfoList.refresh();
}

bool DeviceHandler::open(const InDeviceInfo &in, const OutDeviceInfo &out)
{
    // close() takes this lock again, as open() does under openByNames(), so the mutex has to be
    // recursive.
    QMutexLocker lock(&mutex_);
    close();
    inDevice = new InDevice(in, this);
    outDevice = new OutDevice(out, this);
    // Both are tried, so a failure of either shows up in one attempt.
    const bool inOpened = inDevice->open();
    const bool outOpened = outDevice->open();
    if (inOpened && outOpened) {
        kub::checkedConnect(inDevice, SIGNAL(received()), this, SIGNAL(received()));
        // Direct: the waiters are woken on the port's receiving thread.
        kub::checkedConnect(inDevice, SIGNAL(received()), this, SLOT(on_inDevice_received()), Qt::DirectConnection);
        // Connected whatever the thru setting is, so arrived() is emitted even with thru off.
        kub::checkedConnect(inDevice, SIGNAL(midiThru(QByteArray)), this, SIGNAL(arrived(QByteArray)),
                            Qt::DirectConnection);
        // A new port has no thru connection yet; this applies the remembered setting to it.
        setMidiThru(midiThruOn_);
        return true;
    }
    // Also frees a port that did open, leaving both pointers null after a failure.
    close();
    return false;
}

bool DeviceHandler::openByNames(const QString &inName, const QString &outName)
{
    QMutexLocker lock(&mutex_);
    close();
    refreshDeviceLists();
    const auto in = std::find_if(inDeviceInfoList.cbegin(), inDeviceInfoList.cend(),
                                 [&](const InDeviceInfo &i) { return i.name() == inName; });
    const auto out = std::find_if(outDeviceInfoList.cbegin(), outDeviceInfoList.cend(),
                                  [&](const OutDeviceInfo &o) { return o.name() == outName; });
    // The previous ports stay closed when either name is missing.
    if (in == inDeviceInfoList.cend() || out == outDeviceInfoList.cend())
        return false;
    return open(*in, *out);
}

std::pair<InDeviceInfoList, OutDeviceInfoList> DeviceHandler::searchLists()
{
    QMutexLocker lock(&mutex_);
    close();
    refreshDeviceLists();
    std::pair<InDeviceInfoList, OutDeviceInfoList> lists{inDeviceInfoList, outDeviceInfoList};
    // Moves the preferred port to the front and keeps the order of the rest: A, B, C with C
    // preferred becomes C, A, B.
    std::stable_partition(lists.first.begin(), lists.first.end(),
                          [this](const InDeviceInfo &i) { return i.name() == preferredIn_; });
    std::stable_partition(lists.second.begin(), lists.second.end(),
                          [this](const OutDeviceInfo &o) { return o.name() == preferredOut_; });
    return lists;
}

bool DeviceHandler::openBySearch()
{
    // Waits for a background search to end, as both use searcher_.
    QMutexLocker searchLock(&searchMutex_);
    const auto [inputs, outputs] = searchLists();
    InDeviceInfo in;
    OutDeviceInfo out;
    // Without the handler's lock: the ports are the searcher's own until it is done.
    return searcher_.search(inputs, outputs, &in, &out) && open(in, out);
}

void DeviceHandler::startSearch()
{
    // exchange() returns the old value, so a call during a running search changes nothing.
    if (searching_.exchange(true))
        return;
    // The open ports and the lists belong to this thread: closed and refreshed here.
    auto lists = searchLists();
    // The assignment first joins the previous thread, which has already queued its result by then.
    searchThread_ = std::jthread([this, lists = std::move(lists)](std::stop_token stop) {
        QMutexLocker searchLock(&searchMutex_);
        const auto &[inputs, outputs] = lists;
        InDeviceInfo in;
        OutDeviceInfo out;
        const bool found = searcher_.search(inputs, outputs, &in, &out, stop);
        // The result is queued to this object's thread, because open() creates the ports as its
        // children.
        if (!stop.stop_requested())
            QMetaObject::invokeMethod(this, [=, this] { finishSearch(found, in, out); }, Qt::QueuedConnection);
    });
}

void DeviceHandler::finishSearch(bool found, const InDeviceInfo &in, const OutDeviceInfo &out)
{
    const bool opened = found && open(in, out);
    // Cleared before the signal, so that a receiver can start another search at once.
    searching_ = false;
    emit searchFinished(opened);
}

bool DeviceHandler::isSearching() const
{
    return searching_;
}

void DeviceHandler::setPreferredPorts(const QString &inName, const QString &outName)
{
    QMutexLocker lock(&mutex_);
    preferredIn_ = inName;
    preferredOut_ = outName;
}

void DeviceHandler::close()
{
    QMutexLocker lock(&mutex_);
    if (inDevice) {
        inDevice->close();
        disconnect(inDevice, nullptr, this, nullptr);
        delete inDevice;
        inDevice = nullptr;
        // Waiters see the closed port and return.
        QMutexLocker waitLock(&waitMutex_);
        waitCondition_.wakeAll();
    }
    if (outDevice) {
        outDevice->close();
        delete outDevice;
        outDevice = nullptr;
    }
}

bool DeviceHandler::isOpen() const
{
    QMutexLocker lock(&mutex_);
    return inDevice && outDevice;
}

void DeviceHandler::send(const QByteArray &message)
{
    // Held through the wait below, so messages from several threads go out one by one with the gap
    // kept.
    QMutexLocker lock(&mutex_);
    if (!outDevice)
        return;
    // Asks for 1 ms timer resolution, so the short sleeps do not stretch to a coarser tick. With
    // outWaitTime at 20 and the last send 5 ms ago, the loop waits about 15 ms more.
    timeBeginPeriod(1);
    // An unsigned difference keeps the wait right across the clock's wrap-around.
    while (sentBefore_ && DWORD(timeGetTime() - lastSendTime_) < DWORD(qMax(outWaitTime.load(), 0)))
        QThread::msleep(1);
    outDevice->send(message);
    lastSendTime_ = timeGetTime();
    sentBefore_ = true;
    timeEndPeriod(1);
    emit sent(message);
}

QByteArray DeviceHandler::takeReceived()
{
    QMutexLocker lock(&mutex_);
    return inDevice ? inDevice->takeMessage() : QByteArray();
}

bool DeviceHandler::waitForReceived(int timeoutMs)
{
    // A negative timeout counts as 0: the queue is still checked once.
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));
    QMutexLocker waitLock(&waitMutex_);
    // Only wakeWaiters() calls made after this point end the wait.
    const quint64 wakeCallsAtStart = wakeCalls_;
    for (;;) {
        const quint64 arrivalsBeforeCheck = arrivals_;
        // Released before mutex_ is taken: close() locks the two in the opposite order, and
        // holding both here could deadlock.
        waitLock.unlock();
        {
            QMutexLocker lock(&mutex_);
            if (!inDevice)
                return false;
            if (inDevice->hasMessage())
                return true;
        }
        waitLock.relock();
        if (wakeCalls_ != wakeCallsAtStart || deadline.hasExpired())
            return false;
        // A message that came in during the check has bumped the count: look again at once.
        if (arrivals_ == arrivalsBeforeCheck)
            waitCondition_.wait(&waitMutex_, deadline);
    }
}

void DeviceHandler::wakeWaiters()
{
    QMutexLocker waitLock(&waitMutex_);
    // A count, not a flag, releases every current waiter without needing a reset for later ones.
    ++wakeCalls_;
    waitCondition_.wakeAll();
}

void DeviceHandler::on_inDevice_received()
{
    QMutexLocker waitLock(&waitMutex_);
    ++arrivals_;
    waitCondition_.wakeAll();
}

void DeviceHandler::clearReceived()
{
    QMutexLocker lock(&mutex_);
    if (inDevice)
        inDevice->clearMessages();
}

void DeviceHandler::setMidiThru(bool on)
{
    midiThruOn_ = on;
    if (!inDevice)
        return;
    // Removed first, so that switching thru on twice does not connect twice and send each message
    // twice.
    kub::checkedDisconnect(inDevice, SIGNAL(midiThru(QByteArray)), this, SLOT(midiThru(QByteArray)));
    if (on)
        kub::checkedConnect(inDevice, SIGNAL(midiThru(QByteArray)), this, SLOT(midiThru(QByteArray)),
                            Qt::QueuedConnection);
}

void DeviceHandler::midiThru(QByteArray message)
{
    // A message queued before thru was switched off can still arrive here; the flag drops it.
    if (midiThruOn_)
        send(message);
}

} // namespace kub::skpr::midi

#include "moc_DeviceHandler.cpp"
