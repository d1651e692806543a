// The jobs on PC files: the chunked file copy, the WAV copy to the memory card with its control
// file, the export of a recording and the phrase conversion.

#include <tests/audio/WavBuilder.h>
#include <tests/support/FileSizeLimit.h>
#include <tests/support/SmfBuilder.h>
#include <tests/support/TestMain.h>

#include <platform/win32/FileSystem.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/CommunicationThread.h>
#include <sk/source/comm/files/FileCopyCommand.h>
#include <sk/source/comm/files/PhraseConvertCommand.h>
#include <sk/source/comm/files/RecordedAudioExportCommand.h>
#include <sk/source/comm/files/WaveFileCopyToSdCommand.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/file/CardAudioControlFile.h>
#include <sk/source/file/KtDataFiles.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <sys/stat.h>

using namespace kub::skpr;
using comm::FileCopyCommand;
using comm::FileCopyCommandResult;
using file::CardAudioControlFile;
namespace CommandErrorCode = comm::CommandErrorCode;

using Progress = QPair<int, int>;
using ProgressList = QList<Progress>;

namespace {

// Sizes below are given as multiples of this, so the expected progress follows the command's own
// chunk size. The "limited" row also needs 250000 to lie above one chunk and not above three.
constexpr qint64 Chunk = FileCopyCommand::kChunkBytes;

// The i / 251 term breaks the 256-byte period of i * 7: byte 0 is 0, but byte 256 is (1792 + 1) &
// 0xFF = 1. A block that is copied twice, left out or put in the wrong place therefore changes the
// content.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Hidden and system files are listed too, so that a leftover work file shows up whatever its
// attributes. Subfolders are not listed, and a folder that does not exist gives an empty list,
// just like an empty one.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// 16-bit samples, the same on every channel, peaking at +-peak.
QByteArray samples(int frames, int channels, int bits, int peak = 1000)
{
    QByteArray out;
    for (int i = 0; i < frames; ++i) {
        // With peak 1000 the value starts at -1000, climbs by 37 a frame and wraps within 2001
        // steps: frame 54 gives 998, frame 55 gives -966. As 37 and 2001 share no factor, 2001
        // frames pass through every value from -1000 to 1000, so shorter data may not reach the
        // peak.
        const int value = (i * 37) % (2 * peak + 1) - peak;
        // 8-bit samples are unsigned around 128 and take the 16-bit value divided by 256, so -1000
        // to 1000 becomes 125 to 131. The mask keeps a negative 16-bit value to its low two bytes.
        for (int c = 0; c < channels; ++c)
            out += bits == 8 ? wav::le(quint32(128 + value / 256), 1) : wav::le(quint32(qint16(value)) & 0xFFFF, 2);
    }
    return out;
}

// The trailer goes behind the data chunk, as whole chunks, so that a test can check what becomes
// of anything after the audio.
QByteArray waveFile(int rate, int channels, int bits, const QByteArray &data, const QByteArray &trailer = {})
{
    wav::Format format;
    format.rate = rate;
    format.channels = channels;
    format.bits = bits;
    return wav::riff(wav::chunk("fmt ", format.body()) + wav::chunk("data", data) + trailer);
}

// A free record still takes up a place in the control file: the refusal tests fill the file to its
// limit with these.
QByteArray freeRecord()
{
    return QByteArray(CardAudioControlFile::RecordSize, '\0');
}

// The name is written from byte 0, the suffix from byte 8 and the title from byte 20; the gaps
// stay zero. Each replace() overwrites as many bytes as it inserts, so the record keeps its length
// as long as every piece fits its field. "../victi" fills the eight name bytes exactly.
QByteArray usedRecord(const QByteArray &name, const QByteArray &suffix, const QByteArray &title)
{
    QByteArray record = freeRecord();
    record.replace(0, name.size(), name);
    record.replace(8, suffix.size(), suffix);
    record[11] = 2;
    record.replace(20, title.size(), title);
    return record;
}

// This record closes the control files built here and is not counted among entries(): a card that
// starts with it alone has one entry after one copy.
const QByteArray noneRecord = CardAudioControlFile::CurrentEntry().toRecord();

// A memory card's audio folder with its control file.
struct Card {
    // Declared before dir, which is initialised from its path. The folder and all that is in it go
    // when the Card does.
    QTemporaryDir top;
    QDir dir;

    explicit Card(const QByteArray &controlFile = noneRecord) : dir(top.path())
    {
        // A null array means a card without a control file, which is not the same as an empty
        // control file.
        if (!controlFile.isNull())
            writeControl(controlFile);
    }
    QString controlPath() const { return dir.filePath(CardAudioControlFile::FileName); }
    void writeControl(const QByteArray &bytes) const
    {
        // Starts from no file, so that protection set by an earlier call cannot get in the way of
        // the write. The new file is protected last, once its bytes are in it.
        QFile::remove(controlPath());
        wav::write(controlPath(), bytes);
        setFileProtected(controlPath());
    }
    CardAudioControlFile control() const
    {
        CardAudioControlFile file;
        // A load error is only reported here; the caller still gets the object, and its own
        // comparisons of the entries have to fail the test.
        if (file.load(controlPath()) != 0)
            qWarning("the control file does not load");
        return file;
    }
    QStringList audioFiles() const
    {
        // Everything except the control file counts, so a partial or temporary file left on the
        // card makes the checks for an empty card fail.
        QStringList files = entriesOf(dir.path());
        files.removeAll(CardAudioControlFile::FileName);
        return files;
    }
};

// The stages' shares of the card copy and of the export, as the progress display sees them.
struct Band {
    // A band covers the values above base up to and including base + span. The bands of a list
    // join without gaps and end at 100: {10, 10} reaches 20, where {20, 15} begins.
    int base;
    int span;
};
const QList<Band> CardBands{{0, 10}, {10, 10}, {20, 15}, {35, 50}, {85, 15}};
const QList<Band> ExportBands{{0, 5}, {5, 70}, {75, 20}, {95, 5}};

// Progress that rises to 100 within the bands whose bases are given, and moves in each of them.
void verifyStages(const QList<int> &values, const QList<Band> &bands, const QList<int> &visitedBases)
{
    // A failed check in this function returns from here only. The test is marked as failed, but
    // the calling function carries on.
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.last(), 100);
    QVERIFY2(std::is_sorted(values.begin(), values.end()), qPrintable(QDebug::toString(values)));
    for (const Band &band : bands) {
        const bool visited = visitedBases.contains(band.base);
        // The base itself does not count as movement, since it is also the end of the band before:
        // a value of 10 is progress in band 0 and none in band 10.
        const bool moved = std::any_of(values.begin(), values.end(),
                                       [&](int v) { return v > band.base && v <= band.base + band.span; });
        // This works in both directions: a stage that should run must move, and a stage that
        // should be left out must not.
        QVERIFY2(moved == visited,
                 qPrintable(QStringLiteral("band %1: %2").arg(band.base).arg(QDebug::toString(values))));
    }
    // Here both ends of a band are allowed, as a stage may report its start. With bases 0 and 85
    // the values 0 to 10 and 85 to 100 pass, while 35 fails.
    for (int v : values) {
        QVERIFY2(std::any_of(visitedBases.begin(), visitedBases.end(),
                             [&](int base) {
                                 // Each visited base must be the base of one of the bands, because
                                 // the iterator is used without a check for the end.
                                 const auto band = std::find_if(bands.begin(), bands.end(),
                                                                [&](const Band &b) { return b.base == base; });
                                 return v >= band->base && v <= band->base + band->span;
                             }),
                 qPrintable(QString::number(v)));
    }
}

