/*
 * Receives MIDI through one winmm buffer that circulates between the system and the callback.
 * open() prepares and queues it before it starts input; midiInCallback() copies each long message
 * out, passes it on and queues the buffer again, under the mutex that open() and close() also
 * take. Other callback messages, short MIDI messages among them, are ignored.
 */
#include <sk/source/midi/InDevice.h>

#include <QMutexLocker>

namespace kub::skpr::midi {

InDevice::InDevice(const InDeviceInfo &info, QObject *parent) : AbstractInDevice(info, parent)
{
    header_.lpData = buffer_;
    header_.dwBufferLength = kBufferSize;
}

InDevice::~InDevice()
{
    close();
}

bool InDevice::open()
{
    QMutexLocker lock(&portMutex_);
    close();
    if (midiInOpen(&handle_, info_.deviceId(), DWORD_PTR(&InDevice::midiInCallback), DWORD_PTR(this), CALLBACK_FUNCTION)
        != MMSYSERR_NOERROR) {
        handle_ = nullptr;
        return false;
    }
    header_.dwFlags = 0;
    if (midiInPrepareHeader(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR
        || midiInAddBuffer(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR
        || midiInStart(handle_) != MMSYSERR_NOERROR) {
        // handle_ is already set here, so close() undoes the steps that succeeded; the mutex is
        // recursive, so it can be locked again.
        close();
        return false;
    }
    return true;
}

void InDevice::close()
{
    QMutexLocker lock(&portMutex_);
    if (!handle_)
        return;
    // Must be set before midiInReset(), which hands the queued buffer back through the callback:
    // the callback then returns instead of waiting for the mutex held here.
    closing_ = true;
    midiInStop(handle_);
    midiInReset(handle_);
    midiInUnprepareHeader(handle_, &header_, sizeof header_);
    midiInClose(handle_);
    handle_ = nullptr;
    closing_ = false;
}

bool InDevice::isUnmapped()
{
    return info_.isUnmapped();
}

void InDevice::midiInCallback(HMIDIIN handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    auto *self = reinterpret_cast<InDevice *>(instance);
    if (self->closing_ || message != MIM_LONGDATA)
        return;
    // While close() holds the port mutex it waits for this callback: give way once it closes.
    while (!self->portMutex_.tryLock(1)) {
        if (self->closing_)
            return;
    }
    auto *header = reinterpret_cast<MIDIHDR *>(param1);
    const DWORD recorded = header->dwBytesRecorded;
    if (recorded > 0) {
        // A deep copy, because the system refills the buffer once it is queued again below.
        const QByteArray bytes(header->lpData, qsizetype(recorded));
        self->pushMessage(bytes);
        emit self->midiThru(bytes);
    }
    header->dwFlags = 0;
    // A buffer handed back empty (by a reset) stays with the port.
    if (recorded != 0) {
        header->dwBytesRecorded = 0;
        midiInPrepareHeader(handle, header, sizeof *header);
        midiInAddBuffer(handle, header, sizeof *header);
    }
    self->portMutex_.unlock();
}

} // namespace kub::skpr::midi

#include "moc_InDevice.cpp"
