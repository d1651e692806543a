// The phrase conversion engine: whole phrase files from small MIDI files, the refusals of
// malformed files, progress, the one-at-a-time rule and a run of mutated files.

#include <sk/source/etc/PhraseConverter.h>
#include <sk/source/etc/PhraseRecordBuffer.h>
#include <tests/support/SmfBuilder.h>
#include <tests/support/Mutation.h>
#include <tests/support/TestMain.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace kub::skpr::etc;
using smf::bytes;
using smf::msg;
using Setting = PhraseConverterSetting;

// Drives the phrase converter with MIDI files built in memory and checks its result code and the
// exact bytes it writes. The table-driven tests go through convert(), which stores the input in a
// shared temporary folder, runs a new converter and reads the output back. Expected phrases are
// hex records of five bytes: a delta, a key or kind byte, and three data bytes. The codes seen
// here are 0 for success, 1 for a missing input, 2 for a malformed track or nothing to convert, 3
// for a full table, 4 for a bad header and 5 for an unwritable output.
Q_DECLARE_METATYPE(Setting)

namespace {

// Fields not set here keep their defaults, so the tests also rely on the default channel letting
// status 0x90 through.
Setting rangeSetting(int from, int to)
{
    Setting s;
    s.convertFrom = from;
    s.convertTo = to;
    return s;
}

const Setting wholeSongToLastEvent = rangeSetting(Setting::ConvertFrom::BeginningOfSong, Setting::ConvertTo::LastEvent);

// Note on at `on`, note off with the given velocity at `off` (absolute ticks, one after the other).
QByteArray note(quint32 onDelta, quint32 length, int key = 60, int velocity = 100, int release = 64)
{
    // The first delta counts from the event before, the second from the note on: note(480, 480) at
    // the start of a track sounds from tick 480 to tick 960.
    return msg(onDelta, {0x90, key, velocity}) + msg(length, {0x80, key, release});
}

} // namespace

// Qt Test runs the private slots in declaration order, and before a test its namesake ending in
// _data, which fills the rows. The folder and the counter are shared by the tests of a run.
class TestPhraseConverter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Gives each input a new name, so that a test can hold several at once, as
    // conversionsRunOneAtATime() does.
    int m_fileNumber = 0;

    QString writeInput(const QByteArray &data)
    {
        const QString path = m_dir.filePath(QStringLiteral("in%1.mid").arg(++m_fileNumber));
        QFile file(path);
        // QVERIFY leaves its function with a bare return, which does not compile where a string is
        // returned, so a failed write ends the whole run instead.
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write the test input");
        // The QFile goes out of scope here, which flushes and closes it before the caller opens
        // the path.
        return path;
    }

    // Converts the MIDI bytes; the output bytes are empty unless the conversion succeeded.
    int convert(const Setting &setting, const QByteArray &midi, QByteArray *output = nullptr)
    {
        // The number is one ahead because writeInput() raises the counter further down: from 4,
        // the pair becomes in5.mid and out5.phr.
        const QString out = m_dir.filePath(QStringLiteral("out%1.phr").arg(m_fileNumber + 1));
        QFile::remove(out);
        // A new converter also puts the song-name hook back, so a hook cleared by another test has
        // no effect here.
        PhraseConverter converter;
        const int result = converter.convert(setting, writeInput(midi), out);
        if (output) {
            // A refused conversion leaves no file at this path, so the open fails and the caller
            // gets an empty array. refusedFiles() relies on that.
            QFile file(out);
            *output = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        return result;
    }

private slots:
    void emptyPhraseLayout();
    void wholeFiles_data();
    void wholeFiles();
    void selectedMeasureRange();
    void recordLimit_data();
    void recordLimit();
    void eventTableLimit_data();
    void eventTableLimit();
    void refusedFiles_data();
    void refusedFiles();
    void longerHeaderChunk_data();
    void longerHeaderChunk();
    void missingInputAndUnwritableOutput();
    void failedConversionKeepsOutput();
    void songNames_data();
    void songNames();
    void songNameHookCanBeReplaced();
    void progressRunsFromZeroToHundred();
    void conversionsRunOneAtATime();
    void mutatedFilesNeverCrash();
};

