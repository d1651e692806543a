// The C-source export: whole sources and group headers compared with stored files, the
// declarations per const mode, the firmware's fixed values, and where an editor form writes.

#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsListFile.h>
#include <ted/gui/framework/form/PsSourceData.h>
#include <ted/gui/framework/form/PsSourceOutput.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kub::ted::gui;
using kub::ted::data::EditorSettings;
using kub::ted::data::PsDataContainer;
using kub::ted::data::PsListFile;
namespace PS = kub::skpr::sysex::PS;

namespace {

// What a writer puts into a buffer.
QByteArray written(const std::function<void(QIODevice *)> &writer)
{
    // Handed over unopened, since the export functions open their device themselves. The tests
    // with a plain QFile rely on the same rule.
    QBuffer buffer;
    writer(&buffer);
    return buffer.data();
}

// Compares with the stored file of that name; TONALIS_WRITE_GOLDEN=1 stores the output instead
// (after a deliberate change of the templates).
void compareWithGolden(const QByteArray &actual, const QString &name)
{
    // The QVERIFY2 and QCOMPARE macros in here return from this helper alone, not from the test
    // that called it. Callers therefore put the comparison last, where nothing depends on its
    // outcome.
    const QString path = QStringLiteral(TONALIS_TEST_SOURCE_DIR "/csource/") + name;
    // An unset variable or a text that is no number counts as 0, so a word such as "yes" does not
    // store anything. When storing, the file is read back and compared with itself; a run without
    // the variable is the real check.
    if (qEnvironmentVariableIntValue("TONALIS_WRITE_GOLDEN"))
        writeFile(path, actual);
    const QByteArray expected = fileContents(path);
    // Fails with the path before the line comparison, which would otherwise complain about the
    // first line of an empty text.
    QVERIFY2(!expected.isEmpty(), qPrintable(path));
    const QList<QByteArray> actualLines = actual.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    // Going line by line makes the message name the first line that differs. The loop stops at the
    // shorter text.
    for (qsizetype i = 0; i < qMin(actualLines.size(), expectedLines.size()); ++i)
        QVERIFY2(actualLines[i] == expectedLines[i], qPrintable(QStringLiteral("%1 line %2: %3").arg(name).arg(i + 1).arg(
                                                         QString::fromLatin1(actualLines[i]))));
    // Catches the case the loop can't see, where one text is the beginning of the other.
    QCOMPARE(actualLines.size(), expectedLines.size());
}

// Accepts the codes 32 to 126 and the line feed, so tabs are refused too. Bytes from 128 up fail
// whether char is signed or not: as negative numbers they are below 32, as positive ones above
// 126.
bool isAsciiWithLf(const QByteArray &text)
{
    for (char c : text)
        if (c == '\r' || (c < 32 && c != '\n') || c > 126)
            return false;
    return true;
}

void setting(const QString &key, const QVariant &value)
{
    // The settings object is shared by the whole process and nothing resets it between tests. A
    // test must set the keys it depends on, or knowingly build on what it set before.
    EditorSettings::instance()->values[key] = value;
}

} // namespace

// The slots share one temporary folder and two tone files, written once in initTestCase(). Tests
// that need other input write files under names of their own and leave those two alone.
class TestCSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void twoToneFiles();
    void emptyList();
    void declarations_data();
    void declarations();
    void unreadableFileGivesDefaults();
    void everyOccurrenceReplaced();
    void groupHeader();
    void groupNamesBecomeIdentifiers_data();
    void groupNamesBecomeIdentifiers();
    void noGroupsNoFile();
    void unopenableDeviceThrows();

    void formNames_data();
    void formNames();
    void formConstModes_data();
    void formConstModes();
    void formOutput();
    void formOutputOff();
    void formOutputFailure();
    void savedSourceFile();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }

    // Deletes the folder with its contents when the test object goes away.
    QTemporaryDir dir_;
    // The order counts: a file's place in the list becomes its set number, so Grand is Tone 0 and
    // Bright is Tone 1.
    QStringList toneFiles_;
};

