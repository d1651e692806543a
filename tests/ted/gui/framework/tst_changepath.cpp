// The road of a change from a part through its page into the container, the instrument and the
// undo history, on the fixture page against the simulated instrument; the "Default" action; the
// recording half of the undo history; the bulk-dump question; faults kept inside the page.

#include <tests/support/ParameterWrites.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <ted/gui/framework/page/ActionWithEditorParts.h>
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <QSignalSpy>
#include <QTest>

using namespace fixture;
using platform::instrument::SimulatedInstrument;

namespace {

// Used just by the silent rows of bulkDumpEnabled(), as the time given to silenceAfter().
constexpr int kShortTimeoutMs = 300;

// What changes() does to the check box. The switch there plays each case, except that Refused is a
// plain toggle whose write is turned down in the onWrite hook.
enum class Change { Toggle, Reload, Repeat, Busy, NotUndoable, NotSettled, Refused, Suspended };

// (old, new) of every entry of the buffer's entry at index, which must be a parts entry.
QStringList entryTexts(UndoBuffer *buffer, int index)
{
    // QList::value() gives a null pointer for an index out of range, and dynamic_cast passes null
    // on. A missing entry and one of another kind therefore both end in the text below, and the
    // comparison fails readably instead of crashing.
    const auto *item = dynamic_cast<const EditorPartsUndoBufferItem *>(buffer->items().value(index).get());
    if (!item)
        return {QStringLiteral("not a parts entry")};
    QStringList texts;
    for (const EditorPartsUndoBufferItem::Entry &e : item->entries())
        texts << e.oldValue + QLatin1String("->") + e.newValue;
    return texts;
}

// An entry with one part and the given texts.
EditorPartsUndoBufferItem entry(EditorPartsMixin *part, const QString &oldValue, const QString &newValue)
{
    EditorPartsUndoBufferItem item;
    item.append(part, oldValue, newValue);
    return item;
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around every data row. A slot
// ending in _data feeds the slot of the same name without the ending.
class TestChangePath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toggleReachesTheInstrument();
    void changes_data();
    void changes();
    void defaultAction_data();
    void defaultAction();
    void relatedPartsShareOneEntry();
    void newValueIsTheStoredText();
    void affectedParts();
    void faultsStayInsideTheSlot_data();
    void faultsStayInsideTheSlot();

    void bufferRecording_data();
    void bufferRecording();
    void bufferSuspension();
    void buffersPerName();
    void childrenRecordInTheRoot();

    void bulkDumpEnabled_data();
    void bulkDumpEnabled();

private:
    // One simulated instrument for the whole run. Its values carry over from test to test, so a
    // test that checks a value there must set the starting point itself or expect a result that
    // does not depend on it.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestChangePath::initTestCase()
{
    // The instrument has to exist before the communicator is asked for its connection. If the
    // check fails here, Qt Test runs none of the test functions.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

void TestChangePath::init()
{
    // Taking the writes also empties the record, so messages left by an earlier row are not
    // counted in the next one.
    takeParameterWrites(*instrument_);
}

void TestChangePath::cleanup()
{
    // Takes back what bulkDumpEnabled() changes on the shared instrument. It belongs here and not
    // at the end of that test, because a failing QCOMPARE returns at once and would leave the
    // instrument silent for the tests that follow.
    instrument_->setBulkSessionEnabled(true);
    answerAgain(*instrument_);
}

// The change path -----------------------------------------------------------------------------

void TestChangePath::toggleReachesTheInstrument()
{
    BoundPage b;
    // Starts the instrument at 0, since an earlier test may have left a 1 there; the 1 read below
    // can then come from this toggle alone. Number 2 is the Work tone liveContainer() selects by
    // default.
    instrument_->setValue(PS::Tone, PS::Work, 2, kHammerEnable, {}, 0, 0);
    QSignalSpy appended(&b.page, SIGNAL(undoBufferAppended()));

    b.part->toggle();

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    const ParameterWrite &w = writes.first();
    QCOMPARE(w.category, int(PS::Tone));
    QCOMPARE(w.psId, int(kHammerEnable));
    QCOMPARE(w.value, 1);
    QCOMPARE(w.index, 0);
    QCOMPARE(w.number, 2);
    QCOMPARE(w.blocks, (BlockNumber{0, 0, 0, 0})); // a set's messages always carry four block numbers
    QCOMPARE(w.memType, int(PS::Work));
    QCOMPARE(instrument_->value(PS::Tone, PS::Work, 2, kHammerEnable, {}, 0), 1);
    QCOMPARE(b.container->valueString(kHammerEnable, {}, 0), "1");

    // Index 0 holds the null item, so a single recorded change makes two items and moves the
    // current index to 1.
    QCOMPARE(b.buffer()->items().size(), 2);
    QCOMPARE(b.buffer()->currentIndex(), 1);
    const std::shared_ptr<UndoBufferItem> recorded = b.buffer()->items().at(1);
    QVERIFY(recorded->isValid());
    QVERIFY(recorded->time.isValid());
    // The page's change was stamped on its way into the buffer: it carries a time and points back
    // to the buffer that holds it.
    QCOMPARE(recorded->owner, b.buffer());
    QCOMPARE(entryTexts(b.buffer(), 1), QStringList{"0->1"});
    QCOMPARE(appended.size(), 1);
}

void TestChangePath::changes_data()
{
    // The two counts differ on purpose: pageWrites is taken in the page's hook, writes at the
    // instrument. A refused change reaches the first but not the second, giving 1 and 0.
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("pageWrites"); // calls of the page's write
    QTest::addColumn<int>("writes");     // messages to the instrument
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("entries");

    QTest::newRow("toggle") << Change::Toggle << 1 << 1 << "1" << 1;
    QTest::newRow("a reload sends and records nothing") << Change::Reload << 0 << 0 << "1" << 0;
    // The box is unchecked and reports 0 again. That is written and sent, but the entry would read
    // 0->0, which does not count as a change.
    QTest::newRow("a repeated value is sent, not recorded") << Change::Repeat << 1 << 1 << "0" << 0;
    // A null text, unlike an empty one, means that the container must not hold the key at all.
    QTest::newRow("dropped while busy") << Change::Busy << 0 << 0 << QString() << 0;
    QTest::newRow("a part that is not undoable") << Change::NotUndoable << 1 << 1 << "1" << 0;
    QTest::newRow("a part still being dragged") << Change::NotSettled << 1 << 1 << "1" << 0;
    QTest::newRow("a write the page refuses") << Change::Refused << 1 << 0 << QString() << 0;
    QTest::newRow("recording suspended") << Change::Suspended << 1 << 1 << "1" << 0;
}

void TestChangePath::changes()
{
    QFETCH(Change, change);
    QFETCH(int, pageWrites);
    QFETCH(int, writes);
    QFETCH(QString, stored);
    QFETCH(int, entries);

    BoundPage b;
    // Drops anything that building the page may have sent, so that only the change under test is
    // counted.
    takeParameterWrites(*instrument_);
    int pageWriteCount = 0;
    // Counts the call, then forwards it to the base class. For Refused the && stops before the
    // base call, so nothing is stored or sent. The qualified name matters: a plain virtual call
    // would land in FixturePage's override, which calls this hook again without end.
    b.page.onWrite = [&](QWidget *partWidget, const QString &value) {
        ++pageWriteCount;
        return change != Change::Refused && b.page.EditorWidgetBase::setPsDataValueFromParts(partWidget, value);
    };
    switch (change) {
    case Change::Toggle:
        b.part->toggle();
        break;
    case Change::Reload:
        // The final false stores the value without sending it. The reload then changes the box,
        // which reports that change too; the zero counts show that the page does not take its own
        // reload for a user's change.
        b.container->setValueString(QStringLiteral("1"), kHammerEnable, {}, 0, false);
        b.page.reloadAllParts();
        QVERIFY(b.part->isChecked());
        break;
    case Change::Repeat:
        b.part->reportAgain();
        break;
    case Change::Busy:
        // Busy covers the toggle alone and ends before the checks, so the missing key shows that
        // the change was dropped and not merely put off until endBusy().
        b.container->beginBusy();
        b.part->toggle();
        b.container->endBusy();
        break;
    case Change::NotUndoable:
        b.part->undoable = false;
        b.part->toggle();
        break;
    case Change::NotSettled:
        b.part->settled = false;
        b.part->toggle();
        break;
    case Change::Refused:
        b.part->toggle();
        break;
    case Change::Suspended:
        b.page.suspendUndoRecording();
        b.part->toggle();
        b.page.resumeUndoRecording();
        break;
    }

    QCOMPARE(pageWriteCount, pageWrites);
    QCOMPARE(takeParameterWrites(*instrument_).size(), writes);
    // Asks for the key itself, because valueString() answers with the parameter's default when the
    // key is absent and so could not tell "never written" from "written as 0".
    QCOMPARE(b.container->containsKey(b.page.psDataKey(b.part)), !stored.isNull());
    if (!stored.isNull())
        QCOMPARE(b.container->valueStringByKey(b.page.psDataKey(b.part)), stored);
    QCOMPARE(b.buffer()->items().size(), 1 + entries);
}

void TestChangePath::defaultAction_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("entry");

    // At the default the action still writes and sends, but 0->0 leaves no entry in the history.
    QTest::newRow("at the default") << "0" << QStringList{};
    QTest::newRow("away from the default") << "1" << QStringList{"1->0"};
}

void TestChangePath::defaultAction()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, entry);