// The empty phrase of the data file template: one empty 4/4 measure.
void TestPhraseConverter::emptyPhraseLayout()
{
    PhraseRecordBuffer records;
    // 384 ticks do not fit the single delta byte. The buffer puts an FF record first, with the low
    // byte 0x80 as its delta and 384 / 256 = 1 in its third byte (256 + 128 = 384), and the end
    // record follows with delta 0.
    records.append(384, PhraseRecordKind::End, 0, 0, 0);
    PhraseHeader header;
    // The total includes the header: 34 + 2 * 5 = 44 bytes. The other fields stay at their
    // defaults, which must match an empty phrase of 384 ticks with four beats of 96.
    header.totalSize = quint32(PhraseHeaderSize + records.bytes().size());
    QCOMPARE(header.bytes() + records.bytes(), smf::phrase(384, 96, 4, "80FF010000 00FC000000"));
}

void TestPhraseConverter::wholeFiles_data()
{
    // A column of this type needs the metatype declaration at the top.
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QByteArray>("midi");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray fourFour = smf::timeSignature(0, 4, 2);
    // Times are scaled to 96 ticks a quarter, so 480 becomes 0x60. The note record reads delta 60,
    // key 3C, velocity 64 and gate 0060, high byte first. From tick 96 to the measure's end are
    // 288 = 0x120 ticks, hence 20FF01.
    QTest::newRow("division 480, one note")
            << wholeSongToLastEvent << smf::file(480, {fourFour + note(480, 480)})
            << smf::phrase(384, 96, 4, "603C640060 20FF010000 00FC000000");
    // A note on of velocity 0 ends the note without a release velocity; once the file's note
    // offs carry velocities, that makes an extended note.
    QTest::newRow("velocity 0 end among velocity 64 note offs")
            << wholeSongToLastEvent
            << smf::file(480, {msg(480, {0x90, 60, 100}) + msg(480, {0x90, 60, 0}) + note(0, 480, 62)})
            << smf::phrase(384, 96, 4, "60AA000000 003C640060 603E640060 C0FC000000");
    // No note off in this file carries a release velocity, so the note gets no AA record.
    QTest::newRow("velocity 0 ends with no release velocities in the file")
            << wholeSongToLastEvent << smf::file(480, {msg(480, {0x90, 60, 100}) + msg(480, {0x90, 60, 0})})
            << smf::phrase(384, 96, 4, "603C640060 20FF010000 00FC000000");
    // The AA record stands before its note and takes over the note's delta. Its data are the
    // controller value before the note on (5), the release velocity (0x40) and the controller
    // value before the note off (0). The controller leaves no record of its own.
    QTest::newRow("controller 88 before a note")
            << wholeSongToLastEvent << smf::file(480, {msg(480, {0xB0, 88, 5}) + note(0, 480)})
            << smf::phrase(384, 96, 4, "60AA054000 003C640060 20FF010000 00FC000000");
    // The mirror case: 00 for the note on, 1E = 30 for the release velocity and 07 for the
    // controller that came before the note off.
    QTest::newRow("controller 88 before the note off")
            << wholeSongToLastEvent
            << smf::file(480, {msg(0, {0x90, 60, 100}) + msg(240, {0xB0, 88, 7}) + msg(240, {0x80, 60, 30})})
            << smf::phrase(384, 96, 4, "00AA001E07 003C640060 80FF010000 00FC000000");
    // The beat is an eighth, 96 * 4 / 8 = 48 ticks, and six of them make a measure of 288.
    QTest::newRow("6/8") << wholeSongToLastEvent << smf::file(480, {smf::timeSignature(0, 6, 3) + note(0, 480)})
                         << smf::phrase(288, 48, 6, "003C640060 20FF010000 00FC000000");
    // The denominator is passed as a power of two, so 1 stands for 2. The result has the 384 ticks
    // of 4/4, not 3 * 192 = 576.
    QTest::newRow("3/2 is played as 4/4")
            << wholeSongToLastEvent << smf::file(480, {smf::timeSignature(0, 3, 1) + note(0, 480)})
            << smf::phrase(384, 96, 4, "003C640060 80FF010000 00FC000000");
    // 40000 phrase ticks keep their low 15 bits: 40000 - 32768 = 7232.
    QTest::newRow("gate 40000")
            << wholeSongToLastEvent << smf::file(96, {note(0, 40000)})
            << smf::phrase(40320, 96, 4, "003C641C40 80FF9D0000 00FC000000");
    // Kind 0x80 is followed by the three bytes of the MIDI message. From tick 10 to tick 310 are
    // 300 = 0x12C ticks, so an FF record comes first; the last 74 = 0x4A ticks fit the end
    // record's own delta.
    QTest::newRow("pitch bend and controllers")
            << wholeSongToLastEvent
            << smf::file(96, {msg(10, {0xE0, 0x11, 0x40}) + msg(0, {0xB0, 7, 99}) + msg(300, {0xB0, 10, 64})})
            << smf::phrase(384, 96, 4, "0A80E01140 0080B00763 2CFF010000 0080B00A40 4AFC000000");
    // The empty text event at tick 96 + 104 = 200 carries the song past its last note, and the end
    // then moves on to 384.
    QTest::newRow("end of song moves to its measure's end")
            << rangeSetting(Setting::ConvertFrom::BeginningOfSong, Setting::ConvertTo::EndOfSong)
            << smf::file(96, {note(0, 96) + msg(104, {0xFF, 0x01, 0x00})})
            << smf::phrase(384, 96, 4, "003C640060 80FF010000 00FC000000");
    // The phrase starts at tick 100. Controller 7 at tick 50 is dropped, while controller 10, at
    // the same tick as the note, is kept with delta 0.
    QTest::newRow("first note starts the phrase")
            << rangeSetting(Setting::ConvertFrom::FirstNote, Setting::ConvertTo::LastEvent)
            << smf::file(96, {msg(50, {0xB0, 7, 1}) + msg(50, {0xB0, 10, 2}) + note(0, 96)})
            << smf::phrase(384, 96, 4, "0080B00A02 003C640060 80FF010000 00FC000000");
    // The phrase starts at tick 50, so controller 10 gets delta 0x32 = 50. The end follows 0x14E =
    // 334 ticks later, at 384.
    QTest::newRow("first event starts the phrase")
            << rangeSetting(Setting::ConvertFrom::FirstEvent, Setting::ConvertTo::LastEvent)
            << smf::file(96, {msg(50, {0xB0, 7, 1}) + msg(50, {0xB0, 10, 2}) + note(0, 96)})
            << smf::phrase(384, 96, 4, "0080B00701 3280B00A02 003C640060 4EFF010000 00FC000000");
    // Events at the same tick: the lower track first.
    QTest::newRow("two tracks merged")
            << wholeSongToLastEvent
            << smf::file(96, {msg(10, {0xB0, 7, 1}), msg(10, {0xB0, 10, 2}) + msg(5, {0xB0, 11, 3})})
            << smf::phrase(384, 96, 4, "0A80B00701 0080B00A02 0580B00B03 71FF010000 00FC000000");
    // The events after the first leave out the status byte and reuse 0x90, so both notes are ended
    // by a note on of velocity 0.
    QTest::newRow("running status")
            << wholeSongToLastEvent
            << smf::file(96, {bytes({0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40, 0x60, 0x3C, 0x00, 0x00, 0x3E, 0x00})})
            << smf::phrase(384, 96, 4, "003C400060 003E400060 80FF010000 00FC000000");
    QTest::newRow("other channels and blocked events are left out")
            << [] {
                   Setting s = wholeSongToLastEvent;
                   // Channels count from 0: 2 matches the low half of status 0x92.
                   s.channel = 2;
                   // A controller is blocked by its number added to FirstControllerEvent. The
                   // program change is not in the set, yet it leaves no record either.
                   s.blockingEvents = {Setting::PitchBendEvent, Setting::FirstControllerEvent + 7};
                   return s;
               }()
            << smf::file(96, {msg(0, {0x92, 60, 100}) + msg(0, {0x90, 61, 100}) + msg(0, {0xB2, 7, 1})
                              + msg(0, {0xE2, 0, 0x40}) + msg(0, {0xC2, 5}) + msg(96, {0x82, 60, 64})})
            << smf::phrase(384, 96, 4, "003C640060 80FF010000 00FC000000");
}

