#include "IndividualParameterCommand.h"

#include <DeviceHandler.h>
#include <Encoder.h>
#include <IPSDecoder.h>
#include <MsgError.h>

#include <QElapsedTimer>
#include <QThread>

namespace kub::skpr::comm {

QVector<int> IndividualParameterCommand::request(const sysex::Encoder &encoder)
{
    if (!checkDevice())
        return {};
    deviceHandler()->clearReceived();
    const QByteArray bytes = encoder.encode();
    deviceHandler()->send(bytes);
    return waitReply(bytes);
}

QVector<int> IndividualParameterCommand::waitReply(const QByteArray &request)
{
    QElapsedTimer timer;
    timer.start();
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
        }
        if (timer.elapsed() > replyTimeout()) {
            setErrorCode(CommandErrorCode::Communication);
            finish();
            return {};
        }
        if (message.isEmpty())
            QThread::msleep(1);
    }
}

void IndividualParameterCommand::sendOnly(const sysex::Encoder &encoder)
{
    deviceHandler()->send(encoder.encode());
}

} // namespace kub::skpr::comm
