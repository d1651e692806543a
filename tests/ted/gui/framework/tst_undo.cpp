// Undo and redo: the buffer's index rules, every kind of entry and its apply, the page's undo and
// redo with the synchronizer suspended, histories per parameter-set name, undo after a part was
// retargeted to another block, and the work an undo step holds back until it is through.

#include <tests/support/LinkedUnitsPage.h>
#include <tests/support/TestMain.h>

#include <tests/support/ParameterWrites.h>

#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/undo/DrumAssignKeyUndoBufferItem.h>
#include <ted/gui/framework/undo/InstrumentAction.h>
#include <ted/gui/framework/undo/SynchronizerUndoBufferItem.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/undo/UndoStep.h>
#include <ted/gui/framework/undo/UndoWatch.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsItemStringTable.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

using namespace fixture;
using kub::ted::gui::CopyAndPasteUndoBufferItem;
using kub::ted::gui::DrumAssignKeyUndoBufferItem;
using kub::ted::gui::EditorPartsUndoBufferItem;
using kub::ted::gui::PastedValue;
using kub::ted::gui::SynchronizerUndoBufferItem;
using kub::ted::gui::UndoBuffer;
using kub::ted::gui::UndoBufferItem;
using kub::ted::gui::UndoStep;
using kub::ted::gui::UndoWatch;
using kub::ted::gui::UserAction;
using platform::instrument::SimulatedInstrument;

// An action names the history of the page it starts on, or says that it starts on none.
static_assert(!std::is_default_constructible_v<UserAction>);
static_assert(!std::is_constructible_v<UserAction, std::nullptr_t>);

namespace {

// An entry that notes how it was applied, or throws.
class MarkItem : public UndoBufferItem {
public:
    explicit MarkItem(int tag, QList<QString> *log = nullptr, bool throws = false)
        : tag(tag), log(log), throws(throws)
    {
    }
    MarkItem *clone() const override { return new MarkItem(tag, log, throws); }
    void apply(bool redo) override
    {
        if (log)
            *log << QStringLiteral("%1 %2").arg(redo ? "redo" : "undo").arg(tag);
        if (throws)
            throw QStringLiteral("refused");
    }
    int tag;
    QList<QString> *log;
    bool throws;
};

// An entry whose apply runs the test's action.
class ActionItem : public UndoBufferItem {
public:
    explicit ActionItem(std::function<void()> action) : action(std::move(action)) {}
    ActionItem *clone() const override { return new ActionItem(action); }
    void apply(bool) override { action(); }
    std::function<void()> action;
};

int tagOf(UndoBufferItem *item)
{
    auto *mark = dynamic_cast<MarkItem *>(item);
    return mark ? mark->tag : -1; // -1: the null item
}

// A buffer holding the marks 1..n, current at the last.
std::unique_ptr<UndoBuffer> bufferOf(int n)
{
    auto buffer = std::make_unique<UndoBuffer>();
    for (int i = 1; i <= n; ++i)
        buffer->append(MarkItem(i));
    return buffer;
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void indexRules_data();
    void indexRules();
    void removeAt_data();
    void removeAt();
    void replaceAtKeepsTime();
    void suspension();
    void cloneLeavesTimeAndOwner();
    void stampsIncreaseAcrossBuffers();
    void groups_data();
    void groups();

    void freshPage();
    void changeUndoRedo();
    void newChangeDropsRedoTail();
    void itemTimes();
    void rootSignals();
    void tenThousandChanges();
    void refusedEntries_data();
    void refusedEntries();
    void historyPerName();
    void historyLearnsOfItsDataElsewhere_data();
    void historyLearnsOfItsDataElsewhere();
    void stepLeavesWhenItsValueChanges_data();
    void stepLeavesWhenItsValueChanges();
    void undoneStepLeavesWhenItsValueChanges();
    void inputWaitingBehindAnUndoIsItsOwnAction_data();
    void inputWaitingBehindAnUndoIsItsOwnAction();
    void inputDeliveredAsAnActionEndsAsksOnItsOwn_data();
    void inputDeliveredAsAnActionEndsAsksOnItsOwn();
    void stepFindingAnotherValueIsDroppedAtTheClick();
    void undoSwallowsThrows();
    void workWaitsForTheStep();
    void undoAfterRetargeting_data();
    void undoAfterRetargeting();

    void copyAndPasteEntry();
    void synchronizerEntry();
    void drumAssignKeyEntry_data();
    void drumAssignKeyEntry();

private:
    void setVolume(int part, int value);

    std::unique_ptr<SimulatedInstrument> instrument_;
    std::unique_ptr<LiveMixer> mixer_;
};

void TestUndo::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestUndo::init()
{
    mixer_ = std::make_unique<LiveMixer>();
    takeParameterWrites(*instrument_);
}

void TestUndo::cleanup()
{
    mixer_.reset();
    QVERIFY(PartsSynchronizer::isEnabled());
    QVERIFY(!UndoBuffer::isAllSuspended());
}

void TestUndo::setVolume(int part, int value)
{
    mixer_->page.units[part]->fader->setValue(quint64(value));
}

// The buffer ----------------------------------------------------------------------------------

void TestUndo::indexRules_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("answer"); // the tag answered, -1 for the null item
    QTest::addColumn<int>("after");  // current index afterwards

