// The real program started as a user starts it, unattended and offscreen: it comes up on the
// simulated instrument or without it, prints nothing, leaves its start folder alone, survives a
// damaged settings file and brings stored windows up inside the screen. Run in two parts, each
// running its part of the starts (PROGRAM_PART 1 or 2), so that each stays well inside a minute.

#include <tests/support/AddressSpaceLimit.h>
#include <tests/support/FolderPlace.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The part of the starts this run takes, which its ctest entry gives.
#define PROGRAM_PART kub::test::part()

// The program takes about 1 GB of address space (8 cores); a decode that allocates without bound
// meets this limit within half a minute.
constexpr qint64 kProgramAddressSpace = qint64(3) << 30;

namespace {

// Reads the program's output until it holds line; false when the program ends or a minute
// passes first.
bool waitForLine(QProcess &program, QByteArray &output, const QByteArray &line)
{
    while (!output.contains(line) && program.waitForReadyRead(60000))
        output += program.readAllStandardOutput();
    return output.contains(line);
}

// The program's window closed as its user closes it: false when the program does not say so, or
// does not end normally with 0 within a minute.
bool closesCleanly(QProcess &program, QByteArray &output)
{
    program.write("close\n");
    const bool closed = waitForLine(program, output, "Last window closed");
    program.closeWriteChannel();
    return closed && program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit
           && program.exitCode() == 0;
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void programComesUpOnTheSimulatedInstrument_data();
    void programComesUpOnTheSimulatedInstrument();
    void programLeavesItsStartFolderAsItWas();
    void programPrintsNothing_data();
    void programPrintsNothing();
    void damagedSettingsFileStopsNoStart_data();
    void damagedSettingsFileStopsNoStart();
    void storedWindowsComeUpInsideTheScreen();
};

void TestProgram::programComesUpOnTheSimulatedInstrument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("report");
    if (PROGRAM_PART != 2)
        QSKIP("run by the second program");
    QTest::newRow("with the simulated instrument") << QStringList() << QByteArray("Main window shown: connected");
    // Holds where no real QN-4T is plugged in.
    QTest::newRow("left out") << QStringList{"--no-simulated-instrument"}
                              << QByteArray("Main window shown: disconnected");
}

