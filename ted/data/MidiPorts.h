#pragma once

// Opening and closing the instrument's MIDI ports by port name, for the parameter editors.

#include <QString>

namespace kub::ted::data {

// True at once, changing nothing, when a pair of ports is open already; false, leaving the
// ports as they were, when either name is not among the ports (exact, in list order).
bool openMidiDevicesByName(const QString &inName, const QString &outName);
// The same with the names saved in the editor settings "MidiInDevice" and "MidiOutDevice".
bool openSavedMidiDevices();
void closeMidiDevices();

} // namespace kub::ted::data
