#include <platform/win32/DeviceNotifyRegister.h>
#include <platform/win32/FileSystem.h>
#include <platform/win32/MultipleRunDetector.h>
#include <platform/win32/RuntimeFolder.h>
#include <platform/win32/ShellFolders.h>
#include <platform/win32/gui/ShellFileOperations.h>
#include <tests/support/FolderPlace.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using kub::skpr::etc::DeviceBroadcast;
using kub::skpr::etc::DeviceChangeEvent;
using kub::skpr::etc::MultipleRunDetector;

Q_DECLARE_METATYPE(std::optional<DeviceBroadcast>)

namespace {

int folderMode(const QString &path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Sets or (for a null text) unsets an environment variable until it goes.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char *name, const QString &value)
        : name_(name), before_(qgetenv(name)), was_(qEnvironmentVariableIsSet(name))
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentVariable() { was_ ? qputenv(name_, before_) : qunsetenv(name_); }
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    const char *name_;
    QByteArray before_;
    bool was_;
};

// The runtime folder a copy of the program is started with: its session's (the test's private
// one), another session's, or none (XDG_RUNTIME_DIR unset, as in a root shell).
enum class SessionRuntime { Session, AnotherSession, Unset };

// Unattended: boxes go to the error output, and a copy runs until its input closes.
QProcessEnvironment unattended(QProcessEnvironment environment)
{
    environment.insert("TONALIS_UNATTENDED", "1");
    return environment;
}

// Starts the program and waits until it shows its main window; it took the lock before that.
bool startHolding(QProcess &process, const QProcessEnvironment &environment)
{
    process.setProcessEnvironment(environment);
    process.start(TONALIS_BINARY, {});
    QByteArray output;
    while (!output.contains("Main window shown")) {
        if (!process.waitForReadyRead(30000))
            return false;
        output += process.readAllStandardOutput();
    }
    return true;
}

// Runs the program with its input closed: its exit code (-1000 when it did not end by itself), its
// error output in *errors.
int runOnce(const QProcessEnvironment &environment, QByteArray *errors)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TONALIS_BINARY, {});
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1000;
    *errors = process.readAllStandardError();
    return process.exitCode();
}

// The name of this machine's lock in the program's private folder: the machine's id tells it
// from the locks other machines sharing the home leave there.
QString thisMachinesLockName()
{
    return "VORAN Tonalis for QN-4T MultipleRunDetector " + QString::fromLatin1(QSysInfo::machineUniqueId()) + ".lock";
}

// The contents of a lock file as QLockFile writes them: process id, program, host name, machine
// id and boot id.
QByteArray lockContents(qint64 pid, const QByteArray &host, const QByteArray &machineId, const QByteArray &bootId)
{
    return QByteArray::number(pid) + "\ntonalis\n" + host + '\n' + machineId + '\n' + bootId + '\n';
}

// A process id beyond any the system hands out: the process that wrote the lock is gone.
constexpr qint64 kEndedProcess = 2147483646;

// What keeps a copy of the program from making its lock, beside what stands at the lock's folder.
enum class Hindrance {
    None,
    FullVolume, // no file of the program's grows, as on a volume with no room left
    ReadOnlyHome, // its configuration folder is read-only
};

// A program that cannot be given its hindrance ends at once with this code.
constexpr int kNoHindrance = 99;

// Makes the program that process starts meet hindrance. A read-only home is its configuration
// folder mounted read-only in a mount namespace of the program's own, which nothing outside it
// sees and which goes with it.
void hinder(QProcess &process, Hindrance hindrance, const QString &configFolder)
{
    const QByteArray folder = QFile::encodeName(configFolder);
    process.setChildProcessModifier([hindrance, folder] {
        // Between fork and exec: system calls only.
        if (hindrance == Hindrance::FullVolume) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 0;
            signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(kNoHindrance);
        } else if (hindrance == Hindrance::ReadOnlyHome) {
            const char *path = folder.constData();
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount(path, path, nullptr, MS_BIND, nullptr) != 0
                || mount(nullptr, path, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                _exit(kNoHindrance);
        }
    });
}

// A window that notes the device broadcasts it receives.
class BroadcastWindow : public QObject
{
public:
    QList<DeviceBroadcast> received;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != DeviceChangeEvent::eventType())
            return QObject::event(event);
        const auto *change = static_cast<DeviceChangeEvent *>(event);
        received.append({change->change(), change->devicePath()});
        return true;
    }
};

} // namespace

// The Windows file, disk and process services, run in a private home whose configuration, data
// and runtime folders main() sets before anything asks for them.
class TestWin32 : public QObject
{
    Q_OBJECT

public:
    explicit TestWin32(const QString &home) : home(home) {}

private slots:
    void documentsFolderIsBelowHome();
    void injectedVolumes();
    void systemVolumesExist();
    void moveToTrash();
    void renameChecked_data();
    void renameChecked();
    void copyAsksBeforeReplacing_data();
    void copyAsksBeforeReplacing();
    void copyErrors_data();
    void copyErrors();
    void copyOntoItselfLeavesTheFile();
    void lockIsHeldUntilTheDetectorGoes();
    void staleLockIsTakenOver();
    void unheldLockOfThisMachine_data();
    void unheldLockOfThisMachine();
    void lockThatCannotBeMadeCountsAsRunning_data();
    void lockThatCannotBeMadeCountsAsRunning();
    void defaultLockIsBesideTheSettings_data();
    void defaultLockIsBesideTheSettings();
    void machineKey_data();
    void machineKey();
    void privateFolder_data();
    void privateFolder();
    void runtimeFolderOnlyWhenUnset_data();
    void runtimeFolderOnlyWhenUnset();
    void runFolderOfARefusedStart_data();
    void runFolderOfARefusedStart();
    void secondProgramExitsWithMinusOne();
    void secondCopyIsRefusedWhateverItsRuntimeFolder_data();
    void secondCopyIsRefusedWhateverItsRuntimeFolder();
    void lockOfAnotherMachineStopsNoStart_data();
    void lockOfAnotherMachineStopsNoStart();
    void startRefusedForALockThatCannotBeMadeSaysWhy_data();
    void startRefusedForALockThatCannotBeMadeSaysWhy();
    void instrumentBroadcast_data();
    void instrumentBroadcast();
    void ueventBroadcast_data();
    void ueventBroadcast();
    void injectedBroadcastReachesTheWindow();

private:
    QString home;
};

