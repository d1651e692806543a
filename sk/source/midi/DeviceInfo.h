#pragma once

#include <platform/winmm/mmsystem.h>

#include <QList>
#include <QString>

// A MIDI port as the system describes it.
class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;
    virtual QString name() const = 0;
};

namespace kub::skpr::midi {

class InDeviceInfo : public IDeviceInfo {
public:
    InDeviceInfo() = default;
    InDeviceInfo(UINT deviceId, const MIDIINCAPSW &caps) : deviceId_(deviceId), caps_(caps) {}

    QString name() const override;
    UINT deviceId() const { return deviceId_; }
    const MIDIINCAPSW &caps() const { return caps_; }
    // True for a port whose maker has no registered id; only such ports are searched.
    bool isUnmapped() const { return caps_.wMid == MM_UNMAPPED; }

private:
    UINT deviceId_ = 0;
    MIDIINCAPSW caps_{};
};

class OutDeviceInfo : public IDeviceInfo {
public:
    OutDeviceInfo() = default;
    OutDeviceInfo(UINT deviceId, const MIDIOUTCAPSW &caps) : deviceId_(deviceId), caps_(caps) {}

    QString name() const override;
    UINT deviceId() const { return deviceId_; }
    const MIDIOUTCAPSW &caps() const { return caps_; }
    bool isUnmapped() const { return caps_.wMid == MM_UNMAPPED; }

private:
    UINT deviceId_ = 0;
    MIDIOUTCAPSW caps_{};
};

class IDeviceInfoList {
public:
    virtual ~IDeviceInfoList() = default;
    virtual void refresh() = 0;
};

// The system's ports in device-number order; a port whose capabilities cannot be read is left
// out and the others keep their numbers.
class InDeviceInfoList : public IDeviceInfoList, public QList<InDeviceInfo> {
public:
    void refresh() override;
};

class OutDeviceInfoList : public IDeviceInfoList, public QList<OutDeviceInfo> {
public:
    void refresh() override;
};

} // namespace kub::skpr::midi
