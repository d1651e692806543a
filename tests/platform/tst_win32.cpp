#include <platform/win32/DeviceNotifyRegister.h>
#include <platform/win32/FileSystem.h>
#include <platform/win32/MultipleRunDetector.h>
#include <platform/win32/RuntimeFolder.h>
#include <platform/win32/ShellFolders.h>
#include <platform/win32/gui/ShellFileOperations.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using kub::skpr::etc::DeviceBroadcast;
using kub::skpr::etc::DeviceChangeEvent;
using kub::skpr::etc::MultipleRunDetector;

Q_DECLARE_METATYPE(std::optional<DeviceBroadcast>)

namespace {

// What stands at a runtime folder's place before the program asks for it.
enum class RuntimePlace { Missing, Folder, File, LinkToPrivateFolder, InMissingFolder, AnotherUsersFolder };

int folderMode(const QString &path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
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
    void lockThatCannotBeMadeCountsAsRunning();
    void defaultLockIsInTheRuntimeFolder();
    void privateRuntimeFolder_data();
    void privateRuntimeFolder();
    void fallbackRuntimeFolderOnlyWhenUnset_data();
    void fallbackRuntimeFolderOnlyWhenUnset();
    void secondProgramExitsWithMinusOne();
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

void TestWin32::lockThatCannotBeMadeCountsAsRunning()
{
    QTemporaryDir folder;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot take the single-instance lock"));
    const MultipleRunDetector detector(folder.filePath("missing/run.lock"), nullptr);
    QVERIFY(detector.alreadyRunning());
}

void TestWin32::defaultLockIsInTheRuntimeFolder()
{
    QCOMPARE(MultipleRunDetector::defaultLockFilePath(),
             home + "/runtime/VORAN Tonalis for QN-4T MultipleRunDetector.lock");
}

void TestWin32::privateRuntimeFolder_data()
{
    QTest::addColumn<RuntimePlace>("place");
    QTest::addColumn<int>("mode"); // of a folder already there
    QTest::addColumn<bool>("usable");
    QTest::newRow("missing: made") << RuntimePlace::Missing << 0 << true;
    QTest::newRow("private") << RuntimePlace::Folder << 0700 << true;
    QTest::newRow("open to the group") << RuntimePlace::Folder << 0750 << false;
    QTest::newRow("open to all") << RuntimePlace::Folder << 01777 << false;
    QTest::newRow("closed to its owner") << RuntimePlace::Folder << 0500 << false;
    QTest::newRow("a file") << RuntimePlace::File << 0 << false;
    QTest::newRow("a link to a private folder") << RuntimePlace::LinkToPrivateFolder << 0 << false;
    QTest::newRow("in a missing folder") << RuntimePlace::InMissingFolder << 0 << false;
    QTest::newRow("another user's") << RuntimePlace::AnotherUsersFolder << 0700 << false;
}

// Only a real folder of this user's that no one else may use serves as the runtime folder; one
// that breaks the rules is left as it was.
void TestWin32::privateRuntimeFolder()
{
    QFETCH(RuntimePlace, place);
    QFETCH(int, mode);
    QFETCH(bool, usable);
    QTemporaryDir folder;
    QString path = folder.filePath("runtime");
    switch (place) {
    case RuntimePlace::Missing: break;
    case RuntimePlace::AnotherUsersFolder:
        if (geteuid() != 0)
            QSKIP("Only root can give a folder to another user");
        [[fallthrough]];
    case RuntimePlace::Folder:
        QVERIFY(QDir().mkdir(path));
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        if (place == RuntimePlace::AnotherUsersFolder)
            QCOMPARE(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        break;
    case RuntimePlace::File: writeFile(path, "x"); break;
    case RuntimePlace::LinkToPrivateFolder:
        QVERIFY(QDir().mkdir(folder.filePath("real"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::link(folder.filePath("real"), path));
        break;
    case RuntimePlace::InMissingFolder: path = folder.filePath("missing/runtime"); break;
    }
    const int before = folderMode(path);
    QCOMPARE(kub::skpr::etc::makePrivateRuntimeFolder(path), usable);
    QCOMPARE(folderMode(path), place == RuntimePlace::Missing ? 0700 : before);
}

void TestWin32::fallbackRuntimeFolderOnlyWhenUnset_data()
{
    QTest::addColumn<QString>("session"); // XDG_RUNTIME_DIR, empty for unset
    QTest::addColumn<int>("fallbackMode"); // of a fallback folder already there, 0 for none
    QTest::addColumn<bool>("fallbackTaken");
    QTest::newRow("unset") << QString() << 0 << true;
    QTest::newRow("unset, the fallback already there") << QString() << 0700 << true;
    QTest::newRow("unset, the fallback open to others") << QString() << 0755 << false;
    QTest::newRow("set by the session") << "/run/user/1000" << 0 << false;
}

// The fallback below the temporary folder, where Qt would put it, becomes the runtime folder only
// when the session names none and only when it is private; otherwise the variable stays as it was.
void TestWin32::fallbackRuntimeFolderOnlyWhenUnset()
{
    QFETCH(QString, session);
    QFETCH(int, fallbackMode);
    QFETCH(bool, fallbackTaken);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tempBefore = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        tempBefore.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tempBefore);
    });
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    session.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", session.toLocal8Bit());
    const QString fallback = kub::skpr::etc::fallbackRuntimeFolder();
    QVERIFY2(fallback.startsWith(QDir(temp.path()).canonicalPath() + "/runtime-"), qPrintable(fallback));
    if (fallbackMode) {
        QVERIFY(QDir().mkdir(fallback));
        QCOMPARE(chmod(QFile::encodeName(fallback).constData(), mode_t(fallbackMode)), 0);
    }

    kub::skpr::etc::useFallbackRuntimeFolder();
    QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), fallbackTaken ? fallback : session);
    if (fallbackTaken)
        QCOMPARE(folderMode(fallback), 0700);
}

// The program itself, started twice while the first copy runs, and again after it ended or died.
void TestWin32::secondProgramExitsWithMinusOne()
{
    // Unattended: boxes go to the error output, and a copy runs until its input closes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TONALIS_UNATTENDED", "1");
    const auto startHolding = [&environment](QProcess &process) {
        process.setProcessEnvironment(environment);
        process.start(TONALIS_BINARY, {});
        // The lock is taken before the main window is built.
        QByteArray output;
        while (!output.contains("Main window shown")) {
            if (!process.waitForReadyRead(30000))
                return false;
            output += process.readAllStandardOutput();
        }
        return true;
    };
    const auto runOnce = [&environment](QByteArray *errors) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(TONALIS_BINARY, {});
        process.closeWriteChannel();
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return -1000;
        *errors = process.readAllStandardError();
        return process.exitCode();
    };

    QProcess first;
    QVERIFY(startHolding(first));
    QByteArray errors;
    QCOMPARE(runOnce(&errors), 255); // -1 as the system reports it
    QVERIFY(errors.contains("Already Running"));

    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(runOnce(&errors), 0);
    QVERIFY(!errors.contains("Already Running"));

    QProcess killed;
    QVERIFY(startHolding(killed));
    killed.kill();
    QVERIFY(killed.waitForFinished(60000));
    QCOMPARE(runOnce(&errors), 0);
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
