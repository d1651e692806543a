// The command run sequence, the five queues and the communication thread, with commands that do
// no MIDI of their own.

#include <tests/support/CrossThreadCount.h>
#include <tests/support/TestMain.h>

#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/BaseKeyboardCommunicator.h>
#include <sk/source/comm/BulkSeriesCommands.h>
#include <sk/source/comm/CommandQueues.h>
#include <sk/source/comm/CommunicationThread.h>
#include <sk/source/midi/DeviceHandler.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <stdexcept>

using namespace kub::skpr;
using comm::AbstractCommand;
using comm::CommandPtr;
namespace CommandErrorCode = comm::CommandErrorCode;

namespace {

// Records the order in which commands ran, process-wide for one test.
QMutex journalMutex;
// Commands append from the thread that runs them while a test reads from its own, so access goes
// through note(), journalHas() and takeJournal(), which hold journalMutex.
QStringList journal;

void note(const QString &entry)
{
    QMutexLocker lock(&journalMutex);
    journal << entry;
}

bool journalHas(const QString &entry)
{
    QMutexLocker lock(&journalMutex);
    return journal.contains(entry);
}

QStringList takeJournal()
{
    QMutexLocker lock(&journalMutex);
    // Moving the entries out and leaving an empty list happens under one lock, so an entry noted
    // at the same moment lands in this result or in the next, not in both. A second call sees just
    // what came after the first, so a test needs to take the journal once and check that copy.
    return std::exchange(journal, {});
}

// A command that notes its hooks, runs a given number of steps and can fail or throw.
class ProbeCommand : public AbstractCommand {
    Q_OBJECT

public:
    // Takes effect in the last step, once stepsDone has reached steps_; the steps before it just
    // return. Success and Error both go on to finish(), the two throwing endings leave
    // executeStep() without it.
    enum class Ending { Success, Error, ThrowCode, ThrowOther };

    explicit ProbeCommand(QString name, midi::DeviceHandler *handler = nullptr, Ending ending = Ending::Success,
                          int steps = 1)
        : AbstractCommand(handler), name_(std::move(name)), ending_(ending), steps_(steps)
    {
    }

    // Left empty, result() gives the error code as a number; otherwise this text. Set it before
    // the command runs.
    QString textResult;
    // Atomic because tests poll it while the communication thread counts. A step that ends through
    // a cancel is not counted.
    std::atomic_int stepsDone{0};
    // How long each step sleeps before it looks for a cancel; 0 skips the sleep. It is a plain
    // int, so set it before the command is enqueued.
    int stepMs = 0;

    // Commands that can pause wait here while suspended.
    bool isCancelled() override
    {
        // A cancel also ends the pause, so a suspended command can still be stopped. The base
        // version is named in full because a plain isCancelled() here would call itself without
        // end.
        while (isSuspended() && !AbstractCommand::isCancelled())
            QThread::msleep(1);
        return AbstractCommand::isCancelled();
    }

protected:
    void prepare() override { note(name_ + ":prepare"); }
    void finalize() override { note(name_ + ":finalize"); }

    // The run calls this again until finish() is called or an exception leaves it. The journal
    // entry comes first, so "name:step" tells that a step was entered, while stepsDone tells that
    // it got past the cancel check.
    void executeStep() override
    {
        note(name_ + ":step");
        if (stepMs)
            QThread::msleep(ulong(stepMs));
        // Checked after the sleep, so a cancel or a suspend that arrives meanwhile takes effect
        // before the step counts. While suspended, the call does not return, which holds the
        // thread that runs the command.
        if (isCancelled()) {
            finish();
            return;
        }
        // The count goes up before it is sent: three steps give (1, 3), (2, 3) and (3, 3).
        emit progress(++stepsDone, steps_);
        if (stepsDone < steps_)
            return;
        switch (ending_) {
        case Ending::Success:
            break;
        case Ending::Error:
            // Setting the code does not end the command by itself; finish() below does, so this is
            // an orderly end that carries an error.
            setErrorCode(CommandErrorCode::FileWrite);
            break;
        case Ending::ThrowCode:
            throw CommandErrorCode::FileRead;
        case Ending::ThrowOther:
            throw std::runtime_error("disk on fire");
        }
        finish();
    }