void TestPhraseConverter::wholeFiles()
{
    QFETCH(Setting, setting);
    QFETCH(QByteArray, midi);
    QFETCH(QByteArray, expected);
    QByteArray output;
    QCOMPARE(convert(setting, midi, &output), 0);
    // Compared as spaced hex, so a mismatch prints as readable bytes.
    QCOMPARE(output.toHex(' '), expected.toHex(' '));
}

// 3/4 at time 0 and 4/4 from measure 5: measure 6 starts 16 quarters in and ends one 4/4
// measure later. The first event at or after the end is left out and the end takes its place.
void TestPhraseConverter::selectedMeasureRange()
{
    // The second signature comes 5760 / 480 = 12 quarters in, after four measures of 3/4, and so
    // opens measure 5. Measure 6 starts at 5760 + 1920 = 7680.
    const QByteArray grid = smf::timeSignature(0, 3, 2) + smf::timeSignature(5760, 4, 2);
    // The note ons fall at 7200, before the measure, at 7680, on its start, and at 9600, exactly
    // on its end and so outside. The controller at 8160 is 480 file ticks in, which gives delta
    // 0x60.
    const QByteArray notes = note(7200, 240) + note(240, 480) + msg(0, {0xB0, 7, 100}) + note(1440, 480);
    Setting s = rangeSetting(Setting::ConvertFrom::SelectedMeasure, Setting::ConvertTo::SelectedMeasure);
    s.fromMeasure = 6;
    s.toMeasure = 6;
    QByteArray output;
    QCOMPARE(convert(s, smf::file(480, {grid, notes}), &output), 0);
    QCOMPARE(output.toHex(' '),
             smf::phrase(384, 96, 4, "003C640060 6080B00764 20FF010000 00FC000000").toHex(' '));
}