    // Buffer: null, 1, 2, 3 (indexes 0..3).
    QTest::newRow("current") << "current" << 2 << 2 << 2;
    QTest::newRow("current below 0") << "current" << -4 << -1 << 0;
    QTest::newRow("current past the end") << "current" << 9 << -1 << 3;
    QTest::newRow("itemAt outside") << "itemAt 4" << 1 << -1 << 1;
    QTest::newRow("itemAt below 0") << "itemAt -1" << 1 << -1 << 1;
    QTest::newRow("itemAt inside") << "itemAt 3" << 1 << 3 << 1;
    QTest::newRow("previous") << "previous" << 2 << 1 << 2;
    QTest::newRow("previous at first") << "previous" << 0 << -1 << 0;
    QTest::newRow("next") << "next" << 1 << 2 << 1;
    QTest::newRow("next at last") << "next" << 3 << -1 << 3;
    QTest::newRow("takeUndo") << "takeUndo" << 3 << 3 << 2;
    QTest::newRow("takeUndo at 0 stays") << "takeUndo" << 0 << -1 << 0;
    QTest::newRow("takeRedo") << "takeRedo" << 1 << 2 << 2;
    QTest::newRow("takeRedo at last stays") << "takeRedo" << 3 << -1 << 3;
}

void TestUndo::indexRules()
{
    QFETCH(QString, op);
    QFETCH(int, start);
    QFETCH(int, answer);
    QFETCH(int, after);

    std::unique_ptr<UndoBuffer> b = bufferOf(3);
    UndoBufferItem *item = b->setCurrentIndex(start); // "current"
    if (op.startsWith("itemAt"))
        item = b->itemAt(op.section(' ', 1).toInt());
    else if (op == "previous")
        item = b->previousItem();
    else if (op == "next")
        item = b->nextItem();
    else if (op == "takeUndo")
        item = b->takeUndoItem();
    else if (op == "takeRedo")
        item = b->takeRedoItem();
    QCOMPARE(tagOf(item), answer);
    QCOMPARE(b->currentIndex(), after);
    QCOMPARE(b->isAtFirst(), after == 0);
    QCOMPARE(b->isAtLast(), after == 3);
}

void TestUndo::removeAt_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<int>("sizeAfter");

    QTest::newRow("before current") << 3 << 1 << 2 << 3;
    QTest::newRow("at current") << 2 << 2 << 1 << 3;
    QTest::newRow("after current") << 1 << 3 << 1 << 3;
    QTest::newRow("outside") << 2 << 4 << 2 << 4;
    QTest::newRow("negative") << 2 << -1 << 2 << 4;
}

void TestUndo::removeAt()
{
    QFETCH(int, current);
    QFETCH(int, index);
    QFETCH(int, currentAfter);
    QFETCH(int, sizeAfter);

    std::unique_ptr<UndoBuffer> b = bufferOf(3);
    b->setCurrentIndex(current);
    QSignalSpy changed(b.get(), SIGNAL(changed()));
    b->removeAt(index);
    QCOMPARE(b->currentIndex(), currentAfter);
    QCOMPARE(b->items().size(), sizeAfter);
    QCOMPARE(changed.size(), sizeAfter == 4 ? 0 : 1);
}

void TestUndo::replaceAtKeepsTime()
{
    std::unique_ptr<UndoBuffer> b = bufferOf(2);
    const QDateTime recorded = b->itemAt(1)->time;
    QVERIFY(recorded.isValid());
    QSignalSpy changed(b.get(), SIGNAL(changed()));
    b->replaceAt(1, MarkItem(7));
    QCOMPARE(tagOf(b->itemAt(1)), 7);
    QCOMPARE(b->itemAt(1)->time, recorded);
    QCOMPARE(b->itemAt(1)->owner, b.get());
    b->replaceAt(5, MarkItem(8));
    QCOMPARE(b->items().size(), 3);
    QCOMPARE(changed.size(), 1);
}

