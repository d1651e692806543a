// The MIDI calls over the endpoints of MidiEndpoint.h. Device ids index the lists as they were
// at the last midiInGetNumDevs / midiOutGetNumDevs: ALSA ports first, then in-process devices.

#include <platform/winmm/mmsystem.h>

#include <platform/winmm/MidiEndpoint.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

using namespace platform::winmm;

namespace {

// Callbacks of one handle: counts those in progress so that stop, reset and close can wait until
// none runs any more (unless called from inside one). Callers of those functions keep their own
// locks out of the callbacks' way; the port objects do this with their closing flags.
class CallbackGate {
public:
    // Runs call unless the handle is closed; returns false when it did not run.
    template <typename Call>
    bool run(std::unique_lock<std::mutex> &lock, Call &&call)
    {
        if (closed)
            return false;
        ++inFlight_;
        const std::thread::id previous = thread_;
        thread_ = std::this_thread::get_id();
        lock.unlock();
        call();
        lock.lock();
        thread_ = previous;
        --inFlight_;
        idle_.notify_all();
        return true;
    }

    void waitIdle(std::unique_lock<std::mutex> &lock)
    {
        idle_.wait(lock, [this] { return inFlight_ == 0 || thread_ == std::this_thread::get_id(); });
    }

    bool closed = false;

private:
    int inFlight_ = 0;
    std::thread::id thread_;
    std::condition_variable idle_;
};

// One open port: its device, its callback and the buffers it holds.
template <typename Endpoint, typename Proc>
struct Handle {
    std::shared_ptr<Endpoint> endpoint;
    Proc callback = nullptr;
    DWORD_PTR instance = 0;
    std::mutex mutex;
    CallbackGate gate;
    std::deque<MIDIHDR *> queued; // input: buffers awaiting data; output: sent, not yet done
    bool started = false;         // input only
};
using InHandle = Handle<InputEndpoint, MIDIINPROC>;
using OutHandle = Handle<OutputEndpoint, MIDIOUTPROC>;

// The devices of one direction as last listed, and the ports open on them.
template <typename HandleT, typename Key>
struct Direction {
    using EndpointPtr = decltype(HandleT::endpoint);

    std::mutex mutex;
    std::vector<EndpointPtr> devices;
    std::map<Key, std::shared_ptr<HandleT>> handles;

