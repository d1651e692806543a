// The editors' settings store: kept in memory only, or in a main and a user INI file that hold
// every key with its default.

#include <tests/support/TestMain.h>

#include <ted/data/EditorSettings.h>

#include <sk/source/ps/PsCatalog.h>

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::ted::data;
namespace PS = kub::skpr::sysex::PS;
using kub::skpr::sysex::PsGetCategoryInfo;
using kub::skpr::sysex::PsGetCategoryInfoList;

namespace {

// The 12 keys outside the categories, which filesHoldEveryKey() expects in the user file. A new
// general key has to be added here, or the count of keys there no longer matches.
const QStringList kGeneralKeys = {"SourceOutputPath", "LfoWaveListPath", "TableListPath",   "FilterTableListPath",
                                  "DspListPath",      "StretchTuneListPath", "MidiInDevice", "MidiOutDevice",
                                  "ToneSyncPart",     "MidiThru",         "LogSentMidiMessages", "WaveDataOffsetAdr"};

// An empty main file, so that the store keeps its files in the test's folder.
QString touch(const QString &path)
{
    // Opening for writing creates the file or empties an existing one. It is closed again on
    // return, before the caller builds a store on it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    return path;
}

} // namespace

// Qt Test runs the slots in the order declared here, each after its _data slot if it has one. The
// order matters: memoryOnlyReadsEmpty() expects the process-wide store to be memory-only, which
// createInstanceReplacesTheStore() ends.
class TestEditorSettings : public QObject {
    Q_OBJECT

private slots:
    void memoryOnlyReadsEmpty();
    void memoryOnlyWritesNoFile();
    void filesHoldEveryKey();
    void defaults_data();
    void defaults();
    void userFileBesideMainFile_data();
    void userFileBesideMainFile();
    void fileValuesWinAndSurviveSave();
    void loadKeepsOtherEntries();
    void writerRoundTrip();
    void createInstanceReplacesTheStore();
};

void TestEditorSettings::memoryOnlyReadsEmpty()
{
    EditorSettings settings(QString(), false);
    QVERIFY(!settings.isPersistent());
    // The comparisons hold for a missing entry as well as for an empty one, because an invalid
    // QVariant converts to an empty text, 0 or false.
    QCOMPARE(settings.values[EditorSettings::categoryKey(PS::Tone, EditorSettings::Directory)].toString(), QString());
    QCOMPARE(settings.values[EditorSettings::categoryKey(PS::Tone, EditorSettings::PresetNumber)].toUInt(), 0u);
    QCOMPARE(settings.values[EditorSettings::categoryKey(PS::Tone, EditorSettings::GenerateSource)].toBool(), false);
    QCOMPARE(settings.values["ToneSyncPart"].toInt(), 0);
    QCOMPARE(settings.values["LfoWaveListPath"].toString(), QString());
    // The program's store is the memory-only one.
    QVERIFY(!EditorSettings::instance()->isPersistent());
}

