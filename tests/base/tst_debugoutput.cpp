// The program's message handler: debug output only when asked for, warnings and errors always,
// from any thread; the handler in place before comes back at its end.

#include <sk/source/base/DebugOutput.h>
#include <tests/support/ProgramConsole.h>
#include <tests/support/TestMain.h>

#include <QTest>
#include <QThread>

#include <optional>

namespace {

// An environment variable, unset while this lives and put back as it was afterwards.
struct SavedVariable {
    // The destructor undoes this on each way out of a test, including the early return of a failed
    // QCOMPARE.
    explicit SavedVariable(const char *name) : name(name)
    {
        // The optional stays empty for a variable that was not set, so a missing variable and one
        // set to an empty text are told apart when it is put back.
        if (qEnvironmentVariableIsSet(name))
            value = qgetenv(name);
        qunsetenv(name);
    }
    ~SavedVariable()
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Just the pointer is kept, so the text must outlive this object; the tests pass string
    // literals.
    const char *name;
    std::optional<QByteArray> value;
};

} // namespace

class TestDebugOutput : public QObject
{
    Q_OBJECT

private slots:
    void messagesByKind_data();
    void messagesByKind();
    void debugOutputIsAskedForByTheLoggingRules_data();
    void debugOutputIsAskedForByTheLoggingRules();
    void theHandlerBeforeComesBack();
};

void TestDebugOutput::messagesByKind_data()
{
    QTest::addColumn<bool>("askedFor");
    QTest::addColumn<bool>("fromAnotherThread");
    QTest::newRow("normal use") << false << false;
    QTest::newRow("asked for") << true << false;
    QTest::newRow("normal use, another thread") << false << true;
    QTest::newRow("asked for, another thread") << true << true;
}

void TestDebugOutput::messagesByKind()
{
    QFETCH(bool, askedFor);
    QFETCH(bool, fromAnotherThread);
    const ProgramConsole console(askedFor);
    const auto write = [] {
        qDebug() << "a trace";
        qInfo() << "a note";
        qWarning() << "a warning";
        qCritical() << "an error";
    };
    if (fromAnotherThread) {
        // The wait returns true once write has ended, so the messages have all been issued before
        // the console is read. A thread still busy after 10 seconds fails the test.
        std::unique_ptr<QThread> thread(QThread::create(write));
        thread->start();
        QVERIFY(thread->wait(10000));
    } else {
        write();
    }
    QStringList expected{QStringLiteral("a note"), QStringLiteral("a warning"), QStringLiteral("an error")};
    // The trace is written first, so it is expected in front: four lines when asked for, three
    // otherwise.
    if (askedFor)
        expected.prepend(QStringLiteral("a trace"));
    QCOMPARE(console.lines(), expected);
}

void TestDebugOutput::debugOutputIsAskedForByTheLoggingRules_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<bool>("set");
#ifdef QT_NO_DEBUG
    const bool debugBuild = false;
#else
    const bool debugBuild = true;
#endif
    QTest::addColumn<bool>("requested");
    QTest::newRow("no rules") << QByteArray("QT_LOGGING_RULES") << false << debugBuild;
    QTest::newRow("rules") << QByteArray("QT_LOGGING_RULES") << true << true;
    QTest::newRow("a rules file") << QByteArray("QT_LOGGING_CONF") << true << true;
}

void TestDebugOutput::debugOutputIsAskedForByTheLoggingRules()
{
    QFETCH(QByteArray, variable);
    QFETCH(bool, set);
    QFETCH(bool, requested);
    // Both variables are cleared first, since either one inherited from the environment would
    // spoil the row without rules.
    const SavedVariable rules("QT_LOGGING_RULES");
    const SavedVariable rulesFile("QT_LOGGING_CONF");
    // QT_LOGGING_CONF gets the same text, which names no file made here: that row expects true
    // from the variable being set.
    if (set)
        qputenv(variable, "default.debug=true");
    QCOMPARE(kub::DebugOutputFilter::requested(), requested);
}

void TestDebugOutput::theHandlerBeforeComesBack()
{
    TraceLines written;
    {
        // The filter ends with this block. The exact list below fails if "kept off" got through,
        // and also if the earlier handler did not return to take "passes".
        const kub::DebugOutputFilter inner(false);
        qDebug() << "kept off";
    }
    qDebug() << "passes";
    QCOMPARE(written.lines(), QStringList{QStringLiteral("passes")});
}

TONALIS_TEST_GUILESS_MAIN(TestDebugOutput)
#include "tst_debugoutput.moc"