void TestUndo::suspension()
{
    std::unique_ptr<UndoBuffer> b = bufferOf(0);
    b->suspend();
    b->append(MarkItem(1));
    b->resume();
    b->resume(); // never below 0
    QVERIFY(!b->isSuspended());
    UndoBuffer::suspendAll();
    b->append(MarkItem(2));
    UndoBuffer::resumeAll();
    b->append(MarkItem(3));
    QCOMPARE(b->items().size(), 2);
    QCOMPARE(tagOf(b->currentItem()), 3);
}

void TestUndo::cloneLeavesTimeAndOwner()
{
    std::unique_ptr<UndoBuffer> b = bufferOf(1);
    const std::unique_ptr<UndoBufferItem> copy(b->currentItem()->clone());
    QVERIFY(copy->time.isNull());
    QVERIFY(!copy->owner);
}

// Entries of two buffers recorded alternately in a burst keep their order by time alone.
void TestUndo::stampsIncreaseAcrossBuffers()
{
    UndoBuffer a;
    UndoBuffer b;
    QList<QDateTime> stamps;
    for (int i = 0; i < 50; ++i) {
        UndoBuffer &buffer = i % 2 ? b : a;
        buffer.append(MarkItem(i));
        stamps << buffer.currentItem()->time;
    }
    for (int i = 1; i < stamps.size(); ++i)
        QVERIFY2(stamps.at(i - 1) < stamps.at(i), qPrintable(QString::number(i)));
}

// What a group gathers is one entry: the single entry itself, or all of them undone last first and
// redone first first; nested groups record once, when the outermost closes; a suspended append
// stays out.
void TestUndo::groups_data()
{
    QTest::addColumn<int>("marks");
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("suspendSecond");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("applied");
    QTest::newRow("empty") << 0 << false << false << 1 << QStringList{};
    QTest::newRow("one") << 1 << false << false << 2 << QStringList{"undo 1", "redo 1"};
    QTest::newRow("three") << 3 << false << false << 2
                           << QStringList{"undo 3", "undo 2", "undo 1", "redo 1", "redo 2", "redo 3"};
    QTest::newRow("nested") << 3 << true << false << 2
                            << QStringList{"undo 3", "undo 2", "undo 1", "redo 1", "redo 2", "redo 3"};
    QTest::newRow("suspended one left out") << 3 << false << true << 2
                                            << QStringList{"undo 3", "undo 1", "redo 1", "redo 3"};
}

void TestUndo::groups()
{
    QFETCH(int, marks);
    QFETCH(bool, nested);
    QFETCH(bool, suspendSecond);
    QFETCH(int, entries);
    QFETCH(QStringList, applied);
    QList<QString> log;
    UndoBuffer b;
    QSignalSpy appended(&b, &UndoBuffer::appended);
    {
        const UndoBuffer::Group outer(&b);
        for (int i = 1; i <= marks; ++i) {
            const UndoBuffer::Group inner(nested ? &b : nullptr);
            const UndoBuffer::Suspension quiet(suspendSecond && i == 2 ? &b : nullptr);
            b.append(MarkItem(i, &log));
        }
        QCOMPARE(b.items().size(), 1); // nothing recorded while the group is open
    }
    QCOMPARE(b.items().size(), entries);
    QCOMPARE(appended.count(), entries - 1);
    if (entries > 1) {
        QCOMPARE(b.currentItem()->owner, &b);
        QVERIFY(!b.currentItem()->time.isNull());
    }
    b.takeUndoItem()->apply(false);
    b.takeRedoItem()->apply(true);
    QCOMPARE(QStringList(log), applied);
}

// The page ------------------------------------------------------------------------------------

void TestUndo::freshPage()
{
    EditorWidgetBase &page = mixer_->page;
    QVERIFY(!page.canUndo());
    QVERIFY(!page.canRedo());
    QVERIFY(page.undoItemTime().isNull());
    QVERIFY(page.redoItemTime().isNull());
    page.undoCurrentData();
    page.redoCurrentData();
    QCOMPARE(page.undoBuffer()->currentIndex(), 0);
    QCOMPARE(takeParameterWrites(*instrument_).size(), 0);
}

