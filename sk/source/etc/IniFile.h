#pragma once

// A settings file in the INI form QSettings reads, held in memory: read once when made and written
// whole by save(), so that a write that fails part-way (a full volume) leaves the old file as it
// was. QSettings itself only reads here: it writes through a buffered QSaveFile whose failed last
// flush still commits a short file (Qt 6.4), and it takes a lock file beside the file it writes.
//
// Keys are QSettings' keys: "group/key", with repeated, leading and trailing slashes dropped.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kub::skpr::etc {

class IniFile
{
public:
    // Holds every key of the file at path; a missing or unreadable file holds none. Nothing is
    // written until save().
    explicit IniFile(const QString &path);

    QString fileName() const { return path_; }

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);
    // The keys directly below group, without the group.
    QStringList childKeys(const QString &group) const;

    // Writes every key, making the file's folder when it is missing. False, the old file then
    // untouched, when anything fails.
    bool save() const;
    // What save() writes.
    QByteArray text() const;

private:
    QString path_;
    QMap<QString, QVariant> values_;
};

} // namespace kub::skpr::etc
