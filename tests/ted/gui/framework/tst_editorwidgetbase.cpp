// The editor page base and the parts' interface on a small fixture page against the simulated
// instrument: registration, reloads and their lock, failed values, item lists, adoption,
// propagation, the wheel inside a scroll area, unit stepping, the parts' menus and bindings.

#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/ActionWithEditorParts.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace fixture;
using platform::instrument::SimulatedInstrument;

// Makes block numbers known to Qt's meta-type system, through which the test tables carry their
// columns; reloadByKeyFollowsTheBinding_data and psBlock_data both have such a column.
Q_DECLARE_METATYPE(BlockNumber)

namespace {

// Selects the call that reloadLock makes, so that one test body can hold three ways of reloading
// against the same lock. IfRegistered differs in its result: it reloads the page's own part and
// leaves the child's alone.
enum class Reload { All, IfRegistered, ByKey };

} // namespace

// Qt Test runs the slots in the order declared and fills each test's rows from the slot of the
// same name ending in _data, calling the test and init() once per row. A test builds its own page
// and container, so what passes from one to the next is mainly the shared instrument, whose
// recorded writes init() takes away.
class TestEditorWidgetBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void registrationShowsNothing();
    void registrationBindsThePart();
    void attribOverrideReachesThePart();
    void reloadShows_data();
    void reloadShows();
    void reloadLock_data();
    void reloadLock();
    void reloadDoesNotWriteBack();
    void reloadByKeyReachesTheKeysParts_data();
    void reloadByKeyReachesTheKeysParts();
    void reloadByKeyFollowsTheBinding_data();
    void reloadByKeyFollowsTheBinding();
    void readValueRedrawsWhatItChanges_data();
    void readValueRedrawsWhatItChanges();
    void unshowableTexts_data();
    void unshowableTexts();
    void itemLists();
    void adoption();
    void laterSetup_data();
    void laterSetup();
    void firstShowSetup_data();
    void firstShowSetup();
    void childSignalsReachTheRoot();
    void propagation();
    void propagationThroughUnitsOfOtherContainers();
    void wheelInScrollArea_data();
    void wheelInScrollArea();
    void unitSteps_data();
    void unitSteps();
    void partMenu_data();
    void partMenu();
    void styleSheet();
    void psBlock_data();
    void psBlock();
    void retargetedPartShowsTheNewElement();
    void closeReportsAcceptance();
    void withoutContainer();

private:
    // Made once in initTestCase and kept for the whole run. Tests that claim nothing was sent ask
    // it through takeParameterWrites, which is why it has to outlive every page they build.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestEditorWidgetBase::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    // A failure in initTestCase stops Qt Test from running any test. That matters here, because
    // without a connection the many checks for an empty list of writes would prove nothing.
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestEditorWidgetBase::init()
{
    // Takes the writes left by the test or row before, so that a later isEmpty() check speaks only
    // of what its own test sent.
    takeParameterWrites(*instrument_);
}

// Registration --------------------------------------------------------------------------------

void TestEditorWidgetBase::registrationShowsNothing()
{
    auto container = liveContainer();
    // The value is stored before the part is registered. The box that is still unchecked after
    // registerParts therefore shows that registration binds without displaying, and that it takes
    // a reload to bring the "1" to the control.
    container->setValueString(QStringLiteral("1"), kHammerEnable, {}, 0, false);
    FixturePage page;
    page.setPsDataContainer(container.get());
    auto *part = new TestCheckPart(&page);
    page.registerParts(part, kHammerEnable, {}, 0);

    QVERIFY(!part->isChecked());
    QCOMPARE(part->lastValue, "0");

    page.reloadAllParts();
    QVERIFY(part->isChecked());
}

void TestEditorWidgetBase::registrationBindsThePart()
{
    BoundPage b;
    auto *part = new TestCheckPart(&b.page);
    b.page.registerParts(part, kPitchRate, {2}, 1);
    QCOMPARE(part->owner, &b.page);
    QCOMPARE(part->psidProperty(), QVariant(uint(kPitchRate)));
    QCOMPARE(part->property(kPsIndexProperty), QVariant(1));
    QCOMPARE(part->psBlock(), BlockNumber{2});
    // A key is block, parameter name and index joined by bars: block {2} and index 1 give
    // "2|...|1". With an empty block the key starts with the bar, as in "|TONE_TONE_LEVEL|0" in
    // the propagation tests.
    QCOMPARE(part->psDataKey(b.container.get()), "2|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|1");
    QCOMPARE(b.page.psDataKey(part), "2|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|1");
    // The limit comes from the parameter's attributes, which registration hands to the part. The
    // next test replaces them for a single key and gets 77 the same way.
    QCOMPARE(part->attribMax, 1023);
    // With this policy a right click becomes the signal customContextMenuRequested, which partMenu
    // emits by hand to open the part's menu.
    QCOMPARE(part->contextMenuPolicy(), Qt::CustomContextMenu);
    // Without mouse tracking a widget gets move events only while a button is held, and a plain
    // move over the part could not arm it for the wheel, as wheelInScrollArea expects.
    QVERIFY(part->hasMouseTracking());
    // The fixture has already registered its own part, so the list has two entries, in the order
    // of registration.
    QCOMPARE(b.page.parts(), (QList<EditorPartsMixin *>{b.part, part}));
}

void TestEditorWidgetBase::attribOverrideReachesThePart()
{
    kub::ted::data::PsParameterAttribRecord record;
    record.max = 77;
    const QString key = PsDataContainer::makeKey(PS::Tone, kPitchRate, {1}, 9);
    // The override is set by a static call before any page exists, and registration then picks it
    // up by key. Being static, it is not tied to this test's container; block 1 with index 9 is a
    // key that no other test here uses.
    PsDataContainer::setAttribOverride(key, record);
    BoundPage b;
    auto *part = new TestCheckPart(&b.page);
    b.page.registerParts(part, kPitchRate, {1}, 9);
    QCOMPARE(part->attribMax, 77);
}