// The real program, unattended: it comes up, reports its window and ends cleanly when its input
// closes, the communication thread joined before the windows go.
void TestProgram::programComesUpOnTheSimulatedInstrument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, report);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TONALIS_UNATTENDED", "1");
    program.setProcessEnvironment(environment);
    program.start(TONALIS_BINARY, arguments);
    QByteArray output;
    waitForLine(program, output, "\n");
    QCOMPARE(output.trimmed(), report);
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Started from an empty folder, the program builds its tabs (their item lists read the editors'
// name lists where the settings point, relative to that folder) and writes nothing there.
void TestProgram::programLeavesItsStartFolderAsItWas()
{
    if (PROGRAM_PART != 1)
        QSKIP("run by the first program");
    QTemporaryDir home;
    QTemporaryDir start;
    QVERIFY(home.isValid() && start.isValid());
    QProcess program;
    program.setProcessEnvironment(privateProgramEnvironment(home));
    program.setWorkingDirectory(start.path());
    program.start(TONALIS_BINARY, {});
    QByteArray output;
    waitForLine(program, output, "\n");
    QVERIFY2(output.startsWith("Main window shown"), output.constData());
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QDir(start.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestProgram::programPrintsNothing_data()
{
    QTest::addColumn<bool>("sessionRuntimeFolder");
    QTest::addColumn<FolderPlace>("qtFallback"); // what stands at Qt's fallback below the temporary folder
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("lookRound");
    if (PROGRAM_PART != 1)
        QSKIP("run by the first program");
    QTest::newRow("in a desktop session") << true << FolderPlace::Missing << 0 << true;
    // A root shell names no runtime folder; the program names its private one below the user's
    // home, never Qt's fallback below the shared temporary folder (its own here), whatever another
    // account or the user left there. Only the start asks for that folder, so the look round is
    // left to the first row.
    QTest::newRow("without XDG_RUNTIME_DIR") << false << FolderPlace::Missing << 0 << false;
    QTest::newRow("without XDG_RUNTIME_DIR, Qt's fallback another account's folder")
        << false << FolderPlace::AnotherAccountsFolder << 0777 << false;
    QTest::newRow("without XDG_RUNTIME_DIR, Qt's fallback the user's, open to others")
        << false << FolderPlace::Folder << 0755 << false;
    QTest::newRow("without XDG_RUNTIME_DIR, Qt's fallback a file") << false << FolderPlace::File << 0 << false;
    QTest::newRow("without XDG_RUNTIME_DIR, Qt's fallback a link")
        << false << FolderPlace::LinkToPrivateFolder << 0 << false;
}

// The real program as a new user meets it: a start on the simulated instrument, a look round the
// parameter edit page that chooses eleven stage settings (where the row asks), and a quit write
// nothing to the error output, where its message handler passes every warning.
void TestProgram::programPrintsNothing()
{
    QFETCH(bool, sessionRuntimeFolder);
    QFETCH(FolderPlace, qtFallback);
    QFETCH(int, mode);
    QFETCH(bool, lookRound);
    if (qtFallback == FolderPlace::AnotherAccountsFolder && geteuid() != 0)
        QSKIP("Only root can give a folder to another account");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = privateProgramEnvironment(home);
    const QString fallback = qtFallbackRuntimeFolder(home.path() + "/tmp");
    if (!sessionRuntimeFolder) {
        environment.remove("XDG_RUNTIME_DIR");
        QVERIFY(QDir(home.path()).mkpath("tmp"));
        environment.insert("TMPDIR", home.path() + "/tmp");
        QVERIFY(prepareFolderPlace(fallback, qtFallback, mode));
    }
    const QString before = folderPlaceState(fallback);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TONALIS_BINARY, {});
    QByteArray output;
    const auto says = [&](const QByteArray &line) { return waitForLine(program, output, line); };
    QVERIFY2(says("Main window shown: connected"), output.constData());
    if (lookRound) {
        program.write("visit\n");
        QVERIFY2(says("Visited"), output.constData());
    }
    QVERIFY2(closesCleanly(program, output), output.constData());
    // But for what the offscreen platform of the tests says of itself ("This plugin does not
    // support raise()"), which a screen never shows.
    QStringList printed = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    printed.removeIf([](const QString &line) { return line.startsWith(QLatin1String("This plugin does not support ")); });
    QVERIFY2(printed.isEmpty(), qPrintable(printed.join(u'\n')));
    QCOMPARE(folderPlaceState(fallback), before);
}

void TestProgram::damagedSettingsFileStopsNoStart_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("keptLine"); // a line the program does not write itself
    if (PROGRAM_PART != 2)
        QSKIP("run by the second program");
    // A streamed point list whose count, decoded, allocates without bound.
    const QByteArray streamed = R"(@DateTime(\0\0\0Vx10\0\0\0i\0\0\0%\x8f\x88\0\0\0\0\0))";
    const QByteArray line = "D=" + streamed;
    QTest::newRow("section of no one") << "[Other]\n" + line + '\n' << line;
    QTest::newRow("other key in [General]") << "[General]\n" + line + "\nLastConnectedModel=QN-4T\n" << line;
    QTest::newRow("other key in [Midi]") << "[Midi]\nAutoSearch=true\n" + line + '\n' << line;
    QTest::newRow("the data folder") << "[General]\nDataDirectory=" + streamed + "\n[Other]\nE=kept\n"
                                     << QByteArray("E=kept");
    // The port layer waits the interval out before each message holding its lock, for which the
    // start waits.
    QTest::newRow("MIDI wait of a minute") << QByteArray("[Midi]\nOutWaitTime=60000\n[Other]\nE=kept\n")
                                           << QByteArray("E=kept");
    QTest::newRow("MIDI wait, largest int") << QByteArray("[Midi]\nOutWaitTime=2147483647\n[Other]\nE=kept\n")
                                            << QByteArray("E=kept");
}

// The real program, unattended, over a settings file with a damaged line or a value no program
// stores: it comes up, closes and keeps the lines it does not write. Limited in address space, so that a decode that allocates
// without bound ends the program instead of filling the machine's memory.
void TestProgram::damagedSettingsFileStopsNoStart()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, keptLine);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString settingsPath = home.path() + "/config/VORAN/LBQ/TonalisQN4T/settings.ini";
    QVERIFY(QDir().mkpath(QFileInfo(settingsPath).path()));
    QFile settings(settingsPath);
    QVERIFY(settings.open(QIODevice::WriteOnly) && settings.write(file) == file.size());
    settings.close();

    QProcess program;
    program.setProcessEnvironment(privateProgramEnvironment(home));
    limitAddressSpace(program, kProgramAddressSpace);
    program.start(TONALIS_BINARY, {});
    QByteArray output;
    const auto says = [&](const QByteArray &line) { return waitForLine(program, output, line); };
    QVERIFY2(says("Main window shown: connected"), output.constData());
    QVERIFY2(closesCleanly(program, output), output.constData());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY2(settings.readAll().split('\n').contains(keptLine), keptLine.constData());
}