FileCopyCommandResult copyResult(comm::AbstractCommand &command)
{
    // The string form of the signal picks the overload that carries the result.
    QSignalSpy finished(&command, SIGNAL(finished(QVariant)));
    // run() is called directly on the test's thread, so the whole job is over when it returns and
    // the spy already holds the signal.
    command.run();
    // Stops the program, since a helper with a return value cannot use QCOMPARE and first() needs
    // an element. It also catches a command that reports its end twice.
    if (finished.size() != 1)
        qFatal("the command did not finish once");
    return finished.first().first().value<FileCopyCommandResult>();
}

// A phrase conversion whose converter result and output are given.
class ScriptedPhraseCommand : public comm::PhraseConvertCommand {
public:
    ScriptedPhraseCommand(const QString &source, const QString &destination, int converterResult,
                          const QByteArray &output)
        : PhraseConvertCommand(source, destination, {}), converterResult_(converterResult), output_(output)
    {
    }

    // The user cancels while the engine converts.
    bool cancelWhileConverting = false;

protected:
    // Stands in for the engine: the output is written whatever the result code, so a test can pair
    // an error with a full output file and see that it is not saved.
    int convertMidiFile(const QString &outputPath) override
    {
        wav::write(outputPath, output_);
        // The cancel comes after the output is complete and before the result is returned. With a
        // result of 0, only the cancel can then keep the phrase from being saved.
        if (cancelWhileConverting)
            cancel();
        return converterResult_;
    }

private:
    int converterResult_;
    QByteArray output_;
};

comm::PhraseConvertCommandResult phraseResult(comm::AbstractCommand &command)
{
    // Needs the command to emit finished, which also holds for one that was cancelled before it
    // ran.
    QSignalSpy finished(&command, SIGNAL(finished(QVariant)));
    command.run();
    return finished.first().first().value<comm::PhraseConvertCommandResult>();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and runs a test once for each
// row of the _data slot of the same name. The tests work in temporary folders of their own. What
// they share is process-wide: the current keyboard, the suspend poll interval and the umask, and a
// test that changes one of these puts it back.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void copyInChunks_data();
    void copyInChunks();
    void copyNameStaysInFolder_data();
    void copyNameStaysInFolder();
    void failedCopyLeavesNoFile_data();
    void failedCopyLeavesNoFile();
    void cancelledCopyLeavesNoFile();
    void suspendedCopyPauses();
    void cancelEndsASuspension();

    void waveCopy_data();
    void waveCopy();
    void secondCopyAndReplace();
    void waveCopyRefusals_data();
    void waveCopyRefusals();
    void cancelledWaveCopyLeavesNothing_data();
    void cancelledWaveCopyLeavesNothing();
    void waveCopyWithAFullWorkFolder_data();
    void waveCopyWithAFullWorkFolder();
    void replaceNeverDeletesOutsideTheCard();
    void exportRecording();

    void phraseConverterResults_data();
    void phraseConverterResults();
    void phraseFileGetsAFreeName();
    void phraseWithoutASongNameTakesItsFileName_data();
    void phraseWithoutASongNameTakesItsFileName();
    void phraseCancelledInTheQueueIsNoSuccess();
    void phraseCancelledWhileConvertingSavesNothing();
    void phraseWithoutModelDescriptionFails();
    void phraseSaveFailure();
    void phraseOnTheCommunicationThread();
};

void TestFileCommands::initTestCase()
{
    // Saving a phrase depends on this pointer: phraseWithoutModelDescriptionFails clears it and
    // gets a write error.
    data::currentKeyboardInfo = data::Vk451Info::instance();
}

// --- file copy ----------------------------------------------------------------------------------

void TestFileCommands::copyInChunks_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<quint64>("maxBytes");
    QTest::addColumn<ProgressList>("expected");

    // 40 full chunks and a last one of 5 bytes. Progress is due after the first chunk, after every
    // 16th chunk from there (17 and 33), and at the end.
    const qint64 size = 40 * Chunk + 5;
    QTest::newRow("41 chunks: 1st, 17th, 33rd and the end")
            << size << FileCopyCommand::kNoLimit
            << ProgressList{{Chunk, size}, {17 * Chunk, size}, {33 * Chunk, size}, {size, size}};
    // The limit, not the size of the source, is the total that is reported, and the last report
    // stands at the limit although the source goes on.
    QTest::newRow("limited") << 3 * Chunk << quint64(250000) << ProgressList{{Chunk, 250000}, {250000, 250000}};
    // With nothing to copy there is still one report, 0 of 0, so that a display gets its end. The
    // fraction for it must be 1.0, not the result of a division by zero.
    QTest::newRow("empty source") << qint64(0) << FileCopyCommand::kNoLimit << ProgressList{{0, 0}};
    QTest::newRow("nothing allowed") << qint64(1000) << quint64(0) << ProgressList{{0, 0}};
}