void TestPhraseConverter::recordLimit_data()
{
    QTest::addColumn<int>("controllers");
    QTest::addColumn<int>("result");
    QTest::newRow("1638 records") << 1637 << 0;
    // The end record takes one place: 1638 * 5 = 8190 bytes still fit, while 1639 * 5 = 8195 do
    // not.
    QTest::newRow("1639 records") << 1638 << 3;
}

// Records stay below 8192 bytes: 1638 records with the end record, 8224 bytes in all.
void TestPhraseConverter::recordLimit()
{
    QFETCH(int, controllers);
    QFETCH(int, result);
    QByteArray events;
    for (int i = 0; i < controllers; ++i)
        events += msg(0, {0xB0, 7, i % 128});
    QByteArray output;
    QCOMPARE(convert(wholeSongToLastEvent, smf::file(96, {events}), &output), result);
    if (result == 0) {
        QByteArray records;
        for (int i = 0; i < controllers; ++i)
            records += bytes({0x00, 0x80, 0xB0, 7, i % 128}).toHex();
        QCOMPARE(output.size(), 8224);
        // The length is 0 and not a full measure, because the last event is at tick 0.
        QCOMPARE(output, smf::phrase(0, 96, 4, records + "00FC000000"));
    }
}

void TestPhraseConverter::eventTableLimit_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("result");
    // Controller 88 is kept by the reader but leaves no record: nothing to convert.
    QTest::newRow("81999 kept events") << 81999 << 2;
    // One more event turns code 2 into code 3, so the table limit is reported before the lack of
    // anything to convert is noticed.
    QTest::newRow("82000 kept events") << 82000 << 3;
}

void TestPhraseConverter::eventTableLimit()
{
    QFETCH(int, events);
    QFETCH(int, result);
    QByteArray body = msg(0, {0xB0, 88, 1});
    for (int i = 1; i < events; ++i)
        body += bytes({0x00, 88, 1}); // running status
    QCOMPARE(convert(wholeSongToLastEvent, smf::file(96, {body})), result);
}