    BoundPage b;
    b.container->setValueString(stored, kHammerEnable, {}, 0, false);
    b.page.reloadAllParts();
    // The test relies on "Default" being the first action of the part's menu. An empty menu gives
    // null here and fails the next check.
    auto *action = qobject_cast<ActionWithEditorParts *>(b.part->partsMenu.actions().value(0));
    QVERIFY(action);

    action->trigger();

    QCOMPARE(b.container->valueString(kHammerEnable, {}, 0), "0");
    QVERIFY(!b.part->isChecked());
    // Only asks for some message, not for a number of them; the value at the instrument is what
    // counts.
    QVERIFY(!takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(instrument_->value(PS::Tone, PS::Work, 2, kHammerEnable, {}, 0), 0);
    QCOMPARE(b.buffer()->items().size(), 1 + int(!entry.isEmpty()));
    if (!entry.isEmpty())
        QCOMPARE(entryTexts(b.buffer(), 1), entry);
}

void TestChangePath::relatedPartsShareOneEntry()
{
    BoundPage b;
    auto *lid = new TestCheckPart(&b.page);
    b.page.registerParts(lid, kLidEnable, {}, 0);
    // The hammer switch writes both parameters.
    b.page.related.insert(b.part, {b.part, lid});
    // Stands in for the page's own write, so both messages come from the two sending calls here.
    // The undo entry covers the lid only because the related list above names it.
    b.page.onWrite = [&](QWidget *, const QString &value) {
        b.container->setValueString(value, kHammerEnable, {}, 0, true);
        b.container->setValueString(value, kLidEnable, {}, 0, true);
        return true;
    };

    b.part->toggle();

    QCOMPARE(b.buffer()->items().size(), 2);
    QCOMPARE(entryTexts(b.buffer(), 1), (QStringList{"0->1", "0->1"}));
    // Needs no null check: entryTexts() has just failed the test if this were not a parts entry
    // with two changes.
    const auto *item = dynamic_cast<const EditorPartsUndoBufferItem *>(b.buffer()->items().at(1).get());
    QCOMPARE(item->entries().at(1).part, lid);
    QCOMPARE(takeParameterWrites(*instrument_).size(), 2);
}

void TestChangePath::newValueIsTheStoredText()
{
    BoundPage b;
    auto *level = new TestCheckPart(&b.page);
    b.page.registerParts(level, kLevel, {}, 0);
    // The page stores twice what the part shows, as a converting page would.
    b.page.onWrite = [&](QWidget *, const QString &value) {
        // The text 5 from the part is stored as 10, and 10 is what the entry must show. The new
        // value is thus read back from the container, not taken from the signal.
        b.container->setValueString(QString::number(value.toInt() * 2), kLevel, {}, 0, true);
        return true;
    };

    // Emitted by hand because the check box itself could report only 0 or 1.
    emit level->psDataChangeRequired(QStringLiteral("5"));

    QCOMPARE(entryTexts(b.buffer(), 1), QStringList{"100->10"}); // old: the default of the absent key
}

void TestChangePath::affectedParts()
{
    BoundPage b;
    auto *lid = new TestCheckPart(&b.page);
    b.page.registerParts(lid, kLidEnable, {}, 0);
    // Without an entry in related, relatedParts() falls back to the part alone.
    QCOMPARE(b.page.affectedParts(b.part), QSet<EditorPartsMixin *>{b.part});
    // The lid is named twice, yet the result holds two parts: duplicates collapse, and the order
    // plays no role in comparing sets.
    b.page.related.insert(b.part, {lid, b.part, lid});
    QCOMPARE(b.page.affectedParts(b.part), (QSet<EditorPartsMixin *>{b.part, lid}));
}

void TestChangePath::faultsStayInsideTheSlot_data()
{
    QTest::addColumn<bool>("throughDefault");
    QTest::addColumn<bool>("text");
    QTest::addColumn<QString>("trace");

    // A thrown QString appears in the trace with its text. The int thrown in the other rows has
    // none, so there the trace is recognised by the name of the parameter.
    QTest::newRow("change, a text") << false << true << "Failed to Set Value: Sideways";
    QTest::newRow("change, anything else") << false << false << "|TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE|0";
    QTest::newRow("Default, a text") << true << true << "Failed to Set Value: Sideways";
    QTest::newRow("Default, anything else") << true << false << "|TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE|0";
}

void TestChangePath::faultsStayInsideTheSlot()
{
    QFETCH(bool, throughDefault);
    QFETCH(bool, text);
    QFETCH(QString, trace);

    BoundPage b;
    const auto fail = [text] {
        if (text)
            throw QStringLiteral("Sideways");
        throw 3;
    };
    // The return is never reached, as fail() throws on both of its paths; it is there for the
    // declared bool result.
    b.page.onWrite = [fail](QWidget *, const QString &) -> bool { fail(); return true; };
    // FixturePage calls this before the base class's partsToDefault(), so the Default rows fail
    // before anything is reset.
    b.page.onDefault = [fail](EditorPartsMixin *) { fail(); };

    TraceCatcher catcher;
    if (throughDefault)
        b.part->partsMenu.actions().value(0)->trigger();
    else
        b.part->toggle();

    QCOMPARE(TraceCatcher::linesWith(trace).size(), 1);
    QCOMPARE(b.buffer()->items().size(), 1);
    // The fault must not leave the container busy, or every later change would be dropped as in
    // the Busy row of changes().
    QVERIFY(!b.container->isBusy());
}

// The undo recording --------------------------------------------------------------------------

void TestChangePath::bufferRecording_data()
{
    QTest::addColumn<QStringList>("entries"); // "old->new", a trailing "~" marks a part being dragged
    QTest::addColumn<bool>("recorded");

    QTest::newRow("one change") << QStringList{"0->1"} << true;
    QTest::newRow("no entries") << QStringList{} << false;
    QTest::newRow("nothing changed") << QStringList{"1->1", "a->a"} << false;
    // One real change is enough to record the item, and the unchanged entry stays in it: two
    // entries go in and two are found in the copy.
    QTest::newRow("one of two changed") << QStringList{"1->1", "a->b"} << true;
    // A single part still being dragged holds back the whole item, even though the other entry is
    // a finished change.
    QTest::newRow("a part being dragged") << QStringList{"0->1", "0->1~"} << false;
}

void TestChangePath::bufferRecording()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, recorded);

    TestCheckPart settled;
    TestCheckPart dragged;
    dragged.settled = false;
    EditorPartsUndoBufferItem item;
    for (QString e : entries) {
        const bool drag = e.endsWith(u'~');
        e.remove(u'~');
        // For "0->1~" the mark is already removed, so the sections are "0" and "1", and the part
        // is the one whose isValueSettled() says false.
        item.append(drag ? &dragged : &settled, e.section(QStringLiteral("->"), 0, 0), e.section(QStringLiteral("->"), 1));
    }
    QCOMPARE(item.isValid(), recorded);

    UndoBuffer buffer;
    QSignalSpy appended(&buffer, SIGNAL(appended()));
    buffer.append(item);
    QCOMPARE(buffer.items().size(), 1 + int(recorded));
    QCOMPARE(appended.size(), int(recorded));
    // Compares pointers: the first item is the shared null item itself, whether or not anything
    // was recorded.
    QCOMPARE(buffer.items().first(), UndoBuffer::nullItem());
    if (recorded) {
        const UndoBufferItem *copy = buffer.items().last().get();
        QVERIFY(copy != &item);
        QCOMPARE(copy->owner, &buffer);
        QVERIFY(copy->time.isValid());
        QVERIFY(!item.time.isValid()); // the copy is stamped, not the item handed over
        QCOMPARE(entryTexts(&buffer, 1).size(), entries.size());
        // Cloning leaves time and owner behind; each buffer stamps its own copy.
        std::unique_ptr<UndoBufferItem> clone(copy->clone());
        QVERIFY(!clone->time.isValid());
        QCOMPARE(clone->owner, nullptr);
    }

    // Created only now, so that it counts the signal of clear() and nothing from the append above.
    QSignalSpy changed(&buffer, SIGNAL(changed()));
    buffer.clear();
    QCOMPARE(buffer.items(), QList<std::shared_ptr<UndoBufferItem>>{UndoBuffer::nullItem()});
    QCOMPARE(buffer.currentIndex(), 0);
    QCOMPARE(changed.size(), 1);
}

