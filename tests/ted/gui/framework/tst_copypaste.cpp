// Copy and paste through the clipboard root: block copies retargeted to other blocks (no undo
// entry), group pastes recorded as one entry, the one shared text-less context action, and units
// pasting what a sibling copied.

#include <tests/support/LinkedUnitsPage.h>
#include <tests/support/TestMain.h>

#include <tests/support/ParameterWrites.h>

#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace fixture;
using kub::ted::gui::CopyAndPasteUndoBufferItem;
using platform::instrument::SimulatedInstrument;

using Pairs = QList<QPair<QString, QString>>;

namespace {

// A page of any category without parts of its own, with units of the same kind.
class PlainPage : public EditorWidgetBase {
    Q_OBJECT

public:
    PlainPage(int category, QWidget *parent) : EditorWidgetBase(parent), category_(category)
    {
        new QVBoxLayout(this); // a size hint for adoption
    }
    int category() const override { return category_; }

private:
    int category_;
};

// A page with its own container and two units, so a test that builds one shares no page data with
// the tests before it. It is filled through the container and edited through the page or a unit.
struct LivePage {
    explicit LivePage(int category) : container(category), page(category, nullptr)
    {
        page.setPsDataContainer(&container);
        page.setupEditor();
        container.endBusy();
        for (int i = 0; i < 2; ++i) {
            // The units are created with the page as parent, which owns them; the list holds plain
            // pointers and must not delete them.
            units << new PlainPage(category, &page);
            page.addChildEditor(units.last());
        }
    }
    // Declared before the page on purpose: members are destroyed in reverse order, so the
    // container is still there while the page that points to it goes down.
    PsDataContainer container;
    PlainPage page;
    QList<PlainPage *> units;
};

} // namespace

