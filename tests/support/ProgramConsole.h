#pragma once

// What the program's console would show while it lives: the program's message handler in front of
// a recorder that stands in for stderr.

#include <sk/source/base/DebugOutput.h>
#include <tests/support/TraceLines.h>

#include <algorithm>

struct ProgramConsole {
    explicit ProgramConsole(bool debugAskedFor) : filter(debugAskedFor) {}

    const QStringList &lines() const { return TraceLines::lines(); }
    bool hasLineStartingWith(const QString &start) const
    {
        return std::any_of(lines().begin(), lines().end(), [&](const QString &line) { return line.startsWith(start); });
    }

    TraceLines written; // stderr
    kub::DebugOutputFilter filter;
};