void TestPhraseConverter::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("midi");
    QTest::addColumn<QSet<int>>("blocked");
    QTest::addColumn<int>("result");
    const QSet<int> none;
    const QByteArray fine = note(0, 96);
    // In this table 4 means the file was turned down at its header. With 2 the header was
    // accepted, but the tracks were damaged or gave nothing to convert.
    QTest::newRow("empty file") << QByteArray() << none << 4;
    // The length is given because the literal contains zero bytes, which would otherwise end it
    // early.
    QTest::newRow("a WAV file") << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + smf::track(fine) << none << 4;
    QTest::newRow("format 2") << smf::header(2, 1, 96) + smf::track(fine) << none << 4;
    QTest::newRow("division 0") << smf::header(0, 1, 0) + smf::track(fine) << none << 4;
    // A whole header is 14 bytes: tag, four-byte length and six bytes of data. Eleven bytes end
    // inside the data.
    QTest::newRow("header cut short") << smf::header(0, 1, 96).left(11) << none << 4;
    QTest::newRow("no MTrk") << smf::header(0, 1, 96) + "MTrX" + smf::track(fine).mid(4) << none << 2;
    QTest::newRow("cut inside a track") << smf::file(96, {fine}).chopped(2) << none << 2;
    QTest::newRow("fewer tracks than said") << smf::header(1, 2, 96) + smf::track(fine) << none << 2;
    QTest::newRow("running status without a status") << smf::file(96, {bytes({0x00, 0x3C, 0x40}) + fine}) << none << 2;
    QTest::newRow("key with the top bit set") << smf::file(96, {msg(0, {0x90, 0xBC, 0x40}) + fine}) << none << 2;
    QTest::newRow("velocity with the top bit set")
            << smf::file(96, {msg(0, {0x90, 0x3C, 0x40}) + msg(96, {0x80, 0x3C, 0xC0})}) << none << 2;
    // The damaged value sits on channel 5, while the notes are on channel 0; it still has the
    // whole file refused.
    QTest::newRow("data byte on another channel") << smf::file(96, {msg(0, {0xB5, 0x07, 0xFF}) + fine}) << none << 2;
    QTest::newRow("time signature numerator 0") << smf::file(96, {smf::timeSignature(0, 0, 2) + fine}) << none << 2;
    // With one tick a quarter, a 1/8 measure lasts 4 / 8 = half a tick, less than one whole tick.
    QTest::newRow("time signature of no length") << smf::file(1, {smf::timeSignature(0, 1, 3) + fine}) << none << 2;
    QTest::newRow("time signature without its numbers")
            << smf::file(96, {msg(0, {0xFF, 0x58, 0x01, 0x04}) + fine}) << none << 2;
    // The event claims 0x7F = 127 bytes of text and one follows.
    QTest::newRow("meta event longer than the file")
            << smf::header(0, 1, 96) + "MTrk" + smf::bigEndian(6, 4) + msg(0, {0xFF, 0x01, 0x7F, 0x41}) << none << 2;
    QByteArray signatures;
    // The bound is inclusive, so this builds 82001 signatures.
    for (int i = 0; i <= 82000; ++i)
        signatures += smf::timeSignature(0, 4, 2);
    QTest::newRow("more time signatures than the table holds") << smf::file(96, {signatures + fine}) << none << 3;
    QTest::newRow("only notes, notes blocked")
            << smf::file(96, {note(0, 96) + note(0, 96, 62)}) << QSet<int>{Setting::NoteEvent} << 2;
    QTest::newRow("only controllers 102 and above")
            << smf::file(96, {msg(0, {0xB0, 102, 1}) + msg(0, {0xB0, 120, 0}) + msg(10, {0xB0, 127, 0})}) << none << 2;
    QTest::newRow("only controller 88") << smf::file(96, {msg(0, {0xB0, 88, 5}) + msg(10, {0xB0, 88, 6})}) << none << 2;
    QTest::newRow("no tracks") << smf::header(0, 0, 96) << none << 2;
}