void TestWin32::documentsFolderIsBelowHome()
{
    QCOMPARE(documentsFolder(), home + "/Documents");
}

void TestWin32::injectedVolumes()
{
    setMountedVolumeSource([] { return MountedVolumeList{{"/", ""}, {"/media/card/", "CARD"}}; });
    const QFileInfoList roots = driveList();
    QCOMPARE(roots.size(), 2);
    QCOMPARE(QDir::cleanPath(roots.at(0).filePath()), QString("/"));
    QCOMPARE(QDir::cleanPath(roots.at(1).filePath()), QString("/media/card"));
    QCOMPARE(volumeLabel("/media/card"), QString("CARD"));
    QCOMPARE(volumeLabel("/media/card/"), QString("CARD"));
    QCOMPARE(volumeLabel("/"), QString());
    QCOMPARE(volumeLabel("/media/other"), QString());
    setMountedVolumeSource({});
}

void TestWin32::systemVolumesExist()
{
    const QFileInfoList roots = driveList();
    QVERIFY(!roots.isEmpty());
    for (const QFileInfo &root : roots)
        QVERIFY2(root.isDir(), qPrintable(root.filePath()));
}

void TestWin32::moveToTrash()
{
    const QString path = home + "/work/trashed.ZTN";
    QVERIFY(QDir().mkpath(home + "/work"));
    writeFile(path, "tone");
    QVERIFY(moveToRecycleBin(path));
    QVERIFY(!QFile::exists(path));
    const QString trashed = home + "/data/Trash/files/trashed.ZTN";
    QCOMPARE(fileContents(trashed), QByteArray("tone"));
    QVERIFY(QFile::exists(home + "/data/Trash/info/trashed.ZTN.trashinfo"));
    QVERIFY(!moveToRecycleBin(path));
}

void TestWin32::renameChecked_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("one character") << "a" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("two dots") << ".." << false;
    QTest::newRow("dots and one character") << "..a" << false;
    QTest::newRow("two characters") << "ab" << true;
    QTest::newRow("question mark") << "x?y" << false;
    QTest::newRow("device name") << "con" << false;
    QTest::newRow("device name in capitals") << "LPT1" << false;
    QTest::newRow("leading dot") << ".hidden" << false;
    QTest::newRow("backslash") << "a\\b.ZTN" << false;
    QTest::newRow("existing file") << "existing.ZTN" << false;
    QTest::newRow("ordinary name") << "Piano 2.ZTN" << true;
}

void TestWin32::renameChecked()
{
    QFETCH(QString, newName);
    QFETCH(bool, renamed);
    QTemporaryDir folder;
    const QString oldPath = folder.filePath("old.ZTN");
    writeFile(oldPath, "old");
    writeFile(folder.filePath("existing.ZTN"), "existing");
    QCOMPARE(renameFileChecked(oldPath, folder.filePath(newName)), renamed);
    QCOMPARE(QFile::exists(oldPath), !renamed);
    if (renamed)
        QCOMPARE(fileContents(folder.filePath(newName)), QByteArray("old"));
    QCOMPARE(fileContents(folder.filePath("existing.ZTN")), QByteArray("existing"));
}

using Answers = QList<QMessageBox::StandardButton>;

void TestWin32::copyAsksBeforeReplacing_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("new files") << QStringList{} << Answers{} << true << QByteArray("new a") << QByteArray("new b");
    QTest::newRow("yes") << QStringList{"a"} << Answers{QMessageBox::Yes} << true << QByteArray("new a")
                         << QByteArray("new b");
    QTest::newRow("no keeps the file") << QStringList{"a"} << Answers{QMessageBox::No} << true << QByteArray("old a")
                                       << QByteArray("new b");
    QTest::newRow("cancel stops") << QStringList{"a"} << Answers{QMessageBox::Cancel} << false << QByteArray("old a")
                                  << QByteArray();
    QTest::newRow("no, then yes") << QStringList{"a", "b"} << Answers{QMessageBox::No, QMessageBox::Yes} << true
                                  << QByteArray("old a") << QByteArray("new b");
    QTest::newRow("yes to all asks once") << QStringList{"a", "b"} << Answers{QMessageBox::YesToAll} << true
                                          << QByteArray("new a") << QByteArray("new b");
    QTest::newRow("no to all asks once") << QStringList{"a", "b"} << Answers{QMessageBox::NoToAll} << true
                                         << QByteArray("old a") << QByteArray("old b");
}

