#include "AbstractCommand.h"

#include "CommandResults.h"

#include <DeviceHandler.h>
#include <InDevice.h>
#include <OutDevice.h>


namespace kub::skpr::comm {

namespace {

std::atomic_int defaultReplyTimeoutMs{AbstractCommand::kDefaultReplyTimeoutMs};

} // namespace

AbstractCommand::AbstractCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : QObject(parent), deviceHandler_(deviceHandler), replyTimeout_(defaultReplyTimeoutMs)
{
    registerCommandResultTypes();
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
    errorCode_ = CommandErrorCode::Cancelled;
    cancelFlag_ = true;
}

void AbstractCommand::setSuspended(bool b)
{
    suspended_ = b;
}

void AbstractCommand::run()
{
    if (isCancelled())
        finish();
    if (expectsReplies() && deviceHandler_)
        deviceHandler_->clearReceived();
    if (deviceHandler_ && !deviceHandler_->isOpen()) {
        errorCode_ = CommandErrorCode::Communication;
        finish();
    }
    emit started(info());
    runSteps();
    const QVariant r = result();
    if (r.typeId() == QMetaType::QString)
        emit finished(r.toString());
    emit finished(r);
}

void AbstractCommand::runSteps()
{
    guarded([this] { prepare(); });
    while (!finishedFlag_)
        guarded([this] { executeStep(); });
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
