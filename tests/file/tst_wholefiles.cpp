// Every writer of a user's file below the windows writes it whole or not at all: a write cut short
// part-way, as on a full volume, is reported, leaves the old file as it was and no temporary file
// beside it, for outputs below and above Qt's 16 KiB write buffer; so does a file the system
// cannot make durable, its sync or its close failing. A write whose process is killed or ends
// before its commit leaves nothing but the old file. The windows' writers are checked against a
// write cut short in their own tests.

#include <platform/win32/FileSystem.h>
#include <platform/win32/WholeFile.h>
#include <platform/win32/gui/ShellFileOperations.h>
#include <sk/source/audio/AudioConversion.h>
#include <sk/source/audio/SamplingFormatConverter.h>
#include <sk/source/audio/WaveConverter.h>
#include <sk/source/base/CommandErrorCode.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/PhraseConverter.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/file/DataPackage.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsListFile.h>
#include <ted/data/TextLines.h>
#include <ted/gui/framework/form/PsSourceData.h>
#include <ted/gui/framework/form/PsSourceOutput.h>
#include <ted/gui/framework/form/WaveDataExport.h>

#include <tests/audio/WavBuilder.h>
#include <tests/support/FileSizeLimit.h>
#include <tests/support/SmfBuilder.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>
#include <tests/support/systemcalls/SystemCallFaults.h>

#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PS = kub::skpr::sysex::PS;
using kub::ted::data::PsDataContainer;

namespace {

// source(lines) makes what the writer reads, for an output of about `lines` lines or records
// (unset: the writer reads nothing); write(path, source, lines) writes the file at path and
// answers whether the writer reported a failure.
struct Writer {
    std::function<QString(int lines)> source;
    std::function<bool(const QString &path, const QString &source, int lines)> write;
};

// A file class whose image is the bytes it is given, so that the base's save is what runs.
class PlainFile : public kub::skpr::file::AbstractFile
{
public:
    explicit PlainFile(const QByteArray &image) : image_(image) {}
    void initialise() override { image_.clear(); }
    int parse(const QByteArray &whole) override
    {
        image_ = whole;
        return 0;
    }
    int serialise(QByteArray &out) const override
    {
        out = image_;
        return 0;
    }
    bool isValid() const override { return true; }

private:
    QByteArray image_;
};

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1 of the file").arg(i, 5, 10, QLatin1Char('0'));
    return lines;
}

// A source file of its own for the writers that read one, beside nothing they write.
QString sourceFile(const QString &name, const QByteArray &bytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    writeFile(path, bytes);
    return path;
}

QByteArray stereoSamples(int frames)
{
    QByteArray data;
    for (int i = 0; i < frames; ++i)
        data += wav::samples16({(i * 37) % 20000 - 10000, (i * 53) % 20000 - 10000});
    return data;
}