void TestCSource::initTestCase()
{
    // A temporary folder that could not be created is noticed here and nowhere else. If this slot
    // fails, QtTest skips the test functions.
    QVERIFY(dir_.isValid());
    // Needed for values stored as item names: with the table filled, "Pre DSP" is exported as 0
    // and "Post DSP" as 1.
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    // Two tones: level, pitch rate of split 1, DSP pan by item name; the name and the data
    // version hold what the firmware replaces anyway.
    writeFile(path("Grand.tone"), "|TONE_TONE_LEVEL|0\t55\n"
                                   "1|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0\t7\n"
                                   "|TONE_TONE_DSPPAN|0\tPre DSP\n"
                                   "|TONE_TONE_NAME|0\t71\n"
                                   "|TONE_TONE_NAME|15\t100\n"
                                   "|TONE_TONE_ADDITIONAL_DATA_VERSION|0\t9\n");
    // Has no lines for the name and the data version, yet must give the same fixed values for them
    // as Grand, which stores others.
    writeFile(path("Bright.tone"), "|TONE_TONE_LEVEL|0\t127\n"
                                    "|TONE_TONE_DSPPAN|0\tPost DSP\n");
    toneFiles_ = {path("Grand.tone"), path("Bright.tone")};
}

void TestCSource::twoToneFiles()
{
    const QByteArray source = written([&](QIODevice *out) {
        PsWriteSourceData(PS::Tone, PS::Preset, toneFiles_, out, PsSourceConstUnlessWin32);
    });
    QVERIFY(isAsciiWithLf(source));
    const QList<QByteArray> lines = source.split('\n');
    const QByteArray rule = "//" + QByteArray(78, '=');
    // The fourteen lines run from the first rule to the heading of the first set, so an extra or
    // missing blank line in between fails here.
    QCOMPARE(lines.mid(0, 14), QList<QByteArray>({
                                   rule,
                                   "// Tone Parameter Set Preset Data.",
                                   "// This file is auto-generated. Don't edit!",
                                   rule,
                                   "",
                                   "#include \"psdir.h\"",
                                   "#include \"ps_tone.h\"",
                                   "",
                                   "#ifndef WIN32",
                                   "const Tone TonePresetData[PS_TONE_PRESET_NUM] __attribute__ ((section (\".const_rw\"))) = {",
                                   "#else",
                                   "const Tone TonePresetData[PS_TONE_PRESET_NUM] = {",
                                   "#endif",
                                   "// Tone 0  " + QByteArray(50, '-'),
                               }));
    // Also guards the cut below: without this heading indexOf() would return -1, which is no valid
    // length for first().
    QVERIFY(lines.contains("// Tone 1  " + QByteArray(50, '-')));
    QVERIFY(source.endsWith("}, //end of Tone\n\n};\n"));
    // Set by set: the file's numbers, item names converted, the name as 32, the version as 1.
    const qsizetype second = source.indexOf("// Tone 1  ");
    const QByteArray first = source.first(second);
    const QByteArray other = source.sliced(second);
    // The line break and the blanks in front pin the whole number; a bare "55," would also be
    // found in "155,".
    QVERIFY(first.contains("\n    55, // TONE_TONE_LEVEL\n"));
    QVERIFY(other.contains("\n    127, // TONE_TONE_LEVEL\n"));
    QVERIFY(first.contains("\n    0, // TONE_TONE_DSPPAN\n"));
    QVERIFY(other.contains("\n    1, // TONE_TONE_DSPPAN\n"));
    // The value of key "1|..." must stand in the braces marked //1, which shows that the block
    // number picks the place in the nested array.
    QVERIFY(first.contains("{ //1\n            7, // TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE\n"));
    for (const QByteArray &set : {first, other}) {
        // The search finds the closing line of the name, and the text in front of it must end with
        // an opening brace and sixteen times 32. The 71 and 100 that Grand stores at places 0 and
        // 15 must be gone.
        const qsizetype nameEnd = set.indexOf("    }, // TONE_TONE_NAME\n");
        QVERIFY(set.first(nameEnd).endsWith("    {\n" + QByteArray("        32,\n").repeated(16)));
        QVERIFY(set.contains("\n    1, // TONE_TONE_ADDITIONAL_DATA_VERSION\n"));
        // A "$$" left over would be a placeholder of the template that no value was filled into.
        QVERIFY(!set.contains("$$"));
    }
    // Comes last, so that the checks above have already told which rule broke when the whole text
    // differs.
    compareWithGolden(source, QStringLiteral("tone_preset_two_files.c"));
}