void TestUndo::changeUndoRedo()
{
    EditorWidgetBase &page = mixer_->page;
    setVolume(2, 40);
    QVERIFY(page.canUndo());
    QVERIFY(!page.canRedo());
    takeParameterWrites(*instrument_);

    page.undoCurrentData();
    QVERIFY(!page.canUndo());
    QVERIFY(page.canRedo());
    QCOMPARE(mixer_->volume(2), QStringLiteral("100"));
    QCOMPARE(mixer_->page.units[2]->fader->value(), quint64(100));
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].value, 100);
    page.undoCurrentData(); // at index 0 it stays
    QCOMPARE(page.undoBuffer()->currentIndex(), 0);

    page.redoCurrentData();
    QCOMPARE(mixer_->volume(2), QStringLiteral("40"));
    QCOMPARE(mixer_->page.units[2]->fader->value(), quint64(40));
    page.redoCurrentData(); // at the last entry it stays
    QCOMPARE(page.undoBuffer()->currentIndex(), 1);
    QCOMPARE(mixer_->volume(2), QStringLiteral("40"));
}

void TestUndo::newChangeDropsRedoTail()
{
    setVolume(0, 1);
    setVolume(0, 2);
    mixer_->page.undoCurrentData();
    QVERIFY(mixer_->page.canRedo());
    setVolume(0, 3);
    QVERIFY(!mixer_->page.canRedo());
    QCOMPARE(mixer_->page.undoBuffer()->items().size(), 3);
    mixer_->page.undoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("1"));
}

// A burst of entries (an earlier case here) leaves the stamps running ahead of the clock, so the
// clock is first let past the last stamp: from then on an entry is stamped with the clock.
void TestUndo::itemTimes()
{
    UndoBuffer probe;
    probe.append(MarkItem(0));
    const qint64 ahead = QDateTime::currentDateTime().msecsTo(probe.currentItem()->time);
    QVERIFY2(ahead < 1000, qPrintable(QString::number(ahead)));
    QTest::qSleep(int(qMax<qint64>(ahead, 0)) + 1);
    const QDateTime before = QDateTime::currentDateTime();
    setVolume(1, 10);
    const QDateTime t = mixer_->page.undoItemTime();
    QVERIFY(t >= before && t <= QDateTime::currentDateTime());
    QVERIFY(mixer_->page.redoItemTime().isNull());
    mixer_->page.undoCurrentData();
    QVERIFY(mixer_->page.undoItemTime().isNull());
    QCOMPARE(mixer_->page.redoItemTime(), t);
}

void TestUndo::rootSignals()
{
    QSignalSpy appended(&mixer_->page, SIGNAL(undoBufferAppended()));
    QSignalSpy changed(&mixer_->page, SIGNAL(undoBufferChanged()));
    setVolume(1, 10); // through a unit: recorded in the root
    setVolume(1, 11);
    QCOMPARE(appended.size(), 2);
    mixer_->page.undoCurrentData();
    mixer_->page.units[1]->removeUndoBufferItemsAfterCurrent();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(mixer_->page.undoBuffer()->items().size(), 2);
    mixer_->page.clearUndoBuffer();
    QCOMPARE(changed.size(), 2);
    QVERIFY(!mixer_->page.canUndo());
}

void TestUndo::tenThousandChanges()
{
    mixer_->container.sendLevel = -1; // stored, not sent: the history is what counts here
    for (int i = 0; i < 10000; ++i)
        setVolume(0, i % 2 ? 20 : 30);
    mixer_->container.sendLevel = 0;
    UndoBuffer *b = mixer_->page.undoBuffer();
    QCOMPARE(b->items().size(), 10001);
    QCOMPARE(b->currentIndex(), 10000);
    auto *first = dynamic_cast<EditorPartsUndoBufferItem *>(b->itemAt(1));
    QVERIFY(first);
    QCOMPARE(first->entries().first().oldValue, QStringLiteral("100"));
}

void TestUndo::refusedEntries_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("same value reported again") << "same";
    QTest::newRow("recording suspended") << "suspended";
    QTest::newRow("all buffers suspended") << "all suspended";
}

void TestUndo::refusedEntries()
{
    QFETCH(QString, how);
    EditorWidgetBase &page = mixer_->page;
    if (how == "suspended")
        page.suspendUndoRecording();
    if (how == "all suspended")
        UndoBuffer::suspendAll();
    setVolume(3, how == "same" ? 100 : 50);
    page.resumeUndoRecording();
    page.resumeUndoRecording();
    if (how == "all suspended")
        UndoBuffer::resumeAll();
    QVERIFY(!page.undoBuffer()->isSuspended());
    QVERIFY(!page.canUndo());
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1); // written and sent all the same
}

