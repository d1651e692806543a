/*
 * Keeps settings in a name-to-value table and, for a persistent store, mirrors it into two INI
 * files. The persistent constructor settles both paths, loads the keys and saves them back. load()
 * and save() run the same walk over the keys, so what one reads the other writes. Category lookups
 * build their key from the catalog's name and enter a default when the table has no valid value.
 */
#include <ted/data/EditorSettings.h>

#include <sk/source/ps/PsCatalog.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QSettings>

namespace kub::ted::data {

namespace {

namespace PS = skpr::sysex::PS;

// Null until createInstance has run; instance() hands out its memory-only store until then.
EditorSettings *fileBackedInstance = nullptr;

// The general keys of the user file, each with its default. "FilterTableListPath" is read too,
// so that a save never replaces the file's value with an empty one.
QList<QPair<QString, QVariant>> generalKeys()
{
    const QString lists = EditorSettings::kDefaultListFolder;
    return {
        {QStringLiteral("SourceOutputPath"), QStringLiteral("Source")},
        {QStringLiteral("LfoWaveListPath"), lists + QStringLiteral("lfowave.lst")},
        {QStringLiteral("TableListPath"), lists + QStringLiteral("table.lst")},
        {QStringLiteral("FilterTableListPath"), lists + QStringLiteral("filter_table.lst")},
        {QStringLiteral("DspListPath"), lists + QStringLiteral("dsp.lst")},
        {QStringLiteral("StretchTuneListPath"), lists + QStringLiteral("StretchTune.lst")},
        {QStringLiteral("MidiInDevice"), QString()},
        {QStringLiteral("MidiOutDevice"), QString()},
        {QStringLiteral("ToneSyncPart"), 0},
        {QStringLiteral("MidiThru"), QString()},
        {QStringLiteral("LogSentMidiMessages"), QString()},
        {QStringLiteral("WaveDataOffsetAdr"), 0},
    };
}

// The names and counts come from the catalog entry: WorkList for a category named "Tone" gives
// "List/WorkTone.lst".
QVariant categoryDefault(const skpr::sysex::PsCategoryInfo &info, int item)
{
    const QString name = info.name;
    switch (item) {
    case EditorSettings::Directory:
        return QStringLiteral("Data");
    case EditorSettings::PresetList:
        return EditorSettings::kDefaultListFolder + QStringLiteral("Preset") + name + QStringLiteral(".lst");
    case EditorSettings::WorkList:
        return EditorSettings::kDefaultListFolder + QStringLiteral("Work") + name + QStringLiteral(".lst");
    case EditorSettings::Preset2List:
        return EditorSettings::kDefaultListFolder + QStringLiteral("Preset2") + name + QStringLiteral(".lst");
    case EditorSettings::PresetNumber:
        return info.preset.count;
    case EditorSettings::WorkNumber:
        return info.work.count;
    case EditorSettings::Preset2Number:
        return info.preset2.count;
    case EditorSettings::GenerateSource:
    case EditorSettings::ConstPresetData:
        return true;
    case EditorSettings::WindowGeometry:
        // With width and height -1, isValid() is false for this rectangle, so it can be told from
        // a real window geometry.
        return QRect(-1, -1, -1, -1);
    }
    return {};
}

// Items 0-6 belong to the main file, 7-9 to the user file.
constexpr int kFirstUserItem = EditorSettings::GenerateSource;
// The walk below includes this item, so an item added after it must also move this bound, or the
// files would not hold it.
constexpr int kLastItem = EditorSettings::WindowGeometry;

// Every key of the two files with the file it lies in and its default: the general keys, then
// each category's items in the catalog's order.
template <typename Visit>
void forEachFileKey(QSettings &ini, QSettings &userIni, Visit visit)
{
    for (const auto &[key, defaultValue] : generalKeys())
        visit(userIni, key, defaultValue);
    // A category adds ten keys: items 0 to 6 go to ini and 7 to 9 to userIni.
    for (const skpr::sysex::PsCategoryInfo &info : skpr::sysex::PsGetCategoryInfoList())
        for (int item = 0; item <= kLastItem; ++item)
            visit(item < kFirstUserItem ? ini : userIni, EditorSettings::categoryKey(info.category, item),
                  categoryDefault(info, item));
}

} // namespace

EditorSettings::EditorSettings(const QString &path, bool persistent) : persistent_(persistent)
{
    if (!persistent_)
        return;
    const QFileInfo given(path);
    // A path to a file that does not exist is not created but falls through to the program's own
    // name. baseName() stops at the first dot, so "a.b.ini" is paired with "a.user.ini".
    if (!path.isEmpty() && given.isFile()) {
        iniFilePath_ = given.absoluteFilePath();
        userIniFilePath_ = given.absoluteDir().filePath(given.baseName() + QStringLiteral(".user.ini"));
    } else {
        const QStringList arguments = QCoreApplication::arguments();
        const QString program = arguments.isEmpty() ? QStringLiteral("tonalis") : QFileInfo(arguments.first()).baseName();
        const QString base = QDir(QCoreApplication::applicationDirPath()).filePath(program);
        iniFilePath_ = base + QStringLiteral(".ini");
        userIniFilePath_ = base + QStringLiteral(".user.ini");
    }
    // Loading must come first: the table is still empty here, and saving it would overwrite the
    // stored values with invalid ones.
    load();
    save();
}

EditorSettings *EditorSettings::instance()
{
    static EditorSettings memoryOnly;
    return fileBackedInstance ? fileBackedInstance : &memoryOnly;
}

void EditorSettings::createInstance(const QString &path)
{
    // The constructor has read and written both files before the pointer changes, so instance()
    // returns the earlier store until then.
    fileBackedInstance = new EditorSettings(path, true);
}

QVariant EditorSettings::categoryDefault(int category, int item)
{
    // The qualifier picks the free function above; the bare name would find this class's own
    // members.
    return data::categoryDefault(skpr::sysex::PsGetCategoryInfo(skpr::sysex::PS::Category(category)), item);
}

QVariant EditorSettings::categoryValue(int category, int item)
{
    // The reference points into the hash, so nothing may insert into values until it has been
    // read; categoryDefault does not. An empty text is a valid value and is kept, while an item
    // without a default stays invalid.
    QVariant &value = instance()->values[categoryKey(category, item)];
    if (!value.isValid())
        value = categoryDefault(category, item);
    return value;
}

QString EditorSettings::categoryKey(int category, int item)
{
    // Indexed by CategoryItem, so the order must follow the enum; a swapped name would read and
    // write another item's key.
    static const char *const itemNames[] = {"Directory",     "PresetList",   "WorkList",       "Preset2List",
                                            "PresetNumber",  "WorkNumber",   "Preset2Number",  "GenerateSource",
                                            "ConstPresetData", "WindowGeometry"};
    const QString name = skpr::sysex::PsGetCategoryInfo(skpr::sysex::PS::Category(category)).name;
    // Ten names cover items 0 to 9; item 10 or -1 leaves "Tone_" for a category named "Tone".
    const bool named = item >= 0 && item < int(std::size(itemNames));
    return name + u'_' + (named ? QLatin1String(itemNames[item]) : QLatin1String());
}

void EditorSettings::load()
{
    if (!persistent_)
        return;
    QSettings ini(iniFilePath_, QSettings::IniFormat);
    QSettings userIni(userIniFilePath_, QSettings::IniFormat);
    forEachFileKey(ini, userIni, [this](QSettings &file, const QString &key, const QVariant &defaultValue) {
        value(file, key, defaultValue);
    });
}

void EditorSettings::save()
{
    if (!persistent_)
        return;
    // Both files are written when the two objects go.
    QSettings ini(iniFilePath_, QSettings::IniFormat);
    QSettings userIni(userIniFilePath_, QSettings::IniFormat);
    forEachFileKey(ini, userIni, [this](QSettings &file, const QString &key, const QVariant &) { setValue(file, key); });
}

void EditorSettings::value(QSettings &file, const QString &key, const QVariant &defaultValue)
{
    // A number found in an INI file comes back as text, while a default keeps its own type, so the
    // same key may hold "0" or 0. Readers should convert the value and not test its type.
    values[key] = file.value(key, defaultValue);
}

void EditorSettings::setValue(QSettings &file, const QString &key)
{
    file.setValue(key, values[key]);
}

} // namespace kub::ted::data