void TestPhraseConverter::refusedFiles()
{
    QFETCH(QByteArray, midi);
    QFETCH(QSet<int>, blocked);
    QFETCH(int, result);
    Setting setting = wholeSongToLastEvent;
    setting.blockingEvents = blocked;
    QByteArray output;
    QCOMPARE(convert(setting, midi, &output), result);
    QVERIFY(output.isEmpty());
}

void TestPhraseConverter::longerHeaderChunk_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::newRow("length 8") << smf::bytes({0x12, 0x34});
    // The ten extra bytes look like the start of an empty track. A reader that searched for the
    // next MTrk, instead of skipping by the header's length, would stop there.
    QTest::newRow("length 16, MTrk inside") << QByteArray("MTrk\0\0\0\0\x7F\x7F", 10);
}

// The file format lets the header chunk grow; what follows its first six bytes is skipped.
void TestPhraseConverter::longerHeaderChunk()
{
    QFETCH(QByteArray, extra);
    const QList<QByteArray> tracks{smf::timeSignature(0, 3, 2) + note(0, 96) + note(96, 48, 62), note(24, 24, 64)};
    const QByteArray plain = smf::file(96, tracks);
    QByteArray longer = plain;
    // The length field is at offset 4, after the tag. It has to grow with the inserted bytes,
    // which go in at 8 + 6 = 14, right before the first track.
    longer.replace(4, 4, smf::bigEndian(quint32(6 + extra.size()), 4));
    longer.insert(14, extra);
    QByteArray expected, output;
    QCOMPARE(convert(wholeSongToLastEvent, plain, &expected), 0);
    QCOMPARE(convert(wholeSongToLastEvent, longer, &output), 0);
    QCOMPARE(output, expected);
}

void TestPhraseConverter::missingInputAndUnwritableOutput()
{
    PhraseConverter converter;
    QCOMPARE(converter.convert(Setting(), m_dir.filePath(QStringLiteral("missing.mid")),
                               m_dir.filePath(QStringLiteral("out.phr"))),
             1);
    // The input is valid here, so the missing folder is the one cause left for code 5.
    const QString input = writeInput(smf::file(96, {note(0, 96)}));
    QCOMPARE(converter.convert(Setting(), input, m_dir.filePath(QStringLiteral("no/such/folder/out.phr"))), 5);
}

void TestPhraseConverter::failedConversionKeepsOutput()
{
    const QString out = m_dir.filePath(QStringLiteral("kept.phr"));
    QFile file(out);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    // Flushes the old content before the converter runs, and lets the same object be opened for
    // reading below.
    file.close();
    PhraseConverter converter;
    // Controller 88 alone gives nothing to convert. Opening the output before that is known would
    // already have emptied the old file.
    QCOMPARE(converter.convert(wholeSongToLastEvent, writeInput(smf::file(96, {msg(0, {0xB0, 88, 1})})), out), 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

void TestPhraseConverter::songNames_data()
{
    QTest::addColumn<QList<QByteArray>>("names"); // track name per track, empty for none
    QTest::addColumn<QByteArray>("expected");
    // The name field is 12 bytes, filled up with spaces and cut when longer.
    QTest::newRow("none") << QList<QByteArray>{QByteArray()} << QByteArray("Untitled    ");
    QTest::newRow("short") << QList<QByteArray>{"Piano"} << QByteArray("Piano       ");
    QTest::newRow("long") << QList<QByteArray>{"A very long song name"} << QByteArray("A very long ");
    // A name in the second track does not count; the phrase stays untitled.
    QTest::newRow("in track 1") << QList<QByteArray>{QByteArray(), "Other"} << QByteArray("Untitled    ");
    // The literal is split because the e would otherwise be read as part of the hex escape. The
    // two bytes C3 BC and the tab each become an underscore, and the zero byte becomes a space.
    QTest::newRow("characters outside the instrument's set")
            << QList<QByteArray>{QByteArray("Gr\xc3\xbc\x00" "e\tx", 8)} << QByteArray("Gr__ e_x    ");
}

void TestPhraseConverter::songNames()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QByteArray, expected);
    QList<QByteArray> tracks;
    for (const QByteArray &name : names) {
        QByteArray body;
        // An empty name leaves the event out altogether, rather than writing one of length 0.
        if (!name.isEmpty())
            body = smf::vlq(0) + bytes({0xFF, 0x03}) + smf::vlq(quint32(name.size())) + name;
        tracks << body + note(0, 96);
    }
    QByteArray output;
    QCOMPARE(convert(wholeSongToLastEvent, smf::file(96, tracks), &output), 0);
    // The name takes bytes 22 to 33, directly before the first record at 34.
    QCOMPARE(output.mid(22, 12), expected);
}