void TestWin32::copyAsksBeforeReplacing()
{
    QFETCH(QStringList, existing);
    QFETCH(Answers, answers);
    QFETCH(bool, result);
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QTemporaryDir source, target;
    writeFile(source.filePath("a.ZTN"), "new a");
    writeFile(source.filePath("b.ZTN"), "new b");
    for (const QString &name : existing)
        writeFile(target.filePath(name + ".ZTN"), "old " + name.toLatin1());
    QStringList asked;
    setShellCopyPrompts({[&](const QString &path) {
                             asked << QFileInfo(path).fileName();
                             return answers.value(asked.size() - 1, QMessageBox::Cancel);
                         },
                         [](const QString &, const QString &) { QFAIL("no error expected"); }});

    QCOMPARE(shellCopyFiles({source.filePath("a.ZTN"), source.filePath("b.ZTN")}, target.path()), result);
    QCOMPARE(asked.size(), answers.size());
    QCOMPARE(fileContents(target.filePath("a.ZTN")), a);
    QCOMPARE(fileContents(target.filePath("b.ZTN")), b);
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden).size(), int(!a.isEmpty()) + int(!b.isEmpty()));
    setShellCopyPrompts({});
}

void TestWin32::copyErrors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("targetFolder");
    QTest::addColumn<QString>("reported");
    QTest::newRow("missing source") << "missing.ZTN" << "target" << "missing.ZTN";
    QTest::newRow("missing target folder") << "a.ZTN" << "nowhere" << "a.ZTN";
    QTest::newRow("a folder of that name in the way") << "a.ZTN" << "blocked" << "a.ZTN";
}

void TestWin32::copyErrors()
{
    QFETCH(QString, file);
    QFETCH(QString, targetFolder);
    QFETCH(QString, reported);
    QTemporaryDir folder;
    writeFile(folder.filePath("a.ZTN"), "a");
    QVERIFY(QDir(folder.path()).mkpath("target"));
    QVERIFY(QDir(folder.path()).mkpath("blocked/a.ZTN"));
    QStringList errors;
    setShellCopyPrompts({[](const QString &) { return QMessageBox::Yes; },
                         [&](const QString &sourcePath, const QString &) { errors << QFileInfo(sourcePath).fileName(); }});

    QVERIFY(!shellCopyFiles({folder.filePath(file), folder.filePath("a.ZTN")}, folder.filePath(targetFolder)));
    QCOMPARE(errors, QStringList{reported});
    QVERIFY(!shellCopyFiles({}, folder.filePath("target")));
    setShellCopyPrompts({});
}

void TestWin32::copyOntoItselfLeavesTheFile()
{
    QTemporaryDir folder;
    writeFile(folder.filePath("a.ZTN"), "a");
    int asked = 0;
    setShellCopyPrompts({[&asked](const QString &) {
                             ++asked;
                             return QMessageBox::Yes;
                         },
                         {}});
    QVERIFY(shellCopyFiles({folder.filePath("a.ZTN")}, folder.path()));
    QCOMPARE(asked, 0);
    QCOMPARE(fileContents(folder.filePath("a.ZTN")), QByteArray("a"));
    setShellCopyPrompts({});
}

void TestWin32::lockIsHeldUntilTheDetectorGoes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("run.lock");
    {
        const MultipleRunDetector first(path, nullptr);
        QVERIFY(!first.alreadyRunning());
        const MultipleRunDetector second(path, nullptr);
        QVERIFY(second.alreadyRunning());
    }
    const MultipleRunDetector third(path, nullptr);
    QVERIFY(!third.alreadyRunning());
}

void TestWin32::staleLockIsTakenOver()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("run.lock");
    // Left by a copy whose process is gone: a process id beyond any the system hands out.
    writeFile(path, "2147483646\ntonalis\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const MultipleRunDetector detector(path, nullptr);
    QVERIFY(!detector.alreadyRunning());
}

void TestWin32::unheldLockOfThisMachine_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("held"); // by a copy that runs
    QTest::addColumn<bool>("running");
    // Made by a copy that was cut off (a power cut) before its contents reached the disk: QLockFile
    // cannot read it, and would refuse every start.
    QTest::newRow("empty, left by a crash") << QByteArray() << 3600 << false << false;
    QTest::newRow("unreadable, left by a crash") << QByteArray("x\n") << 3600 << false << false;
    // A copy that is starting has made its file and not yet written it.
    QTest::newRow("empty, just made") << QByteArray() << 0 << false << true;
    QTest::newRow("empty, held by a copy that runs") << QByteArray() << 3600 << true << true;
}