void TestEditorWidgetBase::reloadShows_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<uint>("psId");
    // Three cases share this column: a null QString means nothing is stored, the word "null" means
    // a null text is stored, and "" means an empty text is stored. The test tells them apart
    // before it writes.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("stored text") << true << kHammerEnable << "1" << "1";
    QTest::newRow("absent key: default 1") << true << kNoiseEnable << QString() << "1";
    QTest::newRow("absent key: default 0") << true << kHammerEnable << QString() << "0";
    // A null text stored falls back to the page's default, an empty one is shown as it is.
    QTest::newRow("stored null text") << true << kNoiseEnable << "null" << "1";
    QTest::newRow("stored empty text") << true << kNoiseEnable << "" << "0";
    // The parameter's default is "1", as the second row shows, so a "0" here can only come from
    // the empty text and not from the default.
    QTest::newRow("no PSID: the empty text, not the default") << false << kNoiseEnable << QString() << "0";
}

void TestEditorWidgetBase::reloadShows()
{
    QFETCH(bool, bound);
    QFETCH(uint, psId);
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    BoundPage b(psId);
    if (stored == QLatin1String("null"))
        b.container->setValueString(QString(), psId, {}, 0, false);
    else if (!stored.isNull())
        b.container->setValueString(stored, psId, {}, 0, false);
    // Clearing the property after the fixture's registration leaves a part that the page still
    // lists but that names no parameter.
    if (!bound)
        b.part->setProperty(kPsIdProperty, QVariant());
    {
        // Setting the box would otherwise be reported as a change by the user, and the page could
        // store it over the value the row has just prepared.
        const QSignalBlocker quiet(b.part);
        b.part->setChecked(shown == QLatin1String("0")); // the opposite, so that a reload shows
    }

    b.page.reloadAllParts();
    QCOMPARE(b.part->valueString(), shown);
    // An empty result is expected in two cases only: the part has no number, or an empty text is
    // really stored. A stored null text does not count, since the page then answers with the
    // default "1".
    const bool storedEmpty = !stored.isNull() && stored.isEmpty();
    QCOMPARE(b.page.partValueOrDefault(b.part).isEmpty(), !bound || storedEmpty);
}

void TestEditorWidgetBase::reloadLock_data()
{
    QTest::addColumn<Reload>("reload");
    QTest::newRow("reloadAllParts") << Reload::All;
    QTest::newRow("reloadPartIfRegistered") << Reload::IfRegistered;
    QTest::newRow("reloadPartsByKey") << Reload::ByKey;
}

void TestEditorWidgetBase::reloadLock()
{
    QFETCH(Reload, reload);
    BoundPage b;
    auto *child = new FixturePage(&b.page);
    auto *childPart = new TestCheckPart(child);
    // The child's parts are registered in its set-up, which addChildEditor runs, so this handler
    // has to be in place before the adoption.
    child->onSetup = [childPart](FixturePage *p) { p->registerParts(childPart, kHammerEnable, {}, 0); };
    b.page.addChildEditor(child);
    // Stored after the adoption, so neither box shows the "1" yet and whatever turns a box on is
    // the reload under test.
    b.container->setValueString(QStringLiteral("1"), kHammerEnable, {}, 0, false);
    const auto run = [&] {
        switch (reload) {
        case Reload::All: b.page.reloadAllParts(); break;
        case Reload::IfRegistered: b.page.reloadPartIfRegistered(b.part); break;
        // The child's part is bound to the same parameter, block and index as the page's own, so
        // this one key should reach both of them.
        case Reload::ByKey: b.page.reloadPartsByKey(b.page.psDataKey(b.part)); break;
        }
    };

    b.page.lockReload();
    QVERIFY(b.page.isReloadLocked());
    run();
    QVERIFY(!b.part->isChecked());
    QVERIFY(!childPart->isChecked());

    b.page.unlockReload();
    // One unlock more than there were locks. The count goes 1, 0, 0 and the next lock makes it 1;
    // if it fell to -1, that lock would only bring it back to 0 and the page would go on
    // reloading.
    b.page.unlockReload();
    QVERIFY(!b.page.isReloadLocked());
    b.page.lockReload(); // one lock after two unlocks locks: the counter stayed at 0
    QVERIFY(b.page.isReloadLocked());
    b.page.unlockReload();

    run();
    QVERIFY(b.part->isChecked());
    QCOMPARE(childPart->isChecked(), reload != Reload::IfRegistered); // the children are not searched
}

void TestEditorWidgetBase::reloadDoesNotWriteBack()
{
    BoundPage b;
    b.container->setValueString(QStringLiteral("1"), kHammerEnable, {}, 0, false);
    QSignalSpy reported(b.part, SIGNAL(psDataChangeRequired(QString)));
    QSignalSpy changed(b.container.get(), SIGNAL(changed()));
    b.page.reloadAllParts();
    // The part itself does report, because the reload turned its box from off to on. With no
    // change seen in the container on the next line, this shows that the page drops the report,
    // not that there was none.
    QCOMPARE(reported.size(), 1);
    QCOMPARE(changed.size(), 0);
    // The busy mark must not outlast the reload, or later code would take the container for one
    // still being filled.
    QVERIFY(!b.container->isBusy());
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestEditorWidgetBase::reloadByKeyReachesTheKeysParts_data()
{
    // The first two columns say where the child's part is bound, the third which parameter's key
    // is asked for. The key is always built with an empty block and index 0, so the row with index
    // 1 differs from it in the last field alone.
    QTest::addColumn<uint>("psId");
    QTest::addColumn<uint>("index");
    QTest::addColumn<uint>("askedPsId");
    QTest::addColumn<bool>("reloaded");

    // A number past the category's table has no name: its key names no parameter.
    const uint pastTable = 500;
    QTest::newRow("its key") << kHammerEnable << 0u << kHammerEnable << true;
    QTest::newRow("another element's key") << kHammerEnable << 1u << kHammerEnable << false;
    QTest::newRow("another parameter's key") << kLidEnable << 0u << kHammerEnable << false;
    // Part and request are built from the same number, so their keys agree although no parameter
    // name stands behind them, and the reload still has to find the part.
    QTest::newRow("a key naming no parameter") << pastTable << 0u << pastTable << true;
}

// The part shows its stored value when the key asked for is the part's own, in a child too.
void TestEditorWidgetBase::reloadByKeyReachesTheKeysParts()
{
    QFETCH(uint, psId);
    QFETCH(uint, index);
    QFETCH(uint, askedPsId);
    QFETCH(bool, reloaded);

    BoundPage b;
    auto *child = new FixturePage(&b.page);
    auto *childPart = new TestCheckPart(child);
    child->onSetup = [&](FixturePage *p) { p->registerParts(childPart, psId, {}, int(index)); };
    b.page.addChildEditor(child);
    // The "1" goes under the part's own key even where another key is asked for. A part reloaded
    // by mistake would therefore turn its box on and fail the row.
    b.container->setValueString(QStringLiteral("1"), psId, {}, index, false);

    b.page.reloadPartsByKey(b.container->key(askedPsId, {}, 0));
    QCOMPARE(childPart->isChecked(), reloaded);
}

void TestEditorWidgetBase::reloadByKeyFollowsTheBinding_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<uint>("askedPsId");
    QTest::addColumn<BlockNumber>("askedBlock");
    QTest::addColumn<bool>("reloaded");

    QTest::newRow("registered after a lookup") << "register" << kLidEnable << BlockNumber{} << true;
    QTest::newRow("given another number: its new key") << "number" << kLidEnable << BlockNumber{} << true;
    QTest::newRow("given another number: its old key") << "number" << kHammerEnable << BlockNumber{} << false;
    QTest::newRow("moved to another block: its new key") << "block" << kPitchRate << BlockNumber{1} << true;
    QTest::newRow("moved to another block: its old key") << "block" << kPitchRate << BlockNumber{0} << false;
    QTest::newRow("forgotten") << "forget" << kHammerEnable << BlockNumber{} << false;
}