void TestCSource::emptyList()
{
    // Without files the header, the declaration and the closing line are still written, around an
    // empty array. The two blanks before the equals sign belong to the plain declaration.
    const QByteArray source = written([](QIODevice *out) { PsWriteSourceData(PS::Tone, PS::User, {}, out, PsSourcePlain); });
    const QByteArray rule = "//" + QByteArray(78, '=') + '\n';
    QCOMPARE(source, rule + "// Tone Parameter Set User Data.\n// This file is auto-generated. Don't edit!\n" + rule
                         + "\n#include \"psdir.h\"\n#include \"ps_tone.h\"\n\n"
                           "Tone ToneUserData[PS_TONE_USER_NUM]  = {\n};\n");
}

void TestCSource::declarations_data()
{
    // The same two names appear in two spellings: as given in the array name and in capitals in
    // the size, as in LayerTonePreset2Data and PS_LAYERTONE_PRESET2_NUM.
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("memType");
    QTest::addColumn<int>("constMode");
    QTest::addColumn<QByteArray>("declaration");
    const QByteArray section = "__attribute__ ((section (\".const_rw\")))";
    QTest::newRow("0: plain") << int(PS::Tone) << int(PS::Preset) << 0 << QByteArray("Tone TonePresetData[PS_TONE_PRESET_NUM]  = {\n");
    QTest::newRow("1: placed unless WIN32")
        << int(PS::LayerTone) << int(PS::Preset2) << 1
        << "#ifndef WIN32\nconst LayerTone LayerTonePreset2Data[PS_LAYERTONE_PRESET2_NUM] " + section
               + " = {\n#else\nconst LayerTone LayerTonePreset2Data[PS_LAYERTONE_PRESET2_NUM] = {\n#endif\n";
    QTest::newRow("2: always placed") << int(PS::ExtTbl) << int(PS::Preset) << 2
                                      << "const ExtTbl ExtTblPresetData[PS_EXTTBL_PRESET_NUM] " + section + " = {\n";
    // A mode outside 0 to 2 is not refused; 7 gives the declaration of mode 2.
    QTest::newRow("7 acts as 2") << int(PS::Patch) << int(PS::Work) << 7
                                 << "const Patch PatchWorkData[PS_PATCH_WORK_NUM] " + section + " = {\n";
}

void TestCSource::declarations()
{
    QFETCH(int, category);
    QFETCH(int, memType);
    QFETCH(int, constMode);
    QFETCH(QByteArray, declaration);
    // With no files to export, the closing line follows the declaration directly, so the end of
    // the text is enough to check it.
    const QByteArray source = written([&](QIODevice *out) { PsWriteSourceData(category, memType, {}, out, constMode); });
    // The two line breaks in front tie the declaration to the blank line after the includes. A
    // stray #ifndef before a plain declaration would fail here.
    QVERIFY(source.endsWith("\n\n" + declaration + "};\n"));
}

void TestCSource::unreadableFileGivesDefaults()
{
    // An empty file exists but holds no values, while Missing.tone is not created at all. Both
    // must lead to the same text.
    writeFile(path("Empty.tone"), "");
    const QByteArray missing = written([&](QIODevice *out) {
        PsWriteSourceDataOfFile(PS::Tone, PS::Preset, path("Missing.tone"), out);
    });
    const QByteArray empty = written([&](QIODevice *out) {
        PsWriteSourceDataOfFile(PS::Tone, PS::Preset, path("Empty.tone"), out);
    });
    QCOMPARE(missing, empty);
    // One set alone: no header, no declaration, no closing line.
    QVERIFY(missing.startsWith("// Tone 0  " + QByteArray(50, '-') + "\n{ //Tone\n"));
    QVERIFY(missing.endsWith("}, //end of Tone\n\n"));
    QVERIFY(missing.contains("\n    100, // TONE_TONE_LEVEL\n")); // the default level
    // A set after an unreadable file gets defaults, not what the file before it held.
    const QByteArray afterFailure = written([&](QIODevice *out) {
        PsWriteSourceData(PS::Tone, PS::Preset, {toneFiles_[0], path("Missing.tone")}, out, 0);
    });
    // The first file sets the level to 55. If its values stayed in place when the next file can't
    // be read, the second set would show 55 instead of the default 100.
    QVERIFY(afterFailure.sliced(afterFailure.indexOf("// Tone 1  ")).contains("\n    100, // TONE_TONE_LEVEL\n"));
}

