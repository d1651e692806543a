#include <sk/source/etc/settings/Settings.h>

#include <platform/win32/ShellFolders.h>

#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>

#include <limits>

namespace kub::skpr::etc {

namespace {

const QString organisationName = QStringLiteral("VORAN/LBQ/") + QStringLiteral("TonalisQN4T");

QRect availableScreenArea()
{
    const QScreen *screen =
            qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// X11 keeps a window's width and height in 16 signed bits: a larger side is no size a window had.
constexpr qint64 kLargestWindowSide = 32767;

// Whether a stored rectangle is one a window can take. A size larger than the screen is (a monitor
// removed since); one beyond any window, or edges beyond int, is a corrupt file: the window would
// be as large as the system allows and too busy drawing itself to close.
bool isWindowGeometry(const QRect &stored)
{
    // The rectangle is read as left, top, width and height, its far edges summed in int, where they
    // may have wrapped; wrapping arithmetic gives the stored width and height back exactly.
    const auto length = [](int first, int last) { return qint64(int(quint32(last) - quint32(first) + 1u)); };
    const auto fits = [](int first, qint64 side) {
        const qint64 last = first + side - 1;
        return side <= kLargestWindowSide && last >= std::numeric_limits<int>::min() &&
               last <= std::numeric_limits<int>::max();
    };
    return fits(stored.left(), length(stored.left(), stored.right())) &&
           fits(stored.top(), length(stored.top(), stored.bottom()));
}

QString detachedKey(const QString &id)
{
    return QStringLiteral("%1-Detached").arg(id);
}

QString geometryKey(const QString &id)
{
    return QStringLiteral("%1-Geometry").arg(id);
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
    : settings(new QSettings(QSettings::IniFormat, QSettings::UserScope, organisationName, QStringLiteral("settings"),
                             this))
{
    defaultDataDirectory = QDir(documentsFolder()).absoluteFilePath(organisationName + QStringLiteral("/Data"));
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
    mainDataDirectory = settings->value(QStringLiteral("DataDirectory"), defaultDataDirectory).toString();
    emit loadedMainDataDirectory(mainDataDirectory);
    lastConnectedModel = settings->value(QStringLiteral("LastConnectedModel"), lastConnectedModel).toString();
    emit loadedLastConnectedModel(lastConnectedModel);
    lastConnectedRevision = settings->value(QStringLiteral("LastConnectedRevision"), lastConnectedRevision).toUInt();
    emit loadedLastConnectedRevision(lastConnectedRevision);
    sdCardDirectory = settings->value(QStringLiteral("SdCardDirectory"), sdCardDirectory).toString();
    emit loadedSdCardDirectory(sdCardDirectory);
    const QRect storedGeometry = settings->value(QStringLiteral("WindowGeometry"), windowGeometry).toRect();
    if (isWindowGeometry(storedGeometry))
        windowGeometry = storedGeometry;
    emit loadedWindowGeometry(windowGeometry);

    settings->beginGroup(QStringLiteral("Midi"));
    midiAutoSearch = settings->value(QStringLiteral("AutoSearch"), true).toBool();
    midiInDevice = settings->value(QStringLiteral("In")).toString();
    midiOutDevice = settings->value(QStringLiteral("Out")).toString();
    midiOutWaitTime = settings->value(QStringLiteral("OutWaitTime"), 0u).toUInt();
    settings->endGroup();

    phraseConverterSetting = PhraseConverterSetting::load(*settings);
}

void Settings::save()
{
    settings->setValue(QStringLiteral("DataDirectory"), mainDataDirectory);
    settings->setValue(QStringLiteral("LastConnectedModel"), lastConnectedModel);
    settings->setValue(QStringLiteral("LastConnectedRevision"), lastConnectedRevision);
    settings->setValue(QStringLiteral("SdCardDirectory"), sdCardDirectory);
    settings->setValue(QStringLiteral("WindowGeometry"), windowGeometry);

    settings->beginGroup(QStringLiteral("Midi"));
    settings->setValue(QStringLiteral("AutoSearch"), midiAutoSearch);
    settings->setValue(QStringLiteral("In"), midiInDevice);
    settings->setValue(QStringLiteral("Out"), midiOutDevice);
    settings->setValue(QStringLiteral("OutWaitTime"), midiOutWaitTime);
    settings->endGroup();

    phraseConverterSetting.save(*settings);
    settings->sync();
}

void Settings::saveDetachableTabSettings(DetachableTabSettings s)
{
    saveDetachableTabSettings(QList<DetachableTabSettings>{s});
}

void Settings::saveDetachableTabSettings(const QList<DetachableTabSettings> &records)
{
    settings->beginGroup(QStringLiteral("DetachableTab"));
    for (const DetachableTabSettings &s : records) {
        settings->setValue(detachedKey(s.id), s.detached);
        // A maximised window keeps the size it had before.
        if (!s.maximized)
            settings->setValue(geometryKey(s.id), s.geometry);
    }
    settings->endGroup();
    settings->sync();
}

void Settings::loadDetachableTabSettings(DetachableTabSettings &s, QString id)
{
    settings->beginGroup(QStringLiteral("DetachableTab"));
    s.detached = settings->value(detachedKey(id), false).toBool();
    const QRect storedGeometry = settings->value(geometryKey(id)).toRect();
    s.geometry = isWindowGeometry(storedGeometry) ? storedGeometry : QRect();
    settings->endGroup();
}

bool Settings::anyDetachableTabDetached()
{
    settings->beginGroup(QStringLiteral("DetachableTab"));
    const auto endGroup = qScopeGuard([this] { settings->endGroup(); });
    const QString suffix = detachedKey(QString());
    for (const QString &key : settings->childKeys()) {
        if (key.endsWith(suffix) && settings->value(key).toBool())
            return true;
    }
    return false;
}

} // namespace kub::skpr::etc

#include "moc_Settings.cpp"
