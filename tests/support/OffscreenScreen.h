#pragma once

// A larger screen for a test on the offscreen platform, whose own is 800 × 800: windows that open
// "as large as the screen allows" need room to show it. Call it before the application is made;
// on any other platform it does nothing.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTemporaryFile>

inline bool useOffscreenScreenOfSize(QSize size)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return true;
    // The platform reads the file when the application is made; it goes when the process ends.
    static QTemporaryFile configuration;
    if (!configuration.open())
        return false;
    configuration.write(QStringLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                       "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                                .arg(size.width())
                                .arg(size.height())
                                .toUtf8());
    if (!configuration.flush())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName().toLocal8Bit());
    return true;
}
