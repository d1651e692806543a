/*
 * Lists the winmm MIDI ports by asking for the capabilities of each device number in turn, and
 * turns their fixed-size name fields into strings.
 */
#include <sk/source/midi/DeviceInfo.h>

namespace kub::skpr::midi {

namespace {

QString nameOf(const char16_t (&name)[MAXPNAMELEN])
{
    // A name that fills the whole array has no terminator, so the count also stops at MAXPNAMELEN.
    qsizetype n = 0;
    while (n < MAXPNAMELEN && name[n] != 0)
        ++n;
    return QString::fromUtf16(name, n);
}

} // namespace

QString InDeviceInfo::name() const
{
    return nameOf(caps_.szPname);
}

QString OutDeviceInfo::name() const
{
    return nameOf(caps_.szPname);
}

void InDeviceInfoList::refresh()
{
    clear();
    const UINT n = midiInGetNumDevs();
    for (UINT id = 0; id < n; ++id) {
        MIDIINCAPSW caps{};
        // If id 1 of three fails, ids 0 and 2 land at positions 0 and 1, so a port is opened by
        // deviceId(), not by its place in the list.
        if (midiInGetDevCapsW(id, &caps, sizeof caps) == MMSYSERR_NOERROR)
            append(InDeviceInfo(id, caps));
    }
}

void OutDeviceInfoList::refresh()
{
    clear();
    const UINT n = midiOutGetNumDevs();
    for (UINT id = 0; id < n; ++id) {
        MIDIOUTCAPSW caps{};
        if (midiOutGetDevCapsW(id, &caps, sizeof caps) == MMSYSERR_NOERROR)
            append(OutDeviceInfo(id, caps));
    }
}

} // namespace kub::skpr::midi
