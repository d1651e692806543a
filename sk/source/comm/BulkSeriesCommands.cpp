/*
 * The two protocol commands send their messages and finish without waiting for an answer. The
 * composite owns the commands added to it, runs them in that order inside its own step and gathers
 * one result for each, so its result is a list that matches the commands by position.
 */
#include <sk/source/comm/BulkSeriesCommands.h>

#include <sk/source/midi/sysex/ControlEncoders.h>

#include <QThread>

namespace kub::skpr::comm {

namespace PS = sysex::PS;

MultipleBulkSendEndCommand::MultipleBulkSendEndCommand(midi::DeviceHandler *handler, int category, int number,
                                                       QObject *parent)
    : BulkDumpCommand(handler, category, number, nullptr, parent)
{
    memType = PS::NoMemType; // chosen when it runs
}

void MultipleBulkSendEndCommand::executeStep()
{
    int mem = memType;
    // With no memory type set by then, a category that has user areas ends its series on User; one
    // whose user count is 0 ends it on Work.
    if (mem == PS::NoMemType)
        mem = sysex::PsGetCategoryInfo(PS::Category(category())).user.count != 0 ? PS::User : PS::Work;
    sendMessage(sysex::EBSEncoder(category(), mem, quint16(number())));
    finish();
}

RejectCommand::RejectCommand(midi::DeviceHandler *handler, int category, int number, QObject *parent)
    : BulkDumpCommand(handler, category, number, nullptr, parent)
{
}

void RejectCommand::executeStep()
{
    sendMessage(sysex::EXIEncoder());
    QThread::msleep(kPauseMs);
    sendMessage(sysex::RJCEncoder(category(), PS::User, quint16(number())));
    finish();
}

ComplexCommand::ComplexCommand(QObject *parent) : AbstractCommand(nullptr, parent) {}

void ComplexCommand::addCommand(AbstractCommand *command)
{
    command->setParent(this);
    commands_.append(command);
}

void ComplexCommand::executeStep()
{
    for (AbstractCommand *command : commands_) {
        QVariant r;
        // A direct connection fills r before run() returns. It has to be cut in the same turn,
        // because the lambda refers to a local. A command that delivers nothing still adds an
        // invalid QVariant, which keeps the positions aligned.
        connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, [&r](const QVariant &v) { r = v; },
                Qt::DirectConnection);
        command->run();
        disconnect(command, qOverload<QVariant>(&AbstractCommand::finished), this, nullptr);
        results_ << r;
    }
    finish();
}

} // namespace kub::skpr::comm

#include "moc_BulkSeriesCommands.cpp"
