#include <sk/source/etc/settings/Settings.h>

#include <platform/win32/RuntimeFolder.h>
#include <platform/win32/ShellFolders.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace kub::skpr::etc {

namespace {

QRect availableScreenArea()
{
    const QScreen *screen =
            qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

const QString tabGroup = QStringLiteral("DetachableTab");

// X11 keeps a window's width and height in 16 signed bits: a larger side is no size a window had.
constexpr qint64 kLargestWindowSide = 32767;

// Whether a stored rectangle is one a window can take. A size larger than the screen is (a monitor
// removed since); one beyond any window is a corrupt file: the window would be as large as the
// system allows and too busy drawing itself to close. Edges beyond int never come here: the
// settings file reads such a rectangle as missing.
bool isWindowGeometry(const QRect &stored)
{
    return stored.width() <= kLargestWindowSide && stored.height() <= kLargestWindowSide;
}

QString detachedKey(const QString &id)
{
    return tabGroup + QStringLiteral("/%1-Detached").arg(id);
}

QString geometryKey(const QString &id)
{
    return tabGroup + QStringLiteral("/%1-Geometry").arg(id);
}

} // namespace

Settings *Settings::instance()
{
    // Made once, whichever thread asks first; kept until the process ends.
    static Settings *const settings = [] {
        qRegisterMetaType<DetachableTabSettings>("kub::skpr::etc::DetachableTabSettings");
        return new Settings;
    }();
    return settings;
}

Settings::Settings()
    : Settings(QSettings(QSettings::IniFormat, QSettings::UserScope, organisationName(), QStringLiteral("settings"))
                       .fileName())
{
}

Settings::Settings(const QString &path) : file(path)
{
    defaultDataDirectory = QDir(documentsFolder()).absoluteFilePath(organisationName() + QStringLiteral("/Data"));
    windowGeometry = centredWindowGeometry(availableScreenArea());
    load();
}

QRect Settings::centredWindowGeometry(const QRect &available)
{
    QRect geometry(0, 0, 800, 600);
    geometry.moveCenter(available.center());
    return geometry;
}

void Settings::createDirectoryIfMissing(const QString &path)
{
    QDir().mkpath(path);
}

void Settings::load()
{
    mainDataDirectory = file.value(QStringLiteral("DataDirectory"), defaultDataDirectory).toString();
    emit loadedMainDataDirectory(mainDataDirectory);
    lastConnectedModel = file.value(QStringLiteral("LastConnectedModel"), lastConnectedModel).toString();
    emit loadedLastConnectedModel(lastConnectedModel);
    lastConnectedRevision = file.value(QStringLiteral("LastConnectedRevision"), lastConnectedRevision).toUInt();
    emit loadedLastConnectedRevision(lastConnectedRevision);
    sdCardDirectory = file.value(QStringLiteral("SdCardDirectory"), sdCardDirectory).toString();
    emit loadedSdCardDirectory(sdCardDirectory);
    const QRect storedGeometry = file.value(QStringLiteral("WindowGeometry"), windowGeometry).toRect();
    if (isWindowGeometry(storedGeometry))
        windowGeometry = storedGeometry;
    emit loadedWindowGeometry(windowGeometry);

    midiAutoSearch = file.value(QStringLiteral("Midi/AutoSearch"), true).toBool();
    midiInDevice = file.value(QStringLiteral("Midi/In"), QString()).toString();
    midiOutDevice = file.value(QStringLiteral("Midi/Out"), QString()).toString();
    const uint storedWaitTime = file.value(QStringLiteral("Midi/OutWaitTime"), 0u).toUInt();
    midiOutWaitTime = storedWaitTime <= kLongestMidiOutWaitTimeMs ? storedWaitTime : 0;

    phraseConverterSetting = PhraseConverterSetting::load(file);
}

void Settings::save()
{
    file.setValue(QStringLiteral("DataDirectory"), mainDataDirectory);
    file.setValue(QStringLiteral("LastConnectedModel"), lastConnectedModel);
    file.setValue(QStringLiteral("LastConnectedRevision"), lastConnectedRevision);
    file.setValue(QStringLiteral("SdCardDirectory"), sdCardDirectory);
    file.setValue(QStringLiteral("WindowGeometry"), windowGeometry);

    file.setValue(QStringLiteral("Midi/AutoSearch"), midiAutoSearch);
    file.setValue(QStringLiteral("Midi/In"), midiInDevice);
    file.setValue(QStringLiteral("Midi/Out"), midiOutDevice);
    file.setValue(QStringLiteral("Midi/OutWaitTime"), midiOutWaitTime);

    phraseConverterSetting.save(file);
    // Not reported: a failed write leaves the old file, and the next save writes every key again.
    file.save();
}

void Settings::saveDetachableTabSettings(DetachableTabSettings s)
{
    saveDetachableTabSettings(QList<DetachableTabSettings>{s});
}

void Settings::saveDetachableTabSettings(const QList<DetachableTabSettings> &records)
{
    for (const DetachableTabSettings &s : records) {
        file.setValue(detachedKey(s.id), s.detached);
        // A maximised window keeps the size it had before.
        if (!s.maximized)
            file.setValue(geometryKey(s.id), s.geometry);
    }
    file.save();
}

void Settings::loadDetachableTabSettings(DetachableTabSettings &s, QString id)
{
    s.detached = file.value(detachedKey(id), false).toBool();
    const QRect storedGeometry = file.value(geometryKey(id), QRect()).toRect();
    s.geometry = isWindowGeometry(storedGeometry) ? storedGeometry : QRect();
}

bool Settings::anyDetachableTabDetached()
{
    const QString suffix = QStringLiteral("-Detached");
    const QStringList keys = file.childKeys(tabGroup);
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
        return key.endsWith(suffix) && file.value(tabGroup + QLatin1Char('/') + key).toBool();
    });
}

} // namespace kub::skpr::etc

#include "moc_Settings.cpp"
