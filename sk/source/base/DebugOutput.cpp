#include <sk/source/base/DebugOutput.h>

#include <atomic>

namespace kub {

namespace {

// Messages come from every thread: the state the handler reads is atomic.
std::atomic<QtMessageHandler> target{nullptr};
std::atomic<bool> debugShown{false};

void filterMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && !debugShown)
        return;
    if (const QtMessageHandler next = target)
        next(type, context, message);
}

} // namespace

bool DebugOutputFilter::requested()
{
#ifndef QT_NO_DEBUG
    return true;
#else
    // The rules decide what reaches the handler; that they are given at all is the request.
    return qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_LOGGING_CONF");
#endif
}

DebugOutputFilter::DebugOutputFilter(bool shown)
    : previousTarget_(target), previousShown_(debugShown)
{
    debugShown = shown;
    // Installing returns the handler in place, which stays the one that writes.
    previous_ = qInstallMessageHandler(filterMessage);
    target = previous_;
}

DebugOutputFilter::~DebugOutputFilter()
{
    qInstallMessageHandler(previous_);
    target = previousTarget_;
    debugShown = previousShown_;
}

} // namespace kub
