// The wave file lists of the card audio page: what they list, the sizes they show, the export of
// card entries dropped on them (which entries each list takes, the checks before a command, the
// names and contents of the exported files) and the end of an export.

#include <tests/audio/WavBuilder.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>

#include <sk/source/gui/lists/Sx4FileTreeView.h>
#include <sk/source/gui/lists/WaveFileTreeView.h>

#include <platform/win32/FileSystem.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/audio/WaveFormatInfo.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/CardAudioControlFile.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kub::skpr;
using file::CardAudioControlFile;
using Entry = CardAudioControlFile::Entry;
using platform::instrument::SimulatedInstrument;
namespace CommandErrorCode = comm::CommandErrorCode;

namespace {

// Frames of 16-bit stereo whose bytes differ from frame to frame.
QByteArray stereoFrames(int frames)
{
    QByteArray out;
    // The left sample runs from -1000 in steps of 37 and wraps below 1000: frame 0 gives -1000,
    // frame 1 gives -963, frame 55 gives -965. The mask cuts the sign-extended value back to its
    // low 16 bits, so -1000 goes out as 0xFC18. The right sample counts the frames, which keeps
    // frames distinct for the first 32768 even where the left one repeats.
    for (int i = 0; i < frames; ++i)
        out += wav::le(quint32(qint16(i * 37 % 2000 - 1000)) & 0xFFFF, 2) + wav::le(quint32(i & 0x7FFF), 2);
    return out;
}

QByteArray waveFile(int rate, int channels = 2, int bits = 16, int frames = 400, const QByteArray &trailer = {})
{
    wav::Format format;
    format.rate = rate;
    format.channels = channels;
    format.bits = bits;
    // Only 16-bit stereo gets varied samples. Other formats are filled with one byte value, 400
    // frames of 16-bit mono being 400 * 1 * 16 / 8 = 800 bytes; their tests look at the header
    // alone.
    const QByteArray data = bits == 16 && channels == 2 ? stereoFrames(frames)
                                                        : QByteArray(frames * channels * bits / 8, '\x11');
    return wav::riff(wav::chunk("fmt ", format.body()) + wav::chunk("data", data) + trailer);
}

Entry entry(const QString &baseName, const QString &suffix, int kind, const QString &title)
{
    Entry e;
    e.baseName = baseName;
    e.suffix = suffix;
    e.kind = kind;
    e.title = title;
    return e;
}

// Reads the top-level rows through the model, so no view has to be shown. The names are sorted by
// character code, capitals first, so an expected list must be written in that order and says
// nothing about the order on screen.
QStringList shownNames(const QAbstractItemView &list)
{
    QStringList names;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        names << list.model()->index(row, 0).data().toString();
    names.sort();
    return names;
}

// Hidden files count too, so a leftover with a hidden name would show up in a comparison. A folder
// that does not exist gives an empty list, which the tests rely on when nothing was to be written.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row starts with an empty card
// folder and a data folder that does not exist yet. The instrument, the communicator and the
// global settings are shared by all rows, so a row must not leave commands behind for the next
// one.
class TestWaveFileLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listing_data();
    void listing();
    void sizeText_data();
    void sizeText();
    void dropFromDesktop();
    void dropsThatExportNothing_data();
    void dropsThatExportNothing();
    void exportTakesTheListsKinds_data();
    void exportTakesTheListsKinds();
    void recordingExportNameStaysInFolder();
    void unplayableCardFileIsRefused_data();
    void unplayableCardFileIsRefused();
    void finishedExport_data();
    void finishedExport();

private:
    // A memory card with its audio folder and control file.
    QString cardFolder() const { return home_->filePath("card/MUSICDAT"); }
    // init() only names this folder in the settings and does not create it. A test that puts a
    // file here itself has to make the folder first.
    QString dataFolder() const { return home_->filePath("data"); }
    void writeControlFile(const QList<Entry> &entries, const QString &folder);
    // Drag data of card entries, as a card audio list gives it, with the paths in the card folder.
    std::unique_ptr<data::MimeData> cardDrag(const QList<Entry> &entries);
    void waitForQueues();

    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Owned by this class although it comes from instance(): cleanupTestCase() deletes it.
    comm::KeyboardCommunicator *communicator_ = nullptr;
};

