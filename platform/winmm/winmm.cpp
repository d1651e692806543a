// The MIDI calls over the endpoints of MidiEndpoint.h. Device ids index the lists as they were
// at the last midiInGetNumDevs / midiOutGetNumDevs: ALSA ports first, then in-process devices.

#include "mmsystem.h"

#include "MidiEndpoint.h"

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

struct InHandle {
    std::shared_ptr<InputEndpoint> endpoint;
    MIDIINPROC callback = nullptr;
    DWORD_PTR instance = 0;
    std::mutex mutex;
    CallbackGate gate;
    std::deque<MIDIHDR *> buffers;
    bool started = false;
};

struct OutHandle {
    std::shared_ptr<OutputEndpoint> endpoint;
    MIDIOUTPROC callback = nullptr;
    DWORD_PTR instance = 0;
    std::mutex mutex;
    CallbackGate gate;
    std::deque<MIDIHDR *> pending; // sent, not yet reported done
};

struct Devices {
    std::mutex mutex;
    InputList inputs;
    OutputList outputs;
    std::map<HMIDIIN, std::shared_ptr<InHandle>> inHandles;
    std::map<HMIDIOUT, std::shared_ptr<OutHandle>> outHandles;
};

Devices &devices()
{
    static Devices d;
    return d;
}

std::shared_ptr<InHandle> inHandle(HMIDIIN h)
{
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    const auto it = d.inHandles.find(h);
    return it == d.inHandles.end() ? nullptr : it->second;
}