void TestChangePath::bufferSuspension()
{
    TestCheckPart part;
    const EditorPartsUndoBufferItem item = entry(&part, QStringLiteral("0"), QStringLiteral("1"));
    UndoBuffer buffer;
    UndoBuffer other;

    buffer.suspend();
    buffer.append(item);
    other.append(item);
    buffer.resume();
    buffer.resume(); // the counter stays at 0
    QVERIFY(!buffer.isSuspended());
    // Proves the comment above: had the extra resume() taken the counter to -1, this suspend()
    // would only bring it back to 0 and the buffer would still record.
    buffer.suspend();
    QVERIFY(buffer.isSuspended());
    buffer.resume();
    QCOMPARE(buffer.items().size(), 1);
    QCOMPARE(other.items().size(), 2);

    // The static pair acts on all buffers at once. Both appends are lost, so the sizes stay at 1
    // and 2 from the first half of the test.
    UndoBuffer::suspendAll();
    buffer.append(item);
    other.append(item);
    UndoBuffer::resumeAll();
    UndoBuffer::resumeAll();
    QVERIFY(!UndoBuffer::isAllSuspended());
    QCOMPARE(buffer.items().size(), 1);
    QCOMPARE(other.items().size(), 2);

    // Recording works again after the surplus resumes, both the buffer's own and the common one.
    buffer.append(item);
    QCOMPARE(buffer.items().size(), 2);
    QCOMPARE(buffer.items().first(), other.items().first()); // one null item for all buffers
}