void TestWaveFileLists::initTestCase()
{
    // Static, so the directory stays until the program ends and outlives both the test object and
    // whatever still uses the home folder during shutdown.
    static QTemporaryDir privateHome;
    QVERIFY(usePrivateHome(privateHome));
    // The name must match the one in the SIGNAL() signatures below. Without the registration
    // QSignalSpy could not record this argument of notifyError, and the checks of the error code
    // would have nothing to read.
    qRegisterMetaType<comm::CommandErrorCode::T>("comm::CommandErrorCode::T");
    QString model = QStringLiteral("QN-4T");
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QVERIFY(gui::MessageDialog::createInstance());
    gui::MessageDialog::setEnabledGlobally(false);
    gui::WaitingNotifierWindow::setSuppressed(true);
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
}

void TestWaveFileLists::init()
{
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    QVERIFY(QDir().mkpath(cardFolder()));
    // Set again for every row, because each row has a new temporary directory with another path.
    etc::Settings::instance()->mainDataDirectory = dataFolder();
}

void TestWaveFileLists::cleanup()
{
    // The queues must run empty before the directory goes, or a command still under way would lose
    // its card file or its target. If the wait times out, the macro leaves only waitForQueues(),
    // and the directory is removed all the same.
    waitForQueues();
    home_.reset();
}

void TestWaveFileLists::cleanupTestCase()
{
    // The communicator goes first, in the reverse order of creation, so the instrument is still
    // there while the communicator shuts down.
    delete communicator_;
    instrument_.reset();
}

void TestWaveFileLists::waitForQueues()
{
    // A negative index means that no queue holds a command. The extra round of events afterwards
    // delivers signals that were posted as the last command ended, so callers can count their
    // spies straight away.
    QTRY_VERIFY_WITH_TIMEOUT(communicator_->queues().firstNonEmpty() < 0, 20000);
    QCoreApplication::processEvents();
}

void TestWaveFileLists::writeControlFile(const QList<Entry> &entries, const QString &folder)
{
    CardAudioControlFile control;
    control.initialise();
    for (const Entry &e : entries)
        control.appendEntry(e);
    // A failed comparison is recorded but returns only from this helper; the calling test goes on
    // without a usable control file, and its later failures then follow from this one.
    QCOMPARE(control.saveProtected(QDir(folder).filePath(CardAudioControlFile::FileName)), 0);
}

std::unique_ptr<data::MimeData> TestWaveFileLists::cardDrag(const QList<Entry> &entries)
{
    // Paths and entries are filled in step: the path at index i belongs to the entry at index i. A
    // test that changes the drag must change both lists alike, unless the mismatch is what it
    // tests. The files themselves are not created here, so a path may point to nothing.
    auto drag = std::make_unique<data::MimeData>(nullptr);
    for (const Entry &e : entries) {
        drag->filePaths << QDir(cardFolder()).filePath(e.fileName());
        drag->cardAudioEntries << e;
    }
    return drag;
}

void TestWaveFileLists::listing_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("readableControl");
    QTest::addColumn<QStringList>("wavNames");
    QTest::addColumn<QStringList>("sx4Names");

    // The control file names A.wav (used), REC.sx4 (free) and B.WAV (used, other case).
    const QStringList allWav{"A.wav", "B.wav", "other.wav"};
    // A.wav and REC.sx4 are left out because the control file names them, whether the entry is in
    // use or free. B.wav stays, since the entry says B.WAV and the comparison respects case.
    QTest::newRow("card folder") << "MUSICDAT" << true << QStringList{"B.wav", "other.wav"}
                                 << QStringList{"TAKE.sx4"};
    QTest::newRow("unreadable control file") << "MUSICDAT" << false << allWav << QStringList{"REC.sx4", "TAKE.sx4"};
    // The same control file is written here, but it hides nothing: the folder counts as a card
    // folder only under the exact name MUSICDAT.
    QTest::newRow("folder of another name") << "musicdat" << true << allWav << QStringList{"REC.sx4", "TAKE.sx4"};
}