// A lock of this machine that QLockFile cannot read is taken over when no copy holds it.
void TestWin32::unheldLockOfThisMachine()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, ageSeconds);
    QFETCH(bool, held);
    QFETCH(bool, running);
    QTemporaryDir folder;
    const QString path = folder.filePath("run/run.lock");
    std::optional<MultipleRunDetector> holder;
    if (held) {
        holder.emplace(path, nullptr);
        QVERIFY(!holder->alreadyRunning());
    } else {
        QVERIFY(QDir(folder.path()).mkdir("run"));
    }
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(contents) == contents.size() && file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    const MultipleRunDetector detector(path, nullptr);
    QCOMPARE(detector.alreadyRunning(), running);
    QCOMPARE(detector.failure(), QString());
    if (!running)
        QVERIFY(fileContents(path).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

void TestWin32::lockThatCannotBeMadeCountsAsRunning_data()
{
    QTest::addColumn<FolderPlace>("place"); // of the lock's folder
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file") << FolderPlace::File << 0 << "not a folder";
    QTest::newRow("a link to a private folder") << FolderPlace::LinkToPrivateFolder << 0
                                                << "a symbolic link, not a folder";
    QTest::newRow("another account's folder") << FolderPlace::AnotherAccountsFolder << 0700
                                              << "a folder of another account";
    QTest::newRow("another account's folder, open to all")
        << FolderPlace::AnotherAccountsFolder << 0777 << "a folder of another account";
}

// A lock whose folder is not the user's own takes no lock there and refuses the start, saying
// why; nothing is made in that place.
void TestWin32::lockThatCannotBeMadeCountsAsRunning()
{
    QFETCH(FolderPlace, place);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString lockFolder = folder.filePath("run");
    if (place == FolderPlace::AnotherAccountsFolder && geteuid() != 0)
        QSKIP("Only root can give a folder to another account");
    QVERIFY(prepareFolderPlace(lockFolder, place, mode));
    const QString before = folderPlaceState(lockFolder);
    const MultipleRunDetector detector(lockFolder + "/run.lock", nullptr);
    QVERIFY(detector.alreadyRunning());
    QCOMPARE(detector.failure(), lockFolder + ": " + reason);
    QCOMPARE(folderPlaceState(lockFolder), before);
}

void TestWin32::defaultLockIsBesideTheSettings_data()
{
    QTest::addColumn<QString>("session"); // XDG_RUNTIME_DIR, null for unset
    QTest::newRow("in a desktop session") << home + "/runtime";
    QTest::newRow("in another session") << "/run/user/1000";
    QTest::newRow("without XDG_RUNTIME_DIR") << QString();
}

// One place per user, whatever runtime folder the session names: the settings' own folder, under
// a name of this machine's.
void TestWin32::defaultLockIsBesideTheSettings()
{
    QFETCH(QString, session);
    if (QSysInfo::machineUniqueId().isEmpty())
        QSKIP("This machine has no machine id");
    const EnvironmentVariable runtime("XDG_RUNTIME_DIR", session);
    QCOMPARE(MultipleRunDetector::defaultLockFilePath(),
             home + "/config/VORAN/LBQ/TonalisQN4T/run/" + thisMachinesLockName());
}

void TestWin32::machineKey_data()
{
    QTest::addColumn<QByteArray>("machineId");
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("key");
    QTest::newRow("machine id") << QByteArray("3d1219c7c4c5404aaa1f6d2a48adfda4") << "studio"
                                << "3d1219c7c4c5404aaa1f6d2a48adfda4";
    QTest::newRow("machine id with its line end") << QByteArray("3d1219c7\n") << "studio" << "3d1219c7";
    QTest::newRow("no machine id: the host name") << QByteArray() << "studio-pc.local" << "studio-pc.local";
    QTest::newRow("characters no file name should hold")
        << QByteArray() << QString::fromUtf8("a/b c:d*\\e\xc3\xa9") << "a_b_c_d__e_";
    QTest::newRow("a damaged machine id") << QByteArray("../\x01\xff") << "studio" << "..___";
    QTest::newRow("neither") << QByteArray() << "" << "local";
    QTest::newRow("longer than a name should be") << QByteArray(100, 'a') << "studio" << QString(64, u'a');
}

// The lock's name tells the machines apart and is safe in a file name on any system.
void TestWin32::machineKey()
{
    QFETCH(QByteArray, machineId);
    QFETCH(QString, hostName);
    QFETCH(QString, key);
    QCOMPARE(MultipleRunDetector::machineKey(machineId, hostName), key);
}

void TestWin32::privateFolder_data()
{
    QTest::addColumn<FolderPlace>("place");
    QTest::addColumn<int>("mode"); // of a folder already there
    QTest::addColumn<bool>("usable");
    QTest::newRow("missing: made") << FolderPlace::Missing << 0 << true;
    QTest::newRow("private") << FolderPlace::Folder << 0700 << true;
    // The user's own folder with other rights is made private again.
    QTest::newRow("open to the group") << FolderPlace::Folder << 0750 << true;
    QTest::newRow("open to all") << FolderPlace::Folder << 01777 << true;
    QTest::newRow("closed to its owner") << FolderPlace::Folder << 0500 << true;
    QTest::newRow("a file") << FolderPlace::File << 0 << false;
    QTest::newRow("a link to a private folder") << FolderPlace::LinkToPrivateFolder << 0 << false;
    QTest::newRow("another account's") << FolderPlace::AnotherAccountsFolder << 0700 << false;
    QTest::newRow("another account's, open to all") << FolderPlace::AnotherAccountsFolder << 0777 << false;
}

// Only a real folder of this user's, which no one else may use, serves as the private folder; one
// of another account, a file or a link is left as it was, and nothing is made in it.
void TestWin32::privateFolder()
{
    QFETCH(FolderPlace, place);
    QFETCH(int, mode);
    QFETCH(bool, usable);
    if (place == FolderPlace::AnotherAccountsFolder && geteuid() != 0)
        QSKIP("Only root can give a folder to another account");
    QTemporaryDir folder;
    const QString path = folder.filePath("run");
    QVERIFY(prepareFolderPlace(path, place, mode));
    const QString before = folderPlaceState(path);
    QCOMPARE(kub::skpr::etc::makePrivateFolder(path), usable);
    if (usable)
        QCOMPARE(folderMode(path), 0700);
    else
        QCOMPARE(folderPlaceState(path), before);

    // The folders above it are made with it.
    QVERIFY(kub::skpr::etc::makePrivateFolder(folder.filePath("missing/run")));
    QCOMPARE(folderMode(folder.filePath("missing/run")), 0700);
}

void TestWin32::runtimeFolderOnlyWhenUnset_data()
{
    QTest::addColumn<QString>("session"); // XDG_RUNTIME_DIR, null for unset
    QTest::addColumn<FolderPlace>("qtFallback"); // what stands at Qt's own fallback
    QTest::addColumn<int>("mode");
    QTest::newRow("unset") << QString() << FolderPlace::Missing << 0;
    QTest::newRow("unset, Qt's fallback a private folder") << QString() << FolderPlace::Folder << 0700;
    QTest::newRow("unset, Qt's fallback another account's folder")
        << QString() << FolderPlace::AnotherAccountsFolder << 0700;
    QTest::newRow("unset, Qt's fallback another account's folder, open to all")
        << QString() << FolderPlace::AnotherAccountsFolder << 0777;
    QTest::newRow("unset, Qt's fallback the user's, open to others") << QString() << FolderPlace::Folder << 0755;
    QTest::newRow("unset, Qt's fallback a file") << QString() << FolderPlace::File << 0;
    QTest::newRow("unset, Qt's fallback a link") << QString() << FolderPlace::LinkToPrivateFolder << 0;
    QTest::newRow("set by the session") << "/run/user/1000" << FolderPlace::Missing << 0;
}

// A session that names no runtime folder gets the program's private folder, whatever stands at
// Qt's own fallback below the shared temporary folder, which is left as it was; one the session
// names stays.
void TestWin32::runtimeFolderOnlyWhenUnset()
{
    QFETCH(QString, session);
    QFETCH(FolderPlace, qtFallback);
    QFETCH(int, mode);
    if (qtFallback == FolderPlace::AnotherAccountsFolder && geteuid() != 0)
        QSKIP("Only root can give a folder to another account");
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const EnvironmentVariable temporaryFolder("TMPDIR", temp.path());
    const EnvironmentVariable runtime("XDG_RUNTIME_DIR", session);
    const QString fallback = qtFallbackRuntimeFolder(QDir::tempPath());
    QVERIFY(prepareFolderPlace(fallback, qtFallback, mode));
    const QString before = folderPlaceState(fallback);

    kub::skpr::etc::useRuntimeFolder();
    const QString named = session.isNull() ? home + "/config/VORAN/LBQ/TonalisQN4T/run" : session;
    QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), named);
    if (session.isNull())
        QCOMPARE(folderMode(named), 0700);
    QCOMPARE(folderPlaceState(fallback), before);
}

