// The wave data export on small generated waves: the bank rule seen at the offset address, the
// lossless alignment, the byte order of the formats, missing and unreadable inputs, the C source
// against a stored file, what a failed export leaves behind (an output the system cannot make
// durable included), and the editor host's export mode.

#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>
#include <tests/support/TraceLines.h>
#include <tests/support/systemcalls/SystemCallFaults.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/HeavyProcessMessenger.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/form/WaveDataExport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kub::ted::data;

namespace {

// One wave as exportWaves lays it out on disk. A null format means that no set file is written,
// and null samples mean that no sample file is written, yet the wave is still passed to the export
// by its set path.
struct Wave {
    QString name;   // the set file's base name
    QString format; // empty: no format line in the set file
    QByteArray samples;
    QString sampleSuffix; // "", "_e" or "_l"
};

// Every "tonalis_WaveOut_" folder in the temporary folder (this process's own, see initTestCase).
QStringList workFolders()
{
    return QDir::temp().entryList({QStringLiteral("tonalis_WaveOut_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// Qt Test runs initTestCase once and init before each test function and each data row. Every run
// therefore has a fresh folder_, while the process-wide EditorSettings and the temporary folder in
// temp_ are shared by all of them.
class TestWaveDataExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void bankArithmetic_data();
    void bankArithmetic();
    void bankFillAtTheOffsetAddress();
    void losslessAlignment();
    void byteOrder_data();
    void byteOrder();
    void missingAndUnreadableInputs();
    void cSourceMatchesTheStoredFile();
    void progressEndsAtOne();
    void failedExportLeavesEarlierOutputs();
    void earlierOutputsStayUntilAllAreOnDisk_data();
    void earlierOutputsStayUntilAllAreOnDisk();
    void editorHostWritesTheSameOutputs();
    void editorHostNamesTheOutputThatFailed_data();
    void editorHostNamesTheOutputThatFailed();

private:
    // Writes the set and sample files of the waves and exports them into the output folder.
    void exportWaves(const QList<Wave> &waves, HeavyProcessMessenger *messenger = nullptr);
    // Resolves against the folder of the current test, so it may be used only after init has made
    // one.
    QString path(const QString &name) const { return QDir(folder_->path()).absoluteFilePath(name); }
    QByteArray image() const { return fileContents(path(QStringLiteral("out/wavedata.bin"))); }
    QByteArray log() const { return fileContents(path(QStringLiteral("fill.log"))); }
    QByteArray source() const { return fileContents(path(QStringLiteral("ps_wavedata.c"))); }

    std::unique_ptr<QTemporaryDir> folder_;
    // Lives as long as the test object and holds everything made under the temporary path after
    // initTestCase.
    QTemporaryDir temp_;
};

void TestWaveDataExport::initTestCase()
{
    // The export's work folders are counted, so no other process may make or leave any here.
    QVERIFY(temp_.isValid());
    // Set before init makes its first folder, so the test folders land in here too. A child
    // process such as the editor host inherits the variable.
    qputenv("TMPDIR", QFile::encodeName(temp_.path()));
    // Confirms that Qt really takes its temporary path from the variable; otherwise workFolders
    // would look in a folder shared with other processes.
    QCOMPARE(QDir::tempPath(), temp_.path());
    PsItemStringTable::instance().addBuiltInItems();
}

void TestWaveDataExport::init()
{
    // Several tests change this process-wide setting. Without the reset, an offset such as 3FFFF00
    // would carry over and move the bank boundary in the tests that follow.
    EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")] = QStringLiteral("0");
    // Replacing the pointer destroys the previous QTemporaryDir, which removes that test's files.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("sets")));
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("samples")));
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("out")));
}