void TestChangePath::buffersPerName()
{
    BoundPage b;
    b.container->name = QStringLiteral("Grand");
    QSignalSpy changed(&b.page, SIGNAL(undoBufferChanged()));
    // The container's name selects the history, so the page is asked for its buffer anew after
    // every renaming.
    UndoBuffer *grand = b.buffer();
    b.part->toggle();
    QCOMPARE(grand->items().size(), 2);

    b.container->name = QStringLiteral("Upright");
    UndoBuffer *upright = b.buffer();
    QVERIFY(upright != grand);
    QCOMPARE(upright->items().size(), 1); // a fresh history under the new name

    b.container->name = QStringLiteral("Grand");
    QCOMPARE(b.buffer(), grand);
    QCOMPARE(grand->items().size(), 2); // the old history is back

    b.page.clearUndoBuffer();
    QCOMPARE(grand->items().size(), 1);
    // The spy has been listening since before the toggle, so a count of 1 also shows that neither
    // recording nor switching names emits this signal.
    QCOMPARE(changed.size(), 1);
}

void TestChangePath::childrenRecordInTheRoot()
{
    BoundPage b;
    auto *child = new FixturePage(&b.page);
    auto *childPart = new TestCheckPart(child);
    // Set before addChildEditor(), because the test makes no later call of its own that would get
    // the child's part registered.
    child->onSetup = [childPart](FixturePage *p) { p->registerParts(childPart, kLidEnable, {}, 0); };
    b.page.addChildEditor(child);
    QSignalSpy rootAppended(&b.page, SIGNAL(undoBufferAppended()));
    QSignalSpy childAppended(child, SIGNAL(undoBufferAppended()));

    childPart->toggle();

    QCOMPARE(child->undoBuffer(), b.buffer());
    QCOMPARE(b.buffer()->items().size(), 2);
    // The child's change is announced by the root, whose history received it, and not by the child
    // as well.
    QCOMPARE(rootAppended.size(), 1);
    QCOMPARE(childAppended.size(), 0);

    child->suspendUndoRecording(); // suspends the root's buffer
    QVERIFY(b.buffer()->isSuspended());
    child->resumeUndoRecording();
}