void TestUndo::historyPerName()
{
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("First.patch"));
    mixer_->container.name = QStringLiteral("First");
    setVolume(0, 11);
    setVolume(0, 12);
    UndoBuffer *first = mixer_->page.undoBuffer();
    // As a form keeps an edited entry while another is shown.
    mixer_->container.save(kept);

    // The other name's edit of the same value is no change of the first history's data.
    mixer_->container.name = QStringLiteral("Second");
    QVERIFY(mixer_->page.undoBuffer() != first);
    QVERIFY(!mixer_->page.canUndo());
    setVolume(0, 13);
    QCOMPARE(mixer_->page.undoBuffer()->items().size(), 2);

    // The first name comes back with its data as it left it, as the form loads the entry again.
    mixer_->container.load(kept, QStringLiteral("First"), PS::Work, 0);
    QCOMPARE(mixer_->page.undoBuffer(), first);
    QCOMPARE(first->items().size(), 3);
    mixer_->page.undoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("11"));
}

// Part 1's volume turned from 100 to 50 under the name "First"; another set holds First's data
// too, as a form's entry shown linked to the one loaded, and has part 1's volume written there
// while the history sleeps (its set holds "Second") or is awake. A number changed there ends the
// step, also where it came back to what the step left, in one action or in several; the same
// number, or another name's data, keeps it.
void TestUndo::historyLearnsOfItsDataElsewhere_data()
{
    QTest::addColumn<QString>("heldAs");
    QTest::addColumn<QList<int>>("written");
    QTest::addColumn<bool>("oneAction");
    QTest::addColumn<bool>("asleep");
    QTest::addColumn<bool>("kept");

    QTest::newRow("asleep: left and came back") << "First" << QList<int>{77, 50} << false << true << false;
    QTest::newRow("asleep: left and came back in one action") << "First" << QList<int>{77, 50} << true << true
                                                              << false;
    QTest::newRow("asleep: the same number") << "First" << QList<int>{50} << false << true << true;
    QTest::newRow("asleep: another name's data") << "Other" << QList<int>{77, 50} << false << true << true;
    QTest::newRow("awake: another number") << "First" << QList<int>{77} << true << false << false;
}

void TestUndo::historyLearnsOfItsDataElsewhere()
{
    QFETCH(QString, heldAs);
    QFETCH(QList<int>, written);
    QFETCH(bool, oneAction);
    QFETCH(bool, asleep);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("First.patch"));
    PsDataContainer &set = mixer_->container;
    set.name = QStringLiteral("First");
    setVolume(0, 50);
    UndoBuffer *first = mixer_->page.undoBuffer();
    set.save(file);
    if (asleep)
        set.name = QStringLiteral("Second");

    PsDataContainer elsewhere(PS::Patch);
    elsewhere.endBusy();
    elsewhere.load(file, heldAs, PS::Work, 0);
    {
        std::optional<UserAction> action;
        if (oneAction)
            action.emplace(UserAction::onNoPage);
        for (int value : written)
            elsewhere.setValue(uint(value), kPartVolume, {0}, 0, false);
    }
    if (asleep) {
        // Back with the data as the other set left it, as the form loads the entry again.
        elsewhere.save(file);
        set.load(file, QStringLiteral("First"), PS::Work, 0);
    }
    QCOMPARE(mixer_->page.undoBuffer(), first);
    QCOMPARE(mixer_->page.canUndo(), kept);
    takeParameterWrites(*instrument_);
    const QString held = mixer_->volume(0);
    mixer_->page.undoCurrentData();
    QCOMPARE(mixer_->volume(0), kept ? QStringLiteral("100") : held);
    QCOMPARE(takeParameterWrites(*instrument_).isEmpty(), !kept);
}

// Part 1's volume turned from 100 to 50 is a step of the page's history; then the value is
// written by another road. A change of the number by anything but the history's own action drops
// the step: nothing is left to undo, and an undo writes nothing. The same number written again
// keeps it, unless other data came in; a step of the same history on the value keeps it too.
void TestUndo::stepLeavesWhenItsValueChanges_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("kept");

    QTest::newRow("a read of another number") << "read 77" << false;
    QTest::newRow("a read of the same number") << "read 50" << true;
    QTest::newRow("a read of the same number in other words") << "read 050" << true;
    QTest::newRow("a read that announces nothing") << "unannounced 77" << false;
    QTest::newRow("an image with another number") << "image 77" << false;
    QTest::newRow("an image with the same number") << "image 50" << true;
    QTest::newRow("other data with the same number") << "other data 50" << false;
    QTest::newRow("a read shown with the same number") << "shown 50" << true;
    QTest::newRow("other data shown with the same number") << "other data shown 50" << false;
    QTest::newRow("another action") << "action 77" << false;
    QTest::newRow("another action that writes it back") << "action 77 50" << true;
    QTest::newRow("a read of another value") << "read other part" << true;
    QTest::newRow("the history's next step on it") << "step 60" << true;
}

