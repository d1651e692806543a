/*
 * Finds the area the instrument currently plays and, for the stage setting, makes another one
 * current by MIDI. Values travel through the communicator's work-memory reads and writes;
 * readCurrentNumber() fetches the raw number and each class's fromKeyboardNumber() turns it into a
 * memory type and an area number. Switching first needs the user-interface mode from
 * UimEnsureMode(), then reads the instrument's settings to choose the message form. A read without
 * an answer is kept apart from a real value of 0 where the difference matters.
 */
#include <sk/source/comm/AreaSwitchInfo.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QDebug>

namespace kub::skpr::data {

namespace PS = sysex::PS;
using ted::comm::KeyboardCommunicatorTed;
using enum sysex::PsParam::System::Id;

namespace {

// Spec parameters of the stage-setting switch.
constexpr int kSpecPatchPcEnable = 48;
constexpr int kSpecBasicCh = 53;
constexpr int kSpecMidiRxFlag = 72;

// Four attempts with three events each make at most 12 mode-change events before UimEnsureMode()
// gives up.
constexpr int kUimAttempts = 4;
constexpr int kUimEventsPerAttempt = 3;
constexpr int kUimModeChangeEvent = 21;
constexpr int kMidiSwitchMode = 2;
// Tone numbers 0 to 369 are presets; 370 is the first user tone.
constexpr int kFirstUserTone = 370;

KeyboardCommunicatorTed *communicator()
{
    return KeyboardCommunicatorTed::instance();
}

void writeValue(int category, int psId, int value)
{
    communicator()->sendParameterValue(category, psId, value, 0, 0, {}, PS::Work);
}

// A single work-memory value, or nothing when the instrument did not answer.
std::optional<int> readValue(int category, int psId)
{
    bool ok = false;
    const int value = communicator()->requestSingleValue(&ok, category, psId);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void sendChannelMessage(std::initializer_list<int> bytes)
{
    QByteArray message;
    // Keeps the low eight bits, so a status such as 0xB3 survives the conversion to a signed char.
    // Data bytes are not limited to 127 here; the caller has to do that.
    for (int b : bytes)
        message.append(char(b & 0xFF));
    communicator()->sendMidiMessage(message);
}

void sendUimEvents(bool firstAttempt)
{
    for (int i = 0; i < kUimEventsPerAttempt; ++i) {
        // The two parameters must be in place before the first event. Later attempts send only the
        // events.
        if (firstAttempt && i == 0) {
            writeValue(PS::System, SYSTEM_UIM_EVENT_PARAM1, 1);
            writeValue(PS::System, SYSTEM_UIM_EVENT_PARAM2, 0);
        }
        writeValue(PS::System, SYSTEM_UIM_EVENT, kUimModeChangeEvent);
    }
}

} // namespace

int AreaSwitchInfo::readCurrentNumber() const
{
    bool ok = false;
    const int value = communicator()->requestParameterValue(numberParameterCategory(), numberParameterId(), 0, 0,
                                                              numberParameterBlocks(), PS::Work, &ok);
    return ok ? value : -1;
}

bool AreaSwitchInfo::readCurrentAreaByNumber(int *memType, int *number) const
{
    const int value = readCurrentNumber();
    // Both outputs stay untouched when there is no answer.
    if (value == -1)
        return false;
    fromKeyboardNumber(value, memType, number);
    return true;
}

void PerformanceAreaSwitchInfo::fromKeyboardNumber(int value, int *memType, int *number) const
{
    *memType = PS::User;
    *number = value;
}

int PerformanceAreaSwitchInfo::switchByMidi(int number)
{
    if (!UimEnsureMode())
        return 1;
    const auto pcEnable = readValue(PS::Spec, kSpecPatchPcEnable);
    if (!pcEnable)
        return 1;
    const auto basicChannel = readValue(PS::Spec, kSpecBasicCh);
    if (!basicChannel)
        return 1;
    // The low four bits give channel 0 to 15, to be added to the status bytes: channel 3 makes
    // 0xB3 and 0xC3.
    const int channel = *basicChannel & 0x0F;

    // Firmware 1.10 would take the messages below for its own MIDI reception settings.
    const bool clearRx = currentKeyboardInfo && currentKeyboardInfo->needsMidiRxFlagClear();
    std::optional<int> rxFlag;
    if (clearRx) {
        // Read before it is overwritten, since the old value has to be written back at the end.
        // This is the last point that can return 1, so a failed switch has sent no channel
        // message.
        rxFlag = readValue(PS::Spec, kSpecMidiRxFlag);
        if (!rxFlag)
            return 1;
        writeValue(PS::Spec, kSpecMidiRxFlag, 0);
    }
    // The order matters: a 300 ms wait, the channel messages, a 500 ms wait, and only then the old
    // reception flag.
    communicator()->enqueueWait(kBeforeMs, KeyboardCommunicatorTed::kParameterQueue);
    const int controlChange = 0xB0 + channel;
    // With the setting on, the number goes as the low data byte of a non-registered parameter,
    // otherwise as a program change after a bank select. Either way it is a MIDI data byte and
    // must lie in 0 to 127.
    if (*pcEnable != 0) {
        sendChannelMessage({controlChange, 99, 36});
        sendChannelMessage({controlChange, 98, 0});
        sendChannelMessage({controlChange, 6, 64});
        sendChannelMessage({controlChange, 38, number});
        // Selects the null parameter, so that later data entry messages do not change the one
        // addressed above.
        sendChannelMessage({controlChange, 101, 127});
        sendChannelMessage({controlChange, 100, 127});
    } else {
        sendChannelMessage({controlChange, 0, 112});
        sendChannelMessage({controlChange, 32, 0});
        sendChannelMessage({0xC0 + channel, number});
    }
    communicator()->enqueueWait(kAfterMs, KeyboardCommunicatorTed::kParameterQueue);
    if (clearRx)
        writeValue(PS::Spec, kSpecMidiRxFlag, *rxFlag);
    return 0;
}

void SettingAreaSwitchInfo::fromKeyboardNumber(int, int *memType, int *number) const
{
    *memType = PS::Work;
    *number = 0;
}

bool SettingAreaSwitchInfo::readCurrentArea(int *memType, int *number) const
{
    // The value passed is ignored; the work area is fixed, so the instrument is not asked.
    fromKeyboardNumber(0, memType, number);
    return true;
}

bool ToneAreaSwitchInfo::toneNumberToArea(int toneNumber, int *categoryId, bool *preset, int *index)
{
    const KeyboardInfo *info = currentKeyboardInfo;
    *categoryId = info ? info->toneCategoryId(toneNumber) : 0;
    *index = info ? info->toneIndex(toneNumber) : 0;
    *preset = unsigned(toneNumber) < unsigned(kFirstUserTone);
    // A number the tone table does not hold has no category to count its presets.
    const auto *category = qobject_cast<const ToneDataCategory *>(DataCategory::fromCategoryId(*categoryId));
    // The outputs are already written at this point, but a user tone's index has not been reduced
    // by the preset count.
    if (!category)
        return false;
    // User tones follow the presets in the category's index: with 60 presets, index 65 becomes
    // user area 5.
    if (!*preset)
        *index -= category->presetCount();
    return true;
}

int ToneAreaSwitchInfo::toKeyboardNumber(int number) const
{
    const KeyboardInfo *info = currentKeyboardInfo;
    // Converts within the page's own category, not the one currentCategory() reads. Without
    // keyboard information the number is returned unchanged.
    return info ? info->toToneNumber(DataCategory::fromCategoryId(categoryId_), number, PS::Tone) : number;
}

int ToneAreaSwitchInfo::currentCategory() const
{
    // What the zone's work tone sounds on its key-on source.
    bool ok = false;
    const int type = communicator()->requestParameterValue(
        PS::Tone, sysex::PsParam::Tone::TONE_TONE_KEYON_TIMBRE_TYPE, 0, zone_, {}, PS::Work, &ok);
    // Without an answer -1 leads to NoCategory; a plain 0 would pass for a melody tone.
    switch (ok ? type : -1) {
    case 0:
    case 1:
    case 3:
    case 4:
        return PS::Melody;
    case 2:
        return PS::Drum;
    case 5:
        return PS::LayerTone;
    default:
        return PS::NoCategory;
    }
}

void ToneAreaSwitchInfo::fromKeyboardNumber(int value, int *memType, int *number) const
{
    int category = 0;
    bool preset = false;
    toneNumberToArea(value, &category, &preset, number);
    *memType = preset ? PS::Preset : PS::User;
}

bool UimEnsureMode()
{
    for (int attempt = 0; attempt < kUimAttempts; ++attempt) {
        writeValue(PS::System, SYSTEM_UIM_MODE_GET, 0);
        // The mode is checked before any event is sent, so an instrument already in mode 2 is left
        // as it is. No answer counts as the wrong mode and uses up an attempt.
        if (readValue(PS::System, SYSTEM_UIM_MODE).value_or(0) == kMidiSwitchMode)
            return true;
        sendUimEvents(attempt == 0);
    }
    return false;
}

void UimDumpState()
{
    writeValue(PS::System, SYSTEM_UIM_MODE_GET, 0);
    // A missing answer prints as 0, just like a real 0.
    qDebug().nospace() << readValue(PS::System, SYSTEM_UIM_MODE).value_or(0) << ' '
                       << readValue(PS::System, SYSTEM_UIM_SELECTED_MODE_STATE).value_or(0) << ' ';
    // From here on this is more than a printout: the event asks the instrument to change mode.
    writeValue(PS::System, SYSTEM_UIM_EVENT_PARAM1, 1);
    writeValue(PS::System, SYSTEM_UIM_EVENT_PARAM2, 0);
    writeValue(PS::System, SYSTEM_UIM_EVENT, kUimModeChangeEvent);
}

} // namespace kub::skpr::data

#include "moc_AreaSwitchInfo.cpp"