// A page finds a key's parts through an index it keeps: a part bound, re-bound or forgotten after
// a lookup is found where it points now, and only there.
void TestEditorWidgetBase::reloadByKeyFollowsTheBinding()
{
    QFETCH(QString, change);
    QFETCH(uint, askedPsId);
    QFETCH(BlockNumber, askedBlock);
    QFETCH(bool, reloaded);

    BoundPage b(change == "block" ? kPitchRate : kHammerEnable);
    // The part starts on block 0 here, so that the later move to block 1 changes its key and
    // nothing else about it.
    if (change == "block")
        b.part->setPsBlock({0});
    // All four keys start at "0", so no default can check a box; only the "1" stored further down,
    // under the key asked for, can do that.
    for (const auto &[psId, block] : {std::pair{kHammerEnable, BlockNumber{}}, std::pair{kLidEnable, BlockNumber{}},
                                      std::pair{kPitchRate, BlockNumber{0}}, std::pair{kPitchRate, BlockNumber{1}}})
        b.container->setValueString(QStringLiteral("0"), psId, block, 0, false);
    // This first lookup makes the page fill its index before the binding changes. Without it the
    // rows would only test an index built after the change, which could not be out of date.
    b.page.reloadPartsByKey(b.page.psDataKey(b.part));

    TestCheckPart *part = b.part;
    if (change == "register") {
        part = new TestCheckPart(&b.page);
        b.page.registerParts(part, kLidEnable, {}, 0);
    } else if (change == "number") {
        // The number is changed on the part directly and the page is not told by a call, yet its
        // next lookup has to go by the new key. The block change below works the same way.
        part->setProperty(kPsIdProperty, kLidEnable);
    } else if (change == "block") {
        part->setPsBlock({1});
    } else {
        // The "1" stored below is for the very parameter this part was bound to, so a page that
        // still found the part would check its box.
        b.page.forgetPart(part);
    }
    b.container->setValueString(QStringLiteral("1"), askedPsId, askedBlock, 0, false);

    b.page.reloadPartsByKey(b.container->key(askedPsId, askedBlock, 0));
    QCOMPARE(part->isChecked(), reloaded);
}

void TestEditorWidgetBase::readValueRedrawsWhatItChanges_data()
{
    QTest::addColumn<QString>("stored"); // null: the set does not hold the value
    QTest::addColumn<bool>("shownChecked");
    QTest::addColumn<uint>("read");
    QTest::addColumn<bool>("redrawn");

    QTest::newRow("a changed value") << "0" << false << 1u << true;
    QTest::newRow("an unchanged value") << "1" << true << 1u << false;
    // Comparing only the stored and the read value would miss this case: both are "1" while the
    // box shows off, so what the control shows has to be compared as well.
    QTest::newRow("an unchanged value shown otherwise") << "1" << false << 1u << true;
    // Nothing is stored and the parameter's default is "0", the same as the value read. The redraw
    // is due only because the box was set to on.
    QTest::newRow("a value not held, shown otherwise") << QString() << true << 0u << true;
    QTest::newRow("a value not held, shown as read") << QString() << false << 0u << false;
}

// A read value is stored, an equal one too (the undo watch sees the write); a control of the key
// is redrawn where the value changed or where it shows something else, in a child too.
void TestEditorWidgetBase::readValueRedrawsWhatItChanges()
{
    QFETCH(QString, stored);
    QFETCH(bool, shownChecked);
    QFETCH(uint, read);
    QFETCH(bool, redrawn);

    BoundPage b;
    auto *child = new FixturePage(&b.page);
    auto *childPart = new TestCheckPart(child);
    child->onSetup = [childPart](FixturePage *p) { p->registerParts(childPart, kHammerEnable, {}, 0); };
    b.page.addChildEditor(child);
    if (!stored.isNull())
        b.container->setValueString(stored, kHammerEnable, {}, 0, false);
    // The boxes are set after the adoption and after the value is stored, since a reload in
    // between could undo the setting. Their signals are blocked so that the setting is not stored
    // as a change.
    for (TestCheckPart *part : {b.part, childPart}) {
        const QSignalBlocker quiet(part);
        part->setChecked(shownChecked);
    }
    // Earlier reloads, such as the one at adoption, may have left entries in these lists. Emptied
    // here, they count only what showReadValue causes.
    b.page.reloaded.clear();
    child->reloaded.clear();

    b.page.showReadValue(b.page.psDataKey(b.part), read);

    // Checked apart from the value because valueString alone might answer with a default: in the
    // rows where nothing was held, a read "0" must still end up stored in the set.
    QVERIFY(b.container->contains(kHammerEnable, {}, 0));
    QCOMPARE(b.container->valueString(kHammerEnable, {}, 0), QString::number(read));
    QCOMPARE(b.page.reloaded.size(), redrawn ? 1 : 0);
    QCOMPARE(child->reloaded.size(), redrawn ? 1 : 0);
    QCOMPARE(b.part->isChecked(), read == 1);
    QCOMPARE(childPart->isChecked(), read == 1);
    // The value came from the instrument, so showing it must not send it back there.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestEditorWidgetBase::unshowableTexts_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("traces");

    // Both boxes offer the two items of this parameter's list, and a text that is not among them
    // cannot be selected. Each such text is expected to leave one trace line.
    QTest::newRow("all showable") << QStringList{"Pre DSP", "Post DSP"} << 0;
    QTest::newRow("one unshowable") << QStringList{"Pre DSP", "Sideways"} << 1;
    QTest::newRow("both unshowable") << QStringList{"Up", "Down"} << 2;
}