void TestFileCommands::copyInChunks()
{
    QFETCH(qint64, size);
    QFETCH(quint64, maxBytes);
    QFETCH(ProgressList, expected);
    QTemporaryDir from, to;
    const QString source = QDir(from.path()).filePath("take.wav");
    const QByteArray content = pattern(size);
    wav::write(source, content);
    // Takes the name the copy would get, so the copy has to move on to "(2)" and leave this file
    // in place.
    wav::write(QDir(to.path()).filePath("Take_1.WAV"), "taken");

    // The slash in the name has to become an underscore and the blank at the end has to go:
    // "Take/1 " is saved as "Take_1".
    FileCopyCommand command(source, QDir(to.path()), "Take/1 ", ".WAV", maxBytes);
    ProgressList progress;
    QList<double> fractions;
    connect(&command, &FileCopyCommand::progress, this, [&](int done, int total) { progress.append({done, total}); });
    connect(&command, &FileCopyCommand::progressByDouble, this, [&](double f) { fractions.append(f); });
    const FileCopyCommandResult result = copyResult(command);

    QCOMPARE(result.errorCode, 0);
    QCOMPARE(result.sourceFileName, source);
    QCOMPARE(result.destinationFileName, QDir(to.path()).absoluteFilePath("Take_1(2).WAV"));
    // The comparison is made in quint64 because the limit is of that type. The smaller value never
    // exceeds the size of the source, so it fits back into qint64.
    QCOMPARE(wav::read(result.destinationFileName), content.left(qint64(qMin(quint64(size), maxBytes))));
    QCOMPARE(entriesOf(to.path()), (QStringList{"Take_1(2).WAV", "Take_1.WAV"}));
    QCOMPARE(progress, expected);
    // Both progress signals must be sent at the same moments, one fraction for each pair of
    // numbers.
    QCOMPARE(fractions.size(), expected.size());
    QCOMPARE(fractions.last(), 1.0);
}

void TestFileCommands::copyNameStaysInFolder_data()
{
    QTest::addColumn<QString>("name"); // a title read from the card
    QTest::addColumn<QString>("fileName");
    // Blanks at the ends are dropped first, then a dot at the start and each folder separator
    // become an underscore. A name with nothing left becomes a single underscore.
    QTest::newRow("blanks") << "   " << "_.bin";
    QTest::newRow("dot after blanks") << "  .take" << "_take.bin";
    // "../take" without its blanks: the first dot and the slash are replaced and the second dot
    // stays, which gives "_._take".
    QTest::newRow("parent folder") << " ../take " << "_._take.bin";
    QTest::newRow("folders") << "a/b\\c" << "a_b_c.bin";
}

void TestFileCommands::copyNameStaysInFolder()
{
    QFETCH(QString, name);
    QTemporaryDir top;
    const QDir dir(top.path());
    // The target is one level below the folder that is checked as well, so a name that climbed out
    // with ".." would be found in the last comparison.
    QVERIFY(dir.mkdir("out"));
    wav::write(dir.filePath("source.bin"), pattern(10));
    FileCopyCommand command(dir.filePath("source.bin"), QDir(dir.filePath("out")), name, ".bin");
    const FileCopyCommandResult result = copyResult(command);
    QCOMPARE(result.errorCode, 0);
    QTEST(QFileInfo(result.destinationFileName).fileName(), "fileName");
    QCOMPARE(entriesOf(dir.filePath("out")), QStringList{QFileInfo(result.destinationFileName).fileName()});
    QCOMPARE(entriesOf(top.path()), QStringList{"source.bin"});
}

void TestFileCommands::failedCopyLeavesNoFile_data()
{
    QTest::addColumn<bool>("sourceExists");
    QTest::addColumn<QString>("destination"); // below the test folder
    QTest::addColumn<int>("error");
    // The three rows split the blame: a source that cannot be opened is a read error, a
    // destination that cannot be created is a write error.
    QTest::newRow("missing source") << false << "out" << int(CommandErrorCode::FileRead);
    QTest::newRow("vanished folder") << true << "gone" << int(CommandErrorCode::FileWrite);
    QTest::newRow("folder under a file") << true << "plain/sub" << int(CommandErrorCode::FileWrite);
}

void TestFileCommands::failedCopyLeavesNoFile()
{
    QFETCH(bool, sourceExists);
    QFETCH(QString, destination);
    QFETCH(int, error);
    QTemporaryDir top;
    const QDir dir(top.path());
    QVERIFY(dir.mkdir("out"));
    wav::write(dir.filePath("plain"), "a file");
    if (sourceExists)
        wav::write(dir.filePath("source.bin"), pattern(1000));

    FileCopyCommand command(dir.filePath("source.bin"), QDir(dir.filePath(destination)), "copy", ".bin");
    QSignalSpy cancelRequested(&command, SIGNAL(cancelRequested()));
    const FileCopyCommandResult result = copyResult(command);
    QCOMPARE(result.errorCode, error);
    // The command itself asks for the cancel when it fails; nothing in this test calls cancel().
    QCOMPARE(cancelRequested.size(), 1);
    QVERIFY(entriesOf(dir.filePath("out")).isEmpty());
    // A missing destination folder must stay missing: the copy fails and does not create it.
    QVERIFY(!QDir(dir.filePath("gone")).exists());
}

void TestFileCommands::cancelledCopyLeavesNoFile()
{
    QTemporaryDir from, to;
    const QString source = QDir(from.path()).filePath("big.bin");
    // 20 chunks, so most of the copy is still to come when the first report arrives after chunk 1.
    wav::write(source, pattern(20 * Chunk));
    FileCopyCommand command(source, QDir(to.path()), "big", ".bin");
    // Sender and receiver are the same object on the same thread, so cancel() runs inside the
    // progress signal, before the next chunk.
    connect(&command, &FileCopyCommand::progress, &command, &FileCopyCommand::cancel);
    const FileCopyCommandResult result = copyResult(command);
    QCOMPARE(result.errorCode, int(CommandErrorCode::Cancelled));
    QVERIFY(entriesOf(to.path()).isEmpty());
}

// Runs commands on a communication thread; a command still running when the test ends is
// cancelled, so that the thread can stop.
class ThreadRun {
public:
    explicit ThreadRun(const QSharedPointer<comm::AbstractCommand> &command) : command_(command)
    {
        // The command is queued before the thread starts, so it is there when the thread first
        // looks for work.
        thread_.queues().enqueue(4, command);
        thread_.start();
    }
    ~ThreadRun()
    {
        // The cancel has to come first: a copy that is still suspended would otherwise never end,
        // and wait() would block with it.
        command_->cancel();
        thread_.quit();
        thread_.wait();
    }

private:
    QSharedPointer<comm::AbstractCommand> command_;
    comm::CommunicationThread thread_;
};

// A copy on the communication thread that suspends itself after its first chunk.
struct SuspendingCopy {
    QTemporaryDir from, to;
    QSharedPointer<FileCopyCommand> command;
    // Both are written on the communication thread and read on the test's thread, hence the
    // atomics.
    std::atomic_int reports{0};
    std::atomic_bool finished{false};

