// Connections by signature: what takes, what is reported (naming both ends) and what is no
// failure at all (a unique connection made twice, disconnecting what is not connected), and the
// record of an object's wiring.

#include <sk/source/base/CheckedConnect.h>
#include <tests/support/TestMain.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Takes the messages logged while it lives, in place of the test log.
class MessageCapture
{
public:
    // A message handler is a plain function with no object, so collect finds its list through the
    // static current. Only one capture may live at a time, because the destructor clears current
    // and does not bring back an outer one.
    MessageCapture() : previous(qInstallMessageHandler(collect)) { current = this; }
    ~MessageCapture()
    {
        // The old handler goes back first; with current cleared before that, a message in between
        // would reach collect with no object to write to.
        qInstallMessageHandler(previous);
        current = nullptr;
    }

    QStringList criticals;

private:
    // Keeps critical messages only and drops the rest without passing them on, so Qt's own
    // warnings about a failed connect neither count nor show up in the log.
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtCriticalMsg)
            current->criticals << message;
    }

    static inline MessageCapture *current = nullptr;
    QtMessageHandler previous;
};

} // namespace

// The tests tell three outcomes apart: done, not done but no fault, and not done with a report. As
// the last two both return false, most tests look at the captured critical messages as well as the
// result. A plain QObject sends and a QTimer receives, since its start and stop slots have an
// effect that can be seen.
class TestCheckedConnect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void connectReportsWhatDoesNotTake_data();
    void connectReportsWhatDoesNotTake();
    void connectionTypeHolds();
    void uniqueConnectionMadeTwiceIsNoFailure();
    void disconnectReportsOnlyWhatNamesNothing_data();
    void disconnectReportsOnlyWhatNamesNothing();
    void recorderKeepsEveryConnection();

private:
    // Both are replaced before every test, which also drops the connections made on the old pair.
    std::unique_ptr<QObject> source;
    std::unique_ptr<QTimer> target;
};

// QtTest calls this before each test function and each data row. The object names matter, as the
// expected reports quote them.
void TestCheckedConnect::init()
{
    source = std::make_unique<QObject>();
    source->setObjectName("source");
    target = std::make_unique<QTimer>();
    target->setObjectName("target");
}

void TestCheckedConnect::connectReportsWhatDoesNotTake_data()
{
    // Signal and member are the strings made by SIGNAL and SLOT, with the marker character these
    // put in front. The reports show the bare signature and say "signal" or "slot" instead.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<bool>("withReceiver");
    QTest::addColumn<QString>("report"); // empty: the connection takes

    const QByteArray nameChanged = SIGNAL(objectNameChanged(QString));
    QTest::newRow("slot") << nameChanged << QByteArray(SLOT(stop())) << true << QString();
    // A signal may stand in the member column, which forwards the source's change to the target's
    // own signal.
    QTest::newRow("signal") << nameChanged << nameChanged << true << QString();
    QTest::newRow("misspelt signal")
        << QByteArray(SIGNAL(objectNameChange(QString))) << QByteArray(SLOT(stop())) << true
        << R"(Failed to connect QObject "source", signal objectNameChange(QString) with QTimer "target", slot stop())";
    QTest::newRow("misspelt slot")
        << nameChanged << QByteArray(SLOT(stopp())) << true
        << R"(Failed to connect QObject "source", signal objectNameChanged(QString) with QTimer "target", slot stopp())";
    // Both signatures exist, but destroyed() passes nothing and start(int) needs a number, so
    // finding both names is not enough.
    QTest::newRow("arguments that do not fit")
        << QByteArray(SIGNAL(destroyed())) << QByteArray(SLOT(start(int))) << true
        << R"(Failed to connect QObject "source", signal destroyed() with QTimer "target", slot start(int))";
    // A null receiver is reported as (null) rather than left out, and must not crash the report.
    QTest::newRow("no receiver")
        << nameChanged << QByteArray(SLOT(stop())) << false
        << R"(Failed to connect QObject "source", signal objectNameChanged(QString) with (null), slot stop())";
}

void TestCheckedConnect::connectReportsWhatDoesNotTake()
{
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, member);
    QFETCH(bool, withReceiver);
    QFETCH(QString, report);

    // Must be in place before the call, as the report is logged while connecting.
    MessageCapture messages;
    const bool made = bool(kub::checkedConnect(source.get(), signal.constData(), withReceiver ? target.get() : nullptr,
                                               member.constData()));
    QCOMPARE(made, report.isEmpty());
    // The whole list is compared, so a failure has to give exactly one report and a success none.
    QCOMPARE(messages.criticals, report.isEmpty() ? QStringList() : QStringList{report});
}