std::shared_ptr<OutHandle> outHandle(HMIDIOUT h)
{
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    const auto it = d.outHandles.find(h);
    return it == d.outHandles.end() ? nullptr : it->second;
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
    while (offset < bytes.size() && h->started && !h->buffers.empty()) {
        MIDIHDR *hdr = h->buffers.front();
        h->buffers.pop_front();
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
    InputList list = alsaInputs();
    for (auto &v : virtualInputs())
        list.push_back(v);
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    d.inputs = std::move(list);
    return UINT(d.inputs.size());
}

UINT midiOutGetNumDevs()
{
    OutputList list = alsaOutputs();
    for (auto &v : virtualOutputs())
        list.push_back(v);
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    d.outputs = std::move(list);
    return UINT(d.outputs.size());
}

MMRESULT midiInGetDevCapsW(UINT deviceId, MIDIINCAPSW *caps, UINT capsSize)
{
    if (!caps || capsSize < sizeof(MIDIINCAPSW))
        return MMSYSERR_INVALPARAM;
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    if (deviceId >= d.inputs.size())
        return MMSYSERR_BADDEVICEID;
    fillCaps(*caps, d.inputs[deviceId]->name(), d.inputs[deviceId]->manufacturerId());
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetDevCapsW(UINT deviceId, MIDIOUTCAPSW *caps, UINT capsSize)
{
    if (!caps || capsSize < sizeof(MIDIOUTCAPSW))
        return MMSYSERR_INVALPARAM;
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    if (deviceId >= d.outputs.size())
        return MMSYSERR_BADDEVICEID;
    fillCaps(*caps, d.outputs[deviceId]->name(), d.outputs[deviceId]->manufacturerId());
    caps->wTechnology = MOD_MIDIPORT;
    caps->wChannelMask = 0xFFFF;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInOpen(LPHMIDIIN handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if (!handle || (flags != CALLBACK_FUNCTION && flags != CALLBACK_NULL) || (flags == CALLBACK_FUNCTION && !callback))
        return MMSYSERR_INVALPARAM;
    auto h = std::make_shared<InHandle>();
    h->callback = flags == CALLBACK_FUNCTION ? reinterpret_cast<MIDIINPROC>(callback) : nullptr;
    h->instance = instance;
    Devices &d = devices();
    {
        std::lock_guard lock(d.mutex);
        if (deviceId >= d.inputs.size())
            return MMSYSERR_BADDEVICEID;
        h->endpoint = d.inputs[deviceId];
    }
    const HMIDIIN key = reinterpret_cast<HMIDIIN>(h.get());
    std::weak_ptr<InHandle> weak = h;
    if (!h->endpoint->open([weak, key](const QByteArray &bytes) {
            if (auto alive = weak.lock())
                deliver(alive, key, bytes);
        }))
        return MMSYSERR_ALLOCATED;
    {
        std::lock_guard lock(d.mutex);
        d.inHandles[key] = h;
    }
    *handle = key;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInPrepareHeader(HMIDIIN handle, LPMIDIHDR header, UINT headerSize)
{
    if (!inHandle(handle))
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < sizeof(MIDIHDR) || !header->lpData)
        return MMSYSERR_INVALPARAM;
    header->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInUnprepareHeader(HMIDIIN handle, LPMIDIHDR header, UINT headerSize)
{
    auto h = inHandle(handle);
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

MMRESULT midiInAddBuffer(HMIDIIN handle, LPMIDIHDR header, UINT headerSize)
{
    auto h = inHandle(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < sizeof(MIDIHDR) || header->dwBufferLength == 0)
        return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    std::lock_guard lock(h->mutex);
    if (header->dwFlags & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags | MHDR_INQUEUE) & ~MHDR_DONE;
    header->dwBytesRecorded = 0;
    h->buffers.push_back(header);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStart(HMIDIIN handle)
{
    auto h = inHandle(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard lock(h->mutex);
    h->started = true;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStop(HMIDIIN handle)
{
    auto h = inHandle(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    std::unique_lock lock(h->mutex);
    h->started = false;
    h->gate.waitIdle(lock);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInReset(HMIDIIN handle)
{
    auto h = inHandle(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    std::unique_lock lock(h->mutex);
    h->started = false;
    h->gate.waitIdle(lock);
    for (MIDIHDR *hdr : h->buffers) {
        hdr->dwBytesRecorded = 0;
        hdr->dwFlags = (hdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    }
    h->buffers.clear();
    return MMSYSERR_NOERROR;
}

MMRESULT midiInClose(HMIDIIN handle)
{
    auto h = inHandle(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    {
        std::unique_lock lock(h->mutex);
        if (!h->buffers.empty())
            return MIDIERR_STILLPLAYING;
        h->gate.closed = true;
        h->gate.waitIdle(lock);
    }
    h->endpoint->close();
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    d.inHandles.erase(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if (!handle || (flags != CALLBACK_FUNCTION && flags != CALLBACK_NULL) || (flags == CALLBACK_FUNCTION && !callback))
        return MMSYSERR_INVALPARAM;
    auto h = std::make_shared<OutHandle>();
    h->callback = flags == CALLBACK_FUNCTION ? reinterpret_cast<MIDIOUTPROC>(callback) : nullptr;
    h->instance = instance;
    Devices &d = devices();
    {
        std::lock_guard lock(d.mutex);
        if (deviceId >= d.outputs.size())
            return MMSYSERR_BADDEVICEID;
        h->endpoint = d.outputs[deviceId];
    }
    if (!h->endpoint->open())
        return MMSYSERR_ALLOCATED;
    const HMIDIOUT key = reinterpret_cast<HMIDIOUT>(h.get());
    {
        std::lock_guard lock(d.mutex);
        d.outHandles[key] = h;
    }
    *handle = key;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT headerSize)
{
    if (!outHandle(handle))
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < sizeof(MIDIHDR) || !header->lpData)
        return MMSYSERR_INVALPARAM;
    header->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT headerSize)
{
    auto h = outHandle(handle);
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

MMRESULT midiOutLongMsg(HMIDIOUT handle, LPMIDIHDR header, UINT headerSize)
{
    auto h = outHandle(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    if (!header || headerSize < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    {
        std::lock_guard lock(h->mutex);
        if (header->dwFlags & MHDR_INQUEUE)
            return MIDIERR_STILLPLAYING;
        header->dwFlags = (header->dwFlags | MHDR_INQUEUE) & ~MHDR_DONE;
        h->pending.push_back(header);
    }
    h->endpoint->send(QByteArray(header->lpData, header->dwBufferLength));
    // The driver is done with the buffer once the bytes are out; report it from the layer's thread.
    std::weak_ptr<OutHandle> weak = h;
    postToDeliveryThread([weak, handle, header] {
        auto alive = weak.lock();
        if (!alive)
            return;
        std::unique_lock lock(alive->mutex);
        const auto it = std::find(alive->pending.begin(), alive->pending.end(), header);
        if (it == alive->pending.end())
            return; // returned by a reset meanwhile
        alive->pending.erase(it);
        header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
        if (alive->callback)
            alive->gate.run(lock, [&] { alive->callback(handle, MOM_DONE, alive->instance, DWORD_PTR(header), 0); });
    });
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT handle)
{
    auto h = outHandle(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    std::unique_lock lock(h->mutex);
    h->gate.waitIdle(lock);
    for (MIDIHDR *hdr : h->pending)
        hdr->dwFlags = (hdr->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    h->pending.clear();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle)
{
    auto h = outHandle(handle);
    if (!h)
        return MMSYSERR_INVALHANDLE;
    {
        std::unique_lock lock(h->mutex);
        if (!h->pending.empty())
            return MIDIERR_STILLPLAYING;
        h->gate.closed = true;
        h->gate.waitIdle(lock);
    }
    h->endpoint->close();
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    d.outHandles.erase(handle);
    return MMSYSERR_NOERROR;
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