void TestCSource::everyOccurrenceReplaced()
{
    PsDataContainer set(PS::Tone);
    set.load(toneFiles_[0], QString(), PS::Preset, 0);
    // The level stands twice and both become 55. Place 3 of the name isn't in the file and still
    // gives 32, and the stored version 9 gives 1. "$$lower case$$" is not a key and stays. Of the
    // doubled marks around the pan key the inner pair is used up, which leaves "$$0$$".
    const QByteArray text = "{ $$|TONE_TONE_LEVEL|0$$, $$|TONE_TONE_LEVEL|0$$, $$|TONE_TONE_NAME|3$$,\n"
                            "$$lower case$$ $$$$|TONE_TONE_DSPPAN|0$$$$ $$|TONE_TONE_ADDITIONAL_DATA_VERSION|0$$ }\n";
    QCOMPARE(PsFillSourceTemplate(text, set), QByteArray("{ 55, 55, 32,\n$$lower case$$ $$0$$ 1 }\n"));
    // A template without placeholders, and none at all.
    QCOMPARE(PsFillSourceTemplate("{ //Tone\n}\n", set), QByteArray("{ //Tone\n}\n"));
    // An empty template gives an empty text rather than an error.
    QCOMPARE(PsFillSourceTemplate({}, set), QByteArray());
}

void TestCSource::groupHeader()
{
    PsListFile list;
    // The names themselves don't appear in the enum; their number does, as the end of the last
    // group.
    for (int i = 0; i < 20; ++i)
        list.names << QStringLiteral("Tone%1").arg(i);
    // A group stores where it starts, and its end is worked out: Piano ends at 12 - 1 = 11, before
    // EPiano begins, and EPiano at 20 - 1 = 19, the last name in the list.
    list.groups = {{0, QStringLiteral("Piano")}, {12, QStringLiteral("EPiano")}};
    const QByteArray header = written([&](QIODevice *out) { PsWriteSourceGroupHeader(PS::Tone, PS::Preset, list, out); });
    QVERIFY(isAsciiWithLf(header));
    QVERIFY(header.endsWith("enum {\n"
                            "    PS_TONE_PRESET_GROUP_PIANO_BEGIN = 0,\n"
                            "    PS_TONE_PRESET_GROUP_PIANO_END = 11,\n"
                            "    PS_TONE_PRESET_GROUP_EPIANO_BEGIN = 12,\n"
                            "    PS_TONE_PRESET_GROUP_EPIANO_END = 19\n"
                            "};\n\n"));
    compareWithGolden(header, QStringLiteral("ps_tone_preset_group.h"));
}

void TestCSource::groupNamesBecomeIdentifiers_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("identifier");
    QTest::newRow("lower case") << "strings" << QByteArray("STRINGS");
    QTest::newRow("blank and dot") << "E.Piano 2" << QByteArray("E_PIANO_2");
    QTest::newRow("underscore kept") << "pad_1" << QByteArray("PAD_1");
    // The name is put into capitals before other characters are replaced, so the sharp s turns
    // into SS and not into an underscore. The accented letter and the slash give one underscore
    // each.
    QTest::newRow("letters outside A-Z") << QStringLiteral("Caf\u00e9/Orgel-\u00df") << QByteArray("CAF__ORGEL_SS");
    // Characters are replaced one for one and runs are not merged: eight characters go in and
    // eight come out, with two underscores for the comma and the blank.
    QTest::newRow("operators") << "a=b, c};" << QByteArray("A_B__C__");
}

