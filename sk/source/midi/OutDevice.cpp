/*
 * Sends messages through winmm without waiting for them to finish. send() parks each one in
 * pending_, and midiOutCallback() removes the entry when the system reports it done; close()
 * releases what is left. The recursive port mutex guards handle_ and pending_, while opened_ tells
 * a callback waiting for that mutex to give up.
 */
#include <sk/source/midi/OutDevice.h>

#include <QMutexLocker>

namespace kub::skpr::midi {

OutDevice::OutDevice(const OutDeviceInfo &info, QObject *parent) : AbstractOutDevice(info, parent) {}

OutDevice::~OutDevice()
{
    close();
}

bool OutDevice::open()
{
    QMutexLocker lock(&portMutex_);
    close();
    if (midiOutOpen(&handle_, info_.deviceId(), DWORD_PTR(&OutDevice::midiOutCallback), DWORD_PTR(this), CALLBACK_FUNCTION)
        != MMSYSERR_NOERROR) {
        handle_ = nullptr;
        return false;
    }
    opened_ = true;
    return true;
}

void OutDevice::close()
{
    QMutexLocker lock(&portMutex_);
    if (!handle_)
        return;
    // Cleared before the reset so that the done reports it causes return early; the loop below
    // unprepares those headers instead.
    opened_ = false;
    // Messages still with the system are handed back first; their buffers are ours to free.
    midiOutReset(handle_);
    for (Pending &p : pending_)
        midiOutUnprepareHeader(handle_, &p.header, sizeof p.header);
    pending_.clear();
    midiOutClose(handle_);
    handle_ = nullptr;
}

bool OutDevice::isUnmapped()
{
    return info_.isUnmapped();
}

void OutDevice::send(QByteArray message)
{
    QMutexLocker lock(&portMutex_);
    if (!handle_ || message.isEmpty())
        return;
    // The system uses the header by address until the message is done, so the entry is built in
    // place in a std::list, whose nodes do not move as others come and go.
    Pending &p = pending_.emplace_back();
    p.bytes = message;
    // The non-const data() detaches from the caller's array, so these bytes belong to this entry
    // alone.
    p.header.lpData = p.bytes.data();
    p.header.dwBufferLength = DWORD(p.bytes.size());
    p.header.dwBytesRecorded = DWORD(p.bytes.size());
    // A message the system did not take gets no done report: its entry goes now, not at close.
    if (midiOutPrepareHeader(handle_, &p.header, sizeof p.header) != MMSYSERR_NOERROR) {
        pending_.pop_back();
        return;
    }
    if (midiOutLongMsg(handle_, &p.header, sizeof p.header) != MMSYSERR_NOERROR) {
        midiOutUnprepareHeader(handle_, &p.header, sizeof p.header);
        pending_.pop_back();
    }
}

qsizetype OutDevice::pendingCount()
{
    QMutexLocker lock(&portMutex_);
    return qsizetype(pending_.size());
}

void OutDevice::midiOutCallback(HMIDIOUT handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    auto *self = reinterpret_cast<OutDevice *>(instance);
    if (message != MOM_DONE || !self->opened_)
        return;
    while (!self->portMutex_.tryLock(1)) {
        if (!self->opened_)
            return;
    }
    auto *header = reinterpret_cast<MIDIHDR *>(param1);
    midiOutUnprepareHeader(handle, header, sizeof *header);
    // param1 points at the header inside the entry that send() added, so the address identifies
    // it.
    self->pending_.remove_if([header](const Pending &p) { return &p.header == header; });
    self->portMutex_.unlock();
}

} // namespace kub::skpr::midi

#include "moc_OutDevice.cpp"