const QHash<QString, Writer> &writers()
{
    static const QHash<QString, Writer> table{
        {QStringLiteral("text lines"),
         {{}, [](const QString &path, const QString &, int lines) {
              return !kub::ted::data::writeTextLines(path, numberedLines(lines));
          }}},
        // The text file of a set: the receive-all set, the parameter-set export, the editor
        // forms' files and their unsaved buffer all write it.
        {QStringLiteral("parameter-set file"),
         {{}, [](const QString &path, const QString &, int lines) {
              PsDataContainer set(PS::Tone);
              QMap<QString, QString> values;
              for (const QString &line : numberedLines(lines))
                  values[QStringLiteral("|KEY_") + line] = QStringLiteral("127");
              set.setAllData(values);
              try {
                  set.save(path);
              } catch (int code) {
                  return code == 2;
              }
              return false;
          }}},
        {QStringLiteral("name list"),
         {{}, [](const QString &path, const QString &, int lines) {
              try {
                  kub::ted::data::PsListFile(numberedLines(lines)).write(path);
              } catch (int code) {
                  return code == 2;
              }
              return false;
          }}},
        {QStringLiteral("data file"),
         {{}, [](const QString &path, const QString &, int lines) {
              return PlainFile(numberedLines(lines).join(u'\n').toLatin1()).save(path) == 2;
          }}},
        {QStringLiteral("package list"),
         {{}, [](const QString &path, const QString &, int lines) {
              kub::skpr::data::DataPackage package;
              for (const QString &line : numberedLines(lines))
                  package.elements.append({kub::skpr::data::MelodyDataCategory::instance(), 3, line + ".ZTN"});
              return !package.save(path);
          }}},
        {QStringLiteral("phrase"),
         {[](int lines) {
              QByteArray notes;
              for (int i = 0; i < lines; ++i)
                  notes += smf::msg(0, {0x90, 60, 100}) + smf::msg(48, {0x80, 60, 64});
              return sourceFile(QStringLiteral("phrase.mid"), smf::file(96, {notes}));
          },
          [](const QString &path, const QString &midi, int) {
              kub::skpr::etc::PhraseConverter converter;
              return converter.convert(kub::skpr::etc::PhraseConverterSetting(), midi, path) == 5;
          }}},
        {QStringLiteral("WAV bit depth"),
         {[](int lines) { return sourceFile(QStringLiteral("depth.wav"), wav::file({}, stereoSamples(lines))); },
          [](const QString &path, const QString &source, int) {
              kub::skpr::audio::WaveConverter converter;
              try {
                  return converter.convertBitDepth(source, path, 24) == kub::skpr::audio::ConversionResult::OutputNotOpened;
              } catch (kub::skpr::comm::CommandErrorCode::T code) {
                  // An output that cannot take its length stops the conversion's command.
                  return code == kub::skpr::comm::CommandErrorCode::FileWrite;
              }
          }}},
        {QStringLiteral("WAV sample rate"),
         {[](int lines) {
              wav::Format format;
              format.rate = 22050;
              return sourceFile(QStringLiteral("rate.wav"), wav::file(format, stereoSamples(lines)));
          },
          [](const QString &path, const QString &source, int) {
              kub::skpr::audio::SamplingFormatConverter converter;
              return converter.convert(source, path, 8, 44100) == kub::skpr::audio::ConversionResult::OutputNotOpened;
          }}},
        // The local list's import of PC files: the target exists, and the user agrees to replace
        // it.
        {QStringLiteral("file copy"),
         {[](int lines) { return sourceFile(QStringLiteral("copied.ZTN"), numberedLines(lines).join(u'\n').toLatin1()); },
          [](const QString &path, const QString &source, int) {
              bool shown = false;
              setShellCopyPrompts({[](const QString &) { return QMessageBox::Yes; },
                                   [&shown](const QString &, const QString &) { shown = true; }});
              const bool copied = shellCopyFiles({source}, QFileInfo(path).absolutePath());
              setShellCopyPrompts({});
              return !copied && shown;
          }}},
        // The application's settings, its size made by the entries of detached tabs. The program
        // reports no failure of it; one shows as a file without the last entry saved.
        {QStringLiteral("settings file"),
         {{}, [](const QString &path, const QString &, int lines) {
              QList<kub::skpr::etc::DetachableTabSettings> tabs;
              for (int i = 0; i < lines; ++i)
                  tabs.append({QStringLiteral("ParameterEdit-Tab%1").arg(i, 5, 10, QLatin1Char('0')), true,
                               QRect(0, 0, 800, 600), false});
              kub::skpr::etc::Settings(path).saveDetachableTabSettings(tabs);
              return !fileContents(path).contains(tabs.last().id.toLatin1() + "-Geometry=");
          }}},
        // The editor forms' C-source export of their listed sets.
        {QStringLiteral("C source"),
         {[](int lines) {
              for (int i = 0; i < lines; ++i)
                  sourceFile(QStringLiteral("set%1.tone").arg(i), "|TONE_TONE_LEVEL|0\t55\n");
              return QFileInfo(sourceFile(QStringLiteral("set0.tone"), "|TONE_TONE_LEVEL|0\t55\n")).absolutePath();
          },
          [](const QString &path, const QString &folder, int lines) {
              QStringList files;
              for (int i = 0; i < lines; ++i)
                  files << QDir(folder).filePath(QStringLiteral("set%1.tone").arg(i));
              try {
                  kub::ted::gui::PsSaveSourceData(PS::Tone, PS::Preset, files, path, kub::ted::gui::PsSourceConstUnlessWin32);
              } catch (const QString &error) {
                  return !error.isEmpty();
              }
              return false;
          }}},
        // The wave data export's memory image; its fill log and C source go beside the samples.
        {QStringLiteral("wave data export"),
         {[](int lines) {
              const QString set = sourceFile(QStringLiteral("WAVE.waveparam"), "|WAVEPARAM_WAVE_FORMAT|0\tPCM\n");
              sourceFile(QStringLiteral("WAVE.wavedata"), numberedLines(lines).join(u'\n').toLatin1());
              return QFileInfo(set).absolutePath();
          },
          [](const QString &path, const QString &folder, int) {
              const QDir sources(folder);
              try {
                  kub::ted::data::exportWaveData({sources.filePath(QStringLiteral("WAVE.waveparam"))}, folder,
                                                 QFileInfo(path).absolutePath(),
                                                 sources.filePath(QStringLiteral("ps_wavedata.c")),
                                                 sources.filePath(QStringLiteral("fill.log")), nullptr);
              } catch (int code) {
                  return code == 1;
              }
              return false;
          }}},
    };
    return table;
}