    std::shared_ptr<HandleT> find(Key key)
    {
        std::lock_guard lock(mutex);
        const auto it = handles.find(key);
        return it == handles.end() ? nullptr : it->second;
    }
};

Direction<InHandle, HMIDIIN> &inputs()
{
    static Direction<InHandle, HMIDIIN> d;
    return d;
}

Direction<OutHandle, HMIDIOUT> &outputs()
{
    static Direction<OutHandle, HMIDIOUT> d;
    return d;
}

template <typename D, typename List>
UINT listDevices(D &d, List alsa, const List &virtuals)
{
    alsa.insert(alsa.end(), virtuals.begin(), virtuals.end());
    std::lock_guard lock(d.mutex);
    d.devices = std::move(alsa);
    return UINT(d.devices.size());
}

template <typename Caps>
void fillCaps(Caps &caps, const QString &name, WORD manufacturerId)
{
    std::memset(&caps, 0, sizeof caps);
    caps.wMid = manufacturerId;
    caps.wPid = manufacturerId == MM_UNMAPPED ? MM_UNMAPPED : 0;
    caps.vDriverVersion = 0x0100;
    const qsizetype n = std::min<qsizetype>(name.size(), MAXPNAMELEN - 1);
    std::memcpy(caps.szPname, name.utf16(), size_t(n) * sizeof(char16_t));
}

template <typename D, typename Caps>
MMRESULT devCaps(D &d, UINT deviceId, Caps *caps, UINT capsSize)
{
    if (!caps || capsSize < sizeof(Caps))
        return MMSYSERR_INVALPARAM;
    std::lock_guard lock(d.mutex);
    if (deviceId >= d.devices.size())
        return MMSYSERR_BADDEVICEID;
    fillCaps(*caps, d.devices[deviceId]->name(), d.devices[deviceId]->manufacturerId());
    return MMSYSERR_NOERROR;
}

// Opens the device through openEndpoint(handle state, handle key) and registers the handle.
template <typename D, typename Key, typename OpenEndpoint>
MMRESULT openHandle(D &d, Key *handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags,
                    OpenEndpoint &&openEndpoint)
{
    if (!handle || (flags != CALLBACK_FUNCTION && flags != CALLBACK_NULL) || (flags == CALLBACK_FUNCTION && !callback))
        return MMSYSERR_INVALPARAM;
    using HandleT = typename decltype(d.handles)::mapped_type::element_type;
    auto h = std::make_shared<HandleT>();
    h->callback = flags == CALLBACK_FUNCTION ? reinterpret_cast<decltype(h->callback)>(callback) : nullptr;
    h->instance = instance;
    {
        std::lock_guard lock(d.mutex);
        if (deviceId >= d.devices.size())
            return MMSYSERR_BADDEVICEID;
        h->endpoint = d.devices[deviceId];
    }
    const Key key = reinterpret_cast<Key>(h.get());
    if (!openEndpoint(h, key))
        return MMSYSERR_ALLOCATED;
    {
        std::lock_guard lock(d.mutex);
        d.handles[key] = h;
    }
    *handle = key;
    return MMSYSERR_NOERROR;
}

template <typename D, typename Key>
MMRESULT prepareHeader(D &d, Key handle, LPMIDIHDR header, UINT headerSize)
{
    if (!d.find(handle))
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < sizeof(MIDIHDR) || !header->lpData)
        return MMSYSERR_INVALPARAM;
    header->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

template <typename D, typename Key>
MMRESULT unprepareHeader(D &d, Key handle, LPMIDIHDR header, UINT headerSize)
{
    auto h = d.find(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    std::lock_guard lock(h->mutex);
    if (header->dwFlags & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

// Puts a prepared header in the handle's queue: a buffer awaiting data, or a message being sent.
template <typename HandleT>
MMRESULT queueHeader(HandleT &h, LPMIDIHDR header, UINT headerSize, bool emptyBuffer)
{
    if (!header || headerSize < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    std::lock_guard lock(h.mutex);
    if (header->dwFlags & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags | MHDR_INQUEUE) & ~MHDR_DONE;
    if (emptyBuffer)
        header->dwBytesRecorded = 0;
    h.queued.push_back(header);
    return MMSYSERR_NOERROR;
}

// Hands every queued buffer back, marked done, without a callback.
template <typename D, typename Key>
MMRESULT resetHandle(D &d, Key handle)
{
    auto h = d.find(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    std::unique_lock lock(h->mutex);
    h->started = false;
    h->gate.waitIdle(lock);
    for (MIDIHDR *hdr : h->queued) {
        hdr->dwBytesRecorded = 0;
        hdr->dwFlags = (hdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    }
    h->queued.clear();
    return MMSYSERR_NOERROR;
}

// Refused while buffers are queued; afterwards no callback runs any more.
template <typename D, typename Key>
MMRESULT closeHandle(D &d, Key handle)
{
    auto h = d.find(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    {
        std::unique_lock lock(h->mutex);
        if (!h->queued.empty())
            return MIDIERR_STILLPLAYING;
        h->gate.closed = true;
        h->gate.waitIdle(lock);
    }
    h->endpoint->close();
    std::lock_guard lock(d.mutex);
    d.handles.erase(handle);
    return MMSYSERR_NOERROR;
}

// A message from the device: system exclusive fills the queued buffers, at most one buffer's
// length at a time; anything else is a short message.
void deliver(const std::shared_ptr<InHandle> &h, HMIDIIN handle, const QByteArray &bytes)
{
    const DWORD time = timeGetTime();
    std::unique_lock lock(h->mutex);
    if (!h->started || !h->callback || bytes.isEmpty())
        return;
    if (quint8(bytes[0]) != 0xF0) {
        DWORD packed = 0;
        for (int i = 0; i < std::min<qsizetype>(bytes.size(), 3); ++i)
            packed |= DWORD(quint8(bytes[i])) << (8 * i);
        h->gate.run(lock, [&] { h->callback(handle, MIM_DATA, h->instance, packed, time); });
        return;
    }
    qsizetype offset = 0;
    while (offset < bytes.size() && h->started && !h->queued.empty()) {
        MIDIHDR *hdr = h->queued.front();
        h->queued.pop_front();
        const qsizetype n = std::min<qsizetype>(bytes.size() - offset, hdr->dwBufferLength);
        std::memcpy(hdr->lpData, bytes.constData() + offset, size_t(n));
        offset += n;
        hdr->dwBytesRecorded = DWORD(n);
        hdr->dwFlags = (hdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
        if (!h->gate.run(lock, [&] { h->callback(handle, MIM_LONGDATA, h->instance, DWORD_PTR(hdr), time); }))
            return;
    }
}

} // namespace

UINT midiInGetNumDevs()
{
    return listDevices(inputs(), alsaInputs(), virtualInputs());
}

UINT midiOutGetNumDevs()
{
    return listDevices(outputs(), alsaOutputs(), virtualOutputs());
}

MMRESULT midiInGetDevCapsW(UINT deviceId, MIDIINCAPSW *caps, UINT capsSize)
{
    return devCaps(inputs(), deviceId, caps, capsSize);
}

MMRESULT midiOutGetDevCapsW(UINT deviceId, MIDIOUTCAPSW *caps, UINT capsSize)
{
    const MMRESULT r = devCaps(outputs(), deviceId, caps, capsSize);
    if (r == MMSYSERR_NOERROR) {
        caps->wTechnology = MOD_MIDIPORT;
        caps->wChannelMask = 0xFFFF;
    }
    return r;
}

MMRESULT midiInOpen(LPHMIDIIN handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    return openHandle(inputs(), handle, deviceId, callback, instance, flags,
                      [](const std::shared_ptr<InHandle> &h, HMIDIIN key) {
                          std::weak_ptr<InHandle> weak = h;
                          return h->endpoint->open([weak, key](const QByteArray &bytes) {
                              if (auto alive = weak.lock())
                                  deliver(alive, key, bytes);
                          });
                      });
}

MMRESULT midiInPrepareHeader(HMIDIIN handle, LPMIDIHDR header, UINT headerSize)
{
    return prepareHeader(inputs(), handle, header, headerSize);
}

MMRESULT midiInUnprepareHeader(HMIDIIN handle, LPMIDIHDR header, UINT headerSize)
{
    return unprepareHeader(inputs(), handle, header, headerSize);
}

MMRESULT midiInAddBuffer(HMIDIIN handle, LPMIDIHDR header, UINT headerSize)
{
    auto h = inputs().find(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    if (header && header->dwBufferLength == 0)
        return MMSYSERR_INVALPARAM;
    return queueHeader(*h, header, headerSize, true);
}

MMRESULT midiInStart(HMIDIIN handle)
{
    auto h = inputs().find(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard lock(h->mutex);
    h->started = true;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStop(HMIDIIN handle)
{
    auto h = inputs().find(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    std::unique_lock lock(h->mutex);
    h->started = false;
    h->gate.waitIdle(lock);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInReset(HMIDIIN handle)
{
    return resetHandle(inputs(), handle);
}

MMRESULT midiInClose(HMIDIIN handle)
{
    return closeHandle(inputs(), handle);
}

MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    return openHandle(outputs(), handle, deviceId, callback, instance, flags,
                      [](const std::shared_ptr<OutHandle> &h, HMIDIOUT) { return h->endpoint->open(); });
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT headerSize)
{
    return prepareHeader(outputs(), handle, header, headerSize);
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT headerSize)
{
    return unprepareHeader(outputs(), handle, header, headerSize);
}

MMRESULT midiOutLongMsg(HMIDIOUT handle, LPMIDIHDR header, UINT headerSize)
{
    auto h = outputs().find(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    if (const MMRESULT r = queueHeader(*h, header, headerSize, false); r != MMSYSERR_NOERROR)
        return r;
    if (!h->endpoint->send(QByteArray(header->lpData, header->dwBufferLength))) {
        // Not taken: the buffer is the caller's again at once, and no done report follows.
        std::lock_guard lock(h->mutex);
        std::erase(h->queued, header);
        header->dwFlags &= ~MHDR_INQUEUE;
        return MMSYSERR_ERROR;
    }
    // The driver is done with the buffer once the bytes are out; report it from the layer's thread.
    std::weak_ptr<OutHandle> weak = h;
    postToDeliveryThread([weak, handle, header] {
        auto alive = weak.lock();
        if (!alive)
            return;
        std::unique_lock lock(alive->mutex);
        const auto it = std::find(alive->queued.begin(), alive->queued.end(), header);
        if (it == alive->queued.end())
            return; // returned by a reset meanwhile
        alive->queued.erase(it);
        header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
        if (alive->callback)
            alive->gate.run(lock, [&] { alive->callback(handle, MOM_DONE, alive->instance, DWORD_PTR(header), 0); });
    });
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT handle)
{
    return resetHandle(outputs(), handle);
}

MMRESULT midiOutClose(HMIDIOUT handle)
{
    return closeHandle(outputs(), handle);
}

MMRESULT timeBeginPeriod(UINT)
{
    return MMSYSERR_NOERROR; // the steady clock already counts in milliseconds and finer
}

MMRESULT timeEndPeriod(UINT)
{
    return MMSYSERR_NOERROR;
}

DWORD timeGetTime()
{
    using namespace std::chrono;
    return DWORD(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
