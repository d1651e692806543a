#pragma once

// The debug output while it lives: the pages' developer traces ("Failed to Set Value: ...").

#include <QStringList>
#include <QtGlobal>

struct TraceLines {
    static QStringList &lines()
    {
        static QStringList collected;
        return collected;
    }
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &line) {
        lines() << line;
    });
    TraceLines() { lines().clear(); }
    ~TraceLines() { qInstallMessageHandler(previous); }
    TraceLines(const TraceLines &) = delete;
    TraceLines &operator=(const TraceLines &) = delete;
};
