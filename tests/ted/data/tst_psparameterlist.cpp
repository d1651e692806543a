// The parameter list CSV export with its generated templates, the note names and opening the
// MIDI ports by their saved names.

#include <tests/support/TestMain.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/MidiPorts.h>
#include <ted/data/NoteNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsParameterList.h>
#include <ted/data/PsTemplate.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/midi/DeviceHandler.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::ted::data;
using platform::instrument::SimulatedInstrument;
namespace sysex = kub::skpr::sysex;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// A parameter-set file of the category with the given (key, text) pairs.
QString writeSetFile(const QTemporaryDir &dir, const QString &name, int category,
                     const QList<QPair<QString, QString>> &pairs)
{
    PsDataContainer container(category);
    container.endBusy();
    // The send level goes to -1 before the values go in, so that storing them stays inside the
    // container.
    container.sendLevel = -1;
    container.setValues(pairs);
    const QString path = dir.filePath(name);
    container.save(path);
    return path;
}

// Exports into memory and returns the lines without their CRLF. The buffer is passed in closed, as
// the export opens its device itself. The last line end is cut off before the split, which would
// otherwise add an empty line.
QStringList exportLines(int category, const QStringList &files)
{
    QBuffer buffer;
    PsOutputParameterListCsv(category, PS::User, files, &buffer);
    const QString text = QString::fromLatin1(buffer.data());
    // QVERIFY returns without a value, which a function returning a list can't do, so it sits in a
    // lambda. A failure is recorded but leaves only the lambda; the lines below still run.
    [&] { QVERIFY(text.endsWith(QLatin1String("\r\n"))); }();
    return text.chopped(2).split(QStringLiteral("\r\n"));
}

} // namespace

// The tests set up their own folders and files. Only openPortsByName() needs an instrument, and it
// deletes the shared communicator at its end, so a test placed after it can't count on an open
// connection.
class TestPsParameterList : public QObject {
    Q_OBJECT

private slots:
    void noteNames_data();
    void noteNames();
    void templatesOfEveryCategory();
    void exportOfTwoToneFiles();
    void nameExportedAsOneText();
    void valuesHoldingPlaceholders_data();
    void valuesHoldingPlaceholders();
    void deviceThatCannotBeOpened();
    void openPortsByName();
};

void TestPsParameterList::noteNames_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("name");
    // The octave is note / 12 - 1, right-aligned in two places after a two-character note name.
    // Note 70 is 5 * 12 + 10, so "Bb" in octave 4; note 0 falls in octave -1.
    const QList<QPair<int, QString>> rows{{0, "C -1"}, {1, "C#-1"}, {3, "Eb-1"}, {12, "C  0"},
                                          {60, "C  4"}, {61, "C# 4"}, {70, "Bb 4"}, {127, "G  9"}};
    for (const auto &[note, name] : rows)
        QTest::newRow(qPrintable(QString::number(note))) << note << name;
}

void TestPsParameterList::noteNames()
{
    QFETCH(int, note);
    QFETCH(QString, name);
    // Written with its namespace because the test slot of the same name hides the function inside
    // this class.
    const QStringList names = kub::ted::data::noteNames();
    // Checked before the list is indexed, so that note 127 is within bounds.
    QCOMPARE(names.size(), 128);
    QCOMPARE(names[note], name);
}

void TestPsParameterList::templatesOfEveryCategory()
{
    for (const auto &info : sysex::PsGetCategoryInfoList()) {
        const QByteArray tmpl = PsReadParameterListTemplate(info.category);
        QVERIFY2(tmpl.endsWith("\r\n"), qPrintable(info.name));
        // Equal counts mean that no line ends in a bare newline.
        QCOMPARE(tmpl.count('\n'), tmpl.count("\r\n"));
        // Splitting at the newline leaves a carriage return on every line but the last, whose
        // whole line end was cut off. That is why the title below is compared with one.
        const QList<QByteArray> lines = tmpl.chopped(2).split('\n');
        QVERIFY(lines.size() >= 4);
        QCOMPARE(lines[0], info.name.toLatin1() + '\r');
        // Commas are counted instead of cells: every row below the title must have as many as the
        // second line, or the columns would shift.
        const qsizetype columns = lines[1].count(',');
        for (const QByteArray &line : lines)
            if (line != lines[0])
                QCOMPARE(line.count(','), columns);
        // Every data element appears in exactly one placeholder, names as one text.
        const QString text = QString::fromLatin1(tmpl);
        for (const QString &key : PsGetTemplateKeys(info.category)) {
            // The middle part of blocks|name|index.
            const QString name = key.section(u'|', 1, 1);
            // A set's name is stored as one element per character, yet the template has a single
            // TEXT placeholder for all of them. Each character's key therefore checks the same
            // placeholder again.
            if (name == QLatin1String("DSP_DSP_NAME") || name == QLatin1String("PATCH_ETC_NAME"))
                QCOMPARE(text.count("<|" + name + "|TEXT>"), 1);
            else
                QCOMPARE(text.count(u'<' + key + u'>'), 1);
        }
    }
    QCOMPARE(PsReadParameterListTemplate(PS::NoCategory), QByteArray());
}