// Runs the export with the standard paths that image(), log() and source() read back. The order of
// the list is the order of the waves in the image, which the expected addresses depend on.
void TestWaveDataExport::exportWaves(const QList<Wave> &waves, HeavyProcessMessenger *messenger)
{
    QStringList sets;
    for (const Wave &wave : waves) {
        // The set file carries an extra ".ext" that the sample file lacks, so the export has to
        // find the samples by the name up to the first dot.
        const QString set = path(QStringLiteral("sets/%1.ext.waveparam").arg(wave.name));
        if (!wave.format.isNull())
            writeFile(set, "|WAVEPARAM_WAVE_FORMAT|0\t" + wave.format.toLatin1() + '\n');
        if (!wave.samples.isNull())
            writeFile(path(QStringLiteral("samples/%1%2.wavedata").arg(wave.name, wave.sampleSuffix)), wave.samples);
        // Added even when no set file was written, which is how a missing set file reaches the
        // export.
        sets << set;
    }
    exportWaveData(sets, path(QStringLiteral("samples")), path(QStringLiteral("out")), path(QStringLiteral("ps_wavedata.c")),
                   path(QStringLiteral("fill.log")), messenger);
}

// Positions are offsets in the image, while banks are counted on the base plus the position. A
// bank spans 0x4000000 bytes, and the next bank start is given back as an image position.
void TestWaveDataExport::bankArithmetic_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<quint64>("position");
    QTest::addColumn<quint64>("nextBank");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<bool>("oneBank");
    // The end is itself tested for its bank: from 0 to 0x4000000 counts as two banks, although the
    // bytes before that end would just fill the first one.
    QTest::newRow("start") << "0" << Q_UINT64_C(0) << Q_UINT64_C(0x4000000) << Q_UINT64_C(0x4000000) << false;
    QTest::newRow("last byte") << "0" << Q_UINT64_C(0x3FFFFFF) << Q_UINT64_C(0x4000000) << Q_UINT64_C(0x3FFFFFF) << true;
    QTest::newRow("on a bank start") << "0" << Q_UINT64_C(0x4000000) << Q_UINT64_C(0x8000000) << Q_UINT64_C(0x5000000)
                                     << true;
    // With the base at 0x100, the boundary at address 0x4000000 lies at image position 0x4000000 -
    // 0x100 = 0x3FFFF00.
    QTest::newRow("base 0x100") << "100" << Q_UINT64_C(0) << Q_UINT64_C(0x3FFFF00) << Q_UINT64_C(0x3FFFF00) << false;
    QTest::newRow("base 0x100, second") << "100" << Q_UINT64_C(0x3FFFF00) << Q_UINT64_C(0x7FFFF00)
                                        << Q_UINT64_C(0x7FFFEFF) << true;
    // Needs 64-bit arithmetic throughout: cut to 32 bits, the position would become 0x10 and the
    // next bank 0x4000000.
    QTest::newRow("past 4 GiB") << "0" << Q_UINT64_C(0x100000010) << Q_UINT64_C(0x104000000)
                                << Q_UINT64_C(0x103FFFFFF) << true;
    // A base that cannot be read as hexadecimal gives the same results as a base of 0.
    QTest::newRow("not hexadecimal") << "zz" << Q_UINT64_C(5) << Q_UINT64_C(0x4000000) << Q_UINT64_C(0x4000000) << false;
}

void TestWaveDataExport::bankArithmetic()
{
    QFETCH(QString, base);
    QFETCH(quint64, position);
    QFETCH(quint64, nextBank);
    QFETCH(quint64, end);
    QFETCH(bool, oneBank);
    // The bank functions take no base argument; they read it from the settings, so it must be in
    // place before the calls below.
    EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")] = base;
    QCOMPARE(nextWaveDataBankStart(position), nextBank);
    QCOMPARE(isInOneWaveDataBank(position, end), oneBank);
    QCOMPARE(waveDataOffsetBank(), waveDataBankOf(waveDataOffsetAddress()));
}