void TestUndo::stepLeavesWhenItsValueChanges()
{
    QFETCH(QString, road);
    QFETCH(bool, kept);
    PsDataContainer &set = mixer_->container;
    setVolume(0, 50);
    QVERIFY(mixer_->page.canUndo());
    takeParameterWrites(*instrument_);

    const auto store = [&set](int value, int part = 0) { set.setValue(uint(value), kPartVolume, {quint16(part)}, 0, false); };
    if (road == "read 77") {
        store(77);
    } else if (road == "read 50") {
        store(50);
    } else if (road == "read 050") {
        set.setValueString(QStringLiteral("050"), kPartVolume, {0}, 0, false);
    } else if (road == "unannounced 77") {
        const PsDataContainer::ChangeBlockScope quiet(&set);
        store(77);
    } else if (road.startsWith("image")) {
        PsDataContainer copy(PS::Patch);
        copy.endBusy();
        copy.assignData(set);
        copy.setValue(road.section(' ', 1).toUInt(), kPartVolume, {0}, 0, false);
        kub::ted::data::PsApplyByteImage(&set, kub::ted::data::PsToByteImage(&copy));
    } else if (road == "other data 50") {
        const UndoWatch::OtherData other;
        store(50);
    } else if (road.endsWith("shown 50")) {
        // As a read of the stage setting shows it on a page: stored, drawn only where it changed.
        std::optional<UndoWatch::OtherData> other;
        if (road.startsWith("other data"))
            other.emplace(QList<PsDataContainer *>{&set});
        mixer_->page.showReadValue(set.key(kPartVolume, {0}, 0), 50);
    } else if (road.startsWith("action")) {
        const UserAction other(UserAction::onNoPage);
        for (const QString &value : road.split(' ').mid(1))
            store(value.toInt());
    } else if (road == "read other part") {
        store(77, 1);
    } else {
        setVolume(0, 60);
    }
    takeParameterWrites(*instrument_);
    const QString held = mixer_->volume(0);

    QCOMPARE(mixer_->page.canUndo(), kept);
    mixer_->page.undoCurrentData();
    if (!kept) {
        QCOMPARE(mixer_->volume(0), held);
        QCOMPARE(takeParameterWrites(*instrument_).size(), 0);
        return;
    }
    if (road == "step 60") {
        QCOMPARE(mixer_->volume(0), QStringLiteral("50"));
        mixer_->page.undoCurrentData();
    }
    QCOMPARE(mixer_->volume(0), QStringLiteral("100"));
    // Undone and redone: back to what the undo found.
    mixer_->page.redoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("50"));
}

// An undone step whose value a read changes is gone as well: no redo writes over the read.
void TestUndo::undoneStepLeavesWhenItsValueChanges()
{
    setVolume(0, 50);
    mixer_->page.undoCurrentData();
    QVERIFY(mixer_->page.canRedo());
    mixer_->container.setValue(77, kPartVolume, {0}, 0, false);
    QVERIFY(!mixer_->page.canRedo());
    takeParameterWrites(*instrument_);
    mixer_->page.redoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("77"));
    QCOMPARE(takeParameterWrites(*instrument_).size(), 0);
}


void TestUndo::inputWaitingBehindAnUndoIsItsOwnAction_data()
{
    QTest::addColumn<bool>("duringUndo"); // delivered as the undo's waiting window goes, else after
    QTest::newRow("delivered during the undo") << true;
    QTest::newRow("delivered after the undo") << false;
}

// Two pages show part 1's volume, each with its own history. The first turns it from 100 to 80;
// the second's turn to 90 waits as input while the first's Undo runs, and is delivered as the
// Undo's waiting window goes, or just after the Undo. Either way it is the second page's own
// action: the first page's step, whose value it changed, is not offered for Redo, and nothing
// writes over 90.
void TestUndo::inputWaitingBehindAnUndoIsItsOwnAction()
{
    QFETCH(bool, duringUndo);
    MixerPage other;
    other.setPsDataContainer(&mixer_->container);
    other.reloadListsRecursively();
    other.setupEditor();
    other.reloadAllParts();
    setVolume(0, 80);
    SimpleFader *otherFader = other.units[0]->fader;
    // Queued as input is while the program is busy.
    const auto turnOther = [otherFader] {
        QMetaObject::invokeMethod(
            otherFader, [otherFader] { otherFader->setValue(quint64(90)); }, Qt::QueuedConnection);
    };

    if (duringUndo)
        turnOther();
    mixer_->page.undoCurrentData();
    if (!duringUndo)
        turnOther();
    QCoreApplication::processEvents();

    QCOMPARE(mixer_->volume(0), QStringLiteral("90"));
    QVERIFY(!mixer_->page.canRedo());
    QVERIFY(other.canUndo());
    takeParameterWrites(*instrument_);
    mixer_->page.redoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("90"));
    QCOMPARE(takeParameterWrites(*instrument_).size(), 0);
    other.undoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("100"));
}