// The bulk-dump question ----------------------------------------------------------------------

void TestChangePath::bulkDumpEnabled_data()
{
    QTest::addColumn<int>("instrument"); // 1 on, 0 off, -1 silent
    QTest::addColumn<bool>("fromChild");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("disabledSignals");
    QTest::addColumn<int>("communicationSignals");

    QTest::newRow("on") << 1 << false << true << 0 << 0;
    // Off and silent both answer false and differ only in the signal: an instrument that says no
    // is reported as disabled, one that does not answer as a communication error.
    QTest::newRow("off") << 0 << false << false << 1 << 0;
    QTest::newRow("silent") << -1 << false << false << 0 << 1;
    QTest::newRow("off, asked by a child") << 0 << true << false << 1 << 0;
    QTest::newRow("silent, asked by a child") << -1 << true << false << 0 << 1;
}

void TestChangePath::bulkDumpEnabled()
{
    QFETCH(int, instrument);
    QFETCH(bool, fromChild);
    QFETCH(bool, enabled);
    QFETCH(int, disabledSignals);
    QFETCH(int, communicationSignals);

    BoundPage b;
    auto *child = new FixturePage(&b.page);
    b.page.addChildEditor(child);
    // SIGNAL() takes the name as text, so it must match the declared spelling letter for letter. A
    // mismatch is not caught by the compiler; the spy would just stay at 0.
    QSignalSpy disabled(&b.page, SIGNAL(bulkDumpDisalbedErrorOccured()));
    QSignalSpy communication(&b.page, SIGNAL(communicationErrorOccured()));
    // For -1 the session stays enabled, so the silence set up next is the only reason for the
    // failure.
    instrument_->setBulkSessionEnabled(instrument != 0);
    if (instrument < 0)
        silenceAfter(*instrument_, 0, kShortTimeoutMs);

    EditorWidgetBase *asked = fromChild ? static_cast<EditorWidgetBase *>(child) : &b.page;
    QCOMPARE(asked->isBulkDumpEnabled(), enabled);
    // Both spies sit on the root page, also when the child is asked: the rows with a child show
    // that its errors surface at the root.
    QCOMPARE(disabled.size(), disabledSignals);
    QCOMPARE(communication.size(), communicationSignals);
}

TONALIS_TEST_MAIN(TestChangePath)
#include "tst_changepath.moc"
