/*
 * Carries a command from its queue to its finished signal and settles the races between the thread
 * that runs it and those that cancel or drop it. The atomic phase_ leaves Queued only once, so
 * either run() or abandon()/discard() gets the command. Errors, thrown or set, collect in
 * errorCode_, and finish() ends the step loop and passes the cancel on to the series. Both run()
 * and discard() close with emitEnd(), so listeners get started and finished either way.
 */
#include <sk/source/comm/AbstractCommand.h>

#include <sk/source/comm/CommandRegistry.h>
#include <sk/source/comm/CommandResults.h>

#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/InDevice.h>
#include <sk/source/midi/OutDevice.h>

#include <QThread>

namespace kub::skpr::comm {

namespace {

std::atomic_int defaultReplyTimeoutMs{AbstractCommand::kDefaultReplyTimeoutMs};

} // namespace

AbstractCommand::AbstractCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : QObject(parent), deviceHandler_(deviceHandler), replyTimeout_(defaultReplyTimeoutMs)
{
    clock_.start();
    registerCommandResultTypes();
}

CommandPtr adoptCommand(AbstractCommand *command)
{
    return CommandPtr(command, [](AbstractCommand *c) {
        // The registry must let go first, so that it cannot reach a command being destroyed. The
        // deleteLater() branch needs an event loop in the command's own thread.
        CommandRegistry::release(c);
        if (c->thread() == QThread::currentThread())
            delete c;
        else
            c->deleteLater();
    });
}

AbstractCommand::~AbstractCommand() = default;

void AbstractCommand::setDefaultReplyTimeout(int ms)
{
    defaultReplyTimeoutMs = ms;
}

int AbstractCommand::defaultReplyTimeout()
{
    return defaultReplyTimeoutMs;
}

bool AbstractCommand::isCancelled()
{
    return cancelFlag_;
}

void AbstractCommand::cancel()
{
    int none = CommandErrorCode::None;
    // Only None is replaced: a command that already failed with MemoryFull (2) keeps 2 and does
    // not become Cancelled (5).
    errorCode_.compare_exchange_strong(none, CommandErrorCode::Cancelled);
    cancelFlag_ = true;
}

bool AbstractCommand::abandon()
{
    int queued = Queued;
    if (!phase_.compare_exchange_strong(queued, Abandoned))
        return false;
    cancel();
    return true;
}

void AbstractCommand::discard()
{
    int queued = Queued;
    phase_.compare_exchange_strong(queued, Abandoned);
    cancel();
    // prepare(), the steps and finalize() are skipped, and so is finish(), so dropping a command
    // does not cancel its series.
    emit started(info());
    emitEnd();
}

void AbstractCommand::noteActivity()
{
    lastActivityMs_ = clock_.elapsed();
}

qint64 AbstractCommand::quietMs() const
{
    return clock_.elapsed() - lastActivityMs_;
}

void AbstractCommand::setSuspended(bool b)
{
    suspended_ = b;
}

void AbstractCommand::run()
{
    // An abandoned command is already cancelled: it goes by without asking the instrument.
    int queued = Queued;
    phase_.compare_exchange_strong(queued, Running);
    noteActivity();
    if (isCancelled())
        finish();
    if (expectsReplies() && deviceHandler_)
        deviceHandler_->clearReceived();
    // A command without a handler goes on, unlike in checkDevice(), where a null handler counts as
    // closed.
    if (deviceHandler_ && !deviceHandler_->isOpen()) {
        errorCode_ = CommandErrorCode::Communication;
        finish();
    }
    emit started(info());
    runSteps();
    emitEnd();
}

void AbstractCommand::emitEnd()
{
    const QVariant r = result();
    if (r.typeId() == QMetaType::QString)
        emit finished(r.toString());
    emit finished(r);
}

void AbstractCommand::runSteps()
{
    // prepare() and finalize() run even when the command is already finished, cancelled ones
    // included; only the steps are skipped.
    guarded([this] { prepare(); });
    while (!finishedFlag_) {
        noteActivity();
        guarded([this] { executeStep(); });
    }
    guarded([this] { finalize(); });
}

template <typename Work>
void AbstractCommand::guarded(Work &&work)
{
    try {
        work();
    } catch (CommandErrorCode::T code) {
        errorCode_ = code;
        finish();
    } catch (...) {
        errorCode_ = CommandErrorCode::Other;
        finish();
    }
}

void AbstractCommand::finish()
{
    finishedFlag_ = true;
    if (errorCode_ != CommandErrorCode::None) {
        // The series' cancel may come back to this very command: it keeps its own error.
        const int code = errorCode_;
        // The relay is a direct connection, so cancel() may run on this object inside the emit and
        // raise the flag; both values are put back afterwards.
        const bool cancelled = cancelFlag_;
        emit cancelRequested();
        errorCode_ = code;
        cancelFlag_ = cancelled;
    }
}

bool AbstractCommand::checkDevice()
{
    if (deviceHandler_ && deviceHandler_->isOpen())
        return true;
    errorCode_ = CommandErrorCode::Communication;
    finish();
    return false;
}

} // namespace kub::skpr::comm

#include "moc_AbstractCommand.cpp"