void TestEditorSettings::memoryOnlyWritesNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("editor.ini");
    // A path is given, but false must outweigh it: no file may appear, and both path getters stay
    // empty.
    EditorSettings settings(path, false);
    settings.values["ToneSyncPart"] = 3;
    settings.save();
    // With no file behind the store, load() must neither clear the entry nor put its default back:
    // 3 has to remain.
    settings.load();
    QCOMPARE(settings.values["ToneSyncPart"].toInt(), 3);
    QVERIFY(settings.iniFilePath().isEmpty());
    QVERIFY(settings.userIniFilePath().isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestEditorSettings::filesHoldEveryKey()
{
    QTemporaryDir dir;
    // No save() follows, so building the store alone has to write both files with all their keys.
    EditorSettings settings(touch(dir.filePath("editor.ini")), true);
    QVERIFY(settings.isPersistent());
    QVERIFY(QFile::exists(dir.filePath("editor.user.ini")));

    QSettings ini(dir.filePath("editor.ini"), QSettings::IniFormat);
    QSettings userIni(dir.filePath("editor.user.ini"), QSettings::IniFormat);
    for (const QString &key : kGeneralKeys)
        QVERIFY2(userIni.contains(key), qPrintable(key));
    for (const auto &info : PsGetCategoryInfoList()) {
        for (int item = 0; item <= EditorSettings::WindowGeometry; ++item) {
            const QString key = EditorSettings::categoryKey(info.category, item);
            // The items are split between the files at GenerateSource: 0 to 6 belong to the main
            // file, 7 to 9 to the user file. A new item has to be placed on the right side of that
            // line, and the 7 and 3 in the counts below must change with it.
            QSettings &file = item < EditorSettings::GenerateSource ? ini : userIni;
            QVERIFY2(file.contains(key), qPrintable(key));
        }
    }
    // The loops show that no key is missing; the counts show that there is none beyond them. The
    // user file holds the 12 general keys and 3 for each category.
    QCOMPARE(ini.allKeys().size(), PsGetCategoryInfoList().size() * 7);
    QCOMPARE(userIni.allKeys().size(), kGeneralKeys.size() + PsGetCategoryInfoList().size() * 3);
}

void TestEditorSettings::defaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // Items are passed by number: 1 to 3 are lists, 4 to 6 are counts, 7 and 8 are flags and 9 is
    // the window geometry.
    const auto key = [](int category, int item) { return EditorSettings::categoryKey(category, item); };
    QTest::newRow("directory") << key(PS::Tone, 0) << QVariant("Data");
    QTest::newRow("preset list") << key(PS::Tone, 1) << QVariant("List/PresetTone.lst");
    QTest::newRow("work list") << key(PS::Drum, 2) << QVariant("List/WorkDrum.lst");
    QTest::newRow("preset2 list") << key(PS::Patch, 3) << QVariant("List/Preset2Patch.lst");
    // This count is taken from the catalog, so the row follows a change there, while the Tone rows
    // below state fixed numbers.
    QTest::newRow("setup presets") << key(PS::Setup, 4) << QVariant(PsGetCategoryInfo(PS::Setup).preset.count);
    QTest::newRow("tone presets") << key(PS::Tone, 4) << QVariant(370);
    QTest::newRow("tone work") << key(PS::Tone, 5) << QVariant(16);
    QTest::newRow("tone preset2") << key(PS::Tone, 6) << QVariant(160);
    QTest::newRow("generate source") << key(PS::Tone, 7) << QVariant(true);
    QTest::newRow("const data") << key(PS::LayerTone, 8) << QVariant(true);
    QTest::newRow("geometry") << key(PS::Tone, 9) << QVariant(QRect(-1, -1, -1, -1));
    QTest::newRow("source path") << "SourceOutputPath" << QVariant("Source");
    QTest::newRow("lfo list") << "LfoWaveListPath" << QVariant("List/lfowave.lst");
    QTest::newRow("filter list") << "FilterTableListPath" << QVariant("List/filter_table.lst");
    QTest::newRow("stretch list") << "StretchTuneListPath" << QVariant("List/StretchTune.lst");
    QTest::newRow("midi in") << "MidiInDevice" << QVariant(QString());
    QTest::newRow("sync part") << "ToneSyncPart" << QVariant(0);
    QTest::newRow("thru") << "MidiThru" << QVariant(QString());
    QTest::newRow("wave offset") << "WaveDataOffsetAdr" << QVariant(0);
}

// Each default, both as the new store holds it and as a second store reads it back from the files.
void TestEditorSettings::defaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString path = touch(dir.filePath("editor.ini"));
    // The order counts: the first store writes the defaults into the empty files, and the second
    // then has something to read back.
    EditorSettings created(path, true);
    EditorSettings reread(path, true);
    for (EditorSettings *settings : {&created, &reread}) {
        const QVariant stored = settings->values.value(key);
        // A QRect has no text form in QVariant, so as texts any two would compare equal. The other
        // values are compared as text because an INI file gives them back that way: 370 returns as
        // "370".
        if (value.typeId() == QMetaType::QRect)
            QCOMPARE(stored.toRect(), value.toRect());
        else
            QCOMPARE(stored.toString(), value.toString());
    }
    // A flag read back from the file must still convert to true. This is checked for each row,
    // whichever key the row is about.
    QCOMPARE(reread.values.value(EditorSettings::categoryKey(PS::Tone, 7)).toBool(), true);
}

void TestEditorSettings::userFileBesideMainFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("userFileName");
    // The name is cut at its first dot, not its last: "a.b.ini" keeps "a", not "a.b".
    QTest::newRow("two dots") << "a.b.ini" << "a.user.ini";
    QTest::newRow("plain") << "editor.ini" << "editor.user.ini";
}