void TestWaveDataExport::bankFillAtTheOffsetAddress()
{
    // The bank boundary lies at image position 0x100: the second wave would cross it.
    EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")] = QStringLiteral("3FFFF00");
    // First fills positions 0 to 199. Second would run from 200 to 300 and so over the boundary at
    // 256, which is why it is moved behind it as a whole.
    exportWaves({{QStringLiteral("First"), QStringLiteral("PCM"), QByteArray(200, 1), {}},
                 {QStringLiteral("Second"), QStringLiteral("PCM"), QByteArray(100, 2), {}}});
    const QByteArray bytes = image();
    // The fill is 64 bytes, not the bare 56 up to the boundary, so Second starts at 264, which is
    // address 0x4000008.
    QCOMPARE(bytes.size(), 264 + 100);
    QCOMPARE(bytes.mid(200, 64), QByteArray(64, char(0xFF)));
    QCOMPARE(bytes.mid(264), QByteArray(100, 2));
    // A log line holds the wave's name, the reason and the number of fill bytes, separated by
    // tabs. First needed no fill and has no line.
    QCOMPARE(log(), QByteArray("Second\tbyBank\t64\n"));
    // The C source gives the position in the image, without the offset address added.
    QVERIFY(source().contains("264, // WAVEDATA_INFO_ADDRESS"));
}

void TestWaveDataExport::losslessAlignment()
{
    // Pad would start at 1000 and is moved to 1024, which takes 24 bytes of 0xFF. NA follows
    // directly at 1034, although it is lossless too.
    exportWaves({{QStringLiteral("Lead"), QStringLiteral("PCM"), QByteArray(1000, 1), {}},
                 {QStringLiteral("Pad"), QStringLiteral("Lossless"), QByteArray(10, 2), QStringLiteral("_l")},
                 {QStringLiteral("NA"), QStringLiteral("Lossless"), QByteArray(3, 3), QStringLiteral("_l")}});
    const QByteArray bytes = image();
    QCOMPARE(bytes.mid(1000, 24), QByteArray(24, char(0xFF)));
    QCOMPARE(bytes.mid(1024, 10), QByteArray(10, 2));
    QCOMPARE(bytes.mid(1034), QByteArray(3, 3)); // "NA" is never aligned
    // A wave that gets no fill leaves no line, so NA is absent here.
    QCOMPARE(log(), QByteArray("Pad\tbyLossless\t24\n"));
}

void TestWaveDataExport::byteOrder_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<QByteArray>("written");
    // The bytes of each pair trade places and the unpaired fifth byte, 05, is dropped, so five
    // bytes read become four written.
    QTest::newRow("PCM swaps pairs") << "PCM" << "" << QByteArray::fromHex("0102030405") << QByteArray::fromHex("02010403");
    // Only the lowest bits change: 01 02 comes out as 00 03, where the PCM swap would give 02 01.
    QTest::newRow("EDPCM exchanges bit 0") << "EDPCM" << "_e" << QByteArray::fromHex("0102") << QByteArray::fromHex("0003");
    QTest::newRow("EDPCM drops an odd byte") << "EDPCM" << "_e" << QByteArray::fromHex("fe0180") << QByteArray::fromHex("ff00");
    // Three bytes stay three: the loss of an odd last byte belongs to the formats that work in
    // pairs.
    QTest::newRow("Lossless as read") << "Lossless" << "_l" << QByteArray::fromHex("010203") << QByteArray::fromHex("010203");
    QTest::newRow("Store as read") << "Store" << "" << QByteArray::fromHex("010203") << QByteArray::fromHex("010203");
}

void TestWaveDataExport::byteOrder()
{
    QFETCH(QString, format);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, samples);
    QFETCH(QByteArray, written);
    exportWaves({{QStringLiteral("W"), format, samples, suffix}});
    QCOMPARE(image(), written);
    // The size in the C source counts the bytes written, not those read: the five-byte PCM row
    // must show 4.
    QVERIFY(source().contains(QByteArray::number(written.size()) + ", // WAVEDATA_INFO_SIZE"));
}