void TestCSource::groupNamesBecomeIdentifiers()
{
    QFETCH(QString, group);
    QFETCH(QByteArray, identifier);
    // Two names and one group from 0 give the fixed range 0 to 1, so the rows differ in the
    // identifier alone.
    PsListFile list({"A", "B"});
    list.groups = {{0, group}};
    const QByteArray header = written([&](QIODevice *out) { PsWriteSourceGroupHeader(PS::Tone, PS::User, list, out); });
    QVERIFY(isAsciiWithLf(header));
    // Includes the closing brace, so that nothing may follow the END entry. On failure the whole
    // header is printed.
    QVERIFY2(header.contains("    PS_TONE_USER_GROUP_" + identifier + "_BEGIN = 0,\n    PS_TONE_USER_GROUP_" + identifier
                             + "_END = 1\n};\n"),
             header.constData());
}

void TestCSource::noGroupsNoFile()
{
    QFile file(path("ps_tone_work_group.h"));
    PsWriteSourceGroupHeader(PS::Tone, PS::Work, PsListFile({"A", "B"}), &file);
    // Opening a file for writing would already create it. Without groups the function must return
    // before it touches the device, or an empty header would be left in the folder.
    QVERIFY(!file.isOpen());
    QVERIFY(!file.exists());
}

void TestCSource::unopenableDeviceThrows()
{
    PsListFile list({"A"});
    // The group is needed here: without one the header writer returns before it opens the device,
    // and there would be no error to catch.
    list.groups = {{0, QStringLiteral("All")}};
    const QList<std::function<void(QIODevice *)>> writers{
        [&](QIODevice *out) { PsWriteSourceData(PS::Tone, PS::Preset, toneFiles_, out, 1); },
        [&](QIODevice *out) { PsWriteSourceDataOfFile(PS::Tone, PS::Preset, toneFiles_[0], out); },
        [&](QIODevice *out) { PsWriteSourceGroupHeader(PS::Tone, PS::Preset, list, out); },
    };
    for (const auto &writer : writers) {
        // QFile does not create parent folders, so opening this path fails for each of the
        // writers. They report it by throwing a QString.
        QFile file(path("no/such/folder/ps_tone.c"));
        try {
            writer(&file);
            QFAIL("no error");
        } catch (const QString &error) {
            QVERIFY(!error.isEmpty());
        }
        QVERIFY(!file.exists());
    }
}

void TestCSource::formNames_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("memTypeName");
    QTest::addColumn<QString>("outputNumber");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("groupHeader");
    // The rows mix "preset", "User" and "PRESET2" because the case of the memory type's name must
    // not matter. Preset is left out of the source name, other types are put before the category;
    // the group header names both.
    QTest::newRow("Tone preset") << int(PS::Tone) << "preset" << "---" << "ps_tone.c" << "ps_tone_preset_group.h";
    QTest::newRow("Tone User") << int(PS::Tone) << "User" << "---" << "ps_user_tone.c" << "ps_tone_user_group.h";
    QTest::newRow("Tone PRESET2") << int(PS::Tone) << "PRESET2" << "---" << "ps_preset2_tone.c" << "ps_tone_preset2_group.h";
    QTest::newRow("LayerTone Work") << int(PS::LayerTone) << "Work" << "---" << "ps_work_layertone.c"
                                    << "ps_layertone_work_group.h";
    QTest::newRow("ExtTbl Preset 3") << int(PS::ExtTbl) << "Preset" << "3" << "ps_exttbl_3.c" << "ps_exttbl_preset_group.h";
    // For ExtTbl the output number goes at the end, and a User source then carries no category
    // name: ps_user_3.c. With "---" the number is dropped along with its underscore. The group
    // header ignores the number.
    QTest::newRow("ExtTbl User 3") << int(PS::ExtTbl) << "User" << "3" << "ps_user_3.c" << "ps_exttbl_user_group.h";
    QTest::newRow("ExtTbl Preset ---") << int(PS::ExtTbl) << "Preset" << "---" << "ps_exttbl.c" << "ps_exttbl_preset_group.h";
    QTest::newRow("ExtTbl User ---") << int(PS::ExtTbl) << "User" << "---" << "ps_user.c" << "ps_exttbl_user_group.h";
    QTest::newRow("Table ignores the number") << int(PS::Table) << "User" << "3" << "ps_user_table.c"
                                              << "ps_table_user_group.h";
}