void TestWaveFileLists::listing()
{
    QFETCH(QString, folderName);
    QFETCH(bool, readableControl);
    const QString folder = home_->filePath("pc/" + folderName);
    QVERIFY(QDir().mkpath(folder));
    // All six files get the same WAV content, so only their names can decide which list shows
    // them.
    for (const char *name : {"A.wav", "B.wav", "other.wav", "REC.sx4", "TAKE.sx4", "notes.txt"})
        wav::write(QDir(folder).filePath(name), waveFile(44100));
    // A folder with a matching suffix, which neither list may show.
    QVERIFY(QDir().mkpath(QDir(folder).filePath("sub.wav")));
    if (readableControl) {
        writeControlFile({entry("A", "wav", Entry::Rate44100, "A"), entry("REC", "sx4", Entry::Free, "Rec"),
                          entry("B", "WAV", Entry::Rate42819, "B")},
                         folder);
    } else {
        wav::write(QDir(folder).filePath(CardAudioControlFile::FileName), "short");
    }
    // Replaces the folder set by init(); it has to happen before the reloads, which read the
    // listed folder.
    etc::Settings::instance()->mainDataDirectory = folder;

    gui::WaveFileTreeView wavList;
    gui::Sx4FileTreeView sx4List;
    wavList.reload();
    sx4List.reload();
    QTEST(shownNames(wavList), "wavNames");
    QTEST(shownNames(sx4List), "sx4Names");
    // Equal cache keys mean that the row carries the list's own icon, without comparing pixels.
    QCOMPARE(wavList.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
             wavList.fileIcon().cacheKey());
    QVERIFY(!sx4List.fileIcon().pixmap(24, 24).isNull());
}

void TestWaveFileLists::sizeText_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << quint64(0) << "0 MB";
    // Sizes are cut to whole megabytes, but anything above zero shows at least 1 MB: 1572864 /
    // 1048576 = 1.5 gives 1, and a single byte gives 1 rather than 0.
    QTest::newRow("one byte") << quint64(1) << "1 MB";
    QTest::newRow("just below 1 MB") << quint64(1048575) << "1 MB";
    QTest::newRow("1.5 MB") << quint64(1572864) << "1 MB";
    QTest::newRow("3 MB") << quint64(3145728) << "3 MB";
    // The cast comes before the product, because 2048 * 1048576 = 2147483648 is one more than a
    // 32-bit int holds. The expected text is built with the system locale, as its thousands
    // separator differs between machines.
    QTest::newRow("thousands") << quint64(2048) * 1048576 << QLocale::system().toString(2048) + " MB";
}

void TestWaveFileLists::sizeText()
{
    QFETCH(quint64, bytes);
    gui::WaveFileTreeView list;
    QTEST(list.sizeText(bytes), "text");
}

void TestWaveFileLists::dropFromDesktop()
{
    const QString outside = home_->filePath("desktop");
    QVERIFY(QDir().mkpath(outside));
    for (const char *name : {"LOUD.WAV", "song.mp3", "tone.ZTN"})
        wav::write(QDir(outside).filePath(name), waveFile(44100));
    // A plain QMimeData with URLs, as a file manager gives it, has no card entries and so takes
    // the import path. That path needs no communicator: none is set, and the copy is there as soon
    // as dropItems() returns.
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(outside + "/LOUD.WAV"), QUrl::fromLocalFile(outside + "/song.mp3"),
                  QUrl::fromLocalFile(outside + "/tone.ZTN")});

    gui::WaveFileTreeView list;
    QVERIFY(list.isImportableSuffix(".wav") && list.isImportableSuffix(".WAV"));
    QVERIFY(!list.isImportableSuffix(".sx4") && !list.isImportableSuffix(".ZTN"));
    list.dropItems(QModelIndex(), &drop);
    QCOMPARE(filesIn(dataFolder()), QStringList{"LOUD.WAV"});
}

void TestWaveFileLists::dropsThatExportNothing_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("PC files without card entries") << 0;
    QTest::newRow("more paths than entries") << 1;
    QTest::newRow("no communicator") << 2;
    QTest::newRow("entry of an unknown kind") << 3;
}