// (writer, file name, lines below Qt's write buffer, lines above it; 0: that size cannot be made)
struct WriterRow {
    const char *writer, *fileName;
    int below, above;
};

// Whether the volume of folder has unnamed files, which leave nothing behind.
bool hasUnnamedFiles(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
}

// The names in folder.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

const QList<WriterRow> &writerRows()
{
    static const QList<WriterRow> rows{
        {"text lines", "list.txt", 100, 2000},
        {"parameter-set file", "set.tone", 100, 2000},
        {"name list", "names.lst", 100, 2000},
        {"data file", "tone.ZTN", 100, 2000},
        {"package list", "package.lst", 100, 2000},
        {"phrase", "phrase.ZPH", 400, 0}, // a phrase holds at most 8 KiB of records
        {"WAV bit depth", "depth.wav", 1000, 5000},
        {"WAV sample rate", "rate.wav", 1000, 5000},
        {"file copy", "copied.ZTN", 100, 2000},
        {"settings file", "settings.ini", 100, 2000},
        {"C source", "tone.c", 1, 8},
        {"wave data export", "wavedata.bin", 100, 2000},
    };
    return rows;
}

} // namespace

class TestWholeFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writeCutShort_data();
    void writeCutShort();
    void writeNotMadeDurable_data();
    void writeNotMadeDurable();
    void volumes_data();
    void failedWriteTellsWhy_data() { volumes_data(); }
    void failedWriteTellsWhy();
    void replacementKeepsTheTarget_data() { volumes_data(); }
    void replacementKeepsTheTarget();
    void interruptedWriteLeavesOnlyTheOldFile_data();
    void interruptedWriteLeavesOnlyTheOldFile();
};

void TestWholeFiles::initTestCase()
{
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::defaultInfo();
}

void TestWholeFiles::writeCutShort_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("aboveBuffer");
    for (const WriterRow &row : writerRows()) {
        QTest::addRow("%s, below the buffer", row.writer) << row.writer << row.fileName << row.below << false;
        if (row.above)
            QTest::addRow("%s, above the buffer", row.writer) << row.writer << row.fileName << row.above << true;
    }
}

void TestWholeFiles::writeCutShort()
{
    QFETCH(QString, writer);
    QFETCH(QString, fileName);
    QFETCH(int, lines);
    QFETCH(bool, aboveBuffer);
    const Writer w = writers().value(writer);
    QVERIFY(w.write);
    QString source;
    checkCutShortWrite([&](const QString &path) { return w.write(path, source, lines); }, fileName, aboveBuffer,
                       [&](const QString &) {
                           if (w.source)
                               source = w.source(lines);
                       });
}

