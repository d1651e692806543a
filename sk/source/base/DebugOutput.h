#pragma once

// The program's debug output (the developers' traces: the data selector's window flags, the
// category of an area being cleared, ...) goes through one message handler, installed at start:
// silent in normal use, on stderr when it is asked for by Qt's logging rules (QT_LOGGING_RULES,
// QT_LOGGING_CONF) or in a debug build. Warnings and errors always pass on.

#include <QtGlobal>

namespace kub {

class DebugOutputFilter
{
public:
    // Whether the environment or the build asks for the debug output.
    static bool requested();

    // Puts the filter in front of the handler in place (Qt's own, which writes to stderr); debug
    // messages pass on only when shown. The handler in place before comes back with the filter's end.
    explicit DebugOutputFilter(bool shown = requested());
    ~DebugOutputFilter();

    DebugOutputFilter(const DebugOutputFilter &) = delete;
    DebugOutputFilter &operator=(const DebugOutputFilter &) = delete;

private:
    QtMessageHandler previous_;
    QtMessageHandler previousTarget_;
    bool previousShown_;
};

} // namespace kub
