#include <sk/source/comm/IndividualParameterCommand.h>

#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/Encoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>

#include <QDeadlineTimer>

namespace kub::skpr::comm {

QVector<int> IndividualParameterCommand::request(const sysex::Encoder &encoder)
{
    if (!checkDevice())
        return {};
    const QVector<int> values = ask(encoder);
    if (values.isEmpty()) {
        setErrorCode(CommandErrorCode::Communication);
        finish();
    }
    return values;
}

QVector<int> IndividualParameterCommand::ask(const sysex::Encoder &encoder)
{
    if (!deviceHandler() || !deviceHandler()->isOpen())
        return {};
    noteActivity();
    deviceHandler()->clearReceived();
    const QByteArray bytes = encoder.encode();
    deviceHandler()->send(bytes);
    return awaitReply(bytes);
}

QVector<int> IndividualParameterCommand::awaitReply(const QByteArray &request)
{
    const QDeadlineTimer deadline(replyTimeout());
    sysex::IPSDecoder decoder;
    if (!request.isEmpty())
        decoder.setRequest(request);
    for (;;) {
        const QByteArray message = deviceHandler()->takeReceived();
        if (!message.isEmpty()) {
            try {
                decoder.decode(message);
                return decoder.values();
            } catch (const sysex::msg_error &) {
                // Another kind of message, or a reply to another request: not ours.
            }
            continue;
        }
        // A query its asker dropped (a dialog closed) frees the queue for what comes after it.
        if (deadline.hasExpired() || !deviceHandler()->isOpen() || (onlyAsks() && isCancelled()))
            return {};
        deviceHandler()->waitForReceived(int(deadline.remainingTime()));
    }
}

void IndividualParameterCommand::cancel()
{
    AbstractCommand::cancel();
    // A query waiting for its reply stops waiting (see awaitReply); dropped in the instant between
    // its look and its wait, it ends at its reply time as before.
    if (onlyAsks() && deviceHandler())
        deviceHandler()->wakeWaiters();
}

void IndividualParameterCommand::sendOnly(const sysex::Encoder &encoder)
{
    noteActivity();
    deviceHandler()->send(encoder.encode());
}

} // namespace kub::skpr::comm

#include "moc_IndividualParameterCommand.cpp"