    QVariant result() const override
    {
        // The type decides which signals follow: a text is sent through finished(QString) and then
        // finished(QVariant), a number through finished(QVariant) alone.
        return textResult.isEmpty() ? QVariant(errorCode()) : QVariant(textResult);
    }
    bool expectsReplies() const override { return false; }

private:
    QString name_;
    Ending ending_;
    int steps_;
};

// Gives a one-step command with no device handler. Its last reference may be dropped on the
// communication thread, and it is still destroyed on the thread that made it, as
// commandsAreReleasedOnTheirOwnThread() checks.
QSharedPointer<ProbeCommand> probe(const QString &name, ProbeCommand::Ending ending = ProbeCommand::Ending::Success)
{
    return comm::adoptCommand(new ProbeCommand(name, nullptr, ending)).staticCast<ProbeCommand>();
}

// Records every signal of a command, in order, with the results.
struct SignalLog : QObject {
    QStringList entries;
    // Direct connections append while the signal is being emitted, on the emitting thread, so the
    // order is exact and no event loop is needed. The list has no lock: read it once the command
    // has ended.
    void attach(AbstractCommand *c)
    {
        connect(c, &AbstractCommand::started, this, [this](const QVariant &) { entries << "started"; },
                Qt::DirectConnection);
        connect(c, qOverload<QString>(&AbstractCommand::finished), this,
                [this](const QString &s) { entries << "finished(QString):" + s; }, Qt::DirectConnection);
        connect(c, qOverload<QVariant>(&AbstractCommand::finished), this,
                [this](const QVariant &v) { entries << "finished(QVariant):" + v.toString(); }, Qt::DirectConnection);
    }
};

} // namespace

// Some cases call run() on the test's own thread and can check at once. Others enqueue on a
// communication thread and poll the journal, usually for the finalize entry of the command
// expected to run last.
class TestCommandFramework : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each case and each data row, so entries left behind by an earlier
    // one do not count.
    void init() { takeJournal(); }

    void runSequence();
    void cancelledWhileQueued();
    void closedPortBeatsCancel();
    void thrownErrorsBecomeTheCommandsError_data();
    void thrownErrorsBecomeTheCommandsError();
    void textResultComesFirst();
    void queuesByPriorityThenOrder();
    void runningCommandIsNotInterrupted();
    void idleThreadSleepsUntilWoken();
    void failingJobCancelsItsSeries();
    void suspendPausesAndResumes();
    void queueEdges();
    void compositeRunsItsCommandsInOrder();
    void cancelKeepsAnErrorAlreadyHeld();
    void clearedCommandsEndAsCancelled();
    void commandsAreReleasedOnTheirOwnThread();
    void abandonOnlyBeforeTheStart();
    void cancelAndSuspendAtAnyMoment();
};

void TestCommandFramework::runSequence()
{
    ProbeCommand c(QStringLiteral("a"), nullptr, ProbeCommand::Ending::Success, 3);
    QSignalSpy progress(&c, SIGNAL(progress(int,int)));
    SignalLog log;
    log.attach(&c);
    c.run();
    // The first two steps return with stepsDone at 1 and 2, and the third reaches 3 and finishes.
    // prepare and finalize frame the steps once, not each step.
    QCOMPARE(takeJournal(), (QStringList{"a:prepare", "a:step", "a:step", "a:step", "a:finalize"}));
    QCOMPARE(progress.size(), 3);
    QCOMPARE(progress.last().at(0).toInt(), 3);
    QCOMPARE(log.entries, (QStringList{"started", "finished(QVariant):0"}));
}

void TestCommandFramework::cancelledWhileQueued()
{
    ProbeCommand c(QStringLiteral("a"));
    SignalLog log;
    log.attach(&c);
    QSignalSpy cancel(&c, SIGNAL(cancelRequested()));
    c.cancel();
    c.run();
    // A cancel before the run skips the steps but not the frame around them: both hooks run and
    // both started and finished are sent, so a listener that pairs them stays in balance.
    QCOMPARE(takeJournal(), (QStringList{"a:prepare", "a:finalize"})); // no step
    QCOMPARE(c.errorCode(), int(CommandErrorCode::Cancelled));
    QCOMPARE(log.entries, (QStringList{"started", "finished(QVariant):5"}));
    // The request comes from cancel() itself; ending as cancelled does not send it a second time.
    QCOMPARE(cancel.size(), 1);
}

