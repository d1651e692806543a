#pragma once

#include <sk/source/comm/AbstractCommand.h>

#include <QByteArray>
#include <QVector>

namespace kub::skpr::sysex {
class Encoder;
}

namespace kub::skpr::comm {

// Base of the commands that exchange single parameters with the instrument.
class IndividualParameterCommand : public AbstractCommand {
    Q_OBJECT

public:
    using AbstractCommand::AbstractCommand;

public slots:
    void cancel() override;

protected:
    bool expectsReplies() const override { return true; }

    // Sends the request and waits for the reply that answers it; empty (error 1, and the command
    // finishes) without one.
    QVector<int> request(const sysex::Encoder &encoder);
    // The same exchange, leaving the command's error and course alone when no reply comes.
    QVector<int> ask(const sysex::Encoder &encoder);
    // Takes replies until one answers request (any IPS when request is empty), or the reply
    // time-out has passed since the call; empty then.
    QVector<int> awaitReply(const QByteArray &request);
    void sendOnly(const sysex::Encoder &encoder);
};

} // namespace kub::skpr::comm