void TestWaveFileLists::dropsThatExportNothing()
{
    QFETCH(int, change);
    const Entry audio = entry("A0000001", "WAV", Entry::Rate44100, "Song");
    // The card file is present and playable, so nothing but the change made below can stop the
    // export.
    wav::write(QDir(cardFolder()).filePath(audio.fileName()), waveFile(44100));
    std::unique_ptr<data::MimeData> drag = cardDrag({audio});
    gui::WaveFileTreeView list;
    list.setCommunicator(communicator_);
    switch (change) {
    case 0: drag->cardAudioEntries.clear(); break;
    case 1: drag->filePaths << drag->filePaths.first(); break;
    case 2: list.setCommunicator(nullptr); break;
    case 3: drag->cardAudioEntries.first().kind = 3; break;
    }
    QSignalSpy registered(&list, SIGNAL(newCommandRegistered()));
    QSignalSpy errors(&list, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    list.dropItems(QModelIndex(), drag.get());
    // A command started by mistake would write its file only later, so the folder is checked once
    // the queues are empty. These drops are ignored silently, unlike an unplayable card file,
    // which is reported.
    waitForQueues();
    QCOMPARE(registered.size(), 0);
    QCOMPARE(errors.size(), 0);
    QCOMPARE(filesIn(dataFolder()), QStringList());
}

void TestWaveFileLists::exportTakesTheListsKinds_data()
{
    QTest::addColumn<bool>("sx4");
    QTest::addColumn<QStringList>("titles"); // of the commands started, in order
    QTest::addColumn<QStringList>("files");  // written into the data folder

    // Of the two entries dropped on this list, only the 44100 Hz one is taken; Ballad at 42819 Hz
    // is passed over without an error. The spaces at the end of "Concert  " appear neither in the
    // title nor in the file name.
    QTest::newRow(".wav list") << false << QStringList{"Exporting \"Concert\""} << QStringList{"Concert.wav"};
    // Here the 42819 Hz entry and the recording are taken and Concert is passed over. Both
    // commands start with an empty title.
    QTest::newRow(".sx4 list") << true << QStringList{"", ""} << QStringList{"Ballad.sx4", "Take 1.sx4"};
}

void TestWaveFileLists::exportTakesTheListsKinds()
{
    QFETCH(bool, sx4);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, files);
    // The 44100 Hz entry's card file carries bytes after its audio data, which stay behind.
    const QByteArray at44100 = waveFile(44100, 2, 16, 300);
    const QByteArray at42819 = waveFile(42819, 2, 16, 200);
    const QList<Entry> entries{entry("A0000001", "WAV", Entry::Rate44100, "Concert  "),
                               entry("A0000002", "WAV", Entry::Rate42819, "Ballad"),
                               entry("R0000001", "SX4", Entry::Free, "Take 1")};
    wav::write(QDir(cardFolder()).filePath("A0000001.WAV"), at44100 + wav::chunk("LIST", "trailer!"));
    wav::write(QDir(cardFolder()).filePath("A0000002.WAV"), at42819);
    wav::write(QDir(cardFolder()).filePath("R0000001.SX4"), at42819);
    writeControlFile(entries, cardFolder());
    // The control file is among these, so everything on the card is protected. The exported copies
    // must not inherit that, as the read-only check at the end shows.
    for (const QString &name : filesIn(cardFolder()))
        setFileProtected(QDir(cardFolder()).filePath(name));
    std::unique_ptr<data::MimeData> drag = cardDrag(entries);

    std::unique_ptr<gui::AbstractWaveFileTreeView> list;
    if (sx4)
        list = std::make_unique<gui::Sx4FileTreeView>();
    else
        list = std::make_unique<gui::WaveFileTreeView>();
    list->setCommunicator(communicator_);
    QSignalSpy registered(list.get(), SIGNAL(newCommandRegistered()));
    QSignalSpy started(list.get(), SIGNAL(commandStarted(QVariant)));
    QSignalSpy finished(list.get(), SIGNAL(commandFinished(QVariant)));
    QSignalSpy errors(list.get(), SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    QSignalSpy reloads(list.get(), SIGNAL(allReloadRequired()));
    // The recording is exported through the ".wav" list by a conversion, which another test covers.
    if (!sx4) {
        drag->cardAudioEntries.removeLast();
        drag->filePaths.removeLast();
    }
    list->dropItems(QModelIndex(), drag.get());

    // Commands are registered within dropItems(), so this count needs no wait, while their end
    // arrives through the event loop.
    QCOMPARE(registered.size(), titles.size());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), titles.size(), 20000);
    QStringList startedTitles;
    for (const QList<QVariant> &args : std::as_const(started))
        startedTitles << args.first().toString();
    QCOMPARE(startedTitles, titles);
    // A successful export also emits notifyError, with the code None, so one signal per command is
    // expected rather than none. These counts are not waited for: they must be complete once the
    // last finished signal has been seen.
    QCOMPARE(errors.size(), titles.size());
    for (const QList<QVariant> &args : std::as_const(errors))
        QCOMPARE(args.first().value<comm::CommandErrorCode::T>(), CommandErrorCode::None);
    QCOMPARE(reloads.size(), titles.size());
    QCOMPARE(filesIn(dataFolder()), files);

    // Each copy holds its card file up to the end of the audio data, and is an ordinary file.
    for (const QString &name : files) {
        const QString path = QDir(dataFolder()).filePath(name);
        QCOMPARE(wav::read(path), name.startsWith("Concert") ? at44100 : at42819);
        QVERIFY(!isReadOnlyFile(path));
    }
    list->reload();
    QCOMPARE(shownNames(*list), files);
}