// Without a song-name hook the name is written as read; a new converter puts the hook back.
void TestPhraseConverter::songNameHookCanBeReplaced()
{
    const QByteArray midi = smf::file(96, {msg(0, {0xFF, 0x03, 0x03, 'a', '\t', 'b'}) + note(0, 96)});
    const QString in = writeInput(midi), out = m_dir.filePath(QStringLiteral("hook.phr"));
    PhraseConverter converter;
    // This has to come after the converter is built, since building one sets the hook again.
    setSongNameHook(nullptr);
    QCOMPARE(converter.convert(wholeSongToLastEvent, in, out), 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().mid(22, 12), QByteArray("a\tb         "));
    file.close();
    // Needed for its constructor alone. The older converter then cleans the name again, which
    // shows that the hook is shared and not held by one object.
    PhraseConverter restoresTheHook;
    QCOMPARE(converter.convert(wholeSongToLastEvent, in, out), 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().mid(22, 12), QByteArray("a_b         "));
}

void TestPhraseConverter::progressRunsFromZeroToHundred()
{
    PhraseConverter converter;
    // Attached before convert() is called, or the first value, 0, would be missed.
    QSignalSpy spy(&converter, SIGNAL(progress(int,int)));
    const QString input = writeInput(smf::file(96, {note(0, 96), note(10, 96, 62)}));
    QCOMPARE(converter.convert(wholeSongToLastEvent, input, m_dir.filePath(QStringLiteral("progress.phr"))), 0);
    QList<int> values;
    for (const QList<QVariant> &args : std::as_const(spy)) {
        QCOMPARE(args.at(1).toInt(), 100);
        values << args.at(0).toInt();
    }
    QCOMPARE(values.first(), 0);
    QCOMPARE(values.last(), 100);
    // Equal neighbours pass, so a value may be reported twice, but it may not fall.
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    // These exact values must be reported, so moving a stage of the conversion means changing this
    // list too.
    for (int milestone : {2, 21, 40, 60, 98})
        QVERIFY2(values.contains(milestone), qPrintable(QString::number(milestone)));
}

// Conversions on two threads at once give what each gives alone.
void TestPhraseConverter::conversionsRunOneAtATime()
{
    const QByteArray first = smf::file(480, {smf::timeSignature(0, 6, 3) + note(480, 480)});
    const QByteArray second = smf::file(96, {msg(0, {0xB0, 88, 5}) + note(0, 40000)});
    QByteArray expectedFirst, expectedSecond;
    QCOMPARE(convert(wholeSongToLastEvent, first, &expectedFirst), 0);
    QCOMPARE(convert(wholeSongToLastEvent, second, &expectedSecond), 0);
    // Both inputs are written before the threads start, because writeInput() changes the shared
    // file counter without a lock.
    const QString in[2] = {writeInput(first), writeInput(second)};
    // Each thread writes its own element, and both are read after the joins, so no lock is needed.
    bool same[2] = {true, true};
    // Each thread has its own converter and output file, so any mix-up would come from state that
    // converters share. Results are gathered here and checked on the test's own thread.
    auto run = [&](int which) {
        PhraseConverter converter;
        const QString out = m_dir.filePath(QStringLiteral("thread%1.phr").arg(which));
        for (int i = 0; i < 50; ++i) {
            converter.convert(wholeSongToLastEvent, in[which], out);
            QFile file(out);
            file.open(QIODevice::ReadOnly);
            // If the file did not open, the read gives an empty array and counts as a mismatch.
            same[which] = same[which] && file.readAll() == (which == 0 ? expectedFirst : expectedSecond);
        }
    };
    std::thread a(run, 0), b(run, 1);
    // The lambda holds the locals by reference, so both threads must end before this function
    // does.
    a.join();
    b.join();
    QVERIFY(same[0]);
    QVERIFY(same[1]);
}