    SuspendingCopy()
    {
        const QString source = QDir(from.path()).filePath("big.bin");
        wav::write(source, pattern(20 * Chunk));
        command = QSharedPointer<FileCopyCommand>::create(source, QDir(to.path()), "big", ".bin");
        // The connections capture the plain pointer. A shared pointer held by a connection of its
        // own command would keep the command alive for good.
        FileCopyCommand *c = command.get();
        // The direct connection runs this on the copying thread, between two chunks, so the
        // suspension is set before the next chunk begins. The lambdas also use this object, so the
        // thread has to stop before it is destroyed; the tests put ThreadRun in an inner block for
        // that.
        QObject::connect(c, &FileCopyCommand::progressByDouble, c, [this, c] {
            if (++reports == 1)
                c->setSuspended(true);
        }, Qt::DirectConnection);
        QObject::connect(c, qOverload<QVariant>(&FileCopyCommand::finished), c, [this] { finished = true; },
                         Qt::DirectConnection);
    }
};

// In real time: a suspended copy looks again every 100 ms.
void TestFileCommands::suspendedCopyPauses()
{
    QCOMPARE(FileCopyCommand::suspendPollInterval(), 100);
    SuspendingCopy copy;
    {
        ThreadRun run(copy.command);
        QTRY_COMPARE(copy.reports.load(), 1);
        // Three poll intervals pass, so the copy has looked at the flag more than once and has to
        // have stayed suspended each time.
        QTest::qWait(3 * FileCopyCommand::kDefaultSuspendPollMs);
        QCOMPARE(copy.reports.load(), 1);
        QVERIFY(!copy.finished);
        copy.command->setSuspended(false);
        QTRY_VERIFY(copy.finished);
        // Read inside the block, before the destructor of ThreadRun calls cancel() on the command.
        QCOMPARE(copy.command->errorCode(), 0);
    }
    QCOMPARE(copy.reports.load(), 3); // chunks 1 and 17, and the end
    QCOMPARE(QFileInfo(QDir(copy.to.path()).filePath("big.bin")).size(), 20 * Chunk);
}

void TestFileCommands::cancelEndsASuspension()
{
    // A short interval keeps the test quick: the 30 ms wait below covers several polls. The
    // setting is static and holds for every copy.
    FileCopyCommand::setSuspendPollInterval(5);
    // A failed check returns from the test early, and the guard restores the interval on that path
    // too.
    const auto restore = qScopeGuard(
            [] { FileCopyCommand::setSuspendPollInterval(FileCopyCommand::kDefaultSuspendPollMs); });
    SuspendingCopy copy;
    {
        ThreadRun run(copy.command);
        QTRY_COMPARE(copy.reports.load(), 1);
        QTest::qWait(30);
        QVERIFY(!copy.finished);
        // The suspension is not lifted first: the cancel alone has to get the copy out of its
        // wait.
        copy.command->cancel();
        QTRY_VERIFY(copy.finished);
    }
    QCOMPARE(copy.command->errorCode(), int(CommandErrorCode::Cancelled));
    QVERIFY(entriesOf(copy.to.path()).isEmpty());
}

// --- WAV copy to the card -----------------------------------------------------------------------

void TestFileCommands::waveCopy_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    // A stage that is not needed leaves its band out and the progress jumps over it. For 44100 Hz
    // stereo 16-bit it goes from 10 at most straight to 85 or more.
    QTest::addColumn<QList<int>>("stages"); // bases of the bands the progress moves in

    QTest::newRow("44100 Hz stereo 16-bit: the header rewrite only") << 44100 << 2 << 16 << QList<int>{0, 85};
    QTest::newRow("42819 Hz stereo 16-bit: resampled") << 42819 << 2 << 16 << QList<int>{0, 35, 85};
    QTest::newRow("44100 Hz mono 8-bit: channels and depth") << 44100 << 1 << 8 << QList<int>{0, 10, 20, 85};
}

void TestFileCommands::waveCopy()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(QList<int>, stages);
    const int frames = 2000;
    QTemporaryDir pc;
    // The title is cut at the first dot and filled with blanks to 12 characters, so "Grand
    // Tone.v2.wav" has to give "Grand Tone  ".
    const QString source = QDir(pc.path()).filePath("Grand Tone.v2.wav");
    const QByteArray data = samples(frames, channels, bits);
    // The LIST chunk behind the data is there to be dropped: the file on the card must end with
    // the audio.
    wav::write(source, waveFile(rate, channels, bits, data, wav::chunk("LIST", "INFOjunk")));
    Card card(usedRecord("OLD", "SX4", "Kept") + noneRecord);

    // An index of -1 adds a new entry. An index from 0 on replaces that entry, as the later tests
    // do.
    comm::WaveFileCopyToSdCommand command(source, card.dir, -1);
    QList<int> progress;
    connect(&command, &comm::WaveFileCopyToSdCommand::progress2, this, [&](int value, int total) {
        QCOMPARE(total, 100);
        progress.append(value);
    });
    const FileCopyCommandResult result = copyResult(command);
    QCOMPARE(result.errorCode, 0);
    QCOMPARE(result.sourceFileName, source); // not the converter's work file
    verifyStages(progress, CardBands, stages);

    const QStringList audio = card.audioFiles();
    QCOMPARE(audio.size(), 1);
    // An underscore and seven hex digits make up the eight name bytes of a record, with SX4 as its
    // suffix.
    QVERIFY2(QRegularExpression("^_[0-9A-F]{7}\\.SX4$").match(audio.first()).hasMatch(), qPrintable(audio.first()));
    QCOMPARE(result.destinationFileName, card.dir.absoluteFilePath(audio.first()));
    QVERIFY(isReadOnlyFile(result.destinationFileName));
    QVERIFY(isReadOnlyFile(card.controlPath()));

    audio::WaveFormatInfo format;
    QCOMPARE(format.read(result.destinationFileName), 0);
    QVERIFY(format.isPlayableOnInstrument());
    QCOMPARE(format.sampleRate, 44100u);
    if (rate == 44100 && channels == 2) {
        // Only the header is rewritten, and what followed the data is gone.
        QCOMPARE(wav::read(result.destinationFileName), audio::buildWaveHeader(data.size(), 44100, 16, 2) + data);
    }

    const CardAudioControlFile control = card.control();
    // The new entry goes behind the one that was there, and the record that closes the file is not
    // counted.
    QCOMPARE(control.entries().size(), 2);
    QCOMPARE(control.entries().first().title, QStringLiteral("Kept        "));
    const CardAudioControlFile::Entry &added = control.entries().last();
    QCOMPARE(added.fileName(), audio.first());
    QCOMPARE(added.kind, int(CardAudioControlFile::Entry::Rate44100));
    // The size is the one read back from the file on the card. After a conversion it differs from
    // that of the source.
    QCOMPARE(added.dataSize, qint32(format.dataSize));
    // 2000 frames last about 0.05 seconds, which is stored as 0. secondCopyAndReplace covers an
    // entry with a playing time.
    QCOMPARE(added.seconds, 0);
    QCOMPARE(added.title, QStringLiteral("Grand Tone  "));
}