void TestUndo::inputDeliveredAsAnActionEndsAsksOnItsOwn_data()
{
    QTest::addColumn<bool>("change"); // the action running: a change, else a data command (a Reload)
    QTest::newRow("a data command") << false;
    QTest::newRow("control: a change") << true;
}

// An action whose read went unanswered, the instrument answering again: input that waited is
// delivered as the action's waiting window goes. Its read is its own action's, asked and answered.
void TestUndo::inputDeliveredAsAnActionEndsAsksOnItsOwn()
{
    QFETCH(bool, change);
    kub::skpr::gui::WaitingNotifierWindow::setSuppressed(true);
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(200);
    const auto restore = qScopeGuard([this] {
        kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kub::skpr::comm::AbstractCommand::kDefaultReplyTimeoutMs);
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    });
    auto *communicator = kub::ted::comm::KeyboardCommunicatorTed::instance();
    std::optional<bool> answered;
    {
        std::optional<UserAction> changing;
        std::optional<kub::ted::gui::InstrumentAction> command;
        if (change)
            changing.emplace(UserAction::onNoPage);
        else
            command.emplace();
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
        bool ok = true;
        communicator->requestSingleValue(&ok, kub::skpr::sysex::PS::System, 183);
        QVERIFY(!ok);
        // The input's read is answered: it gets the program's own time, however busy the machine.
        kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kub::skpr::comm::AbstractCommand::kDefaultReplyTimeoutMs);
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
        // Queued as input is while the program is busy.
        QMetaObject::invokeMethod(
            this,
            [&] {
                const UserAction input(UserAction::onNoPage);
                bool read = false;
                communicator->requestSingleValue(&read, kub::skpr::sysex::PS::System, 183);
                answered = read;
            },
            Qt::QueuedConnection);
        const kub::skpr::gui::WaitingNotifierWindow waiting;
    }
    QCOMPARE(answered, std::optional<bool>(true));
}

// A value its own history's action left otherwise than the step expects (a step of the same
// action, a read-back of it): the step stays until it is clicked, and then leaves without writing.
void TestUndo::stepFindingAnotherValueIsDroppedAtTheClick()
{
    setVolume(0, 50);
    {
        const UserAction action(UserAction::onNoPage);
        setVolume(1, 70);
        mixer_->container.setValue(77, kPartVolume, {0}, 0, false);
    }
    QCOMPARE(mixer_->page.undoBuffer()->items().size(), 3);
    mixer_->page.undoCurrentData();
    QCOMPARE(mixer_->volume(1), QStringLiteral("100"));
    takeParameterWrites(*instrument_);

    mixer_->page.undoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("77"));
    QCOMPARE(takeParameterWrites(*instrument_).size(), 0);
    QCOMPARE(mixer_->page.undoBuffer()->items().size(), 2);
    QVERIFY(!mixer_->page.canUndo());
    mixer_->page.redoCurrentData();
    QCOMPARE(mixer_->volume(1), QStringLiteral("70"));
}

void TestUndo::undoSwallowsThrows()
{
    QList<QString> log;
    mixer_->page.appendUndoBufferItem(MarkItem(1, &log, true));
    mixer_->page.undoCurrentData();
    mixer_->page.redoCurrentData();
    QCOMPARE(log, (QList<QString>{"undo 1", "redo 1"}));
    QVERIFY(PartsSynchronizer::isEnabled());
}

// Work asked for while an entry is applied runs when the undo is through: once per receiver, in
// the order first asked; a receiver gone by then has none; work that throws stops no other.
// Outside a step work runs at once.
void TestUndo::workWaitsForTheStep()
{
    QList<QString> log;
    QObject first;
    QObject throwing;
    QObject second;
    auto gone = std::make_unique<QObject>();
    const auto ask = [&log](QObject *receiver, const QString &name) {
        UndoStep::runWhenApplied(receiver, [&log, name] {
            log << name;
            if (name == QLatin1String("throws"))
                throw name;
        });
    };
    mixer_->page.appendUndoBufferItem(ActionItem([&] {
        ask(&first, "first");
        ask(&throwing, "throws");
        ask(&second, "second");
        ask(&first, "first again");
        ask(gone.get(), "gone");
        gone.reset();
        log << (UndoStep::isApplying() ? "applied in the step" : "applied");
    }));
    mixer_->page.undoCurrentData();
    QCOMPARE(log, (QList<QString>{"applied in the step", "first", "throws", "second"}));
    QVERIFY(!UndoStep::isApplying());

    log.clear();
    ask(&first, "now");
    ask(&first, "now again");
    QCOMPARE(log, (QList<QString>{"now", "now again"}));
}

