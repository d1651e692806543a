/*
 * Looks up the system's icon for a file suffix and keeps it in a process-wide table for later
 * calls.
 */
#include <sk/source/gui/FileTypeIcons.h>

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryFile>

namespace kub::skpr::gui {

QIcon FileTypeIcon(const QString &suffix)
{
    static QMutex mutex;
    static QHash<QString, QIcon> icons;
    QMutexLocker lock(&mutex);
    auto found = icons.constFind(suffix);
    if (found == icons.constEnd()) {
        // The icon provider is asked about a real file, so an empty temporary one with this suffix
        // is created; it is removed when sample goes out of scope.
        QTemporaryFile sample(QDir(QDir::tempPath()).filePath(QStringLiteral("XXXXXX.") + suffix));
        sample.open();
        found = icons.insert(suffix, QFileIconProvider().icon(QFileInfo(sample.fileName())));
    }
    return *found;
}

QIcon MidiFileIcon()
{
    return FileTypeIcon(QStringLiteral("mid"));
}

QIcon WaveFileIcon()
{
    return FileTypeIcon(QStringLiteral("wav"));
}

} // namespace kub::skpr::gui