void TestFileCommands::secondCopyAndReplace()
{
    QTemporaryDir pc;
    const QString source = QDir(pc.path()).filePath("Song.wav");
    // Two seconds, so that the entry's playing time shows.
    wav::write(source, waveFile(44100, 2, 16, samples(2 * 44100 + 10, 2, 16)));
    Card card;
    // The same source twice: the second copy needs a file name and a title of its own.
    for (int i = 0; i < 2; ++i) {
        comm::WaveFileCopyToSdCommand command(source, card.dir, -1);
        QCOMPARE(copyResult(command).errorCode, 0);
    }
    CardAudioControlFile control = card.control();
    QCOMPARE(control.entries().size(), 2);
    QCOMPARE(control.usedEntry(0)->title, QStringLiteral("Song        "));
    QCOMPARE(control.usedEntry(1)->title, QStringLiteral("Song(2)     "));
    QCOMPARE(control.usedEntry(1)->seconds, 2);
    QVERIFY(control.usedEntry(0)->fileName() != control.usedEntry(1)->fileName());
    const QString first = control.usedEntry(0)->fileName();
    const QString second = control.usedEntry(1)->fileName();

    // Replacing the first entry removes its protected file.
    comm::WaveFileCopyToSdCommand replace(source, card.dir, 0);
    // The old control file is write-protected at this point, as is the audio file to be replaced,
    // and the command has to get past both.
    const FileCopyCommandResult result = copyResult(replace);
    QCOMPARE(result.errorCode, 0);
    control = card.control();
    QCOMPARE(control.entries().size(), 2);
    QCOMPARE(control.usedEntry(0)->fileName(), QFileInfo(result.destinationFileName).fileName());
    // The entry being replaced still counts when the title is chosen: "Song" and "Song(2)" are
    // both taken, so the new one is "Song(3)".
    QCOMPARE(control.usedEntry(0)->title, QStringLiteral("Song(3)     "));
    QCOMPARE(control.usedEntry(1)->fileName(), second);
    // The file of the replaced entry goes and the second entry keeps its own, so the files on the
    // card still match the entries.
    QVERIFY(!card.audioFiles().contains(first));
    QCOMPARE(card.audioFiles().size(), 2);
}

void TestFileCommands::waveCopyRefusals_data()
{
    QTest::addColumn<QByteArray>("sourceBytes"); // null: no source
    QTest::addColumn<QByteArray>("controlFile"); // null: none
    QTest::addColumn<bool>("cardUnderAFile");
    QTest::addColumn<int>("error");

    const QByteArray wave = waveFile(44100, 2, 16, samples(100, 2, 16));
    QByteArray full;
    // Free records are enough to reach the limit, because each record counts, used or not.
    for (int i = 0; i < comm::WaveFileCopyToSdCommand::kMaxControlFileEntries; ++i)
        full += freeRecord();
    // One record fewer than the limit, for the row that must still succeed.
    QByteArray almostFull = full.mid(CardAudioControlFile::RecordSize);

    QTest::newRow("no control file") << wave << QByteArray() << false << int(CommandErrorCode::FileRead);
    QTest::newRow("999 entries") << wave << full + noneRecord << false << int(CommandErrorCode::FileWrite);
    // The first record is good, so the error has to come from the bytes behind it.
    QTest::newRow("unreadable control file") << wave << usedRecord("A", "SX4", "a") + QByteArray(32, char(0x7F))
                                             << false << int(CommandErrorCode::FileFormat);
    QTest::newRow("no source") << QByteArray() << noneRecord << false << int(CommandErrorCode::FileRead);
    QTest::newRow("not a WAV") << QByteArray("RIFF....TEXT") << noneRecord << false
                               << int(CommandErrorCode::FileFormat);
    // 6000 bytes of 8-bit mono at 1 Hz last 6000 seconds.
    QTest::newRow("6000 seconds") << waveFile(1, 1, 8, QByteArray(6000, char(0x80))) << noneRecord << false
                                  << int(CommandErrorCode::FileFormat);
    // The target lies below a regular file, so it cannot be a folder. This is a write error,
    // unlike the read error for a folder that merely has no control file.
    QTest::newRow("card folder under a file") << wave << noneRecord << true << int(CommandErrorCode::FileWrite);
    QTest::newRow("998 entries are still room") << wave << almostFull + noneRecord << false << 0;
}

void TestFileCommands::waveCopyRefusals()
{
    QFETCH(QByteArray, sourceBytes);
    QFETCH(QByteArray, controlFile);
    QFETCH(bool, cardUnderAFile);
    QFETCH(int, error);
    QTemporaryDir pc;
    const QString source = QDir(pc.path()).filePath("in.wav");
    if (!sourceBytes.isNull())
        wav::write(source, sourceBytes);
    Card card(controlFile);
    // The control file itself serves as the regular file in the path.
    const QDir target = cardUnderAFile ? QDir(card.controlPath() + "/card") : card.dir;

    comm::WaveFileCopyToSdCommand command(source, target, -1);
    const FileCopyCommandResult result = copyResult(command);
    QCOMPARE(result.errorCode, error);
    QCOMPARE(result.sourceFileName, source); // a message names the file the user dropped
    // Only a refused copy has to leave the card unchanged; the row that succeeds has added a file
    // and an entry.
    if (error == 0)
        return;
    QVERIFY(card.audioFiles().isEmpty());
    if (!controlFile.isNull())
        QCOMPARE(wav::read(card.controlPath()), controlFile);
}

void TestFileCommands::cancelledWaveCopyLeavesNothing_data()
{
    QTest::addColumn<int>("cancelAt"); // the first progress at or above this
    QTest::newRow("in the header rewrite") << 0;
    QTest::newRow("in the copy to the card") << 85;
}