void TestCommandFramework::closedPortBeatsCancel()
{
    midi::DeviceHandler closed;
    ProbeCommand c(QStringLiteral("a"), &closed);
    SignalLog log;
    log.attach(&c);
    c.cancel();
    c.run();
    // The port check wins even though cancel() came first: the code is Communication (1), not
    // Cancelled (5).
    QCOMPARE(c.errorCode(), int(CommandErrorCode::Communication));
    QCOMPARE(log.entries, (QStringList{"started", "finished(QVariant):1"}));
    QVERIFY(!takeJournal().contains("a:step"));
}

void TestCommandFramework::thrownErrorsBecomeTheCommandsError_data()
{
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("code");
    QTest::newRow("error set") << int(ProbeCommand::Ending::Error) << int(CommandErrorCode::FileWrite);
    QTest::newRow("code thrown") << int(ProbeCommand::Ending::ThrowCode) << int(CommandErrorCode::FileRead);
    QTest::newRow("other thrown") << int(ProbeCommand::Ending::ThrowOther) << int(CommandErrorCode::Other);
}

void TestCommandFramework::thrownErrorsBecomeTheCommandsError()
{
    QFETCH(int, ending);
    QFETCH(int, code);
    ProbeCommand c(QStringLiteral("a"), nullptr, ProbeCommand::Ending(ending));
    QSignalSpy cancel(&c, SIGNAL(cancelRequested()));
    QSignalSpy finished(&c, SIGNAL(finished(QVariant)));
    // Nothing may escape from run(), whatever the step throws. A thrown code is kept as it is,
    // while std::runtime_error carries none and becomes Other.
    c.run();
    QCOMPARE(c.errorCode(), code);
    QCOMPARE(finished.size(), 1);
    // No one called cancel() here: a command that fails sends cancelRequested by itself, once.
    QCOMPARE(cancel.size(), 1);
    QVERIFY(takeJournal().endsWith("a:finalize"));
}

void TestCommandFramework::textResultComesFirst()
{
    ProbeCommand c(QStringLiteral("a"));
    c.textResult = QStringLiteral("QN-4T");
    SignalLog log;
    log.attach(&c);
    c.run();
    QCOMPARE(log.entries, (QStringList{"started", "finished(QString):QN-4T", "finished(QVariant):QN-4T"}));
}

void TestCommandFramework::queuesByPriorityThenOrder()
{
    comm::CommunicationThread thread;
    auto &q = thread.queues();
    // All six wait before the thread starts, which makes the order certain. With the thread
    // already running, heavy1 could be taken before the more urgent ones arrive. Lower queue
    // numbers go first, and within a queue the order of arrival holds.
    q.enqueue(4, probe("heavy1"));
    q.enqueue(3, probe("param1"));
    q.enqueue(4, probe("heavy2"));
    q.enqueue(0, probe("reject"));
    q.enqueue(3, probe("param2"));
    q.enqueue(1, probe("model"));
    thread.start();
    // heavy2 is the last in the last queue used, so its finalize means that the other five have
    // run too.
    QTRY_VERIFY(journalHas("heavy2:finalize"));
    QCOMPARE(takeJournal().filter(":step"),
                 (QStringList{"reject:step", "model:step", "param1:step", "param2:step", "heavy1:step", "heavy2:step"}));
    thread.quit();
    thread.wait();
}

void TestCommandFramework::runningCommandIsNotInterrupted()
{
    comm::CommunicationThread thread;
    auto slow = probe("slow");
    // The 100 ms give this thread time to enqueue both others while the slow command runs. urgent
    // arrives after quick but waits in queue 0, so it is next; neither cuts into the slow one.
    slow->stepMs = 100;
    thread.queues().enqueue(4, slow);
    thread.start();
    QTRY_VERIFY(thread.queues().isEmpty(4)); // taken, now running
    thread.queues().enqueue(3, probe("quick"));
    thread.queues().enqueue(0, probe("urgent"));
    QTRY_VERIFY(journalHas("quick:finalize"));
    QCOMPARE(takeJournal().filter(":step"), (QStringList{"slow:step", "urgent:step", "quick:step"}));
    thread.quit();
    thread.wait();
}

