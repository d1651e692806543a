/*
 * Opens the keyboard communicator's MIDI ports as a pair, chosen by name. Saved names come from
 * the process-wide settings, are looked up in the handler's refreshed device lists and are then
 * opened together.
 */
#include <ted/data/MidiPorts.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/midi/DeviceHandler.h>

#include <algorithm>

namespace kub::ted::data {

namespace {

skpr::midi::DeviceHandler *deviceHandler()
{
    return keyboardCommunicatorTed()->deviceHandler();
}

} // namespace

bool openMidiDevicesByName(const QString &inName, const QString &outName)
{
    skpr::midi::DeviceHandler *handler = deviceHandler();
    if (handler->isOpen())
        return true;
    // Refreshing must come before the searches, since the iterators found below point into these
    // lists.
    handler->refreshDeviceLists();
    const auto in = std::find_if(handler->inDeviceInfoList.cbegin(), handler->inDeviceInfoList.cend(),
                                 [&](const auto &i) { return i.name() == inName; });
    const auto out = std::find_if(handler->outDeviceInfoList.cbegin(), handler->outDeviceInfoList.cend(),
                                  [&](const auto &o) { return o.name() == outName; });
    // Both names are settled before open(), so one missing port never leaves the other opened
    // alone.
    if (in == handler->inDeviceInfoList.cend() || out == handler->outDeviceInfoList.cend())
        return false;
    return handler->open(*in, *out);
}

bool openSavedMidiDevices()
{
    QHash<QString, QVariant> &settings = EditorSettings::instance()->values;
    // An absent setting gives empty text, which is then searched for like any other name.
    const QString in = settings[QStringLiteral("MidiInDevice")].toString();
    const QString out = settings[QStringLiteral("MidiOutDevice")].toString();
    return openMidiDevicesByName(in, out);
}

void closeMidiDevices()
{
    deviceHandler()->close();
}

} // namespace kub::ted::data
