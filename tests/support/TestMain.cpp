#include <tests/support/TestMain.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kub::test {

namespace {

// How QObject reports a connection or disconnection that did not take.
const QRegularExpression &connectionWarning()
{
    static const QRegularExpression pattern(QStringLiteral("^QObject::(dis)?connect"));
    return pattern;
}

QtMessageHandler testLogHandler = nullptr;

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

int exec(QObject *testObject, int argc, char **argv)
{
    // Files a test writes where the settings name a relative path (the editors' default list
    // files) land in a folder of its own, which goes with the process.
    QTemporaryDir workingFolder;
    if (workingFolder.isValid())
        QDir::setCurrent(workingFolder.path());
    // qExec is these three steps; the test log installs its message handler in the first.
    QTest::qInit(testObject, argc, argv);
    testLogHandler = qInstallMessageHandler(failOnConnectionWarnings);
    const int failures = QTest::qRun();
    qInstallMessageHandler(testLogHandler);
    QTest::qCleanup();
    return failures;
}

} // namespace kub::test
