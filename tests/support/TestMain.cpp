#include <tests/support/TestMain.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace kub::test {

namespace {

// How QObject reports a connection or disconnection that did not take.
const QRegularExpression &connectionWarning()
{
    static const QRegularExpression pattern(QStringLiteral("^QObject::(dis)?connect"));
    return pattern;
}

QtMessageHandler testLogHandler = nullptr;

int runPart = 0;

// Takes "-part <k>" out of the arguments, which QTest would refuse: the part, 0 where none was
// given, -1 where what follows is no part.
int takePart(std::vector<char *> &arguments)
{
    const auto option =
        std::find_if(arguments.begin(), arguments.end(), [](const char *a) { return qstrcmp(a, "-part") == 0; });
    if (option == arguments.end())
        return 0;
    bool ok = false;
    const int part = option + 1 != arguments.end() ? QByteArray(option[1]).toInt(&ok) : 0;
    arguments.erase(option, std::min(option + 2, arguments.end()));
    return ok && part > 0 ? part : -1;
}

// QTest forgets its fail-on-warning patterns after every test function, and a pattern given in
// init() would miss initTestCase(), cleanup() and the data functions. So the pattern is given as
// the warning comes, just before QTest's handler sees it: the warning fails whichever function
// runs, and one announced with QTest::ignoreMessage still passes, as QTest checks that first.
void failOnConnectionWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && connectionWarning().match(message).hasMatch())
        QTest::failOnWarning(connectionWarning());
    testLogHandler(type, context, message);
}

} // namespace

int exec(QObject *testObject, int argc, char **argv, int parts)
{
    std::vector<char *> arguments(argv, argv + argc);
    runPart = takePart(arguments);
    if (parts > 0 ? runPart < 1 || runPart > parts : runPart != 0) {
        if (parts > 0)
            qCritical("This program runs in parts: give one with -part <1 to %d>.", parts);
        else
            qCritical("This program is not split into parts: -part is no option of it.");
        return 1;
    }
    // Files a test writes where the settings name a relative path (the editors' default list
    // files) land in a folder of its own, which goes with the process.
    QTemporaryDir workingFolder;
    if (workingFolder.isValid())
        QDir::setCurrent(workingFolder.path());
    // qExec is these three steps; the test log installs its message handler in the first.
    QTest::qInit(testObject, int(arguments.size()), arguments.data());
    testLogHandler = qInstallMessageHandler(failOnConnectionWarnings);
    const int failures = QTest::qRun();
    qInstallMessageHandler(testLogHandler);
    QTest::qCleanup();
    return failures;
}

int part()
{
    return runPart;
}

} // namespace kub::test