void TestWin32::runFolderOfARefusedStart_data()
{
    QTest::addColumn<int>("mask"); // the process's umask when the folder is made
    QTest::addColumn<bool>("replacedByLink");
    QTest::newRow("left empty") << 022 << false;
    QTest::newRow("made under a umask of 0177") << 0177 << false;
    // Another account, where the temporary folder lets it rename entries, moves the folder away
    // and puts a link to a folder of the user's in its place while the refusal's box shows.
    QTest::newRow("replaced by a link to a folder of the user's") << 022 << true;
}

// Where the program's private folder cannot be made, the runtime folder is one of this run alone
// below the temporary folder, private whatever the umask; it goes with its owner, and where a link
// stands at its path by then, the link and the folder it leads to are left as they are.
void TestWin32::runFolderOfARefusedStart()
{
    QFETCH(int, mask);
    QFETCH(bool, replacedByLink);
    QTemporaryDir temp;
    QVERIFY(temp.isValid() && QDir(temp.path()).mkpath("tmp")
            && QDir(temp.path()).mkpath("config/VORAN/LBQ/TonalisQN4T"));
    QVERIFY(prepareFolderPlace(temp.filePath("config/VORAN/LBQ/TonalisQN4T/run"), FolderPlace::File));
    const EnvironmentVariable temporaryFolder("TMPDIR", temp.filePath("tmp"));
    const EnvironmentVariable config("XDG_CONFIG_HOME", temp.filePath("config"));
    const EnvironmentVariable runtime("XDG_RUNTIME_DIR", QString());

    const mode_t ownMask = umask(mode_t(mask));
    auto folder = kub::skpr::etc::useRuntimeFolder();
    umask(ownMask);
    QVERIFY(folder);
    const QString path = folder->path();
    QCOMPARE(QFileInfo(path).path(), temp.filePath("tmp"));
    QVERIFY(QFileInfo(path).fileName().startsWith("tonalis-runtime-"));
    QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), path);
    QCOMPARE(folderMode(path), 0700);

    const QString users = temp.filePath("user's");
    QVERIFY(QDir().mkdir(users));
    writeFile(users + "/settings.ini", "kept");
    const QString usersBefore = folderPlaceState(users);
    if (replacedByLink)
        QVERIFY(QDir().rename(path, path + ".moved") && QFile::link(users, path));
    const QString placeBefore = folderPlaceState(path);
    folder.reset();
    QCOMPARE(folderPlaceState(path), replacedByLink ? placeBefore : "missing");
    QCOMPARE(folderPlaceState(users), usersBefore);
}