void TestCSource::formNames()
{
    QFETCH(int, category);
    QFETCH(QString, memTypeName);
    QFETCH(QString, outputNumber);
    QFETCH(QString, source);
    QFETCH(QString, groupHeader);
    // The number is kept between calls, so a row has to start from "---" to be independent of the
    // one before.
    QCOMPARE(PsSourceOutputNumber(), QStringLiteral("---"));
    // Must come before the names are asked for: PsSourceFileName() has no parameter for the number
    // and uses the one stored here.
    setPsSourceOutputNumber(outputNumber);
    const int memType = PsSourceMemType(memTypeName);
    QCOMPARE(PsSourceFileName(category, memType), source);
    QCOMPARE(PsSourceGroupHeaderFileName(category, memType), groupHeader);
    // Put back for the next row, which checks for it at its start.
    setPsSourceOutputNumber(QStringLiteral("---"));
}

void TestCSource::formConstModes_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("memTypeName");
    // A QVariant, because the setting may be a text, a bool or not set at all; an unset value
    // counts as not const.
    QTest::addColumn<QVariant>("constPresetData");
    QTest::addColumn<int>("memType");
    QTest::addColumn<int>("constMode");
    QTest::newRow("Preset, const") << int(PS::Tone) << "Preset" << QVariant("1") << 0 << 1;
    QTest::newRow("Preset, not const") << int(PS::Tone) << "Preset" << QVariant("0") << 0 << 0;
    QTest::newRow("Preset, true") << int(PS::Tone) << "preset" << QVariant(true) << 0 << 1;
    QTest::newRow("Preset, unset") << int(PS::Tone) << "preset" << QVariant() << 0 << 0;
    QTest::newRow("User, const") << int(PS::LayerTone) << "user" << QVariant("1") << 1 << 1;
    // The setting has no say in two cases: Work stays plain although it is "1", and ExtTbl Preset
    // in the next row gets mode 2 although it is "0".
    QTest::newRow("Work is never const") << int(PS::Tone) << "work" << QVariant("1") << 3 << 0;
    QTest::newRow("ExtTbl Preset is placed") << int(PS::ExtTbl) << "Preset" << QVariant("0") << 0 << 2;
    QTest::newRow("ExtTbl User") << int(PS::ExtTbl) << "User" << QVariant("0") << 1 << 0;
    // A name that is no known memory type is not an error. It becomes 4 and then follows the
    // setting like Preset and User.
    QTest::newRow("another text") << int(PS::Tone) << "Factory" << QVariant("1") << 4 << 1;
}

void TestCSource::formConstModes()
{
    QFETCH(int, category);
    QFETCH(QString, memTypeName);
    QFETCH(QVariant, constPresetData);
    QFETCH(int, memType);
    QFETCH(int, constMode);
    // Written even for the unset row, as an invalid value. Otherwise that row would find what the
    // Tone row before it had stored.
    setting(EditorSettings::categoryKey(category, EditorSettings::ConstPresetData), constPresetData);
    QCOMPARE(PsSourceMemType(memTypeName), memType);
    QCOMPARE(PsSourceConstMode(category, memType), constMode);
}

