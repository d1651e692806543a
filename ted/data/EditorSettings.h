#pragma once

// The parameter editors' settings: one process-wide table from setting name to value. Readers
// use the table's inserting index operator, so an absent setting reads as an empty value (empty
// text, 0, false) and is entered from then on.
//
// The program's store is kept in memory only. A store created with persistence on keeps the
// table in two INI files, "<base>.ini" for the categories' folders and lists and
// "<base>.user.ini" for the user's own choices, and writes both back on save().

#include <QHash>
#include <QString>
#include <QVariant>

class QSettings;

namespace kub::ted::data {

class EditorSettings {
public:
    // The per-category settings that categoryKey names.
    enum CategoryItem {
        Directory = 0,
        PresetList = 1,
        WorkList = 2,
        Preset2List = 3,
        PresetNumber = 4,
        WorkNumber = 5,
        Preset2Number = 6,
        GenerateSource = 7,
        ConstPresetData = 8,
        WindowGeometry = 9,
    };

    // The folder the list-path defaults of a file-backed store lie in.
    static inline const QString kDefaultListFolder = QStringLiteral("List/");

    // A store kept in memory only.
    EditorSettings() = default;
    // With persistence on, path names the main INI file when that file exists; otherwise the
    // files lie beside the program under its own name. Both files are read, then written, so
    // that they hold every key afterwards. With persistence off nothing more happens.
    EditorSettings(const QString &path, bool persistent);

    // The store the editors use; it lives until exit. Unless createInstance made another one,
    // it is the memory-only store, which starts empty.
    static EditorSettings *instance();
    // Makes a file-backed store for path the process-wide one. An earlier store stays alive,
    // as its users may still hold it.
    static void createInstance(const QString &path);

    // The category's display name, "_" and the item's name ("Tone_PresetList"); an item
    // without a name leaves just the "_", a number that is no category an empty name.
    static QString categoryKey(int category, int item);
    // What a new settings file holds for a category item ("List/PresetTone.lst", the catalog's
    // area counts, ...); invalid for an item without a default.
    static QVariant categoryDefault(int category, int item);
    // The category item's value in the process-wide store; an absent one is entered with its
    // default first, as a new settings file would hold it.
    static QVariant categoryValue(int category, int item);

    // Read every key from the files (each with its default) / write every key to them; both do
    // nothing without persistence. File errors are ignored: a missing key reads as its default.
    void load();
    void save();

    bool isPersistent() const { return persistent_; }
    QString iniFilePath() const { return iniFilePath_; }
    QString userIniFilePath() const { return userIniFilePath_; }

    QHash<QString, QVariant> values;

private:
    void value(QSettings &file, const QString &key, const QVariant &defaultValue);
    void setValue(QSettings &file, const QString &key);

    QString iniFilePath_;
    QString userIniFilePath_;
    bool persistent_ = false;
};

} // namespace kub::ted::data