void TestCommandFramework::idleThreadSleepsUntilWoken()
{
    // The one real-time test of the idle thread: it takes no loop steps while the queues are
    // empty, yet a command enqueued after a while of idling runs at once and quit ends it.
    comm::CommunicationThread thread;
    std::atomic<int> steps{0};
    // Connected directly so that each step counts at once, on the thread that takes it; hence the
    // atomic counter.
    QObject::connect(&thread, &comm::CommunicationThread::proceed, &thread, [&] { ++steps; },
                     Qt::DirectConnection);
    thread.start();
    QTest::qWait(100);
    // One step is allowed for: the first look after the start, which finds nothing to do.
    QVERIFY2(steps <= 1, qPrintable(QString::number(steps)));
    QElapsedTimer served;
    served.start();
    thread.queues().enqueue(3, probe("late"));
    QTRY_VERIFY(journalHas("late:finalize"));
    QVERIFY(served.elapsed() < 1000);
    // The step that ran it and the one after, which finds the queues empty; then none.
    QTest::qWait(50);
    // One step from the start and two for the command make three at most; a thread that polled its
    // queues would pass that soon.
    QVERIFY2(steps <= 3, qPrintable(QString::number(steps)));
    thread.quit();
    QVERIFY(thread.wait(1000));
}

void TestCommandFramework::failingJobCancelsItsSeries()
{
    comm::BaseKeyboardCommunicator communicator;
    auto first = probe("first");
    auto failing = probe("failing", ProbeCommand::Ending::Error);
    auto third = probe("third");
    auto unwired = probe("unwired");
    // Wired before anything is enqueued, because the communicator's thread may run a command at
    // once and the failure has to find the third one connected.
    for (auto &c : {first, failing, third})
        communicator.batchCancelWiring(c.data());
    SignalLog firstLog, failingLog, thirdLog;
    firstLog.attach(first.data());
    failingLog.attach(failing.data());
    thirdLog.attach(third.data());
    communicator.enqueue(4, first);
    communicator.enqueue(4, failing);
    communicator.enqueue(4, third);
    communicator.enqueue(4, unwired);
    QTRY_VERIFY(journalHas("unwired:finalize"));
    // third has no step because the failure before it cancelled it while it waited. unwired shares
    // the queue but not the wiring, so it runs. first had already ended and keeps its 0.
    QCOMPARE(takeJournal().filter(":step"), (QStringList{"first:step", "failing:step", "unwired:step"}));
    QCOMPARE(firstLog.entries, (QStringList{"started", "finished(QVariant):0"}));
    QCOMPARE(failingLog.entries, (QStringList{"started", "finished(QVariant):7"})); // its own error
    QCOMPARE(thirdLog.entries, (QStringList{"started", "finished(QVariant):5"}));
    QCOMPARE(unwired->errorCode(), 0);
}

void TestCommandFramework::suspendPausesAndResumes()
{
    comm::CommunicationThread thread;
    // Built directly because probe() makes commands of one step. Fifty steps of 2 ms leave time to
    // suspend it midway.
    QSharedPointer<ProbeCommand> c(new ProbeCommand(QStringLiteral("long"), nullptr, ProbeCommand::Ending::Success, 50));
    c->stepMs = 2;
    thread.queues().enqueue(4, c);
    thread.start();
    QTRY_VERIFY(c->stepsDone >= 5);
    c->setSuspended(true);
    QTest::qWait(30);
    const int paused = c->stepsDone;
    QTest::qWait(60);
    // One more is tolerated for a step that had passed its cancel check before the suspend and
    // counted late.
    QVERIFY(c->stepsDone <= paused + 1);
    c->setSuspended(false);
    QTRY_COMPARE(c->stepsDone.load(), 50);
    QCOMPARE(c->errorCode(), 0);
    thread.quit();
    thread.wait();
}

void TestCommandFramework::queueEdges()
{
    comm::CommandQueues q;
    QCOMPARE(q.firstNonEmpty(), -1);
    QVERIFY(!q.takeNext());
    q.enqueue(7, probe("nowhere")); // no such queue: dropped
    q.enqueue(-1, probe("nowhere"));
    QCOMPARE(q.firstNonEmpty(), -1);
    q.enqueue(2, probe("two"));
    q.enqueue(4, probe("four"));
    QVERIFY(!q.isEmpty(2));
    // Clearing hands back what it removed, and just from that queue: "two" still waits in queue 2
    // and is the one that clearAll() returns below.
    QCOMPARE(q.clear(4).size(), 1);
    QVERIFY(!q.isEmpty(2));
    QVERIFY(q.clear(9).isEmpty());
    QCOMPARE(q.clearAll().size(), 1);
    QVERIFY(q.isEmpty(2));
}