// The real program over stored windows no screen holds, a main window as large as the settings
// allow and a detached tab out where its edges reach the limit of int: both come up inside the
// screen, the close is as quick as ever (a window drawn as large as the system allows took a
// minute), and what the close stores is inside the screen too.
void TestProgram::storedWindowsComeUpInsideTheScreen()
{
    if (PROGRAM_PART != 2)
        QSKIP("run by the second program");
    const QByteArray window = "@Rect(0 0 32767 32767)";
    const QByteArray tab = "@Rect(2147450881 2147450881 32767 32767)";
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString settingsPath = home.path() + "/config/VORAN/LBQ/TonalisQN4T/settings.ini";
    QVERIFY(QDir().mkpath(QFileInfo(settingsPath).path()));
    QFile settings(settingsPath);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nWindowGeometry=" + window + "\n\n[DetachableTab]\nParameterEdit-%20Mixer%20-Detached=true\n"
                   "ParameterEdit-%20Mixer%20-Geometry=" + tab + '\n');
    settings.close();
    // A screen of a known size.
    const QRect screen(0, 0, 1024, 768);
    QFile screens(home.filePath("screens.json"));
    QVERIFY(screens.open(QIODevice::WriteOnly));
    screens.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96,
                  "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();

    QProcessEnvironment environment = privateProgramEnvironment(home);
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TONALIS_BINARY, {});
    QByteArray output;
    const auto says = [&](const QByteArray &line) { return waitForLine(program, output, line); };
    QVERIFY2(says("Main window shown: connected"), output.constData());
    QVERIFY2(closesCleanly(program, output), output.constData());

    const QSettings stored(settingsPath, QSettings::IniFormat);
    const QRect windowAfter = stored.value("WindowGeometry").toRect();
    const QRect tabAfter = stored.value("DetachableTab/ParameterEdit- Mixer -Geometry").toRect();
    QVERIFY(stored.value("DetachableTab/ParameterEdit- Mixer -Detached").toBool());
    QVERIFY2(screen.contains(windowAfter), qPrintable(QDebug::toString(windowAfter)));
    QVERIFY2(screen.contains(tabAfter), qPrintable(QDebug::toString(tabAfter)));
}

int main(int argc, char **argv)
{
    const QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;
    QCoreApplication app(argc, argv);
    TestProgram test;
    return kub::test::exec(&test, argc, argv);
}

#include "tst_program.moc"
