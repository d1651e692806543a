#pragma once

// How the parameter edit pages find which stored area the instrument currently plays for them,
// and how they make another one current: by writing the parameter that holds the current number,
// or, for the stage setting, by MIDI channel messages.

#include <sk/source/ps/PsCatalog.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QObject>

namespace kub::skpr::data {

using sysex::BlockNumber;

class AreaSwitchInfo : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual int numberParameterCategory() const = 0;
    virtual int numberParameterId() const = 0;
    virtual BlockNumber numberParameterBlocks() const { return {}; }
    virtual int numberParameterIndex() const { return 0; }
    // An area number of the page's category as the instrument numbers it.
    virtual int toKeyboardNumber(int number) const = 0;
    virtual int currentCategory() const = 0;
    virtual void fromKeyboardNumber(int value, int *memType, int *number) const = 0;
    virtual bool readCurrentArea(int *memType, int *number) const = 0;
    virtual bool isSwitchable() const = 0;
    virtual bool switchesByMidi() const { return false; }
    // 0 when everything was queued, 1 when the instrument did not answer first.
    virtual int switchByMidi(int number) { Q_UNUSED(number); return 0; }

    // The current-number value, or -1 without an answer.
    int readCurrentNumber() const;

protected:
    bool readCurrentAreaByNumber(int *memType, int *number) const;
};

// The stage setting: its number is SPEC_PATCH_NUMBER; it is switched by MIDI.
class PerformanceAreaSwitchInfo : public AreaSwitchInfo {
    Q_OBJECT

public:
    using AreaSwitchInfo::AreaSwitchInfo;

    static constexpr int kBeforeMs = 300;
    static constexpr int kAfterMs = 500;

    int numberParameterCategory() const override { return sysex::PS::Spec; }
    int numberParameterId() const override { return 0; }
    int toKeyboardNumber(int number) const override { return number; }
    int currentCategory() const override { return sysex::PS::Patch; }
    void fromKeyboardNumber(int value, int *memType, int *number) const override;
    bool readCurrentArea(int *memType, int *number) const override { return readCurrentAreaByNumber(memType, number); }
    bool isSwitchable() const override { return true; }
    bool switchesByMidi() const override { return true; }
    int switchByMidi(int number) override;
};

// The system settings: always the one work area; not switched.
class SettingAreaSwitchInfo : public AreaSwitchInfo {
    Q_OBJECT

public:
    using AreaSwitchInfo::AreaSwitchInfo;

    int numberParameterCategory() const override { return sysex::PS::NoCategory; }
    int numberParameterId() const override { return 0; }
    int toKeyboardNumber(int number) const override { return number; }
    int currentCategory() const override { return sysex::PS::Spec; }
    void fromKeyboardNumber(int value, int *memType, int *number) const override;
    bool readCurrentArea(int *memType, int *number) const override;
    bool isSwitchable() const override { return false; }
};

// The tone of one zone: its number is the zone's PATCH_PART_TONE_NUM, a global tone number.
class ToneAreaSwitchInfo : public AreaSwitchInfo {
    Q_OBJECT

public:
    ToneAreaSwitchInfo(int categoryId, int zone, QObject *parent = nullptr)
        : AreaSwitchInfo(parent), categoryId_(categoryId), zone_(zone)
    {
    }

    // Splits a global tone number: its tone category, whether it is a preset, and its index
    // within the category's preset or user area. False for a number the tone table lacks.
    static bool toneNumberToArea(int toneNumber, int *categoryId, bool *preset, int *index);

    int numberParameterCategory() const override { return sysex::PS::Patch; }
    int numberParameterId() const override { return sysex::PsParam::Patch::PATCH_PART_TONE_NUM; }
    BlockNumber numberParameterBlocks() const override { return {quint16(zone_)}; }
    int toKeyboardNumber(int number) const override;
    int currentCategory() const override;
    void fromKeyboardNumber(int value, int *memType, int *number) const override;
    bool readCurrentArea(int *memType, int *number) const override { return readCurrentAreaByNumber(memType, number); }
    bool isSwitchable() const override { return true; }

private:
    int categoryId_;
    int zone_;
};

// Brings the instrument's user-interface mode to 2, which switching by MIDI needs.
bool UimEnsureMode();
// Prints the UIM mode and selected-mode state to the debug output and asks for a mode change.
void UimDumpState();

} // namespace kub::skpr::data