void TestCommandFramework::compositeRunsItsCommandsInOrder()
{
    comm::ComplexCommand composite;
    auto *first = new ProbeCommand(QStringLiteral("one"));
    auto *second = new ProbeCommand(QStringLiteral("two"), nullptr, ProbeCommand::Ending::Error);
    composite.addCommand(first);
    composite.addCommand(second);
    // addCommand() makes the composite the parent, so it deletes the commands that were passed in
    // as plain pointers.
    QCOMPARE(first->parent(), &composite);
    QVariant result;
    connect(&composite, qOverload<QVariant>(&AbstractCommand::finished), this, [&](const QVariant &r) { result = r; });
    composite.run();
    QCOMPARE(takeJournal().filter(":step"), (QStringList{"one:step", "two:step"}));
    // The composite's result is the list of its commands' results in order: 0 for the first, the
    // FileWrite code for the second.
    QCOMPARE(result.toList(), (QVariantList{0, int(CommandErrorCode::FileWrite)}));
}

void TestCommandFramework::cancelKeepsAnErrorAlreadyHeld()
{
    ProbeCommand c(QStringLiteral("a"));
    c.setErrorCode(CommandErrorCode::FileWrite);
    c.cancel();
    // The first error stays, so the cause of a failure is not hidden by the cancel that follows
    // it; isCancelled() still turns true.
    QCOMPARE(c.errorCode(), int(CommandErrorCode::FileWrite));
    QVERIFY(c.isCancelled());
}

void TestCommandFramework::clearedCommandsEndAsCancelled()
{
    // A clear drops what waits, but everything dropped still ends, as cancelled, so a progress
    // display that counted it catches up; the running command goes on.
    comm::BaseKeyboardCommunicator communicator;
    auto running = probe("running");
    running->stepMs = 150;
    QSignalSpy runningStarted(running.data(), SIGNAL(started(QVariant)));
    communicator.enqueue(4, running);
    // The clear must find this command running. Were it still waiting, it would be dropped with
    // the others.
    QTRY_VERIFY_WITH_TIMEOUT(!runningStarted.isEmpty(), 5000);
    QList<QSharedPointer<ProbeCommand>> waiting{probe("w3"), probe("w4"), probe("w0")};
    QList<SignalLog *> logs;
    for (const auto &c : waiting) {
        logs << new SignalLog;
        logs.last()->attach(c.data());
    }
    communicator.enqueue(3, waiting[0]);
    communicator.enqueue(4, waiting[1]);
    communicator.enqueue(0, waiting[2]);
    communicator.clearCommandQueues();
    // Checked without any waiting: the dropped commands have ended by the time
    // clearCommandQueues() returns.
    for (SignalLog *log : std::as_const(logs))
        QCOMPARE(log->entries, (QStringList{"started", "finished(QVariant):5"}));
    QTRY_VERIFY(journalHas("running:finalize"));
    QCOMPARE(takeJournal().filter(":step"), QStringList{"running:step"});
    QCOMPARE(running->errorCode(), 0);
    qDeleteAll(logs);
}

void TestCommandFramework::commandsAreReleasedOnTheirOwnThread()
{
    comm::CommunicationThread thread;
    QThread *destroyedOn = nullptr;
    {
        // The inner scope gives up the test's own reference, so the queue holds the last one when
        // the thread starts.
        auto c = probe("a");
        connect(c.data(), &QObject::destroyed, this, [&] { destroyedOn = QThread::currentThread(); },
                Qt::DirectConnection);
        thread.queues().enqueue(3, c);
    }
    thread.start();
    QTRY_VERIFY(destroyedOn);
    // The command ran on the communication thread, yet it is destroyed on the thread that created
    // it, this one.
    QCOMPARE(destroyedOn, QThread::currentThread());
    thread.quit();
    thread.wait();
}