// Flipped, cut and inserted bytes: every file gives a result code, none crashes or hangs. The
// converter runs from the sanitized copy where there is one, so a read out of range fails the run;
// the loop stays short, as each round costs more there.
void TestPhraseConverter::mutatedFilesNeverCrash()
{
    // Mixes many event kinds, so that mutations reach many paths: a signature, a name, controller
    // 88, a system exclusive message and a second track. The bytes 10 3C 40 have no status of
    // their own and continue the pitch bend.
    const QByteArray seed = smf::file(
            96, {smf::timeSignature(0, 3, 2) + msg(0, {0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'}) + note(0, 96)
                         + msg(0, {0xB0, 88, 3}) + msg(5, {0xE0, 0, 64}) + bytes({0x10, 0x3C, 0x40})
                         + msg(20, {0xF0, 0x02, 0x7E, 0xF7}) + msg(7, {0x80, 0x3C, 0x00}),
                 note(3, 50, 64) + msg(0, {0xC0, 1}) + msg(0, {0xB0, 64, 127})});
    // The same file with a header chunk of eight bytes.
    QByteArray longerHeader = seed;
    longerHeader.replace(4, 4, smf::bigEndian(8, 4));
    longerHeader.insert(14, smf::bytes({0x00, 0x01}));
    const QByteArray seeds[] = {seed, longerHeader};
    // The fixed seed makes every run draw the same sequence. Mutations and settings share this
    // generator, so adding or moving a draw changes the rounds after it.
    QRandomGenerator random(20240611);
    const QString out = m_dir.filePath(QStringLiteral("fuzz.phr"));
    const QString in = m_dir.filePath(QStringLiteral("fuzz.mid"));
    Setting setting;
    for (int i = 0; i < 600; ++i) {
        const QByteArray data = mutated(seeds[i % 2], random, 4);
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        // The upper bounds are exclusive: measures run from 1 to 3 and from 1 to 5, so the range
        // may also end before it starts.
        setting.convertFrom = random.bounded(4);
        setting.convertTo = random.bounded(3);
        setting.fromMeasure = random.bounded(1, 4);
        setting.toMeasure = random.bounded(1, 6);
        PhraseConverter converter;
        const int result = converter.convert(setting, in, out);
        // Prints the input as hex, so the failing file can be rebuilt.
        QVERIFY2(result >= 0 && result <= 5, qPrintable(data.toHex()));
        // The output is looked at after a success only, since a refused round may leave the file
        // of an earlier one in place.
        if (result == 0) {
            QFile phrase(out);
            QVERIFY(phrase.open(QIODevice::ReadOnly));
            const QByteArray bytes = phrase.readAll();
            QVERIFY(bytes.startsWith("PVOR"));
            // The total size at offset 4 is stored low byte first, unlike the gate in a note
            // record.
            QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size()));
            QVERIFY(bytes.size() <= 8224);
            // Steps over the records, which follow the 34-byte header.
            for (qsizetype r = 34; r < bytes.size(); r += 5) {
                const auto kind = quint8(bytes[r + 1]);
                // Below 0x80 the byte is a note's key. Otherwise it is 0x80 for a MIDI message,
                // 0xAA for an extended note, 0xFF for a long delta or 0xFC for the end.
                QVERIFY(kind < 0x80 || kind == 0x80 || kind == 0xAA || kind == 0xFC || kind == 0xFF);
            }
        }
    }
}

TONALIS_TEST_GUILESS_MAIN(TestPhraseConverter)
#include "tst_phraseconverter.moc"