void TestEditorWidgetBase::unshowableTexts()
{
    QFETCH(QStringList, stored);
    QFETCH(int, traces);

    BoundPage b;
    auto *first = new EditorPartsComboBox(&b.page);
    auto *second = new EditorPartsComboBox(&b.page);
    // Registered last on purpose: its box can only turn on if the reload goes on past the two
    // combo boxes, even when both of them fail.
    auto *last = new TestCheckPart(&b.page);
    b.page.registerParts(first, kDspPan, {}, 0);
    b.page.registerParts(second, kDspPan, {1}, 0);
    b.page.registerParts(last, kLidEnable, {}, 0);
    b.container->setValueString(stored.at(0), kDspPan, {}, 0, false);
    b.container->setValueString(stored.at(1), kDspPan, {1}, 0, false);
    b.container->setValueString(QStringLiteral("1"), kLidEnable, {}, 0, false);

    // Made just before the reload, after registering and storing, so that the lines counted are
    // those of the reload.
    TraceCatcher catcher;
    b.page.reloadAllParts();

    const QStringList lines = TraceCatcher::linesWith(QStringLiteral("Failed to Set Value: "));
    QCOMPARE(lines.size(), traces);
    if (traces == 2) {
        // The trace names the category and the key. The first box has an empty block, so its key
        // begins with the bar, while the second box's begins with "1"; this also proves that the
        // parts are reloaded in the order they were registered.
        QVERIFY2(lines.at(0).contains(QStringLiteral("Tone<Work>(2: ) |TONE_TONE_DSPPAN|0")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(0).contains(QStringLiteral("Failed to Set Value: Up")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).contains(QStringLiteral("Tone<Work>(2: ) 1|TONE_TONE_DSPPAN|0")), qPrintable(lines.at(1)));
    }
    QVERIFY(last->isChecked()); // the parts after a failed one are reloaded
    QVERIFY(!b.container->isBusy());
}

void TestEditorWidgetBase::itemLists()
{
    BoundPage b;
    auto *combo = new EditorPartsComboBox(&b.page);
    b.page.registerParts(combo, kDspPan, {}, 0);
    QCOMPARE(combo->count(), 2); // registration hands the list over
    {
        // Emptying a combo box changes its current item, which would be reported as a new value if
        // the signals were not blocked.
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
    takeParameterWrites(*instrument_);
    QSignalSpy reported(combo, SIGNAL(psDataChangeRequired(QString)));
    b.page.reloadListsRecursively();
    QCOMPARE(combo->itemText(1), "Post DSP");
    // Filling the empty box selects an item and so reports a value. This check gives the next one
    // its meaning: a report was made, and the page kept it from the instrument.
    QVERIFY(!reported.isEmpty());
    QVERIFY(takeParameterWrites(*instrument_).isEmpty()); // the lists' reports are not written
}

// Adoption ------------------------------------------------------------------------------------

void TestEditorWidgetBase::adoption()
{
    BoundPage b;
    b.container->setValueString(QStringLiteral("1"), kLidEnable, {}, 0, false);
    auto *child = new FixturePage(&b.page);
    auto *childPart = new TestCheckPart(child);
    // The label gives the child's layout a minimum size of its own, so that the size checks below
    // compare against something the adoption had to work out.
    auto *label = new QLabel(QStringLiteral("A label wide enough to matter"), child);
    (new QVBoxLayout(child))->addWidget(label);
    PsDataContainer *containerAtSetup = nullptr;
    EditorWidgetBase *undoRootAtSetup = nullptr;
    EditorWidgetBase *clipboardRootAtSetup = nullptr;
    // The three pointers are read inside the set-up because that is when the child registers its
    // parts: container, undo root and clipboard root must already be passed down by then, not only
    // once addChildEditor returns.
    child->onSetup = [&](FixturePage *p) {
        containerAtSetup = p->psDataContainer();
        undoRootAtSetup = p->undoRoot();
        clipboardRootAtSetup = p->clipboardRoot();
        p->registerParts(childPart, kLidEnable, {}, 0);
    };

    b.page.addChildEditor(child);

    QCOMPARE(containerAtSetup, b.container.get());
    QCOMPARE(undoRootAtSetup, &b.page);
    QCOMPARE(clipboardRootAtSetup, &b.page);
    QCOMPARE(child->parentEditor(), &b.page);
    QCOMPARE(b.page.childEditors(), QList<EditorWidgetBase *>{child});
    QCOMPARE(child->minimumSize(), child->minimumSizeHint());
    QCOMPARE(child->size(), child->minimumSizeHint());
    QVERIFY(!childPart->isChecked()); // the reload at adoption came before the child's parts
    // The page's own parts come first and the child's follow, whereas parts() lists only those
    // registered with the page itself.
    QCOMPARE(b.page.allParts(), (QList<EditorPartsMixin *>{b.part, childPart}));

    b.page.reloadAllParts();
    QVERIFY(childPart->isChecked());

    auto *detached = new FixturePage(&b.page);
    // Unlike an adopted child, a detached one becomes a window of its own in spite of its parent
    // widget, and it stays hidden until someone shows it.
    b.page.addDetachedChildEditor(detached);
    QVERIFY(detached->isWindow());
    QVERIFY(detached->isHidden());
}

namespace {

// A bound page with two tabs whose second holds a unit its set-up leaves for later.
struct LateUnitPage {
    // Has to stay the first member: members are built in the order declared, and the tab widget
    // below takes this page as its parent.
    BoundPage b;
    QTabWidget *tabs = new QTabWidget(&b.page);
    // Made without a parent because addTab gives it to the tab widget, which then deletes it.
    // Being on the second tab, it stays hidden until that tab is selected.
    QWidget *holder = new QWidget;
    // Null until makeUnit runs. The widget tree owns the unit and its part, so these pointers are
    // only for looking at them.
    FixturePage *unit = nullptr;
    TestCheckPart *unitPart = nullptr;
    // Whether the unit was made as the set-up runs: the container busy, undo suspended.
    bool madeAsSetup = false;

    LateUnitPage()
    {
        b.container->setValueString(QStringLiteral("1"), kLidEnable, {}, 0, false);
        tabs->addTab(new QWidget, QStringLiteral("first"));
        tabs->addTab(holder, QStringLiteral("second"));
        (new QVBoxLayout(&b.page))->addWidget(tabs);
    }

    // The late step's body: the unit, bound to the page's parameter, on the second tab.
    FixturePage *makeUnit(FixturePage *page)
    {
        // Read before anything is built, so it records the state in which the page runs the step
        // and not one that adopting the unit brings about.
        madeAsSetup = page->psDataContainer()->isBusy() && UndoBuffer::isAllSuspended();
        unit = new FixturePage(holder);
        unitPart = new TestCheckPart(unit);
        unit->onSetup = [part = unitPart](FixturePage *p) { p->registerParts(part, kLidEnable, {}, 0); };
        // Two kinds of parent meet here: the unit is a child widget of the tab's holder, but as an
        // editor it belongs to the page, from which it gets its container.
        page->addChildEditor(unit);
        (new QVBoxLayout(holder))->addWidget(unit);
        return unit;
    }
};

} // namespace

void TestEditorWidgetBase::laterSetup_data()
{
    QTest::addColumn<bool>("hostAllows");
    QTest::addColumn<bool>("shownFirst");
    QTest::newRow("no host: at once") << false << false;
    QTest::newRow("in turn") << true << false;
    QTest::newRow("shown before its turn") << true << true;
}

// A unit on an inner tab and a plain step left for later: without a host both are built in the
// set-up; with one they wait, run in order one per step, as the set-up runs (the container busy,
// undo suspended), and the unit is built and on screen as soon as its tab shows, once.
void TestEditorWidgetBase::laterSetup()
{
    QFETCH(bool, hostAllows);
    QFETCH(bool, shownFirst);
    LateUnitPage l;
    BoundPage &b = l.b;
    QList<QWidget *> finished;
    // Has to come before setupEditor: a page that has not been allowed to wait runs its later
    // steps at once within the set-up.
    if (hostAllows)
        b.page.allowLaterSetup([&finished](QWidget *built) { finished << built; });

    QStringList runs;
    b.page.onSetup = [&](FixturePage *page) {
        // The page pointer is captured by value because it is a parameter of the outer lambda and
        // is gone by the time the step runs. The other captures are locals of the test, which live
        // until the steps are done.
        page->setupLater(l.holder, [&, page]() -> QWidget * {
            runs << QStringLiteral("unit");
            return l.makeUnit(page);
        });
        page->setupLater(nullptr, [&runs]() -> QWidget * {
            runs << QStringLiteral("plain");
            return nullptr;
        });
    };
    b.page.resize(300, 200);
    b.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.page));
    b.page.setupEditor();

    if (!hostAllows) {
        QCOMPARE(runs, (QStringList{"unit", "plain"}));
        QCOMPARE(b.page.laterSetupSteps(), 0);
        QVERIFY(!b.page.runLaterSetupStep());
        QCOMPARE(b.page.childEditors(), QList<EditorWidgetBase *>{l.unit});
        return;
    }
    QVERIFY(runs.isEmpty());
    QCOMPARE(b.page.laterSetupSteps(), 2);
    // Between the set-up and the waiting steps the container must be free again, or changes made
    // in the meantime would be treated as part of a set-up.
    QVERIFY(!b.container->isBusy());
    if (shownFirst) {
        // Selecting the tab shows the holder, and that alone has to run the step. The checks
        // follow without a turn of the event loop, so the unit must be there before the user could
        // see an empty tab.
        l.tabs->setCurrentIndex(1);
        QCOMPARE(runs, QStringList{"unit"});
        QVERIFY(l.unit->isVisible());
        QCOMPARE(b.page.laterSetupSteps(), 1);
    }
    // Each call runs one waiting step and returns false once none is left. In the row where the
    // tab was shown first, only the plain step remains, so "unit" must not appear a second time.
    while (b.page.runLaterSetupStep()) {
    }
    QCOMPARE(runs, (QStringList{"unit", "plain"}));
    QCOMPARE(b.page.laterSetupSteps(), 0);
    l.tabs->setCurrentIndex(1);
    QCOMPARE(runs, (QStringList{"unit", "plain"}));
    // The host is told of the unit whether it was built in turn or by its tab showing. The plain
    // step returned null and so adds no entry.
    QCOMPARE(finished, QList<QWidget *>{l.unit});
    QVERIFY(l.madeAsSetup);
    QVERIFY(!b.container->isBusy());
    QVERIFY(!UndoBuffer::isAllSuspended());
    QCOMPARE(b.page.childEditors(), QList<EditorWidgetBase *>{l.unit});
    // The test itself never reloads, so the page must bring a unit built late up to date with the
    // container. In the adoption test the child's box was still off at this point.
    QVERIFY(l.unitPart->isChecked());
    QVERIFY(l.unit->isVisible());
}