void TestCSource::formOutput()
{
    // A relative output folder lies in the current folder and is created with its parents.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is changed just for the export. The
    // result is kept in a variable and checked after the old folder is back, because a failing
    // check leaves the function at once.
    QVERIFY(QDir::setCurrent(dir_.path()));
    setting(EditorSettings::categoryKey(PS::Tone, EditorSettings::GenerateSource), "1");
    setting(EditorSettings::categoryKey(PS::Tone, EditorSettings::ConstPresetData), "1");
    setting(QStringLiteral("SourceOutputPath"), "out/src");
    PsListFile list({"Grand", "Bright"});
    list.groups = {{0, QStringLiteral("Piano")}};
    // Takes the settings above into account: the switch for the category, the const setting and
    // the output folder. From "Preset" follow both file names and, with const set to "1", the mode
    // that the comparison below passes explicitly.
    const bool wrote = PsOutputCSource(PS::Tone, QStringLiteral("Preset"), toneFiles_, list);
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(wrote);
    QCOMPARE(fileContents(path("out/src/ps_tone.c")), written([&](QIODevice *out) {
                 PsWriteSourceData(PS::Tone, PS::Preset, toneFiles_, out, PsSourceConstUnlessWin32);
             }));
    QCOMPARE(fileContents(path("out/src/ps_tone_preset_group.h")),
             written([&](QIODevice *out) { PsWriteSourceGroupHeader(PS::Tone, PS::Preset, list, out); }));
    // Without groups only the source is written; the Work array is plain.
    setting(QStringLiteral("SourceOutputPath"), path("work"));
    // The const setting is still "1" from above, and the Work array comes out plain all the same.
    QVERIFY(PsOutputCSource(PS::Tone, QStringLiteral("Work"), toneFiles_, PsListFile({"Grand", "Bright"})));
    QCOMPARE(QDir(path("work")).entryList(QDir::Files), QStringList({"ps_work_tone.c"}));
    QVERIFY(fileContents(path("work/ps_work_tone.c")).contains("\nTone ToneWorkData[PS_TONE_WORK_NUM]  = {\n"));
}

void TestCSource::formOutputOff()
{
    setting(EditorSettings::categoryKey(PS::Piano, EditorSettings::GenerateSource), "0");
    setting(QStringLiteral("SourceOutputPath"), path("off"));
    // False means that nothing was to be done, which is not an error. The switch belongs to one
    // category, so turning it off for Piano leaves Tone alone. Not even the output folder may be
    // created.
    QVERIFY(!PsOutputCSource(PS::Piano, QStringLiteral("Preset"), {}, PsListFile()));
    QVERIFY(!QDir(path("off")).exists());
}

void TestCSource::formOutputFailure()
{
    // The output folder is a file.
    writeFile(path("blocked"), "old");
    // The switch has to be on, or the function would return false before it gets to the folder and
    // nothing would be thrown.
    setting(EditorSettings::categoryKey(PS::Tone, EditorSettings::GenerateSource), "1");
    setting(QStringLiteral("SourceOutputPath"), path("blocked"));
    try {
        PsOutputCSource(PS::Tone, QStringLiteral("User"), toneFiles_, PsListFile());
        QFAIL("no error");
    } catch (const QString &error) {
        QVERIFY(!error.isEmpty());
    }
    // The file that is in the way must survive the failed export unchanged.
    QCOMPARE(fileContents(path("blocked")), QByteArray("old"));
}

void TestCSource::savedSourceFile()
{
    // As a form saves the sets it received into a file the user named, in a folder not made yet.
    const QString target = path("picked/deeper/all_user.c");
    // Unlike PsOutputCSource(), this takes the path and the const mode from the caller. The file
    // name is used as it stands, "user" in it or not, while the content is that of Preset.
    PsSaveSourceData(PS::Tone, PS::Preset, toneFiles_, target, PsSourceConstUnlessWin32);
    QCOMPARE(fileContents(target), written([&](QIODevice *out) {
                 PsWriteSourceData(PS::Tone, PS::Preset, toneFiles_, out, PsSourceConstUnlessWin32);
             }));
    // Exactly one file: saving this way writes no group header beside the source.
    QCOMPARE(QDir(path("picked/deeper")).entryList(QDir::Files), QStringList({"all_user.c"}));
    // A folder in the file's place.
    QVERIFY(QDir().mkpath(path("picked/taken.c")));
    // A folder can't be opened for writing as a file, so this fails like the other writers, with a
    // QString.
    QVERIFY_THROWS_EXCEPTION(QString, PsSaveSourceData(PS::Tone, PS::Preset, toneFiles_, path("picked/taken.c"), 0));
}

TONALIS_TEST_MAIN(TestCSource)
#include "tst_csource.moc"