void TestFileCommands::cancelledWaveCopyLeavesNothing()
{
    QFETCH(int, cancelAt);
    QTemporaryDir pc;
    const QString source = QDir(pc.path()).filePath("long.wav");
    // Longer than one copy chunk, so that both copies see the cancel before they end.
    wav::write(source, waveFile(44100, 2, 16, samples(60000, 2, 16)));
    Card card;
    comm::WaveFileCopyToSdCommand command(source, card.dir, -1);
    connect(&command, &comm::WaveFileCopyToSdCommand::progress2, this, [&](int value) {
        // For 85 the earlier stages run through, and the cancel comes at the first report of the
        // last band. A report of 100 is left out, as there is nothing left to cancel by then.
        if (value >= cancelAt && value < 100)
            QMetaObject::invokeMethod(&command, "cancel", Qt::DirectConnection);
    });
    QCOMPARE(copyResult(command).errorCode, int(CommandErrorCode::Cancelled));
    // The cancel must also reach the converter, even when it arrives during the copy to the card.
    QVERIFY(command.converter().cancelled);
    QVERIFY(card.audioFiles().isEmpty());
    QCOMPARE(entriesOf(card.dir.path()), QStringList{CardAudioControlFile::FileName});
    QCOMPARE(wav::read(card.controlPath()), noneRecord);
}

void TestFileCommands::waveCopyWithAFullWorkFolder_data()
{
    // 2000 frames make 8044 bytes and 6000 frames make 24044. The smaller file can sit in the
    // write buffer, so its failure may only show when the buffer is flushed; the larger one
    // already fails while it is written.
    QTest::addColumn<int>("frames"); // the rewritten work file: 44 bytes and 4 a frame
    QTest::newRow("below the write buffer") << 2000;
    QTest::newRow("above the write buffer") << 6000;
}

// The work files go to the system's temporary folder; when it fills up, the copy fails as a
// write (not as a broken WAV) and the card is left as it was.
void TestFileCommands::waveCopyWithAFullWorkFolder()
{
    QFETCH(int, frames);
    QTemporaryDir pc;
    const QString source = QDir(pc.path()).filePath("full.wav");
    wav::write(source, waveFile(44100, 2, 16, samples(frames, 2, 16)));
    Card card;
    comm::WaveFileCopyToSdCommand command(source, card.dir, -1);
    FileCopyCommandResult result;
    {
        // The limit is half the audio size, for example 4000 bytes for 2000 frames, so the work
        // file breaks off in the middle. It is set after the source and the control file are
        // written and ends with the block, before the results are checked.
        const FileSizeLimit full(frames * 4 / 2);
        // Without an active limit the copy would simply succeed, and the test would not have tried
        // a full folder.
        QVERIFY(full.active());
        result = copyResult(command);
    }
    QCOMPARE(result.errorCode, int(CommandErrorCode::FileWrite));
    QCOMPARE(result.sourceFileName, source);
    QVERIFY(card.audioFiles().isEmpty());
    QCOMPARE(wav::read(card.controlPath()), noneRecord);
}

void TestFileCommands::replaceNeverDeletesOutsideTheCard()
{
    // top/victi.m beside top/card, whose control file names "../victi.m" as its first entry.
    Card card(QByteArray{});
    QVERIFY(card.dir.mkdir("card"));
    const QDir cardDir(card.dir.filePath("card"));
    const QString victim = card.dir.filePath("victi.m");
    wav::write(victim, "keep");
    const QString control = cardDir.filePath(CardAudioControlFile::FileName);
    wav::write(control, usedRecord("../victi", "m", "Outside") + noneRecord);
    QTemporaryDir pc;
    const QString source = QDir(pc.path()).filePath("new.wav");
    wav::write(source, waveFile(44100, 2, 16, samples(100, 2, 16)));

    // Index 0 replaces the entry whose name leads out of the folder, which is the step that
    // deletes an old file.
    comm::WaveFileCopyToSdCommand command(source, cardDir, 0);
    const FileCopyCommandResult result = copyResult(command);
    QCOMPARE(result.errorCode, 0);
    QCOMPARE(wav::read(victim), QByteArray("keep"));
    CardAudioControlFile file;
    QCOMPARE(file.load(control), 0);
    // The entry is still replaced as usual: one entry remains, now naming the new file, while the
    // file outside keeps its content.
    QCOMPARE(file.entries().size(), 1);
    QCOMPARE(file.usedEntry(0)->fileName(), QFileInfo(result.destinationFileName).fileName());
}

void TestFileCommands::exportRecording()
{
    Card card;
    const QString recording = card.dir.filePath("_ABCDEF0.SX4");
    const QByteArray data = samples(3000, 2, 16, 1000);
    wav::write(recording, waveFile(44100, 2, 16, data));
    QTemporaryDir pc;
    // The export has to avoid this name: "Rec/1" becomes "Rec_1", which is taken, and so
    // "Rec_1(2)".
    wav::write(QDir(pc.path()).filePath("Rec_1.WAV"), "taken");

    comm::RecordedAudioExportCommand command(recording, "Rec/1", QDir(pc.path()));
    QList<int> progress;
    connect(&command, &comm::RecordedAudioExportCommand::progress2, this, [&](int value) { progress.append(value); });
    const FileCopyCommandResult result = copyResult(command);
    QCOMPARE(result.errorCode, 0);
    QCOMPARE(result.destinationFileName, QDir(pc.path()).absoluteFilePath("Rec_1(2).WAV"));
    // Nothing may be reported strictly between 5 and 75 for this recording, which is 44100 Hz
    // stereo 16-bit already.
    verifyStages(progress, ExportBands, {0, 75, 95});

    audio::WaveFormatInfo format;
    QCOMPARE(format.read(result.destinationFileName), 0);
    // Raising the level changes the samples but not their number.
    QCOMPARE(format.dataSize, quint32(data.size()));
    // The level is raised as far as the gain limit allows: 1000 becomes 3500.
    const QByteArray exported = wav::read(result.destinationFileName).mid(44);
    QCOMPARE(exported.size(), data.size());
    qint16 peak = 0;
    // Steps through the samples of both channels, 2 bytes each. The 3000 frames are more than the
    // 2001 that samples() needs to reach its peak, so 1000 does occur in the recording, and 1000 *
    // 3.5 = 3500.
    for (qsizetype i = 0; i < exported.size(); i += 2)
        peak = std::max<qint16>(peak, qFromLittleEndian<qint16>(exported.constData() + i));
    QCOMPARE(peak, qint16(3500));
    QCOMPARE(wav::read(card.controlPath()), noneRecord); // the card stays as it was
    QCOMPARE(card.audioFiles(), QStringList{"_ABCDEF0.SX4"});
}

// --- phrase conversion --------------------------------------------------------------------------