void TestEditorWidgetBase::firstShowSetup_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("its widget shows") << true;
    QTest::newRow("asked for while hidden") << false;
}

// A unit built on its widget's first show takes none of the host's turns and is built once, when
// the widget shows or a caller asks for it first, as the set-up runs; it then shows the
// container's values and is on screen with its widget. The host's finish is for the steps it
// allowed.
void TestEditorWidgetBase::firstShowSetup()
{
    QFETCH(bool, shown);
    LateUnitPage l;
    BoundPage &b = l.b;
    QList<QWidget *> finished;
    b.page.allowLaterSetup([&finished](QWidget *built) { finished << built; });

    int runs = 0;
    b.page.onSetup = [&](FixturePage *page) {
        page->setupOnFirstShow(l.holder, [&, page] {
            ++runs;
            return QList<QWidget *>{l.makeUnit(page)};
        });
    };
    b.page.resize(300, 200);
    b.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.page));
    b.page.setupEditor();

    QVERIFY(b.page.isLeftFor(l.holder));
    // The unit does not count among the host's steps, so the host can run its queue dry without
    // building it; it waits for its widget or for a direct request.
    QCOMPARE(b.page.laterSetupSteps(), 0);
    QVERIFY(!b.page.runLaterSetupStep());
    QCOMPARE(runs, 0);
    if (shown)
        l.tabs->setCurrentIndex(1);
    else
        b.page.buildLeftFor(l.holder);
    QCOMPARE(runs, 1);
    QVERIFY(!b.page.isLeftFor(l.holder));
    // Asked for while its tab is hidden, the unit is fully built but not yet on screen. It becomes
    // visible when the tab is selected further down.
    QCOMPARE(l.unit->isVisible(), shown);
    // Showing the tab again and asking once more are the two ways a second build could start; the
    // count has to stay at 1 through both.
    l.tabs->setCurrentIndex(0);
    l.tabs->setCurrentIndex(1);
    b.page.buildLeftFor(l.holder);
    QCOMPARE(runs, 1);
    QVERIFY(l.madeAsSetup);
    QVERIFY(!b.container->isBusy());
    QVERIFY(!UndoBuffer::isAllSuspended());
    QCOMPARE(b.page.childEditors(), QList<EditorWidgetBase *>{l.unit});
    QVERIFY(l.unitPart->isChecked());
    QVERIFY(l.unit->isVisible());
    QVERIFY(finished.isEmpty());
}