void TestWaveDataExport::missingAndUnreadableInputs()
{
    // Created ahead of the export so that the trace line about the missing sample file can be
    // looked up afterwards.
    TraceLines trace;
    // "Gone" has no set file, so it takes the initial data, a lossless wave; "Silent" has no
    // sample file.
    exportWaves({{QStringLiteral("Lead"), QStringLiteral("PCM"), QByteArray(1000, 1), {}},
                 {QStringLiteral("Silent"), QStringLiteral("PCM"), {}, {}},
                 {QStringLiteral("Gone"), {}, QByteArray(4, 4), QStringLiteral("_l")}});
    const QByteArray bytes = image();
    // Lead takes 1000 bytes, Silent none and Gone 4 after a fill of 24, which makes 1028.
    QCOMPARE(bytes.size(), 1024 + 4);
    QCOMPARE(bytes.mid(1024), QByteArray(4, 4));
    QCOMPARE(log(), QByteArray("Gone\tbyLossless\t24\n"));
    const QByteArray c = source();
    // A wave without samples keeps its entry, with the position reached so far and a size of 0, so
    // the entries after it do not shift.
    QVERIFY(c.contains("    1000, // WAVEDATA_INFO_ADDRESS\n    0, // WAVEDATA_INFO_SIZE"));
    QVERIFY(c.contains("    1024, // WAVEDATA_INFO_ADDRESS\n    4, // WAVEDATA_INFO_SIZE"));
    // The missing sample file is reported once, and the export goes on with the next wave.
    QVERIFY(TraceLines::lines().filter(QStringLiteral("Silent.wavedata")).size() == 1);
}

void TestWaveDataExport::cSourceMatchesTheStoredFile()
{
    EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")] = QStringLiteral("3FFFF00");
    // Covers both kinds of fill in one image: Piano ends at 200, Strings starts at 264 and writes
    // 100 of its 101 bytes, and Organ moves from 364 to 512.
    exportWaves({{QStringLiteral("Piano"), QStringLiteral("PCM"), QByteArray(200, 1), {}},
                 {QStringLiteral("Strings"), QStringLiteral("EDPCM"), QByteArray(101, 2), QStringLiteral("_e")},
                 {QStringLiteral("Organ"), QStringLiteral("Lossless"), QByteArray(7, 3), QStringLiteral("_l")}});
    const QString stored = QStringLiteral(TONALIS_TEST_SOURCE_DIR "/csource/wavedata_export.c");
    // A non-zero number in this variable rewrites the stored file in the source tree from the
    // current output. The comparison below then passes for whatever was exported, so the changed
    // file has to be read before it is kept.
    if (qEnvironmentVariableIntValue("TONALIS_WRITE_GOLDEN"))
        writeFile(stored, source());
    QCOMPARE(source(), fileContents(stored));
    // The second fill starts from the end of Strings as written: 264 + 100 + 148 = 512. Counting
    // the dropped odd byte would give 147.
    QCOMPARE(log(), QByteArray("Strings\tbyBank\t64\nOrgan\tbyLossless\t148\n"));
}

void TestWaveDataExport::progressEndsAtOne()
{
    HeavyProcessMessenger messenger(nullptr);
    QList<double> steps;
    // Messenger and receiver live in the same thread, so the lambda runs during the export and the
    // list is complete when exportWaves returns.
    connect(&messenger, &HeavyProcessMessenger::progressSignal, this, [&](double f) { steps << f; });
    exportWaves({{QStringLiteral("A"), QStringLiteral("PCM"), QByteArray(2, 1), {}},
                 {QStringLiteral("B"), QStringLiteral("PCM"), QByteArray(2, 1), {}}},
                &messenger);
    // Two waves give a step of one half each, with a report before the first and one after the
    // last. All three values are exact in binary, so comparing doubles for equality holds.
    QCOMPARE(steps, (QList<double>{0.0, 0.5, 1.0}));
    // A successful export removes its work folder as well.
    QVERIFY(workFolders().isEmpty());
}