void TestFileCommands::phraseConverterResults_data()
{
    QTest::addColumn<int>("converterResult");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("error");
    const QByteArray phrase("PVOR phrase");
    QTest::newRow("1 cannot open") << 1 << QByteArray() << int(CommandErrorCode::FileRead);
    QTest::newRow("2 bad track") << 2 << QByteArray() << int(CommandErrorCode::PhraseConvert);
    QTest::newRow("3 too large") << 3 << QByteArray() << int(CommandErrorCode::FileTooLarge);
    QTest::newRow("4 not a standard MIDI file") << 4 << QByteArray() << int(CommandErrorCode::FileFormat);
    QTest::newRow("5 cannot write") << 5 << phrase << int(CommandErrorCode::FileWrite);
    // A code outside the known range is treated as a failed conversion, like code 2. This row and
    // the one above supply a full output, which must not be saved either.
    QTest::newRow("unknown") << 8 << phrase << int(CommandErrorCode::PhraseConvert);
    // A result of 0 is not enough: an empty output file is still an error, here a read error.
    QTest::newRow("converted, but empty") << 0 << QByteArray() << int(CommandErrorCode::FileRead);
}

void TestFileCommands::phraseConverterResults()
{
    QFETCH(int, converterResult);
    QFETCH(QByteArray, output);
    QFETCH(int, error);
    QTemporaryDir pc;
    // song.mid is not created. The scripted conversion does not read it, so each error comes from
    // the result code or the output.
    ScriptedPhraseCommand command(QDir(pc.path()).filePath("song.mid"), QDir(pc.path()).filePath("Song.ZPH"),
                                  converterResult, output);
    QSignalSpy cancelRequested(&command, SIGNAL(cancelRequested()));
    const comm::PhraseConvertCommandResult result = phraseResult(command);
    QCOMPARE(result.errorCode, error);
    // A failed conversion names the source. A failed save names the destination instead, as
    // phraseSaveFailure checks.
    QCOMPARE(result.fileName, QStringLiteral("song.mid"));
    QCOMPARE(command.errorCode(), error);
    QCOMPARE(cancelRequested.size(), 1);
    // No output file may stay behind, not even an empty one that only holds the name.
    QVERIFY(entriesOf(pc.path()).isEmpty());
}

void TestFileCommands::phraseCancelledInTheQueueIsNoSuccess()
{
    QTemporaryDir pc;
    ScriptedPhraseCommand command(QDir(pc.path()).filePath("song.mid"), QDir(pc.path()).filePath("Song.ZPH"), 0,
                                  QByteArray("phrase"));
    // Cancelled before run(): the command still has to report its end, and the result must be
    // Cancelled although the converter would return 0.
    command.cancel();
    QCOMPARE(phraseResult(command).errorCode, int(CommandErrorCode::Cancelled));
    QVERIFY(entriesOf(pc.path()).isEmpty());
}

void TestFileCommands::phraseCancelledWhileConvertingSavesNothing()
{
    QTemporaryDir pc;
    // The converter result and the phrase are the same kind that phraseFileGetsAFreeName saves
    // with success, so the cancel is the only reason for nothing to be saved.
    ScriptedPhraseCommand command(QDir(pc.path()).filePath("song.mid"), QDir(pc.path()).filePath("Song.ZPH"), 0,
                                  smf::phrase(384, 96, 4, "80FF010000 00FC000000"));
    command.cancelWhileConverting = true;
    const comm::PhraseConvertCommandResult result = phraseResult(command);
    QCOMPARE(result.errorCode, int(CommandErrorCode::Cancelled));
    QCOMPARE(result.fileName, QStringLiteral("song.mid"));
    QVERIFY(entriesOf(pc.path()).isEmpty());
}

void TestFileCommands::phraseFileGetsAFreeName()
{
    QTemporaryDir pc;
    const QDir dir(pc.path());
    // With several dots in the name the number goes before the first one: "a.b.c" becomes
    // "a(2).b.c".
    wav::write(dir.filePath("a.b.c"), "taken");
    const QByteArray phrase = smf::phrase(384, 96, 4, "80FF010000 00FC000000", "Named       ");
    ScriptedPhraseCommand command(dir.filePath("in.mid"), dir.filePath("a.b.c"), 0, phrase);
    const comm::PhraseConvertCommandResult result = phraseResult(command);
    QCOMPARE(result.errorCode, 0);
    // The file name in the result is only filled in for an error.
    QVERIFY(result.fileName.isEmpty());
    QCOMPARE(entriesOf(pc.path()), (QStringList{"a(2).b.c", "a.b.c"}));
    file::KtPhraseDataFile saved;
    QCOMPARE(saved.load(dir.filePath("a(2).b.c")), 0);
    // The phrase brings a name of its own, so it is saved byte for byte as it was converted.
    QCOMPARE(saved.data(), phrase);
    QVERIFY(saved.isValid());
}

void TestFileCommands::phraseWithoutASongNameTakesItsFileName_data()
{
    QTest::addColumn<QByteArray>("songName"); // as the converter wrote it
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("savedAs");
    QTest::addColumn<QByteArray>("phraseName");
    // "Untitled" filled up to 12 characters is how a phrase without a song name arrives. The file
    // name without its suffix takes its place, also filled up to 12.
    QTest::newRow("no song name") << QByteArray("Untitled    ") << "my.ZPH" << "my.ZPH" << QByteArray("my          ");
    QTest::newRow("named song") << QByteArray("Lead Line   ") << "my.ZPH" << "my.ZPH" << QByteArray("Lead Line   ");
    // "Evening practice" has 16 characters and is cut after 12, while the file keeps its full
    // name.
    QTest::newRow("long file name") << QByteArray("Untitled    ") << "Evening practice.ZPH"
                                    << "Evening practice.ZPH" << QByteArray("Evening prac");
    // Each character the instrument lacks becomes one underscore, not one for each of its two
    // UTF-8 bytes.
    QTest::newRow("characters the instrument lacks")
        << QByteArray("Untitled    ") << QString::fromUtf8("Grüße.ZPH") << QString::fromUtf8("Grüße.ZPH")
        << QByteArray("Gr__e       ");
    // The phrase takes the name after the number was added, so the name is filled in only once the
    // free file name is known.
    QTest::newRow("name taken") << QByteArray("Untitled    ") << "taken.ZPH" << "taken(2).ZPH"
                                << QByteArray("taken(2)    ");
}