void TestEditorWidgetBase::childSignalsReachTheRoot()
{
    BoundPage b;
    auto *child = new FixturePage(&b.page);
    auto *grandChild = new FixturePage(child);
    b.page.addChildEditor(child);
    child->addChildEditor(grandChild);
    // SIGNAL() names are matched as text at run time, so a signal renamed in the page makes the
    // spy invalid here instead of stopping the build. The spelling must follow the declaration
    // exactly.
    QSignalSpy other(&b.page, SIGNAL(otherEditorRequired(int,QString)));
    QSignalSpy communication(&b.page, SIGNAL(communicationErrorOccured()));
    QSignalSpy disabled(&b.page, SIGNAL(bulkDumpDisalbedErrorOccured()));

    // Emitted two levels below the page, so the signal has to pass through the child in between.
    // The count of one shows that it arrives by a single path, and its arguments must come through
    // unchanged.
    emit grandChild->otherEditorRequired(PS::Drum, QStringLiteral("Kit"));
    emit grandChild->communicationErrorOccured();
    emit grandChild->bulkDumpDisalbedErrorOccured();

    QCOMPARE(other.size(), 1);
    QCOMPARE(other.first(), (QVariantList{int(PS::Drum), QStringLiteral("Kit")}));
    QCOMPARE(communication.size(), 1);
    QCOMPARE(disabled.size(), 1);
}

void TestEditorWidgetBase::propagation()
{
    BoundPage b;
    auto *child = new FixturePage(&b.page);
    b.page.addChildEditor(child);
    PsDataContainer other(PS::Tone);
    QStringList seen;
    b.page.onApply = [&](PsDataContainer *changed, const QString &key) {
        QCOMPARE(changed, &other);
        // Both flags are noted on every call, printed as 0 or 1. The expected "root 0 1" followed
        // by "child 1 0" says that the page is told before its child and that only the one being
        // told counts as propagating.
        seen << QStringLiteral("root %1 %2").arg(b.page.isNotPropagating(key)).arg(child->isNotPropagating(key));
        // Here the last argument is true, unlike in the stores that prepare the other tests. The
        // write would be open to sending if the propagation did not hold the container back.
        b.container->setValueString(QStringLiteral("1"), kHammerEnable, {}, 0, true);
    };
    child->onApply = [&](PsDataContainer *, const QString &key) {
        seen << QStringLiteral("child %1 %2").arg(b.page.isNotPropagating(key)).arg(child->isNotPropagating(key));
    };

    b.page.propagatePsDataChanged(&other, QStringLiteral("|TONE_TONE_LEVEL|0"));

    QCOMPARE(seen, (QStringList{"root 0 1", "child 1 0"}));
    // After the call no propagation may remain marked, whatever key is asked about; here it is the
    // null one.
    QVERIFY(b.page.isNotPropagating(QString()));
    QCOMPARE(b.container->valueString(kHammerEnable, {}, 0), "1"); // stored ...
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());          // ... not sent
    QCOMPARE(b.container->sendLevel, 0);
}

// A unit that follows a container of its own holds that one unsent while it is told, and the
// page's own container again sends; the unit below it shares the page's container once more.
void TestEditorWidgetBase::propagationThroughUnitsOfOtherContainers()
{
    BoundPage b;
    const auto own = liveContainer(3);
    auto *unit = new FixturePage(&b.page);
    auto *subUnit = new FixturePage(unit);
    b.page.addChildEditor(unit);
    unit->addChildEditor(subUnit);
    // The containers are set after both adoptions, because an adoption hands the parent's
    // container down to the child and would replace them.
    unit->setPsDataContainer(own.get());
    subUnit->setPsDataContainer(b.container.get());
    PsDataContainer other(PS::Tone);
    QStringList seen;
    for (FixturePage *page : {&b.page, unit, subUnit}) {
        page->onApply = [&, page](PsDataContainer *, const QString &) {
            // Notes the send level of both containers while one page is being told: -1 means held
            // back and 0 means free to send. Each page then stores into the container it follows,
            // so a missing hold would show up as a write.
            seen << QStringLiteral("%1 %2").arg(b.container->sendLevel).arg(own->sendLevel);
            page->psDataContainer()->setValueString(QStringLiteral("1"), kLidEnable, {}, 0, true);
        };
    }

    b.page.propagatePsDataChanged(&other, QStringLiteral("|TONE_TONE_LEVEL|0"));

    // The hold moves with the pages: first the shared container, then the unit's own with the
    // shared one released, then the shared one again. One hold kept over the whole walk would give
    // "-1" in the first place of the second entry.
    QCOMPARE(seen, (QStringList{"-1 0", "0 -1", "-1 0"}));
    QCOMPARE(own->valueString(kLidEnable, {}, 0), "1");
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(b.container->sendLevel, 0);
    QCOMPARE(own->sendLevel, 0);
}