void TestWaveDataExport::failedExportLeavesEarlierOutputs()
{
    writeFile(path(QStringLiteral("out/wavedata.bin")), "earlier image");
    writeFile(path(QStringLiteral("ps_wavedata.c")), "earlier source");
    // With a plain file in the place of a folder, a path below it cannot be created, whatever
    // rights the test runs with.
    writeFile(path(QStringLiteral("blocker")), "a file where the log's folder should be");
    const QStringList before = workFolders();
    const QString set = path(QStringLiteral("sets/A.waveparam"));
    writeFile(set, "|WAVEPARAM_WAVE_FORMAT|0\tPCM\n");
    writeFile(path(QStringLiteral("samples/A.wavedata")), QByteArray(16, 1));
    int thrown = 0;
    try {
        exportWaveData({set}, path(QStringLiteral("samples")), path(QStringLiteral("out")),
                       path(QStringLiteral("ps_wavedata.c")), path(QStringLiteral("blocker/fill.log")), nullptr);
    } catch (int code) {
        thrown = code;
    }
    // The export throws plain int codes for some outputs: 3 stands for the fill log and 1, further
    // down, for the image.
    QCOMPARE(thrown, 3);
    // The image and the C source could both have been written, yet neither is replaced, because
    // the outputs change together or not at all.
    QCOMPARE(image(), QByteArray("earlier image"));
    QCOMPARE(source(), QByteArray("earlier source"));
    QCOMPARE(workFolders(), before);
    // A half-written or temporary file beside the image would show up here as a second entry.
    QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("wavedata.bin")});

    // An output folder that cannot take the image fails at once with 1.
    thrown = 0;
    try {
        exportWaveData({set}, path(QStringLiteral("samples")), path(QStringLiteral("blocker")),
                       path(QStringLiteral("ps_wavedata.c")), path(QStringLiteral("fill.log")), nullptr);
    } catch (int code) {
        thrown = code;
    }
    QCOMPARE(thrown, 1);
    // The early failure must not leave a work folder behind either.
    QCOMPARE(workFolders(), before);
}

// Each output in a folder of its own, one folder's files never synced, or never renamed into place
// once the outputs before it are: none of the earlier outputs gives way, whichever output the
// system fails, and nothing is left beside them.
void TestWaveDataExport::earlierOutputsStayUntilAllAreOnDisk_data()
{
    QTest::addColumn<QString>("folder");
    // Holds a SystemCallFault::Call as an int; the test casts it back.
    QTest::addColumn<int>("call");
    // Text, because the export throws an int for the image and the fill log but a QString for the
    // C source; the test turns both into a string.
    QTest::addColumn<QString>("thrown");
    QTest::newRow("image") << "out" << int(SystemCallFault::Sync) << "1";
    QTest::newRow("fill log") << "log" << int(SystemCallFault::Sync) << "3";
    // Built at run time, since the system's wording for the error can differ between machines.
    QTest::newRow("C source") << "source" << int(SystemCallFault::Sync) << qt_error_string(EIO);
    // By the time this rename is refused the image is already in place, so the export has to put
    // the earlier image back.
    QTest::newRow("fill log's rename refused") << "log" << int(SystemCallFault::Rename) << "3";
    QTest::newRow("C source's rename refused") << "source" << int(SystemCallFault::Rename) << qt_error_string(EIO);
}