void TestEditorSettings::userFileBesideMainFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, userFileName);
    QTemporaryDir dir;
    EditorSettings settings(touch(dir.filePath(fileName)), true);
    // Both sides are made absolute, so the test does not depend on how the temporary folder's path
    // is written.
    QCOMPARE(settings.iniFilePath(), QFileInfo(dir.filePath(fileName)).absoluteFilePath());
    QCOMPARE(settings.userIniFilePath(), QFileInfo(dir.filePath(userFileName)).absoluteFilePath());
    QVERIFY(QFile::exists(settings.userIniFilePath()));
}

// A value the file holds is read in place of the default and written back as it was, the
// filter table list included.
void TestEditorSettings::fileValuesWinAndSurviveSave()
{
    QTemporaryDir dir;
    const QString path = touch(dir.filePath("editor.ini"));
    {
        // The block ends before the store is built: QSettings writes its pending values out when
        // it is destroyed, and the store has to find them in the files. Keys that are not set here
        // are left for the store to fill.
        QSettings userIni(dir.filePath("editor.user.ini"), QSettings::IniFormat);
        userIni.setValue("FilterTableListPath", "My/filters.lst");
        userIni.setValue("ToneSyncPart", 3);
        userIni.setValue("MidiThru", "1");
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("Tone_Directory", "Tones");
    }
    EditorSettings settings(path, true);
    QCOMPARE(settings.values["FilterTableListPath"].toString(), QString("My/filters.lst"));
    QCOMPARE(settings.values["ToneSyncPart"].toInt(), 3);
    QCOMPARE(settings.values["MidiThru"].toString(), QString("1"));
    QCOMPARE(settings.values["Tone_Directory"].toString(), QString("Tones"));
    // Saving must not put the default list, "List/filter_table.lst", over the file's own value.
    settings.save();
    QSettings userIni(dir.filePath("editor.user.ini"), QSettings::IniFormat);
    QCOMPARE(userIni.value("FilterTableListPath").toString(), QString("My/filters.lst"));
}

void TestEditorSettings::loadKeepsOtherEntries()
{
    QTemporaryDir dir;
    EditorSettings settings(touch(dir.filePath("editor.ini")), true);
    // Neither file has this key, so load() has nothing to replace it with and must leave it alone
    // instead of clearing the whole map first.
    settings.values["NotAFileKey"] = 5;
    settings.values["ToneSyncPart"] = 9; // not saved: the file still holds 0
    settings.load();
    QCOMPARE(settings.values["NotAFileKey"].toInt(), 5);
    QCOMPARE(settings.values["ToneSyncPart"].toInt(), 0);
}

// A writer assigns and saves; the next store built on the files reads the value back.
void TestEditorSettings::writerRoundTrip()
{
    QTemporaryDir dir;
    const QString path = touch(dir.filePath("editor.ini"));
    const QString geometry = EditorSettings::categoryKey(PS::Drum, EditorSettings::WindowGeometry);
    {
        // The first store is gone before the second is built, so the values can reach the second
        // through the files alone.
        EditorSettings settings(path, true);
        // A rectangle checks more than a text or a number would: it has to be written to the INI
        // file in a form that toRect() can take back.
        settings.values[geometry] = QRect(10, 20, 300, 200);
        settings.values["MidiInDevice"] = QStringLiteral("QN-4T MIDI (simulated)");
        settings.save();
    }
    EditorSettings settings(path, true);
    QCOMPARE(settings.values[geometry].toRect(), QRect(10, 20, 300, 200));
    QCOMPARE(settings.values["MidiInDevice"].toString(), QString("QN-4T MIDI (simulated)"));
}

// Last: it changes the process-wide store for good.
void TestEditorSettings::createInstanceReplacesTheStore()
{
    QTemporaryDir dir;
    EditorSettings *before = EditorSettings::instance();
    // Marks the earlier store. The new one must start from its own default, 0, and the mark must
    // stay where it was set.
    before->values["ToneSyncPart"] = 7;
    // The folder is removed when this test returns while the new store lives on, so nothing that
    // runs later may count on its files.
    EditorSettings::createInstance(touch(dir.filePath("x.y.ini")));
    EditorSettings *after = EditorSettings::instance();
    QVERIFY(after != before);
    QVERIFY(after->isPersistent());
    QCOMPARE(after->userIniFilePath(), QFileInfo(dir.filePath("x.user.ini")).absoluteFilePath());
    QCOMPARE(after->values["ToneSyncPart"].toInt(), 0);
    QCOMPARE(before->values["ToneSyncPart"].toInt(), 7); // the earlier store is still there
}

TONALIS_TEST_GUILESS_MAIN(TestEditorSettings)
#include "tst_editorsettings.moc"