void TestCheckedConnect::connectionTypeHolds()
{
    // Qt::QueuedConnection is asked for because it shows: a direct call would start the timer
    // inside setObjectName, while a queued one waits for the event loop. An ignored type argument
    // would fail the first check below.
    kub::checkedConnect(source.get(), SIGNAL(objectNameChanged(QString)), target.get(), SLOT(start()),
                        Qt::QueuedConnection);
    source->setObjectName("renamed");
    QVERIFY(!target->isActive());
    QCoreApplication::processEvents();
    QVERIFY(target->isActive());
}

void TestCheckedConnect::uniqueConnectionMadeTwiceIsNoFailure()
{
    MessageCapture messages;
    const auto connectUnique = [this](const char *signal) {
        return bool(kub::checkedConnect(source.get(), signal, target.get(), SLOT(stop()), Qt::UniqueConnection));
    };
    QVERIFY(connectUnique(SIGNAL(objectNameChanged(QString))));
    // Qt returns an invalid connection for a duplicate, just as for a misspelt name. Here the
    // result is false but nothing is logged.
    QVERIFY(!connectUnique(SIGNAL(objectNameChanged(QString))));
    QVERIFY(messages.criticals.isEmpty());
    // The same call with a misspelt signal is a real failure, so tolerating duplicates must not
    // hide it.
    QVERIFY(!connectUnique(SIGNAL(objectNameChange(QString))));
    QCOMPARE(messages.criticals.size(), 1);
}

// The result and the report are separate columns: "never connected" gives false with no report, as
// the names are right and there is just nothing to undo. Only a member that does not exist is
// reported.
void TestCheckedConnect::disconnectReportsOnlyWhatNamesNothing_data()
{
    QTest::addColumn<bool>("connectedBefore");
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("report");

    QTest::newRow("connected") << true << QByteArray(SLOT(stop())) << true << QString();
    QTest::newRow("never connected") << false << QByteArray(SLOT(stop())) << false << QString();
    QTest::newRow("misspelt slot")
        << true << QByteArray(SLOT(stopp())) << false
        << R"(Failed to disconnect QObject "source", signal objectNameChanged(QString) with QTimer "target", slot stopp())";
}

void TestCheckedConnect::disconnectReportsOnlyWhatNamesNothing()
{
    QFETCH(bool, connectedBefore);
    QFETCH(QByteArray, member);
    QFETCH(bool, done);
    QFETCH(QString, report);

    // Done before the capture starts, so a failure here goes to the normal test log and is not
    // mistaken for a report of the disconnect.
    if (connectedBefore)
        QVERIFY(kub::checkedConnect(source.get(), SIGNAL(objectNameChanged(QString)), target.get(), SLOT(stop())));
    MessageCapture messages;
    QCOMPARE(kub::checkedDisconnect(source.get(), SIGNAL(objectNameChanged(QString)), target.get(), member.constData()),
             done);
    QCOMPARE(messages.criticals, report.isEmpty() ? QStringList() : QStringList{report});
}

void TestCheckedConnect::recorderKeepsEveryConnection()
{
    kub::ConnectionRecorder recorder;
    {
        MessageCapture messages;
        QVERIFY(recorder.connect(source.get(), SIGNAL(objectNameChanged(QString)), target.get(), SLOT(stop())));
        // The slot name is misspelt so that the attempt fails; it must be reported and still be
        // recorded.
        QVERIFY(!recorder.connect(target.get(), SIGNAL(timeout()), source.get(), SLOT(deleteLatr())));
        QCOMPARE(messages.criticals.size(), 1);
    }
    // A reference into the recorder, valid here because the recorder outlives it. Entries stand in
    // the order of the calls.
    const QList<kub::ConnectionRecorder::Connection> &made = recorder.connections();
    QCOMPARE(made.size(), 2);
    QCOMPARE(made[0].sender, source.get());
    QCOMPARE(made[0].signal, QByteArray(SIGNAL(objectNameChanged(QString))));
    QCOMPARE(made[0].receiver, target.get());
    QCOMPARE(made[0].member, QByteArray(SLOT(stop())));
    QVERIFY(made[0].made);
    QCOMPARE(made[1].sender, target.get());
    QCOMPARE(made[1].member, QByteArray(SLOT(deleteLatr())));
    // The failed attempt stays in the list with made set to false, so readers of the record have
    // to check this flag before they count an entry as wired.
    QVERIFY(!made[1].made);
}

TONALIS_TEST_GUILESS_MAIN(TestCheckedConnect)
#include "tst_checkedconnect.moc"