// The wheel -----------------------------------------------------------------------------------

void TestEditorWidgetBase::wheelInScrollArea_data()
{
    QTest::addColumn<bool>("inArea");
    QTest::addColumn<QList<int>>("before"); // event types sent to the part first
    QTest::addColumn<bool>("areaScrolls");

    const int enter = QEvent::Enter, move = QEvent::MouseMove, leave = QEvent::Leave;
    QTest::newRow("in an area, unarmed") << true << QList<int>{} << true;
    QTest::newRow("in an area, after Enter") << true << QList<int>{enter} << false;
    QTest::newRow("in an area, after a mouse move") << true << QList<int>{move} << false;
    // Leaving the part takes back what entering gave it, so a wheel turned over the page
    // afterwards scrolls the area again.
    QTest::newRow("in an area, after Enter and Leave") << true << QList<int>{enter, leave} << true;
    // With no area around it there is nothing the wheel could scroll instead, so the part takes
    // the event even though the mouse never entered it.
    QTest::newRow("outside an area, unarmed") << false << QList<int>{} << false;
}

void TestEditorWidgetBase::wheelInScrollArea()
{
    QFETCH(bool, inArea);
    QFETCH(QList<int>, before);
    QFETCH(bool, areaScrolls);

    // Declared before the area and before the pointer that may own the page, so that it is
    // destroyed after them and the page never holds a container that is gone.
    auto container = liveContainer();
    QScrollArea area;
    auto *page = new FixturePage;
    // Ten times the height the area gets below, so there is a range to scroll. Without one the bar
    // would stay at 0 and an area that took the wheel could not be told from one that did not.
    page->setMinimumSize(200, 2000);
    page->setPsDataContainer(container.get());
    auto *part = new TestCheckPart(page);
    part->setGeometry(10, 10, 100, 30);
    page->registerParts(part, kHammerEnable, {}, 0);
    std::unique_ptr<FixturePage> loose;
    if (inArea) {
        area.setWidget(page);
        area.resize(240, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(area.verticalScrollBar()->maximum() > 0);
    } else {
        loose.reset(page);
    }

    const QPointF local(20, 20);
    const QPointF global = part->mapToGlobal(local);
    for (int type : before) {
        if (type == QEvent::Enter) {
            QEnterEvent e(local, local, global);
            QApplication::sendEvent(part, &e);
        } else if (type == QEvent::MouseMove) {
            QMouseEvent e(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(part, &e);
        } else {
            QEvent e(QEvent::Leave);
            QApplication::sendEvent(part, &e);
        }
    }
    // The angle of -120 is one notch towards the user, which moves the bar up from 0. The opposite
    // direction would leave it at 0 and hide a scroll.
    QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // Qt passes a wheel event that a widget ignores on to its parents, and this is how the area
    // gets it when the part declines.
    QApplication::sendEvent(part, &wheel);

    // In each row only one side takes the event: either the bar has moved and the part counted
    // nothing, or the part counted one turn and the bar is still at 0.
    QCOMPARE(area.verticalScrollBar()->value() > 0, areaScrolls);
    QCOMPARE(part->wheels, areaScrolls ? 0 : 1);
}

// Units ---------------------------------------------------------------------------------------

void TestEditorWidgetBase::unitSteps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("to");

    QTest::newRow("next from 0") << 0 << true << 1;
    QTest::newRow("next from 1") << 1 << true << 2;
    // Stepping stops at either end and does not wrap round, so the focus stays where it was.
    QTest::newRow("next at the last unit") << 2 << true << 2;
    QTest::newRow("previous from 2") << 2 << false << 1;
    QTest::newRow("previous at unit 0") << 0 << false << 0;
}

void TestEditorWidgetBase::unitSteps()
{
    QFETCH(int, from);
    QFETCH(bool, next);
    QFETCH(int, to);

    BoundPage b;
    auto *layout = new QVBoxLayout(&b.page);
    QList<TestCheckPart *> second; // the second part of each unit, the one that steps
    for (int u = 0; u < 3; ++u) {
        auto *unit = new FixturePage(&b.page);
        layout->addWidget(unit);
        auto *unitLayout = new QVBoxLayout(unit);
        auto *a = new TestCheckPart(unit);
        auto *c = new TestCheckPart(unit);
        unitLayout->addWidget(a);
        unitLayout->addWidget(c);
        // The units show the same parameter and differ in their block, 0 to 2, while within a unit
        // the two parts differ in their index. A step should keep the index and change the unit.
        unit->onSetup = [a, c, u](FixturePage *p) {
            p->registerParts(a, kPitchRate, {quint16(u)}, 0);
            p->registerParts(c, kPitchRate, {quint16(u)}, 1);
        };
        b.page.addChildEditor(unit);
        b.page.units << unit;
        second << c;
    }
    b.page.show();
    // A widget gets the keyboard focus only in an active window, so the focus set next depends on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&b.page));
    second.at(from)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), second.at(from));

    if (next)
        b.page.setEditorUnitNext();
    else
        b.page.setEditorUnitPrev();

    // Always the second part of the target unit: stepping from the second part of unit 0 must not
    // land on the first part of unit 1. The focus has to move within the call, as nothing waits
    // for it here.
    QCOMPARE(QApplication::focusWidget(), second.at(to));
}

// Menus, style, bindings ----------------------------------------------------------------------

void TestEditorWidgetBase::partMenu_data()
{
    QTest::addColumn<bool>("defaultAction");
    QTest::addColumn<bool>("ownAction");
    QTest::addColumn<bool>("shown");

    QTest::newRow("Default only") << true << false << true;
    QTest::newRow("no actions") << false << false << false;
    QTest::newRow("the control's own action") << false << true << true;
}