void TestWaveDataExport::earlierOutputsStayUntilAllAreOnDisk()
{
    QFETCH(QString, folder);
    QFETCH(int, call);
    QFETCH(QString, thrown);
    // In the order image, fill log, C source; the export call below picks the last two by index,
    // so the order must not change.
    const QStringList outputs{QStringLiteral("out/wavedata.bin"), QStringLiteral("log/fill.log"),
                              QStringLiteral("source/ps_wavedata.c")};
    for (const QString &output : outputs) {
        // Separate folders let a fault on one folder strike a single output.
        QVERIFY(QDir(folder_->path()).mkpath(QFileInfo(output).path()));
        writeFile(path(output), "earlier " + output.toLatin1());
    }
    const QString set = path(QStringLiteral("sets/A.waveparam"));
    writeFile(set, "|WAVEPARAM_WAVE_FORMAT|0\tPCM\n");
    writeFile(path(QStringLiteral("samples/A.wavedata")), QByteArray(16, 1));
    QString caught;
    {
        // The fault ends with this block, so the checks below read the files with the system calls
        // working normally again.
        const SystemCallFault fault(SystemCallFault::Call(call), path(folder));
        try {
            exportWaveData({set}, path(QStringLiteral("samples")), path(QStringLiteral("out")), path(outputs[2]),
                           path(outputs[1]), nullptr);
        } catch (int code) {
            caught = QString::number(code);
        } catch (const QString &error) {
            caught = error;
        }
        // Shows that the injected fault was really met, so the error caught is not due to some
        // other cause.
        QVERIFY(fault.failed() > 0);
    }
    QCOMPARE(caught, thrown);
    for (const QString &output : outputs) {
        QCOMPARE(fileContents(path(output)), "earlier " + output.toLatin1());
        // Hidden files are listed too, so that a leftover whose name starts with a dot is also
        // found.
        QCOMPARE(QDir(QFileInfo(path(output)).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(output).fileName()});
    }
}

void TestWaveDataExport::editorHostWritesTheSameOutputs()
{
    EditorSettings::instance()->values[QStringLiteral("WaveDataOffsetAdr")] = QStringLiteral("3FFFF00");
    // The export inside this process supplies the reference, and it also writes the set and sample
    // files that the host then reads.
    exportWaves({{QStringLiteral("Piano"), QStringLiteral("PCM"), QByteArray(200, 1), {}},
                 {QStringLiteral("Strings"), QStringLiteral("EDPCM"), QByteArray(101, 2), QStringLiteral("_e")},
                 {QStringLiteral("Organ"), QStringLiteral("Lossless"), QByteArray(7, 3), QStringLiteral("_l")}});
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("host")));
    QProcess host;
    // The host is a process of its own and does not see this test's EditorSettings, so the offset
    // is passed as an argument. The set files come in the same order as above, since that order
    // fixes the addresses.
    host.start(QStringLiteral(EDITORHOST_BINARY),
               {QStringLiteral("--wave-data-export"), QStringLiteral("--offset-address"), QStringLiteral("3FFFF00"),
                QStringLiteral("--samples"), path(QStringLiteral("samples")), QStringLiteral("--output"),
                path(QStringLiteral("host")), QStringLiteral("--c-source"), path(QStringLiteral("host/ps_wavedata.c")),
                QStringLiteral("--fill-log"), path(QStringLiteral("host/fill.log")),
                path(QStringLiteral("sets/Piano.ext.waveparam")), path(QStringLiteral("sets/Strings.ext.waveparam")),
                path(QStringLiteral("sets/Organ.ext.waveparam"))});
    // Also false when the program could not be started, so a missing binary fails here and not at
    // the exit code.
    QVERIFY(host.waitForFinished(30000));
    QVERIFY2(host.exitCode() == 0, host.readAllStandardError().constData());
    QCOMPARE(fileContents(path(QStringLiteral("host/wavedata.bin"))), image());
    QCOMPARE(fileContents(path(QStringLiteral("host/fill.log"))), log());
    // The two sources were written to different folders, so being equal also means that the output
    // path does not show in the text.
    QCOMPARE(fileContents(path(QStringLiteral("host/ps_wavedata.c"))), source());
}