void TestWaveFileLists::recordingExportNameStaysInFolder()
{
    // Used unchanged as a file name, this title would climb out of the data folder and into a
    // subfolder.
    const Entry recording = entry("R0000001", "SX4", Entry::Free, "../ Take/2 ");
    // 4282 frames at 42819 Hz last about a tenth of a second, which keeps the conversion short.
    wav::write(QDir(cardFolder()).filePath(recording.fileName()), waveFile(42819, 2, 16, 4282));
    wav::write(home_->filePath("card/before"), "x");
    // Taken after the last file is set up, and compared again after the export. It covers the
    // parent of the data folder, where "../" would lead, and the parent of the card's audio
    // folder.
    const QStringList aroundBefore = filesIn(home_->path()) + filesIn(home_->filePath("card"));
    gui::WaveFileTreeView list;
    list.setCommunicator(communicator_);
    QSignalSpy started(&list, SIGNAL(commandStarted(QVariant)));
    QSignalSpy errors(&list, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));

    // The drag is a temporary that dies at the end of this statement, so dropItems() must have
    // taken all it needs before it returns, although the command runs later.
    list.dropItems(QModelIndex(), cardDrag({recording}).get());

    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 20000);
    QCOMPARE(errors.first().first().value<comm::CommandErrorCode::T>(), CommandErrorCode::None);
    // The title shown keeps its dots and slashes and loses only the space at the end; the stricter
    // rules apply to the file name alone.
    QCOMPARE(started.first().first().toString(), QString("Exporting \"../ Take/2\""));
    const QStringList written = filesIn(dataFolder());
    QCOMPARE(written.size(), 1);
    QVERIFY2(!written.first().startsWith('.') && !written.first().contains(".."), qPrintable(written.first()));
    QCOMPARE(filesIn(home_->path()) + filesIn(home_->filePath("card")), aroundBefore);
    audio::WaveFormatInfo exported;
    QCOMPARE(exported.read(QDir(dataFolder()).filePath(written.first())), int(audio::WaveFormatInfo::Read));
    // The source has 42819 Hz, so this rate shows that the recording was converted and not merely
    // copied.
    QCOMPARE(exported.sampleRate, 44100u);
}

void TestWaveFileLists::unplayableCardFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("error");
    const int format = CommandErrorCode::FileFormat;
    QTest::newRow("missing file") << QByteArray() << int(CommandErrorCode::FileRead);
    QTest::newRow("not a WAV file") << QByteArray("RIFF....text") << format;
    // From here on the files are well-formed and differ from the playable 44100 Hz 16-bit stereo
    // in one property each. The entry still says 44100 Hz, so the refusal must come from the
    // file's own header.
    QTest::newRow("mono") << waveFile(44100, 1) << format;
    QTest::newRow("8 bit") << waveFile(44100, 2, 8) << format;
    QTest::newRow("48000 Hz") << waveFile(48000) << format;
    QTest::newRow("22050 Hz") << waveFile(22050) << format;
}