void TestCommandFramework::abandonOnlyBeforeTheStart()
{
    // A waiter that gives up either keeps the command from ever starting, or learns that it has
    // started and must be waited for: never both, never neither.
    comm::CommunicationThread thread;
    thread.start();
    int abandoned = 0;
    for (int i = 0; i < 200; ++i) {
        auto c = probe("x");
        const CrossThreadCount finished(c.data(), qOverload<QVariant>(&AbstractCommand::finished));
        thread.queues().enqueue(3, c);
        // Every third round gives up at once and the others after 0 to 199 microseconds, so that
        // abandon() meets commands both before and after their start.
        if (i % 3)
            QThread::usleep(QRandomGenerator::global()->bounded(200));
        const bool gaveUp = c->abandon();
        abandoned += gaveUp;
        QTRY_COMPARE(finished.count(), 1);
        // If abandon() returned true, no step ran and the command ended as cancelled; if false,
        // its one step ran and it ended without error. finished comes once either way.
        QCOMPARE(c->stepsDone.load(), gaveUp ? 0 : 1);
        QCOMPARE(c->errorCode(), gaveUp ? int(CommandErrorCode::Cancelled) : 0);
    }
    QVERIFY(abandoned > 0);
    thread.quit();
    thread.wait();
}

void TestCommandFramework::cancelAndSuspendAtAnyMoment()
{
    // A thousand jobs, some of them batch-wired and some failing, cancelled and suspended from
    // this thread at random moments while the communication thread runs and releases them.
    // Every job ends exactly once; with the sanitizers no call meets a released command.
    comm::BaseKeyboardCommunicator communicator;
    constexpr int kJobs = 1000;
    QList<QPointer<ProbeCommand>> jobs;
    // Atomic so that the final wait can poll it without the mutex; the counts per job need the
    // lock.
    std::atomic_int finishedCount{0};
    QList<int> endings(kJobs, 0);
    QMutex endingsMutex;
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < kJobs; ++i) {
        const auto ending = random->bounded(10) == 0 ? ProbeCommand::Ending::Error : ProbeCommand::Ending::Success;
        auto c = comm::adoptCommand(new ProbeCommand(QStringLiteral("j%1").arg(i), nullptr, ending,
                                                     1 + int(random->bounded(3))))
                     .staticCast<ProbeCommand>();
        // i is captured by value because it moves on while the jobs wait. The direct connection
        // counts on whichever thread ends the job.
        connect(c.data(), qOverload<QVariant>(&AbstractCommand::finished), this,
                [&, i](const QVariant &) {
                    QMutexLocker lock(&endingsMutex);
                    ++endings[i];
                    ++finishedCount;
                },
                Qt::DirectConnection);
        if (i % 4 == 0)
            communicator.batchCancelWiring(c.data());
        // A QPointer does not keep the job alive. Jobs are destroyed on this thread, so one found
        // present below cannot vanish before the call on it.
        jobs << QPointer<ProbeCommand>(c.data());
        communicator.enqueue(3 + int(random->bounded(2)), c);
        // Poke a few jobs that are queued, running or already gone.
        for (int k = 0; k < 3; ++k) {
            const QPointer<ProbeCommand> &target = jobs[int(random->bounded(qsizetype(jobs.size())))];
            if (!target)
                continue;
            switch (random->bounded(3)) {
            case 0:
                target->cancel();
                break;
            case 1:
                target->setSuspended(true);
                break;
            default:
                target->setSuspended(false);
                break;
            }
        }
        if (i % 50 == 0)
            QCoreApplication::processEvents(); // lets released jobs go
    }
    // Whatever is still suspended goes on; then everything ends.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 // Repeated at each poll: a suspended job holds the communication
                                 // thread in its step, and those queued behind it cannot end until
                                 // it goes on.
                                 for (const auto &job : std::as_const(jobs)) {
                                     if (job)
                                         job->setSuspended(false);
                                 }
                                 return finishedCount.load() == kJobs;
                             }()),
                             60000);
    QMutexLocker lock(&endingsMutex);
    for (const int n : std::as_const(endings))
        QCOMPARE(n, 1);
    lock.unlock();
    // The wait handles events, which lets the last jobs be destroyed; one that is still there
    // would have been leaked.
    QTRY_VERIFY(std::none_of(jobs.cbegin(), jobs.cend(), [](const QPointer<ProbeCommand> &j) { return !j.isNull(); }));
}

TONALIS_TEST_MAIN(TestCommandFramework)
#include "tst_commandframework.moc"