void TestEditorWidgetBase::partMenu()
{
    QFETCH(bool, defaultAction);
    QFETCH(bool, ownAction);
    QFETCH(bool, shown);

    auto container = liveContainer();
    FixturePage page;
    page.setPsDataContainer(container.get());
    auto *part = new TestCheckPart(&page);
    // Has to be set before registerParts, where the page asks whether the part wants the "Default"
    // action and adds it to the menu.
    part->defaultAction = defaultAction;
    if (ownAction) {
        part->partsMenu.addAction(QStringLiteral("Show Input Box"));
        // The menu shown is made before the page adds its action; it shows it all the same.
        part->partsMenu.menu();
    }
    page.registerParts(part, kHammerEnable, {}, 0);

    const QList<QAction *> actions = part->partsMenu.actions();
    QCOMPARE(actions.size(), int(defaultAction) + int(ownAction));
    if (defaultAction) {
        // The page adds its action after those the control brought along, so "Default" is last. As
        // a child of the part it is deleted together with it.
        auto *action = qobject_cast<ActionWithEditorParts *>(actions.last());
        QVERIFY(action);
        QCOMPARE(action->text(), "Default");
        QCOMPARE(action->part(), part);
        QCOMPARE(action->parent(), part);
    }

    bool popped = false;
    QList<QAction *> shownActions;
    QTimer closer;
    closer.setSingleShot(true);
    // A menu that opens runs its own event loop, so the emit below does not return until the menu
    // closes. Only a timer started beforehand can look at the open menu and close it; without that
    // the test would hang.
    connect(&closer, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() == part->partsMenu.menu()) {
            popped = true;
            // Copied while the menu is still open, so that the comparison after it has closed uses
            // what the user would have seen.
            shownActions = part->partsMenu.menu()->actions();
            part->partsMenu.menu()->close();
        }
    });
    closer.start(0);
    emit part->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents(); // runs the check when no menu ran its own loop
    QCOMPARE(popped, shown);
    if (shown)
        QCOMPARE(shownActions, actions);
}

void TestEditorWidgetBase::styleSheet()
{
    FixturePage page;
    // Compared as exact text, spaces and closing line break included. The class name passed in
    // appears twice, in the normal rule and in the hover rule, so both apply to the same kind of
    // control.
    QCOMPARE(page.partsStyleSheet(QStringLiteral("QPushButton")),
             "QPushButton { background-color: qlineargradient( x1: 0, y1: 0, x2: 0.2, y2: 1, stop: 0 #F0F0F0, "
             "stop: 1 #D0D0D0); color: black; border: 1px solid #666666; border-radius: 3px; } "
             "QPushButton::hover { background-color: #F0F0F0; font: bold; }\n");
}

void TestEditorWidgetBase::psBlock_data()
{
    QTest::addColumn<BlockNumber>("block");
    QTest::newRow("empty") << BlockNumber{};
    // The largest number that fits in 16 bits. It has to come back as 65535, which would fail if
    // the stored int went through a signed 16-bit type and turned into -1.
    QTest::newRow("65535") << BlockNumber{65535};
    QTest::newRow("two") << BlockNumber{1, 3};
}

void TestEditorWidgetBase::psBlock()
{
    QFETCH(BlockNumber, block);
    TestCheckPart part;
    QVERIFY(part.psBlock().isEmpty()); // no property
    part.setPsBlock(block);
    const QVariantList stored = part.property(kPsBlockProperty).toList();
    QCOMPARE(stored.size(), block.size());
    // The property holds a list of plain ints whatever type the block number uses for its
    // elements, so code that reads the property without knowing that type can rely on it.
    for (const QVariant &v : stored)
        QCOMPARE(v.metaType(), QMetaType::fromType<int>());
    QCOMPARE(part.psBlock(), block);
    QCOMPARE(EditorWidgetBase::partPsBlock(&part), block);
}

void TestEditorWidgetBase::retargetedPartShowsTheNewElement()
{
    BoundPage b(kPitchRate);
    // The fixture has already registered this part, so this second call has to replace its binding
    // with block 0.
    b.page.registerParts(b.part, kPitchRate, {0}, 0);
    b.container->setValueString(QStringLiteral("0"), kPitchRate, {0}, 0, false);
    b.container->setValueString(QStringLiteral("1"), kPitchRate, {1}, 0, false);
    b.page.reloadAllParts();
    QVERIFY(!b.part->isChecked());
    // Only the part's property changes; it is not registered again. The reload must therefore work
    // out the key from the part's present block and not from the one it had when registered.
    b.part->setPsBlock({1});
    b.page.reloadAllParts();
    QVERIFY(b.part->isChecked());
    QCOMPARE(b.part->currentPsDataValue(), "1");
}

void TestEditorWidgetBase::closeReportsAcceptance()
{
    FixturePage page;
    QSignalSpy closed(&page, SIGNAL(closed(bool)));
    // The page is shown first so that close() acts on an open window, as it does for a user.
    page.show();
    page.close();
    QCOMPARE(closed.size(), 1);
    // The signal's argument says whether the close was accepted. Nothing refuses it here, so it
    // must be true, and the signal must come just once.
    QCOMPARE(closed.first().first().toBool(), true);
}

void TestEditorWidgetBase::withoutContainer()
{
#ifndef QT_NO_DEBUG
    // In a debug build the assertion would end the whole program and the remaining results with
    // it. QSKIP leaves the function at once, so the calls below run only in builds made with
    // QT_NO_DEBUG.
    QSKIP("a page without container asserts in debug builds");
#endif
    FixturePage page;
    auto *part = new TestCheckPart(&page);
    page.registerParts(part, kHammerEnable, {}, 0);
    page.reloadAllParts();
    page.reloadPartIfRegistered(part);
    page.reloadPartsByKey(page.psDataKey(part));
    part->setChecked(true); // a report with nowhere to go
    // With no container there is no default to look up, so the box has to stay as the line before
    // set it.
    page.partsToDefault(part);
    QVERIFY(part->isChecked());
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

// The moc output is included at the end of this source because the class with Q_OBJECT is declared
// here and not in a header; without it the slots would have no meta-object code for Qt Test to
// call.
TONALIS_TEST_MAIN(TestEditorWidgetBase)
#include "tst_editorwidgetbase.moc"