void TestPsParameterList::exportOfTwoToneFiles()
{
    QTemporaryDir dir;
    // The leading 6 is the block number. The template has one row for each block, counted from 0,
    // so this value belongs in the seventh row.
    const QString level = QStringLiteral("6|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL|0");
    const QString first = writeSetFile(dir, QStringLiteral("first.tone"), PS::Tone, {{level, QStringLiteral("3")}});
    const QString missing = dir.filePath(QStringLiteral("missing.tone"));
    const QStringList lines = exportLines(PS::Tone, {first, missing});
    // Three heading lines, then seven rows for each of the two files. A file that does not exist
    // still gets its full set of rows.
    QCOMPARE(lines.size(), 3 + 7 + 7);
    QCOMPARE(lines[0], QStringLiteral("Tone"));
    QCOMPARE(lines[2].section(u',', 0, 1), QStringLiteral("FILE-#,FILE-NAME"));
    for (int row = 0; row < 7; ++row) {
        // Rows 3 to 9 belong to the first file and rows 10 to 16 to the second; each repeats the
        // file's number and its name without the folder.
        QCOMPARE(lines[3 + row].section(u',', 0, 1), QStringLiteral("0,first.tone"));
        QCOMPARE(lines[10 + row].section(u',', 0, 1), QStringLiteral("1,missing.tone"));
    }
    // The set value is in the first file's seventh row; the missing file shows the default there.
    const QString tmplRow = QString::fromLatin1(PsReadParameterListTemplate(PS::Tone)).split(QStringLiteral("\r\n"))[9];
    // The column is looked up in the template, so the test survives columns being moved.
    const qsizetype column = tmplRow.split(u',').indexOf(u'<' + level + u'>');
    // Columns 0 and 1 hold the file's number and name. The check also catches -1, which means the
    // placeholder was not found.
    QVERIFY(column > 1);
    QCOMPARE(lines[9].split(u',')[column], QStringLiteral("3"));
    PsDataContainer defaults(PS::Tone);
    QCOMPARE(lines[16].split(u',')[column], defaults.defaultValueString(level));
    // A "<" left anywhere would be a placeholder that the export did not fill.
    QVERIFY(!lines.join(u'\n').contains(u'<'));
}

void TestPsParameterList::nameExportedAsOneText()
{
    QTemporaryDir dir;
    QList<QPair<QString, QString>> pairs;
    // Sixteen characters as decimal codes: 65, 66 and 67 give "ABC", and the rest are 32, a space.
    for (int k = 0; k < 16; ++k)
        pairs.append({QStringLiteral("|DSP_DSP_NAME|%1").arg(k), QString::number(k < 3 ? 65 + k : 32)});
    const QString path = writeSetFile(dir, QStringLiteral("abc.dsp"), PS::Dsp, pairs);
    const QStringList lines = exportLines(PS::Dsp, {path});
    const qsizetype column = lines[2].split(u',').indexOf(QStringLiteral("name"));
    QVERIFY(column > 1);
    // The export joins the codes to one text and keeps the padding: three letters and thirteen
    // spaces make the full sixteen characters.
    QCOMPARE(lines[3].split(u',')[column], QStringLiteral("ABC") + QString(13, u' '));
}

void TestPsParameterList::valuesHoldingPlaceholders_data()
{
    // Values that name placeholders of the template are written as they stand, never replaced
    // again: before, their own placeholder made the export run forever and "<K><K>" doubled
    // the text on every pass.
    const QStringList keys = PsGetTemplateKeys(PS::Tone);
    const QString a = keys[0];
    const QString b = keys[1];
    const auto placeholder = [](const QString &key) { return u'<' + key + u'>'; };
    QTest::addColumn<Pairs>("pairs");
    QTest::newRow("own placeholder") << Pairs{{a, placeholder(a)}};
    QTest::newRow("each other's placeholders")
        << Pairs{{a, placeholder(b)}, {b, placeholder(a)}};
    QTest::newRow("own placeholder twice") << Pairs{{a, placeholder(a) + placeholder(a)}};
    // This placeholder is one the export fills with the file's name, not with a value from the
    // set.
    QTest::newRow("file name placeholder") << Pairs{{a, QStringLiteral("<|TONE_FILE-NAME|0>")}};
}