// The system takes every byte, then reports at the sync or at the close that it could not write
// them back, as a network volume or a failing disk does.
void TestWholeFiles::writeNotMadeDurable_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("call");
    for (const WriterRow &row : writerRows()) {
        QTest::addRow("%s, its sync failing", row.writer)
            << row.writer << row.fileName << row.below << int(SystemCallFault::Sync);
        QTest::addRow("%s, its close failing", row.writer)
            << row.writer << row.fileName << row.below << int(SystemCallFault::Close);
    }
}

void TestWholeFiles::writeNotMadeDurable()
{
    QFETCH(QString, writer);
    QFETCH(QString, fileName);
    QFETCH(int, lines);
    QFETCH(int, call);
    const Writer w = writers().value(writer);
    QVERIFY(w.write);
    const QString source = w.source ? w.source(lines) : QString();
    int failedCalls = 0;
    checkFailedWrite([&](const QString &path) { return w.write(path, source, lines); }, fileName,
                     [&](const QString &folder, const std::function<bool()> &run) {
                         const SystemCallFault fault(SystemCallFault::Call(call), folder);
                         const bool reported = run();
                         failedCalls = fault.failed();
                         return reported;
                     });
    QVERIFY2(failedCalls > 0, "the writer made no such call");
}

// Where the volume has unnamed files the new file has no name until its commit; where it has none
// (a FAT memory card), a named one takes its place with the same checks.
void TestWholeFiles::volumes_data()
{
    QTest::addColumn<bool>("unnamedFiles");
    QTest::newRow("unnamed temporary file") << true;
    QTest::newRow("volume without unnamed files") << false;
}

void TestWholeFiles::failedWriteTellsWhy()
{
    QFETCH(bool, unnamedFiles);
    QTemporaryDir folder;
    if (unnamedFiles && !hasUnnamedFiles(folder.path()))
        QSKIP("this volume has no unnamed files");
    std::optional<SystemCallFault> noUnnamedFiles;
    if (!unnamedFiles)
        noUnnamedFiles.emplace(SystemCallFault::UnnamedFile, folder.path());
    const QString path = folder.filePath(QStringLiteral("cut.bin"));
    QString failure;
    {
        const FileSizeLimit limit(100);
        QVERIFY(!writeWholeFile(path, QByteArray(1000, 'x'), &failure));
    }
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(failure, qt_error_string(EFBIG));
    QVERIFY(!writeWholeFile(folder.filePath(QStringLiteral("no/folder/file.bin")), "x", &failure));
    QVERIFY(!failure.isEmpty());
    QVERIFY(writeWholeFile(path, "whole", &failure));
    QCOMPARE(fileContents(path), QByteArray("whole"));
    // A file the system could not make durable: its own reason, the whole file kept.
    for (const SystemCallFault::Call call : {SystemCallFault::Sync, SystemCallFault::Close}) {
        const SystemCallFault fault(call, folder.path());
        QVERIFY(!writeWholeFile(path, "not durable", &failure));
        QCOMPARE(failure, qt_error_string(EIO));
    }
    QCOMPARE(fileContents(path), QByteArray("whole"));
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("cut.bin")});
    if (noUnnamedFiles)
        QVERIFY(noUnnamedFiles->failed() > 0);
}