// The phrase takes the name of the file it is saved as when its song has none, so it keeps the
// name the user sees when it goes to the instrument; the rest of the phrase is as converted.
void TestFileCommands::phraseWithoutASongNameTakesItsFileName()
{
    QFETCH(QByteArray, songName);
    QFETCH(QString, destination);
    QFETCH(QString, savedAs);
    QFETCH(QByteArray, phraseName);
    QTemporaryDir pc;
    const QDir dir(pc.path());
    // Present in every row, but in the way only for the last one.
    wav::write(dir.filePath("taken.ZPH"), "taken");
    const QByteArray records("80FF010000 00FC000000");
    ScriptedPhraseCommand command(dir.filePath("in.mid"), dir.filePath(destination), 0,
                                  smf::phrase(384, 96, 4, records, songName));
    QCOMPARE(phraseResult(command).errorCode, 0);
    file::KtPhraseDataFile saved;
    QCOMPARE(saved.load(dir.filePath(savedAs)), 0);
    // The whole file is compared with a phrase built from the same values and the expected name,
    // so a change to any other byte fails the test.
    QCOMPARE(saved.data(), smf::phrase(384, 96, 4, records, phraseName));
}

void TestFileCommands::phraseWithoutModelDescriptionFails()
{
    QTemporaryDir pc;
    const QDir dir(pc.path());
    data::KeyboardInfo *const previous = data::currentKeyboardInfo;
    data::currentKeyboardInfo = nullptr;
    ScriptedPhraseCommand command(dir.filePath("in.mid"), dir.filePath("x.ZPH"), 0,
                                  smf::phrase(384, 96, 4, "80FF010000 00FC000000"));
    const comm::PhraseConvertCommandResult result = phraseResult(command);
    // Put back right after the run and before the checks, since a failed check returns and the
    // later tests need the pointer.
    data::currentKeyboardInfo = previous;
    QCOMPARE(result.errorCode, int(CommandErrorCode::FileWrite));
    // The failure belongs to the save and not to the conversion, so the destination is the file
    // that is named.
    QCOMPARE(result.fileName, QStringLiteral("x.ZPH"));
    QVERIFY(entriesOf(pc.path()).isEmpty());
}

void TestFileCommands::phraseSaveFailure()
{
    QTemporaryDir pc;
    const QDir dir(pc.path());
    wav::write(dir.filePath("plain"), "a file");
    // One destination lies in a folder that does not exist, the other below a regular file. The
    // conversion succeeds in both cases and only the save can fail.
    for (const QString &destination : {dir.filePath("gone/x.ZPH"), dir.filePath("plain/x.ZPH")}) {
        ScriptedPhraseCommand command(dir.filePath("in.mid"), destination, 0, "PVOR");
        const comm::PhraseConvertCommandResult result = phraseResult(command);
        QCOMPARE(result.errorCode, int(CommandErrorCode::FileWrite));
        QCOMPARE(result.fileName, QStringLiteral("x.ZPH"));
    }
    QCOMPARE(entriesOf(pc.path()), QStringList{"plain"});

    // The empty file that reserves the name comes out read-only, so the save refuses to replace
    // it: it is removed again.
    const mode_t previous = umask(0222);
    ScriptedPhraseCommand command(dir.filePath("in.mid"), dir.filePath("x.ZPH"), 0, "PVOR");
    const comm::PhraseConvertCommandResult result = phraseResult(command);
    // The umask belongs to the whole process, so it is restored before the checks, which may leave
    // the test.
    umask(previous);
    QCOMPARE(result.errorCode, int(CommandErrorCode::FileWrite));
    QCOMPARE(entriesOf(pc.path()), QStringList{"plain"});
}

void TestFileCommands::phraseOnTheCommunicationThread()
{
    QTemporaryDir pc;
    const QDir dir(pc.path());
    // One note, key 60, held for 480 ticks, which is a quarter note at the 480 ticks given to
    // smf::file() below.
    const QByteArray note = smf::msg(0, {0x90, 60, 100}) + smf::msg(480, {0x80, 60, 64});
    wav::write(dir.filePath("tune.mid"), smf::file(480, {note}));
    wav::write(dir.filePath("text.mid"), "no MIDI here");
    etc::PhraseConverterSetting setting;
    setting.convertFrom = etc::PhraseConverterSetting::ConvertFrom::BeginningOfSong;

    comm::CommunicationThread thread;
    QList<comm::PhraseConvertCommandResult> results;
    QList<QVariant> infos;
    QList<int> progress;
    // A good file, one that is not MIDI and one that does not exist. All three aim at the same
    // destination, but only the first gets as far as saving, so "Tune.ZPH" needs no number.
    for (const char *name : {"tune.mid", "text.mid", "none.mid"}) {
        auto command = QSharedPointer<comm::PhraseConvertCommand>::create(dir.filePath(name), dir.filePath("Tune.ZPH"),
                                                                         setting);
        // The signals are sent on the communication thread, but the receiver lives on the test's
        // thread, so they are queued and the lambdas run there. That is why these lists need no
        // lock.
        connect(command.get(), &comm::AbstractCommand::started, this, [&](const QVariant &info) { infos << info; });
        connect(command.get(), &comm::AbstractCommand::progress, this, [&](int value) {
            // Results arrive in the order of the queue, so an empty list means that the first
            // conversion is still running.
            if (results.isEmpty()) // the first conversion's
                progress << value;
        });
        connect(command.get(), qOverload<QVariant>(&comm::AbstractCommand::finished), this,
                [&](const QVariant &r) { results << r.value<comm::PhraseConvertCommandResult>(); });
        // The queue holds the command from here on; the local pointer ends with the loop pass.
        thread.queues().enqueue(4, command);
    }
    thread.start();
    // Runs the event loop while it waits, which is what delivers the queued signals.
    QTRY_COMPARE(results.size(), 3);
    thread.quit();
    thread.wait();

    // The started signal carries the full path of the source, whereas the results carry the bare
    // file name.
    QCOMPARE(infos.first().toString(), dir.filePath("tune.mid"));
    QCOMPARE(results.at(0).errorCode, 0);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), 100);
    file::KtPhraseDataFile saved;
    QCOMPARE(saved.load(dir.filePath("Tune.ZPH")), 0);
    QVERIFY(saved.data().startsWith("PVOR"));
    // A failed command does not stop the thread: the two after the first each deliver their own
    // error.
    QCOMPARE(results.at(1).errorCode, int(CommandErrorCode::FileFormat));
    QCOMPARE(results.at(1).fileName, QStringLiteral("text.mid"));
    QCOMPARE(results.at(2).errorCode, int(CommandErrorCode::FileRead));
    QCOMPARE(results.at(2).fileName, QStringLiteral("none.mid"));
}

// The .moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
TONALIS_TEST_GUILESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