void TestUndo::undoAfterRetargeting_data()
{
    QTest::addColumn<int>("shownAfter"); // the block the fader shows when undo runs

    QTest::newRow("retargeted to another part") << 5;
    QTest::newRow("still on its own part") << 0;
}

void TestUndo::undoAfterRetargeting()
{
    QFETCH(int, shownAfter);
    mixer_->container.setValueStringByKey(mixer_->volumeKey(5), QStringLiteral("77"));
    takeParameterWrites(*instrument_);
    SimpleFader *fader = mixer_->page.units[0]->fader;
    setVolume(0, 110);

    // The page shows another block in the same control, as a drum key or wave split page does.
    fader->setPsBlock({quint16(shownAfter)});
    mixer_->page.units[0]->reloadPartIfRegistered(fader);
    takeParameterWrites(*instrument_);

    mixer_->page.undoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("100"));
    QCOMPARE(mixer_->volume(5), QStringLiteral("77"));
    QCOMPARE(fader->psBlock(), (BlockNumber{quint16(shownAfter)}));
    QCOMPARE(fader->value(), quint64(shownAfter == 5 ? 77 : 100));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].blocks.value(0), 0);
    QCOMPARE(writes[0].value, 100);

    mixer_->page.redoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("110"));
    QCOMPARE(mixer_->volume(5), QStringLiteral("77"));
    QCOMPARE(fader->psBlock(), (BlockNumber{quint16(shownAfter)}));
}

// The other kinds of entries ------------------------------------------------------------------

void TestUndo::copyAndPasteEntry()
{
    const QString k0 = mixer_->volumeKey(0), k1 = mixer_->volumeKey(1);
    mixer_->container.setValueStringByKey(k0, QStringLiteral("5"));
    mixer_->container.setValueStringByKey(k1, QStringLiteral("6"));
    mixer_->page.appendUndoBufferItem(
        CopyAndPasteUndoBufferItem(&mixer_->page, {PastedValue{k0, "1", "5"}, PastedValue{k1, "2", "6"}}));
    takeParameterWrites(*instrument_);
    const int entries = mixer_->page.undoBuffer()->items().size();

    mixer_->page.undoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("1"));
    QCOMPARE(mixer_->volume(1), QStringLiteral("2"));
    QCOMPARE(mixer_->page.units[1]->fader->value(), quint64(2)); // the page was reloaded
    QCOMPARE(takeParameterWrites(*instrument_).size(), 2);
    mixer_->page.redoCurrentData();
    QCOMPARE(mixer_->volume(0), QStringLiteral("5"));
    QCOMPARE(mixer_->page.undoBuffer()->items().size(), entries); // applying recorded nothing
}

void TestUndo::synchronizerEntry()
{
    PartsSyncButton *a = mixer_->page.units[0]->syncButton;
    PartsSyncButton *b = mixer_->page.units[1]->syncButton;
    mixer_->page.appendUndoBufferItem(SynchronizerUndoBufferItem({{a, false}, {b, true}}, {{a, true}, {b, false}}));
    mixer_->page.undoCurrentData();
    QVERIFY(!a->state());
    QVERIFY(b->state());
    QVERIFY(mixer_->page.partsSynchronizer()->groupSyncState(QStringLiteral("1")));
    mixer_->page.redoCurrentData();
    QVERIFY(a->state());
    QVERIFY(!b->state());
}

void TestUndo::drumAssignKeyEntry_data()
{
    QTest::addColumn<bool>("redo");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("clicked"); // -1: none

    QTest::newRow("undo clicks the previous") << false << 3 << 7 << 3;
    QTest::newRow("redo clicks the new") << true << 3 << 7 << 7;
    QTest::newRow("no such button") << false << 99 << 7 << -1;
}

void TestUndo::drumAssignKeyEntry()
{
    QFETCH(bool, redo);
    QFETCH(int, previous);
    QFETCH(int, next);
    QFETCH(int, clicked);

    QWidget host;
    QButtonGroup group;
    for (int id : {3, 7})
        group.addButton(new QPushButton(&host), id);
    QSignalSpy clicks(&group, SIGNAL(idClicked(int)));
    DrumAssignKeyUndoBufferItem entry(&group, previous, next);
    entry.apply(redo);
    if (clicked < 0) {
        QCOMPARE(clicks.size(), 0);
    } else {
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks[0][0].toInt(), clicked);
    }
}

TONALIS_TEST_MAIN(TestUndo)
#include "tst_undo.moc"