// QtTest runs the private slots in the order declared, initTestCase() once and init() before each
// test function and each data row. A slot ending in _data supplies the rows of the slot with the
// same name in front.
class TestCopyPaste : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void blockCopies_data();
    void blockCopies();
    void blockCopyWithoutBlocks();
    void neverCopiedKey();
    void secondCopyReplacesFirst();
    void siblingPaste();
    void contextActionIsShared();
    void invisibleGroupStillPastes();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestCopyPaste::initTestCase()
{
    // Has to exist before the connection check, and stays for the whole run, because the tests
    // count the parameter writes that arrive at it.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

void TestCopyPaste::init()
{
    // Taking the writes also removes them, so what an earlier test sent does not enter the counts
    // of the next one.
    takeParameterWrites(*instrument_);
}

void TestCopyPaste::blockCopies_data()
{
    // Keys read "blocks|name|index", with several block numbers joined by a colon: BlockNumber{1,
    // 3} is "1:3|...|0", and a key without blocks starts with the bar.
    QTest::addColumn<int>("category");
    QTest::addColumn<BlockNumber>("from");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<BlockNumber>("to");
    QTest::addColumn<Pairs>("stored");   // the container before the copy
    QTest::addColumn<Pairs>("expected"); // what the paste wrote

    QTest::newRow("split 2 to 5")
        << int(PS::Melody) << BlockNumber{2} << "MELODY_MELODY_SPLITS_" << BlockNumber{5}
        << Pairs{{"2|MELODY_MELODY_SPLITS_KEY_RANGE_LOW|0", "36"},
                 {"2|MELODY_MELODY_SPLITS_NUMBER|0", "12"},
                 {"2|MELODY_LFO_VIB_RATE|0", "9"}, // another name: not copied
                 {"3|MELODY_MELODY_SPLITS_NUMBER|0", "40"},
                 {"|MELODY_VOLUME|0", "80"}}
        << Pairs{{"5|MELODY_MELODY_SPLITS_KEY_RANGE_LOW|0", "36"}, {"5|MELODY_MELODY_SPLITS_NUMBER|0", "12"}};
    // "1:30" and "11:3" both contain the text "1:3". They are here to show that the block part is
    // compared whole: a search for the bare text would copy four values instead of two.
    QTest::newRow("1:3 to 0:2")
        << int(PS::Drum) << BlockNumber{1, 3} << "DRUM_DRUM_INSTRUMENTS_SPLITS_" << BlockNumber{0, 2}
        << Pairs{{"1:3|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "7"},
                 {"1:3|DRUM_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP|0", "8"},
                 {"1:30|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "9"},
                 {"11:3|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "10"}}
        << Pairs{{"0:2|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "7"},
                 {"0:2|DRUM_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP|0", "8"}};
}

void TestCopyPaste::blockCopies()
{
    QFETCH(int, category);
    QFETCH(BlockNumber, from);
    QFETCH(QString, pattern);
    QFETCH(BlockNumber, to);
    QFETCH(Pairs, stored);
    QFETCH(Pairs, expected);

    LivePage live(category);
    for (const auto &[key, text] : stored)
        live.container.setValueStringByKey(key, text);
    // Taken after the fill, so the comparison below also covers the source keys and the keys the
    // pattern must leave alone.
    const QMap<QString, QString> before = live.container.data();
    // Drops whatever the fill itself sent; the count further down is then that of the paste.
    takeParameterWrites(*instrument_);
    const int entries = live.page.undoBuffer()->items().size();

    live.page.copyBlockData(from, pattern, QStringLiteral("Split"));
    live.page.pasteBlockData(to, QStringLiteral("Split"));

    // The expected pairs are laid over the old data and the whole map is compared, so a stray key
    // fails as well as a wrong value. In the first row five stored keys become seven.
    QMap<QString, QString> after = before;
    for (const auto &[key, text] : expected)
        after[key] = text;
    QCOMPARE(live.container.data(), after);
    QCOMPARE(live.page.undoBuffer()->items().size(), entries);
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), expected.size());
    for (const ParameterWrite &w : writes)
        QCOMPARE(w.blocks.mid(0, to.size()), to); // the message carries unused block fields too
}

// An empty block number is a source of its own, not a wildcard. The pattern "MELODY_" fits both
// stored names, but the key of block 1 is not picked up: retargeted to no block, it would have
// been a third key.
void TestCopyPaste::blockCopyWithoutBlocks()
{
    LivePage live(PS::Melody);
    live.container.setValueStringByKey(QStringLiteral("|MELODY_VOLUME|0"), QStringLiteral("80"));
    live.container.setValueStringByKey(QStringLiteral("1|MELODY_MELODY_SPLITS_NUMBER|0"), QStringLiteral("3"));
    live.page.copyBlockData({}, QStringLiteral("MELODY_"), QStringLiteral("Common"));
    live.page.pasteBlockData({}, QStringLiteral("Common")); // keys without blocks stay as they are
    QCOMPARE(live.container.data().size(), 2);
    // The target may have more blocks than the source: "|MELODY_VOLUME|0" gains the 4 and becomes
    // "4|MELODY_VOLUME|0".
    live.page.pasteBlockData({4}, QStringLiteral("Common"));
    QCOMPARE(live.container.valueStringByKey(QStringLiteral("4|MELODY_VOLUME|0")), QStringLiteral("80"));
}

void TestCopyPaste::neverCopiedKey()
{
    LivePage live(PS::Melody);
    live.container.setValueStringByKey(QStringLiteral("|MELODY_VOLUME|0"), QStringLiteral("80"));
    const QMap<QString, QString> before = live.container.data();
    takeParameterWrites(*instrument_);

    // The two ways to paste differ on a key nobody copied: the block paste leaves nothing to undo,
    // while pasteByKey() adds an entry.
    live.page.pasteBlockData({1}, QStringLiteral("Nothing"));
    QVERIFY(!live.page.canUndo());
    live.page.pasteByKey(QStringLiteral("Nothing"));
    QVERIFY(live.page.canUndo()); // an empty paste is recorded too
    // Undo and redo run back to back on the empty entry. Should one of them change a value and the
    // other restore it, the data would match again, but the write count of 0 would not.
    live.page.undoCurrentData();
    live.page.redoCurrentData();
    QCOMPARE(live.container.data(), before);
    QCOMPARE(takeParameterWrites(*instrument_).size(), 0);
}

void TestCopyPaste::secondCopyReplacesFirst()
{
    LivePage live(PS::Melody);
    live.container.setValueStringByKey(QStringLiteral("2|MELODY_MELODY_SPLITS_NUMBER|0"), QStringLiteral("12"));
    live.container.setValueStringByKey(QStringLiteral("3|MELODY_MELODY_SPLITS_NUMBER|0"), QStringLiteral("13"));
    // Both copies use the key "Split", and both would land on the same target key in block 6. The
    // 13 from block 3 shows that the later copy won over the 12 from block 2.
    live.page.copyBlockData({2}, QStringLiteral("MELODY_"), QStringLiteral("Split"));
    live.page.copyBlockData({3}, QStringLiteral("MELODY_"), QStringLiteral("Split"));
    live.page.pasteBlockData({6}, QStringLiteral("Split"));
    QCOMPARE(live.container.valueStringByKey(QStringLiteral("6|MELODY_MELODY_SPLITS_NUMBER|0")), QStringLiteral("13"));
}

void TestCopyPaste::siblingPaste()
{
    LivePage live(PS::Melody);
    live.container.setValueStringByKey(QStringLiteral("0|MELODY_MELODY_SPLITS_KEY_RANGE_HIGH|0"), QStringLiteral("60"));
    // Just the page was given a container, and the two units know nothing of each other here. The
    // copy and the values must therefore both be found through the page they belong to.
    live.units[0]->copyBlockData({0}, QStringLiteral("MELODY_MELODY_SPLITS_"), QStringLiteral("Split"));
    live.units[1]->pasteBlockData({1}, QStringLiteral("Split"));
    QCOMPARE(live.container.valueStringByKey(QStringLiteral("1|MELODY_MELODY_SPLITS_KEY_RANGE_HIGH|0")),
             QStringLiteral("60"));
}

void TestCopyPaste::contextActionIsShared()
{
    LivePage live(PS::Melody);
    // The calls differ in text, slot, receiver and page, yet must return one and the same action,
    // with neither text kept.
    QAction *a = live.page.addContextAction(QStringLiteral("Copy This Split"), SLOT(copyData()), &live.page);
    QAction *b = live.units[1]->addContextAction(QStringLiteral("Paste to This Split"), SLOT(pasteData()), nullptr);
    QCOMPARE(a, b);
    QVERIFY(a->text().isEmpty());
    // Belonging to the application, the action outlives the page, so properties and connections
    // set on it can still be there in a later test.
    QCOMPARE(a->parent(), QCoreApplication::instance());
    QVERIFY(a->associatedObjects().isEmpty());
    QVERIFY(live.page.actions().isEmpty());
}

void TestCopyPaste::invisibleGroupStillPastes()
{
    LiveMixer mixer;
    mixer.page.addCopyAndPasteActions(&mixer.page, QStringLiteral("All Parts"), QStringLiteral("PATCH_PART_VOLUME"));
    // Called with nothing to add, this is simply the way to get hold of the shared action. The key
    // and pattern passed one line earlier are then read back from its properties.
    QAction *shared = mixer.page.addContextAction({}, nullptr, nullptr);
    QVERIFY(shared->text().isEmpty());
    QCOMPARE(shared->property("CopyDataKey").toString(), QStringLiteral("All Parts"));
    QCOMPARE(shared->property("RegExpText").toString(), QStringLiteral("PATCH_PART_VOLUME"));

    for (int i = 0; i < kUnits; ++i)
        mixer.container.setValueStringByKey(mixer.volumeKey(i), QString::number(10 + i));
    // Nothing offers the copy to the user; a page that wires the action itself copies the group.
    QVERIFY(connect(shared, SIGNAL(triggered()), &mixer.page, SLOT(copyData())));
    // The connected slot runs inside trigger(), so the values 10, 11 and so on are copied before
    // the loop below overwrites them.
    shared->trigger();
    // The action is shared, so the link to this page is taken off as soon as the copy is done.
    disconnect(shared, nullptr, &mixer.page, nullptr);
    for (int i = 0; i < kUnits; ++i)
        mixer.container.setValueStringByKey(mixer.volumeKey(i), QStringLiteral("1"));
    // Brings the faders to 1 first; a fader showing 10 + i afterwards then proves that the paste
    // reloaded it.
    mixer.page.reloadAllParts();
    takeParameterWrites(*instrument_);

    mixer.page.pasteByKey(QStringLiteral("All Parts"));

    QCOMPARE(takeParameterWrites(*instrument_).size(), kUnits);
    for (int i = 0; i < kUnits; ++i) {
        QCOMPARE(mixer.volume(i), QString::number(10 + i));
        QCOMPARE(mixer.page.units[i]->fader->value(), quint64(10 + i)); // reloaded
    }
    // The paste of the whole group adds a single item, whose entries() holds one change per unit.
    // That is why one undo below puts back all the volumes.
    QCOMPARE(mixer.page.undoBuffer()->items().size(), 2);
    auto *entry = dynamic_cast<CopyAndPasteUndoBufferItem *>(mixer.page.undoBuffer()->currentItem());
    QVERIFY(entry);
    QCOMPARE(entry->entries().size(), kUnits);

    mixer.page.undoCurrentData();
    for (int i = 0; i < kUnits; ++i) {
        QCOMPARE(mixer.volume(i), QStringLiteral("1"));
        QCOMPARE(mixer.page.units[i]->fader->value(), quint64(1));
    }
    mixer.page.redoCurrentData();
    // One unit stands for the rest: number 3 was copied as 10 + 3.
    QCOMPARE(mixer.volume(3), QStringLiteral("13"));
}

// The moc include after this line is needed because the classes with Q_OBJECT are declared in a
// .cpp file, not in a header.
TONALIS_TEST_MAIN(TestCopyPaste)
#include "tst_copypaste.moc"