void TestWaveFileLists::unplayableCardFileIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(int, error);
    const Entry audio = entry("A0000001", "WAV", Entry::Rate44100, "Song");
    // Tests for null rather than empty, since null stands for a file that is not created at all.
    if (!content.isNull())
        wav::write(QDir(cardFolder()).filePath(audio.fileName()), content);
    gui::WaveFileTreeView list;
    list.setCommunicator(communicator_);
    QSignalSpy registered(&list, SIGNAL(newCommandRegistered()));
    QSignalSpy errors(&list, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    QSignalSpy reloads(&list, SIGNAL(allReloadRequired()));

    list.dropItems(QModelIndex(), cardDrag({audio}).get());

    // The file is checked before a command exists: nothing is registered, and the error, without a
    // text, and one reload request have already been emitted when dropItems() returns.
    QCOMPARE(registered.size(), 0);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(int(errors.first().first().value<comm::CommandErrorCode::T>()), error);
    QCOMPARE(errors.first().at(1).toString(), QString());
    QCOMPARE(reloads.size(), 1);
    waitForQueues();
    QCOMPARE(filesIn(dataFolder()), QStringList());
}

void TestWaveFileLists::finishedExport_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("kept");

    // Only a placeholder for the real path. Qt Test calls this function before init(), when home_
    // is still empty, so dataFolder() cannot be used here; the test puts the path in.
    const QString target = QStringLiteral("Song.wav");
    QTest::newRow("copied") << QVariant::fromValue(comm::FileCopyCommandResult{0, "card", target}) << 0 << true;
    QTest::newRow("write failed") << QVariant::fromValue(comm::FileCopyCommandResult{7, "card", target}) << 7 << false;
    QTest::newRow("cancelled") << QVariant::fromValue(comm::FileCopyCommandResult{5, "card", target}) << 5 << false;
    // A failure normally removes the partial file, but without a target name there is nothing to
    // remove, so the file in the data folder must stay.
    QTest::newRow("no target") << QVariant::fromValue(comm::FileCopyCommandResult{7, "card", ""}) << 7 << true;
    // A result of another type is reported with code 13 and touches no file.
    QTest::newRow("not a copy result") << QVariant(42) << 13 << true;
}

void TestWaveFileLists::finishedExport()
{
    QFETCH(QVariant, result);
    QFETCH(int, error);
    QFETCH(bool, kept);
    QVERIFY(QDir().mkpath(dataFolder()));
    const QString partial = QDir(dataFolder()).filePath("Song.wav");
    wav::write(partial, "half a song");
    if (result.canConvert<comm::FileCopyCommandResult>()) {
        auto record = result.value<comm::FileCopyCommandResult>();
        if (!record.destinationFileName.isEmpty())
            record.destinationFileName = partial;
        result = QVariant::fromValue(record);
    }

    // Both slots must treat a result alike. They are called by name through the meta-object, so
    // renaming one still compiles and fails only here, at the invokeMethod() check.
    for (const char *slot : {"onFinishFileCopyCommand", "onFinishFileAudioExportCommand"}) {
        gui::WaveFileTreeView list;
        QSignalSpy errors(&list, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
        QSignalSpy finished(&list, SIGNAL(commandFinished(QVariant)));
        QSignalSpy reloads(&list, SIGNAL(allReloadRequired()));
        QVERIFY(QMetaObject::invokeMethod(&list, slot, Q_ARG(QVariant, result)));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(int(errors.first().first().value<comm::CommandErrorCode::T>()), error);
        QCOMPARE(finished.size(), 1);
        // The result is passed on with its type unchanged, even when it is not a copy result.
        QCOMPARE(finished.first().first().userType(), result.userType());
        QCOMPARE(reloads.size(), 1);
        QCOMPARE(QFile::exists(partial), kept);
        // The first slot may have deleted the file, so it is written again for the second one to
        // start from the same state.
        wav::write(partial, "half a song");
    }
}

TONALIS_TEST_MAIN(TestWaveFileLists)
#include "tst_wavefilelists.moc"