// The program itself, started twice while the first copy runs, and again after it ended or died.
void TestWin32::secondProgramExitsWithMinusOne()
{
    const QProcessEnvironment environment = unattended(QProcessEnvironment::systemEnvironment());
    QProcess first;
    QVERIFY(startHolding(first, environment));
    QByteArray errors;
    QCOMPARE(runOnce(environment, &errors), 255); // -1 as the system reports it
    QVERIFY(errors.contains("Already Running"));

    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(runOnce(environment, &errors), 0);
    QVERIFY(!errors.contains("Already Running"));

    QProcess killed;
    QVERIFY(startHolding(killed, environment));
    killed.kill();
    QVERIFY(killed.waitForFinished(60000));
    QCOMPARE(runOnce(environment, &errors), 0);
}

void TestWin32::secondCopyIsRefusedWhateverItsRuntimeFolder_data()
{
    QTest::addColumn<SessionRuntime>("first");
    QTest::addColumn<SessionRuntime>("second");
    QTest::addColumn<FolderPlace>("qtFallback"); // what stands at Qt's fallback below the temporary folder
    QTest::addColumn<int>("mode");
    using enum SessionRuntime;
    QTest::newRow("second copy without XDG_RUNTIME_DIR") << Session << Unset << FolderPlace::Missing << 0;
    QTest::newRow("second copy in another session") << Session << AnotherSession << FolderPlace::Missing << 0;
    QTest::newRow("first copy without XDG_RUNTIME_DIR") << Unset << Session << FolderPlace::Missing << 0;
    // Whatever another account, or the user, left where Qt would look: the program starts all the
    // same, and a second copy is still refused.
    QTest::newRow("Qt's fallback another account's folder")
        << Unset << Unset << FolderPlace::AnotherAccountsFolder << 0700;
    QTest::newRow("Qt's fallback another account's folder, open to all")
        << Unset << Unset << FolderPlace::AnotherAccountsFolder << 0777;
    QTest::newRow("Qt's fallback the user's, open to others") << Unset << Unset << FolderPlace::Folder << 0755;
    QTest::newRow("Qt's fallback the user's, open to others to pass") << Unset << Unset << FolderPlace::Folder << 0711;
    QTest::newRow("Qt's fallback a file") << Unset << Unset << FolderPlace::File << 0;
    QTest::newRow("Qt's fallback a link") << Unset << Unset << FolderPlace::LinkToPrivateFolder << 0;
}

