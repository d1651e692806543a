#pragma once

// The main application's user settings: one INI file of the current user, read once when the
// object is made and written whole by save(). The fields are read and written on the GUI thread.

#include <sk/source/etc/IniFile.h>
#include <sk/source/etc/PhraseConverterSetting.h>
#include <sk/source/etc/settings/DetachableTabSettings.h>

#include <QObject>
#include <QRect>
#include <QString>

namespace kub::skpr::etc {

class Settings : public QObject
{
    Q_OBJECT

public:
    // The process-wide settings, made on the first call from any thread.
    static Settings *instance();

    // Opens "VORAN/LBQ/TonalisQN4T/settings.ini" in the user's configuration folder and loads it.
    // The program uses instance(); tests make their own.
    Settings();
    // The same for the settings file at path.
    explicit Settings(const QString &path);

    QString mainDataDirectory;
    bool midiAutoSearch = true;
    QString midiInDevice;
    QString midiOutDevice;
    QString defaultDataDirectory; // "VORAN/LBQ/TonalisQN4T/Data" below the Documents folder
    QString lastConnectedModel;
    uint lastConnectedRevision = 0;
    QString sdCardDirectory;
    QRect windowGeometry;
    uint midiOutWaitTime = 0; // milliseconds between two sent messages
    // The longest "OutWaitTime" read; a longer one reads as 0, as a damaged value does. The
    // calibration stores at most 45 ms. The port layer waits the interval out before each message
    // holding its lock, which the start and the close wait for: a stored minute would stop every
    // start.
    static constexpr uint kLongestMidiOutWaitTimeMs = 1000;
    PhraseConverterSetting phraseConverterSetting;

    // 800 × 600 with its centre on the centre of the available area (edges inclusive).
    static QRect centredWindowGeometry(const QRect &available);
    // Creates the folder and every missing parent; nothing is reported.
    static void createDirectoryIfMissing(const QString &path);

public slots:
    void load();
    void save();
    void saveDetachableTabSettings(kub::skpr::etc::DetachableTabSettings s);
    // The same for every record, with the file flushed once: the program closes with dozens.
    void saveDetachableTabSettings(const QList<kub::skpr::etc::DetachableTabSettings> &records);
    // Fills detached and geometry of s from the entry of id; s's id and maximized stay.
    void loadDetachableTabSettings(kub::skpr::etc::DetachableTabSettings &s, QString id);
    // Whether any tab was left detached, without knowing the tabs.
    bool anyDetachableTabDetached();

signals:
    void loadedMainDataDirectory(QString);
    void loadedLastConnectedModel(QString);
    void loadedLastConnectedRevision(uint);
    void loadedSdCardDirectory(QString);
    void loadedWindowGeometry(QRect);

private:
    IniFile file;
};

} // namespace kub::skpr::etc
