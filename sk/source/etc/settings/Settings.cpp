#include <sk/source/etc/settings/Settings.h>

#include <platform/win32/ShellFolders.h>

#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>

namespace kub::skpr::etc {

namespace {

const QString organisationName = QStringLiteral("VORAN/LBQ/") + QStringLiteral("TonalisQN4T");

QRect availableScreenArea()
{
    const QScreen *screen =
            qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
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
    windowGeometry = settings->value(QStringLiteral("WindowGeometry"), windowGeometry).toRect();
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
    s.geometry = settings->value(geometryKey(id)).toRect();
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