// Two copies of one user, each started with the runtime folder its session names (or none, as in
// a root shell): the second is refused, and Qt's fallback below the temporary folder is left as
// it was.
void TestWin32::secondCopyIsRefusedWhateverItsRuntimeFolder()
{
    QFETCH(SessionRuntime, first);
    QFETCH(SessionRuntime, second);
    QFETCH(FolderPlace, qtFallback);
    QFETCH(int, mode);
    if (qtFallback == FolderPlace::AnotherAccountsFolder && geteuid() != 0)
        QSKIP("Only root can give a folder to another account");
    QTemporaryDir temp;
    QVERIFY(temp.isValid() && QDir(temp.path()).mkpath("another session"));
    QFile::setPermissions(temp.filePath("another session"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString fallback = qtFallbackRuntimeFolder(temp.path());
    QVERIFY(prepareFolderPlace(fallback, qtFallback, mode));
    const QString before = folderPlaceState(fallback);
    const auto environment = [&](SessionRuntime runtime) {
        QProcessEnvironment environment = unattended(QProcessEnvironment::systemEnvironment());
        environment.insert("TMPDIR", temp.path());
        if (runtime == SessionRuntime::Unset)
            environment.remove("XDG_RUNTIME_DIR");
        else if (runtime == SessionRuntime::AnotherSession)
            environment.insert("XDG_RUNTIME_DIR", temp.filePath("another session"));
        return environment;
    };

    QProcess holding;
    QVERIFY(startHolding(holding, environment(first)));
    QByteArray errors;
    QCOMPARE(runOnce(environment(second), &errors), 255);
    QVERIFY(errors.contains("Already Running"));
    holding.closeWriteChannel();
    QVERIFY(holding.waitForFinished(60000));
    QCOMPARE(holding.exitCode(), 0);
    QCOMPARE(folderPlaceState(fallback), before);
}

void TestWin32::lockOfAnotherMachineStopsNoStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("under that machine's name")
        << "VORAN Tonalis for QN-4T MultipleRunDetector 0123456789abcdef0123456789abcdef.lock";
    // Before locks carried a machine's id, every machine used this one.
    QTest::newRow("under the name every machine used")
        << "VORAN Tonalis for QN-4T MultipleRunDetector.lock";
}

// A home shared with another machine, or a profile copied while a copy ran, carries the lock of a
// copy on that machine, which runs there or died there: this machine cannot tell, and it does not
// stop a start here. The program starts, ends, and leaves that lock as it was.
void TestWin32::lockOfAnotherMachineStopsNoStart()
{
    QFETCH(QString, name);
    QTemporaryDir home;
    const QString folder = home.path() + "/config/VORAN/LBQ/TonalisQN4T/run";
    QVERIFY(QDir().mkpath(folder) && QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray otherLock = lockContents(QCoreApplication::applicationPid(), "another-host",
                                              "0123456789abcdef0123456789abcdef",
                                              "00000000-1111-2222-3333-444444444444");
    writeFile(folder + '/' + name, otherLock);

    QProcess program;
    QVERIFY(startHolding(program, privateProgramEnvironment(home)));
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(fileContents(folder + '/' + name), otherLock);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestWin32::startRefusedForALockThatCannotBeMadeSaysWhy_data()
{
    QTest::addColumn<FolderPlace>("place"); // of the private folder "run"
    QTest::addColumn<int>("mode");
    QTest::addColumn<Hindrance>("hindrance");
    QTest::addColumn<bool>("endedCopysLock"); // one left in the folder by a copy that died
    QTest::addColumn<bool>("lockFails"); // else the folder does
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("sessionRuntime"); // XDG_RUNTIME_DIR named, else unset (a root shell)
    QTest::addColumn<int>("mask"); // the program's umask
    using enum Hindrance;
    QTest::newRow("the folder a file") << FolderPlace::File << 0 << None << false << false << "not a folder" << true
                                       << 022;
    QTest::newRow("the folder a link") << FolderPlace::LinkToPrivateFolder << 0 << None << false << false
                                       << "a symbolic link, not a folder" << true << 022;
    QTest::newRow("the folder another account's") << FolderPlace::AnotherAccountsFolder << 0700 << None << false
                                                  << false << "a folder of another account" << true << 022;
    QTest::newRow("a full volume") << FolderPlace::Folder << 0700 << FullVolume << false << true
                                   << "cannot be written: File too large" << true << 022;
    QTest::newRow("a read-only home") << FolderPlace::Folder << 0700 << ReadOnlyHome << false << true
                                      << "cannot be made: Read-only file system" << true << 022;
    QTest::newRow("a read-only home without the folder")
        << FolderPlace::Missing << 0 << ReadOnlyHome << false << false << "cannot be made: Read-only file system"
        << true << 022;
    QTest::newRow("a read-only home, the lock of a copy that died there")
        << FolderPlace::Folder << 0700 << ReadOnlyHome << true << true
        << "left by a copy that ended, cannot be removed: Read-only file system" << true << 022;
    // Without a runtime folder of the session's the program's own is the one it cannot make: the
    // toolkit gets one of this run's alone, and no notice of it.
    QTest::newRow("the folder a file, no runtime folder named")
        << FolderPlace::File << 0 << None << false << false << "not a folder" << false << 022;
    QTest::newRow("a read-only home without the folder, no runtime folder named")
        << FolderPlace::Missing << 0 << ReadOnlyHome << false << false << "cannot be made: Read-only file system"
        << false << 022;
    // Nor under a umask that takes the owner's right to pass: the folder is private all the same.
    QTest::newRow("the folder a file, no runtime folder named, a umask of 0177")
        << FolderPlace::File << 0 << None << false << false << "not a folder" << false << 0177;
}

// The program refuses to start where it cannot make its lock, as where a copy runs; but no copy
// runs, and its box says so: what failed, and in which folder, in place of "Already Running". The
// box is all it writes, and it leaves nothing in the temporary folder, with or without a runtime
// folder named by the session.
void TestWin32::startRefusedForALockThatCannotBeMadeSaysWhy()
{
    QFETCH(FolderPlace, place);
    QFETCH(int, mode);
    QFETCH(Hindrance, hindrance);
    QFETCH(bool, endedCopysLock);
    QFETCH(bool, lockFails);
    QFETCH(QString, reason);
    QFETCH(bool, sessionRuntime);
    QFETCH(int, mask);
    if ((place == FolderPlace::AnotherAccountsFolder || hindrance == Hindrance::ReadOnlyHome) && geteuid() != 0)
        QSKIP("Only root can give a folder to another account or mount one read-only");
    if (lockFails && QSysInfo::machineUniqueId().isEmpty())
        QSKIP("This machine has no machine id");
    QTemporaryDir home;
    const QString config = home.path() + "/config";
    const QString folder = config + "/VORAN/LBQ/TonalisQN4T/run";
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QVERIFY(prepareFolderPlace(folder, place, mode));
    const QString lock = folder + '/' + thisMachinesLockName();
    if (endedCopysLock) {
        writeFile(lock, lockContents(kEndedProcess, QSysInfo::machineHostName().toUtf8(),
                                     QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()));
        QFile file(lock);
        QVERIFY(file.open(QIODevice::Append)
                && file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    const QString before = folderPlaceState(folder);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    QProcessEnvironment environment = privateProgramEnvironment(home);
    environment.insert("TMPDIR", temp.path());
    if (!sessionRuntime)
        environment.remove("XDG_RUNTIME_DIR");
    QProcess program;
    program.setProcessEnvironment(environment);
    hinder(program, hindrance, config);
    const mode_t ownMask = umask(mode_t(mask));
    program.start(TONALIS_BINARY, {});
    umask(ownMask);
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(60000));
    if (program.exitCode() == kNoHindrance)
        QSKIP("The system would not mount the folder read-only here");
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitCode(), 255); // -1 as the system reports it
    QCOMPARE(errors, "Error: File Write Error\n" + (lockFails ? lock : folder) + ": " + reason + '\n');
    QCOMPARE(folderPlaceState(folder), before);
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

void TestWin32::instrumentBroadcast_data()
{
    QTest::addColumn<QString>("devicePath");
    QTest::addColumn<bool>("instrument");
    const QString usbClass = "#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    QTest::newRow("instrument") << R"(\\?\USB#VID_0BFE&PID_2C91#5&1a2b3c&0&2)" + usbClass << true;
    QTest::newRow("lower case") << R"(\\?\usb#vid_0bfe&pid_2c91#1-2)" + usbClass << true;
    QTest::newRow("mixed case") << R"(\\?\USB#Vid_0bFE&pID_2c91#1-2)" + usbClass << true;
    QTest::newRow("other product") << R"(\\?\USB#VID_0BFE&PID_2C92#1-2)" + usbClass << false;
    QTest::newRow("other vendor") << R"(\\?\USB#VID_0BFF&PID_2C91#1-2)" + usbClass << false;
    QTest::newRow("ids apart") << R"(\\?\USB#VID_0BFE&MI_00&PID_2C91#1-2)" + usbClass << false;
    QTest::newRow("volume") << R"(\\?\STORAGE#Volume#{53f5630d-b6bf-11d0-94f2-00a0c91efb8b})" << false;
    QTest::newRow("empty") << QString() << false;
}

void TestWin32::instrumentBroadcast()
{
    QFETCH(QString, devicePath);
    QFETCH(bool, instrument);
    QCOMPARE(kub::skpr::etc::isInstrumentDeviceBroadcast(devicePath), instrument);
}

void TestWin32::ueventBroadcast_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<std::optional<DeviceBroadcast>>("broadcast");
    const auto uevent = [](const char *action, QByteArrayList fields) {
        const QByteArray path = "/devices/pci0000:00/0000:00:14.0/usb1/1-2";
        fields.prepend("DEVPATH=" + path);
        fields.prepend(QByteArray("ACTION=") + action);
        fields.prepend(action + QByteArray("@") + path);
        return fields.join('\0') + '\0';
    };
    const QByteArrayList usbDevice{"SUBSYSTEM=usb", "DEVTYPE=usb_device", "PRODUCT=bfe/2c91/110", "SEQNUM=2071"};
    const QString instrumentPath = R"(\\?\USB#VID_0BFE&PID_2C91#1-2#{A5DCBF10-6530-11D2-901F-00C04FB951ED})";
    QTest::newRow("instrument plugged in")
        << uevent("add", usbDevice) << std::optional(DeviceBroadcast{DeviceChangeEvent::Arrival, instrumentPath});
    QTest::newRow("instrument unplugged")
        << uevent("remove", usbDevice)
        << std::optional(DeviceBroadcast{DeviceChangeEvent::RemoveComplete, instrumentPath});
    QTest::newRow("another device")
        << uevent("add", {"SUBSYSTEM=usb", "DEVTYPE=usb_device", "PRODUCT=46d/c52b/1211"})
        << std::optional(DeviceBroadcast{DeviceChangeEvent::Arrival,
                                         R"(\\?\USB#VID_046D&PID_C52B#1-2#{A5DCBF10-6530-11D2-901F-00C04FB951ED})"});
    QTest::newRow("driver bound") << uevent("bind", usbDevice) << std::optional<DeviceBroadcast>();
    QTest::newRow("interface of the device")
        << uevent("add", {"SUBSYSTEM=usb", "DEVTYPE=usb_interface", "PRODUCT=bfe/2c91/110"})
        << std::optional<DeviceBroadcast>();
    QTest::newRow("sound card") << uevent("add", {"SUBSYSTEM=sound", "PRODUCT=bfe/2c91/110"})
                                << std::optional<DeviceBroadcast>();
    QTest::newRow("no product") << uevent("add", {"SUBSYSTEM=usb", "DEVTYPE=usb_device"})
                                << std::optional<DeviceBroadcast>();
    QTest::newRow("product not hexadecimal")
        << uevent("add", {"SUBSYSTEM=usb", "DEVTYPE=usb_device", "PRODUCT=bfe/xyz/110"})
        << std::optional<DeviceBroadcast>();
    QTest::newRow("id beyond 16 bits")
        << uevent("add", {"SUBSYSTEM=usb", "DEVTYPE=usb_device", "PRODUCT=10bfe/2c91/110"})
        << std::optional<DeviceBroadcast>();
    QTest::newRow("no header") << QByteArrayList{"ACTION=add", "SUBSYSTEM=usb", "DEVTYPE=usb_device", "PRODUCT=bfe/2c91/1"}.join('\0')
                               << std::optional<DeviceBroadcast>();
    QTest::newRow("device manager's copy") << QByteArray("libudev\0\xfe\xed\xca\xfe", 12) + uevent("add", {})
                                           << std::optional<DeviceBroadcast>();
    QTest::newRow("empty") << QByteArray() << std::optional<DeviceBroadcast>();
}

void TestWin32::ueventBroadcast()
{
    QFETCH(QByteArray, datagram);
    QFETCH(std::optional<DeviceBroadcast>, broadcast);
    const std::optional<DeviceBroadcast> made = kub::skpr::etc::deviceBroadcastFromUevent(datagram);
    QCOMPARE(made.has_value(), broadcast.has_value());
    if (made) {
        QCOMPARE(made->change, broadcast->change);
        QCOMPARE(made->devicePath, broadcast->devicePath);
    }
}

void TestWin32::injectedBroadcastReachesTheWindow()
{
    BroadcastWindow window;
    auto *notices = new kub::skpr::etc::DeviceNotifyRegister(&window);
    QCOMPARE(notices->parent(), &window);
    notices->inject(DeviceChangeEvent::Arrival, "path one");
    notices->inject(DeviceChangeEvent::RemoveComplete, "path two");
    QCOMPARE(window.received, (QList<DeviceBroadcast>{{DeviceChangeEvent::Arrival, "path one"},
                                                      {DeviceChangeEvent::RemoveComplete, "path two"}}));
}

int main(int argc, char **argv)
{
    const QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;
    QCoreApplication app(argc, argv);
    TestWin32 test(home.path());
    return kub::test::exec(&test, argc, argv);
}

#include "tst_win32.moc"
