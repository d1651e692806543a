#pragma once

// A settings file in the INI form QSettings reads, held in memory: read once when made and written
// whole by save(), so that a write that fails part-way (a full volume) leaves the old file as it
// was. QSettings neither reads nor writes it: it writes through a buffered QSaveFile whose failed
// last flush still commits a short file (Qt 6.4) and takes a lock file beside the file, and it
// decodes a whole section when one key of it is read, streamed values included, whose stored
// lengths it trusts. Here a value is decoded only when the program reads its key, and a key the
// program never reads goes back to the file as the text it was read as, wherever that reads back
// as the same key and value.
//
// Keys are QSettings' keys: "group/key", with repeated, leading and trailing slashes dropped. A
// line whose key QSettings reads otherwise ("a//b" from "\b" in [a]) is kept, but names no key.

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

    // The value of key; defaultValue when the file has none, when it holds a form this program
    // never stores (a streamed value among them) or a malformed one, and when the value cannot
    // become defaultValue's type (a rectangle where a text belongs), unless defaultValue is none.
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
    struct Entry
    {
        QByteArray keyText;   // the key as the file spelled it within its section, if it held it
        QByteArray valueText; // the value as the file held it; not used once the key is set
        QVariant value;
        bool set = false;
    };

    QString path_;
    QMap<QString, Entry> entries_;
};

} // namespace kub::skpr::etc