void TestWaveDataExport::editorHostNamesTheOutputThatFailed_data()
{
    // The paths are given relative to the test's folder, where the host runs.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("fillLog");
    QTest::addColumn<QString>("cSource");
    QTest::addColumn<QString>("message"); // without the system's reason where it ends in one
    // In each row a single output has a bad path and the other two are usable, so the message can
    // name only that one.
    QTest::newRow("missing output folder")
        << "missing" << "fill.log" << "ps_wavedata.c"
        << "the wave data export failed: the image \"missing/wavedata.bin\" cannot be written: no folder \"missing\"\n";
    QTest::newRow("output folder that is a file")
        << "blocker" << "fill.log" << "ps_wavedata.c"
        << "the wave data export failed: the image \"blocker/wavedata.bin\" cannot be written: \"blocker\" is no "
           "folder\n";
    // This folder exists on Linux but takes no new files, not even from root, so the refusal comes
    // from the system and not from a check for the folder.
    QTest::newRow("output folder the system refuses")
        << "/sys/kernel" << "fill.log" << "ps_wavedata.c"
        << "the wave data export failed: the image \"/sys/kernel/wavedata.bin\" cannot be written: ";
    QTest::newRow("missing fill-log folder")
        << "out" << "logs/fill.log" << "ps_wavedata.c"
        << "the wave data export failed: the fill log \"logs/fill.log\" cannot be written: no folder \"logs\"\n";
    QTest::newRow("missing C-source folder")
        << "out" << "fill.log" << "sources/ps_wavedata.c"
        << "the wave data export failed: the C source \"sources/ps_wavedata.c\" cannot be written: no folder "
           "\"sources\"\n";
    // The folder that would hold the C source exists here; it is the target name itself that is
    // already taken by a folder.
    QTest::newRow("C source that is a folder")
        << "out" << "fill.log" << "out"
        << "the wave data export failed: the C source \"out\" cannot be written: ";
}

// The export's codes say little on a command line: the host says which output failed, with its
// path as it was given and why, in one form for every output.
void TestWaveDataExport::editorHostNamesTheOutputThatFailed()
{
    QFETCH(QString, output);
    QFETCH(QString, fillLog);
    QFETCH(QString, cSource);
    QFETCH(QString, message);
    // Only the row with an absolute path depends on the machine; the others use names inside the
    // test's folder.
    if (output.startsWith(u'/') && !QFileInfo(output).isDir())
        QSKIP("this system has no such folder");
    writeFile(path(QStringLiteral("blocker")), "a file where a folder should be");
    const QString set = path(QStringLiteral("sets/A.waveparam"));
    writeFile(set, "|WAVEPARAM_WAVE_FORMAT|0\tPCM\n");
    writeFile(path(QStringLiteral("samples/A.wavedata")), QByteArray(16, 1));
    QProcess host;
    // Relative paths now resolve in the test's folder, and the message can be compared with the
    // path exactly as given. The set file alone is passed as an absolute path.
    host.setWorkingDirectory(folder_->path());
    host.start(QStringLiteral(EDITORHOST_BINARY),
               {QStringLiteral("--wave-data-export"), QStringLiteral("--samples"), QStringLiteral("samples"),
                QStringLiteral("--output"), output, QStringLiteral("--c-source"), cSource,
                QStringLiteral("--fill-log"), fillLog, set});
    QVERIFY(host.waitForFinished(30000));
    // The host exits with 1 whichever output failed, also for the fill log, whose code inside the
    // export is 3.
    QCOMPARE(host.exitCode(), 1);
    const QString written = QString::fromLocal8Bit(host.readAllStandardError());
    // Only the start is compared, because some rows end where the system's own wording begins.
    // Rows with a complete message end in a newline, which pins the end of that line too.
    QVERIFY2(written.startsWith(message), qPrintable(written));
    // Where the system gives the reason, it follows the path.
    if (message.endsWith(QLatin1String(": ")))
        QVERIFY2(written.trimmed().size() > message.size(), qPrintable(written));
}

TONALIS_TEST_MAIN(TestWaveDataExport)
#include "tst_wavedataexport.moc"
