#pragma once

// The tone editors' single-parameter read and write, and the commands that send raw MIDI or wait.

#include <sk/source/comm/IndividualParameterCommand.h>

#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>

namespace kub::ted::comm {

using skpr::comm::AbstractCommand;
using skpr::comm::IndividualParameterCommand;

// Reads the values one IPR asks for.
class IprExecuteCommand : public IndividualParameterCommand {
    Q_OBJECT

public:
    bool onlyAsks() const override { return true; }
    IprExecuteCommand(skpr::midi::DeviceHandler *handler, const skpr::sysex::IPREncoder &encoder,
                      QObject *parent = nullptr);

protected:
    void executeStep() override;
    QVariant result() const override;

private:
    skpr::sysex::IPREncoder encoder_;
    QVector<int> values_;
};

// Writes the values of one IPS; no reply.
class IpsExecuteCommand : public IndividualParameterCommand {
    Q_OBJECT

public:
    IpsExecuteCommand(skpr::midi::DeviceHandler *handler, const skpr::sysex::IPSEncoder &encoder,
                      QObject *parent = nullptr);

protected:
    void executeStep() override;
    QVariant result() const override { return {}; }

private:
    skpr::sysex::IPSEncoder encoder_;
};

// Sends MIDI bytes unchanged.
class MidiOutCommand : public AbstractCommand {
    Q_OBJECT

public:
    MidiOutCommand(skpr::midi::DeviceHandler *handler, const QByteArray &bytes, QObject *parent = nullptr);

protected:
    void executeStep() override;
    QVariant result() const override { return {}; }
    bool expectsReplies() const override { return false; }

private:
    QByteArray bytes_;
};

// Holds the queue for a while; needs no port.
class WaitCommand : public AbstractCommand {
    Q_OBJECT

public:
    WaitCommand(int milliseconds, QObject *parent = nullptr);

protected:
    void executeStep() override;
    QVariant result() const override { return {}; }
    bool expectsReplies() const override { return false; }

private:
    int milliseconds_;
};

} // namespace kub::ted::comm
