/*
 * Each command does its work in a single step and then calls finish(), which a new command must do
 * too. Only the parameter read brings back a result; the writes and the wait return an empty
 * QVariant.
 */
#include <sk/source/comm/ParameterCommands.h>

#include <sk/source/comm/CommandResults.h>

#include <sk/source/midi/DeviceHandler.h>

#include <QThread>

namespace kub::ted::comm {

IprExecuteCommand::IprExecuteCommand(skpr::midi::DeviceHandler *handler, const skpr::sysex::IPREncoder &encoder,
                                     QObject *parent)
    : IndividualParameterCommand(handler, parent), encoder_(encoder)
{
}

void IprExecuteCommand::executeStep()
{
    // Stored before finish(), so that result() has the values once the command has ended.
    values_ = request(encoder_);
    finish();
}

QVariant IprExecuteCommand::result() const
{
    return QVariant::fromValue(IprExecuteCommandResult{values_});
}

IpsExecuteCommand::IpsExecuteCommand(skpr::midi::DeviceHandler *handler, const skpr::sysex::IPSEncoder &encoder,
                                     QObject *parent)
    : IndividualParameterCommand(handler, parent), encoder_(encoder)
{
}

void IpsExecuteCommand::executeStep()
{
    sendOnly(encoder_);
    finish();
}

MidiOutCommand::MidiOutCommand(skpr::midi::DeviceHandler *handler, const QByteArray &bytes, QObject *parent)
    : AbstractCommand(handler, parent), bytes_(bytes)
{
}

void MidiOutCommand::executeStep()
{
    deviceHandler()->send(bytes_);
    finish();
}

WaitCommand::WaitCommand(int milliseconds, QObject *parent) : AbstractCommand(nullptr, parent), milliseconds_(milliseconds)
{
}

void WaitCommand::executeStep()
{
    // Sleeps on the thread that runs the step. A negative time counts as 0, since the cast to
    // ulong would turn it into an enormous wait.
    QThread::msleep(ulong(qMax(milliseconds_, 0)));
    finish();
}

} // namespace kub::ted::comm

#include "moc_ParameterCommands.cpp"