// What a replacement keeps, as QSaveFile's did: the old file's permission bits, for a new file
// those any new file gets, a symbolic link and the file it names; a folder is never replaced, and
// no temporary file stays behind.
void TestWholeFiles::replacementKeepsTheTarget()
{
    QFETCH(bool, unnamedFiles);
    QTemporaryDir folder;
    if (unnamedFiles && !hasUnnamedFiles(folder.path()))
        QSKIP("this volume has no unnamed files");
    std::optional<SystemCallFault> noUnnamedFiles;
    if (!unnamedFiles)
        noUnnamedFiles.emplace(SystemCallFault::UnnamedFile, folder.path());
    const QDir dir(folder.path());
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    writeFile(dir.filePath(QStringLiteral("old")), "old");
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("old")), kept));
    QVERIFY(writeWholeFile(dir.filePath(QStringLiteral("old")), "new"));
    QCOMPARE(fileContents(dir.filePath(QStringLiteral("old"))), QByteArray("new"));
    QCOMPARE(storedPermissions(dir.filePath(QStringLiteral("old"))), kept);

    writeFile(dir.filePath(QStringLiteral("plain")), "made by QFile");
    QVERIFY(writeWholeFile(dir.filePath(QStringLiteral("new")), "new"));
    QCOMPARE(storedPermissions(dir.filePath(QStringLiteral("new"))),
             storedPermissions(dir.filePath(QStringLiteral("plain"))));

    writeFile(dir.filePath(QStringLiteral("target")), "target");
    QVERIFY(QFile::link(QStringLiteral("target"), dir.filePath(QStringLiteral("link"))));
    QVERIFY(writeWholeFile(dir.filePath(QStringLiteral("link")), "through the link"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("link"))).isSymLink());
    QCOMPARE(fileContents(dir.filePath(QStringLiteral("target"))), QByteArray("through the link"));

    QVERIFY(dir.mkdir(QStringLiteral("folder")));
    QString failure;
    QVERIFY(!writeWholeFile(dir.filePath(QStringLiteral("folder")), "x", &failure));
    QCOMPARE(failure, qt_error_string(EISDIR));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());

    // Until the commit, the new file has a name only where the volume has no unnamed files.
    WholeFile open(dir.filePath(QStringLiteral("old")));
    QVERIFY(open.open(QIODevice::WriteOnly) && open.write("newer") == 5);
    QCOMPARE(entries(folder.path()).size(), unnamedFiles ? 6 : 7);
    QVERIFY(open.commit());
    QCOMPARE(fileContents(dir.filePath(QStringLiteral("old"))), QByteArray("newer"));

    QCOMPARE(entries(folder.path()),
             (QStringList{QStringLiteral("folder"), QStringLiteral("link"), QStringLiteral("new"),
                          QStringLiteral("old"), QStringLiteral("plain"), QStringLiteral("target")}));
}

void TestWholeFiles::interruptedWriteLeavesOnlyTheOldFile_data()
{
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("killed");
    QTest::newRow("killed while writing") << false << true;
    QTest::newRow("killed after finishing, before the commit") << true << true;
    QTest::newRow("ended before the commit") << false << false;
}

// A settings save of 9,000 bytes in a child process, which is killed (kill -9) or ends by itself
// after writing, or after finishing as the wave data export does before its commit: the folder
// holds the old file alone, as it was.
void TestWholeFiles::interruptedWriteLeavesOnlyTheOldFile()
{
    QFETCH(bool, finished);
    QFETCH(bool, killed);
    QTemporaryDir folder;
    if (!hasUnnamedFiles(folder.path()))
        QSKIP("this volume has no unnamed files: a named temporary file stays where a write is killed");
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    writeFile(path, "old");
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        WholeFile file(path);
        const bool written = file.open(QIODevice::WriteOnly) && file.write(QByteArray(9000, 'n')) == 9000
                             && (!finished || file.finishWriting());
        (void)!::write(ready[1], written ? "w" : "f", 1);
        if (killed)
            ::pause();
        ::_exit(0);
    }
    bool reaped = false;
    const auto reap = qScopeGuard([&] {
        if (!reaped) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    });
    ::close(ready[1]);
    char written = 0;
    QCOMPARE(::read(ready[0], &written, 1), ssize_t(1));
    ::close(ready[0]);
    QCOMPARE(written, 'w');
    if (killed)
        QCOMPARE(::kill(child, SIGKILL), 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    reaped = true;
    QCOMPARE(killed ? WIFSIGNALED(status) : WIFEXITED(status), true);
    QCOMPARE(fileContents(path), QByteArray("old"));
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("settings.ini")});
}

TONALIS_TEST_MAIN(TestWholeFiles)
#include "tst_wholefiles.moc"