void TestPsParameterList::valuesHoldingPlaceholders()
{
    QFETCH(Pairs, pairs);
    QTemporaryDir plain, crafted;
    // Both files are called set.tone but lie in different folders, so the file name cells agree
    // and only the crafted values can make the two exports differ.
    const QStringList expected = exportLines(PS::Tone, {writeSetFile(plain, QStringLiteral("set.tone"), PS::Tone, {})});
    const QStringList lines = exportLines(PS::Tone, {writeSetFile(crafted, QStringLiteral("set.tone"), PS::Tone, pairs)});
    // Every cell is the plain export's, but those of the crafted values, which hold them literally.
    const QStringList tmplLines = QString::fromLatin1(PsReadParameterListTemplate(PS::Tone)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), expected.size());
    int literal = 0;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QStringList cells = lines[row].split(u',');
        const QStringList expectedCells = expected[row].split(u',');
        // With a single exported file, output rows and template rows have the same numbers, so the
        // template tells which key a cell came from.
        const QStringList tmplCells = tmplLines[row].split(u',');
        QCOMPARE(cells.size(), expectedCells.size());
        for (qsizetype column = 0; column < cells.size(); ++column) {
            QString wanted = expectedCells[column];
            for (const auto &[key, text] : pairs)
                if (tmplCells[column] == u'<' + key + u'>') {
                    // The text is expected exactly as it was stored, with its angle brackets.
                    wanted = text;
                    ++literal;
                }
            QCOMPARE(cells[column], wanted);
        }
    }
    // Each pair must have been met in exactly one cell. Without this count, a crafted key missing
    // from the template would pass unchecked.
    QCOMPARE(literal, pairs.size());
}

void TestPsParameterList::deviceThatCannotBeOpened()
{
    QTemporaryDir dir;
    // The parent folder does not exist, so opening the file for writing fails.
    QFile file(dir.filePath(QStringLiteral("no/such/folder/list.csv")));
    try {
        PsOutputParameterListCsv(PS::Tone, PS::User, {}, &file);
        QFAIL("no error");
    } catch (const QString &error) {
        // The export throws the device's own error text as a QString, so the caller can show it
        // directly.
        QCOMPARE(error, file.errorString());
        QVERIFY(!error.isEmpty());
    }
}

void TestPsParameterList::openPortsByName()
{
    // Created before the communicator is first asked for, so that its ports exist when the
    // communicator looks for them.
    SimulatedInstrument instrument;
    auto *communicator = kub::skpr::comm::KeyboardCommunicator::instance();
    QVERIFY(communicator->isConnected());
    // A pair already open stays as it is, whatever the names.
    QVERIFY(openMidiDevicesByName(QStringLiteral("nowhere"), QStringLiteral("nothing")));
    // Needed before the failing cases: while a pair is open, the call succeeds whatever the names
    // are.
    closeMidiDevices();
    QVERIFY(!communicator->deviceHandler()->isOpen());
    // The input name is right and only the output is unknown. Nothing may stay half open, which
    // the next check confirms.
    QVERIFY(!openMidiDevicesByName(instrument.portName(), QStringLiteral("nothing")));
    QVERIFY(!communicator->deviceHandler()->isOpen());
    QVERIFY(!openSavedMidiDevices()); // nothing saved yet: empty names
    // The key is there because looking up the saved name created it, though nothing was ever
    // saved.
    QVERIFY(EditorSettings::instance()->values.contains(QStringLiteral("MidiInDevice")));
    EditorSettings::instance()->values[QStringLiteral("MidiInDevice")] = instrument.portName();
    EditorSettings::instance()->values[QStringLiteral("MidiOutDevice")] = instrument.portName();
    QVERIFY(openSavedMidiDevices());
    QVERIFY(communicator->deviceHandler()->isOpen());
    delete communicator; // before the instrument
}

TONALIS_TEST_GUILESS_MAIN(TestPsParameterList)
#include "tst_psparameterlist.moc"
