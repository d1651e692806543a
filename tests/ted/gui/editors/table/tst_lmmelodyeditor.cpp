// The LM melody page on an LMMelody set of a Work area, against the simulated instrument: its
// bindings, the eight splits of four velocity splits, a velocity-split edit, split copy and paste,
// the copy groups, "Open Editor" and the User Split names of the split number.

#include <tests/support/TestMain.h>
#include "ui_LMMelodyEditorWidget.h"

#include <ted/gui/editors/table/LMMelodyEditorWidget.h>
#include <ted/gui/editors/table/LMMelodySplitUnitWidget.h>
#include <ted/gui/editors/table/LMMelodyVelocitySplitUnitWidget.h>
#include <ted/gui/editors/table/TableEditorForms.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/PsLookupComboBox.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/support/ParameterWrites.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>
#include <tests/ted/gui/framework/FormFixture.h>

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::skpr::sysex::BlockNumber;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::LMMelody::Id;

namespace {

constexpr int kArea = 1; // the Work area the page edits

// Key of index 0. Block numbers come first, joined by a colon, as in "5:2|<name>|0"; without
// blocks the key begins with the bar. The tests and the copy patterns match on this form.
QString key(uint psId, const BlockNumber &blocks = {})
{
    return PsDataContainer::makeKey(PS::LMMelody, psId, blocks, 0);
}

// Every parameter of every block stored, each key a value of its own.
QMap<QString, QString> fullSet()
{
    QMap<QString, QString> set;
    int n = 0;
    for (uint psId = 0; psId <= LMMELODY_LFO_LFO_AMP_AFTER_DEPTH; ++psId) {
        const auto &attrib = kub::skpr::sysex::PsGetParameterAttrib(PS::LMMelody, psId);
        // The number of block sizes tells the level of a parameter: two for split and velocity
        // split, one for the split, none for the page as a whole.
        if (attrib.blockSizes.size() == 2) {
            // The values run through 1 to 100 and start again, n = 1 giving 2 and n = 100 giving
            // 1. Keys next to each other therefore differ, and a value copied to the wrong place
            // shows up.
            for (int s = 0; s < 8; ++s)
                for (int v = 0; v < 4; ++v)
                    set.insert(key(psId, {quint16(s), quint16(v)}), QString::number(++n % 100 + 1));
        } else if (attrib.blockSizes.size() == 1) {
            for (int s = 0; s < 8; ++s)
                set.insert(key(psId, {quint16(s)}), QString::number(++n % 100 + 1));
        } else {
            // Parameters without blocks alternate between 1 and 0.
            set.insert(key(psId), QString::number(++n % 2));
        }
    }
    return set;
}

// Reaches the nested editors through childEditors(), the page holding the splits and each split
// its velocity splits, so that tests can name them by number.
struct Page : FilledPage<LMMelodyEditorWidget> {
    explicit Page(const QMap<QString, QString> &values = {}) : FilledPage(PS::LMMelody, kArea, values) {}
    QList<LMMelodySplitUnitWidget *> splits() const
    {
        QList<LMMelodySplitUnitWidget *> list;
        // Children of another kind are skipped, and the order of childEditors() is kept; the tests
        // use the position as the split number.
        for (EditorWidgetBase *child : page->childEditors())
            if (auto *split = qobject_cast<LMMelodySplitUnitWidget *>(child))
                list << split;
        return list;
    }
    static QList<LMMelodyVelocitySplitUnitWidget *> velocitySplits(LMMelodySplitUnitWidget *split)
    {
        QList<LMMelodyVelocitySplitUnitWidget *> list;
        for (EditorWidgetBase *child : split->childEditors())
            if (auto *v = qobject_cast<LMMelodyVelocitySplitUnitWidget *>(child))
                list << v;
        return list;
    }
    // s has to name an existing split, since velocitySplits() uses the pointer it is given without
    // a check. For a v past the last one the result is null.
    LMMelodyVelocitySplitUnitWidget *velocitySplit(int s, int v) const { return velocitySplits(splits().value(s)).value(v); }
};

} // namespace

// Most tests build a Page on a set, act on a control or slot, and then compare three places: the
// container, the writes the instrument received and the values it holds. The "Open Editor" test
// builds the whole form instead, because the request has to travel beyond the page. The instrument
// and the folder of split names are shared by the whole run.
class TestLMMelodyEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pageBindings();
    void splitsAndVelocitySplits();
    void velocitySplitEdit();
    void copyAndPasteSplit();
    void pasteBeforeCopyWritesNothing();
    void secondCopyReplacesTheFirst();
    void copyGroups_data();
    void copyGroups();
    void allSplitGroupPastes();
    void openEditorReachesTheForm();
    void userSplitNames();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Supplies the names that the split number boxes list. It stays in place until the test object
    // goes, so pages built in any test find it.
    std::unique_ptr<formfixture::DataFolder> splitFolder_;
    // Kept next to the folder so that tests can compare the texts of the box with what was
    // written.
    QStringList splitNames_;
};

void TestLMMelodyEditor::initTestCase()
{
    // Made before the communicator is first asked for, since the next line requires a connection.
    // A failure here keeps the test functions from running.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    splitFolder_ = std::make_unique<formfixture::DataFolder>(PS::Split);
    // The number in the name equals its position in the list, so a box that is off by one shows in
    // the text.
    for (int n = 0; n < 40; ++n)
        splitNames_ << QStringLiteral("User Split %1").arg(n);
    splitFolder_->writeList(QStringLiteral("Work"), splitNames_);
}

void TestLMMelodyEditor::init()
{
    // Throws away what the test before left behind, so that write counts start at zero.
    takeParameterWrites(*instrument_);
}

void TestLMMelodyEditor::cleanupTestCase()
{
    // The communicator is deleted while the instrument it is connected to still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestLMMelodyEditor::pageBindings()
{
    Page p;
    // Object name and parameter id, in the order in which parts() returns them, which is not the
    // order of the ids. Ids 14 and 21 have no control in this list, and 4 to 13 belong to the
    // splits.
    const QList<std::pair<const char *, uint>> expected{
        {"redamper", 2}, {"dcoNumber", 1}, {"panKsTable", 3}, {"volume", 0},
        {"lfoVibRate", 15}, {"lfoVibAutoDelay", 16}, {"lfoVibAutoRise", 17}, {"lfoVibAutoDepth", 18},
        {"lfoVibModDepth", 19}, {"lfoVibAfterDepth", 20}, {"lfoAmpRate", 22},
        {"lfoFilterAutoDelay", 23}, {"lfoFilterAutoRise", 24}, {"lfoFilterAutoDepth", 25},
        {"lfoFilterModDepth", 26}, {"lfoFilterAfterDepth", 27},
        {"lfoAmpAutoDelay", 28}, {"lfoAmpAutoRise", 29}, {"lfoAmpAutoDepth", 30}, {"lfoAmpModDepth", 31},
        {"lfoAmpAfterDepth", 32}};
    const QList<EditorPartsMixin *> parts = p.page->parts();
    QCOMPARE(parts.size(), expected.size());
    for (int i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts[i]->widget()->objectName(), QString::fromLatin1(expected[i].first));
        QCOMPARE(EditorWidgetBase::partPsId(parts[i]->widget()), expected[i].second);
        // Controls of the page itself carry no block number; those of the splits carry one or two.
        QVERIFY(EditorWidgetBase::partPsBlock(parts[i]->widget()).isEmpty());
    }
    // The heading above the faders of the amplitude parameters names them.
    QCOMPARE(p.page->form()->label_24->text(), QStringLiteral("[Amp]"));
    QCOMPARE(p.page->form()->label_25->text(), QStringLiteral("[Filter]"));
    // Display offsets from the catalog: auto depth shows its default 128 as 0.
    QCOMPARE(p.page->form()->lfoAmpAutoDepth->value(), quint64(128));
    QCOMPARE(p.page->form()->dcoNumber->currentText(), QStringLiteral("1"));
}

void TestLMMelodyEditor::splitsAndVelocitySplits()
{
    Page p;
    const QList<LMMelodySplitUnitWidget *> splits = p.splits();
    QCOMPARE(splits.size(), 8);
    // Counts the velocity splits over all splits, so that the last check sees 8 * 4 = 32.
    int shown = 0;
    for (int s = 0; s < 8; ++s) {
        QCOMPARE(splits[s]->findChild<QGroupBox *>(QStringLiteral("rootGroupBox"))->title(), QString::number(s));
        // One below the other, in order.
        QCOMPARE(p.page->form()->splitWidget->layout()->indexOf(splits[s]), s);
        // A control in the split itself is bound to one block number, the split.
        QCOMPARE(EditorWidgetBase::partPsBlock(splits[s]->findChild<QWidget *>(QStringLiteral("keyRangeHigh"))),
                 BlockNumber{quint16(s)});
        const QList<LMMelodyVelocitySplitUnitWidget *> velocitySplits = Page::velocitySplits(splits[s]);
        QCOMPARE(velocitySplits.size(), 4);
        for (int v = 0; v < 4; ++v, ++shown) {
            QCOMPARE(velocitySplits[v]->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(),
                     QStringLiteral("Velo Split %1").arg(v));
            // Side by side, in order.
            auto *row = qobject_cast<QHBoxLayout *>(velocitySplits[v]->parentWidget()->layout());
            // The cast gives null for any other kind of layout, so this is the check that the
            // velocity splits stand in a row.
            QVERIFY(row);
            QCOMPARE(row->indexOf(velocitySplits[v]), v);
            const QList<EditorPartsMixin *> parts = velocitySplits[v]->parts();
            // The order in which a velocity split lists its controls, compared by position below.
            const QStringList order{"splitNumber", "velocityHigh", "velocityLow", "maxLevel",
                                    "veloLevelDepth", "veloLevelCurve", "contLevelDepth", "contLevelCurve"};
            QCOMPARE(parts.size(), order.size());
            for (int i = 0; i < parts.size(); ++i) {
                QCOMPARE(parts[i]->widget()->objectName(), order[i]);
                // Two block numbers, split first and velocity split second. Swapped, an edit would
                // land in another split.
                QCOMPARE(EditorWidgetBase::partPsBlock(parts[i]->widget()), (BlockNumber{quint16(s), quint16(v)}));
            }
        }
    }
    QCOMPARE(shown, 32);
}

void TestLMMelodyEditor::velocitySplitEdit()
{
    Page p;
    auto *low = p.velocitySplit(5, 2)->findChild<SimpleFader *>(QStringLiteral("velocityLow"));
    low->setValue(42);
    // The key is written out here instead of built with key(), which pins down the text form under
    // which the value is stored.
    QCOMPARE(p.container->data().value(QStringLiteral("5:2|LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_LOW|0")),
             QStringLiteral("42"));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // One change of the fader makes exactly one write; the other 31 velocity splits stay silent.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_LOW));
    // Compares the first two block numbers and leaves any further entries of the write aside.
    QCOMPARE(writes[0].blocks.mid(0, 2), (BlockNumber{5, 2}));
    QCOMPARE(instrument_->value(PS::LMMelody, PS::Work, kArea, LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_LOW,
                                {5, 2}, 0),
             42);
}

// Split 2's key range into split 6: two values stored and sent, the velocity splits untouched.
void TestLMMelodyEditor::copyAndPasteSplit()
{
    const QMap<QString, QString> set = fullSet();
    Page p(set);
    // Called by name through the meta-object system. invokeMethod() returns false if there is no
    // such slot, so a renamed slot fails here and does not pass unnoticed.
    QVERIFY(QMetaObject::invokeMethod(p.splits()[2], "copyCurrentSplit"));
    QCOMPARE(p.container->data(), set);
    QVERIFY(QMetaObject::invokeMethod(p.splits()[6], "pasteCurrentSplit"));

    const QMap<QString, QString> after = p.container->data();
    for (auto it = set.cbegin(); it != set.cend(); ++it) {
        // "6|" matches the keys with the split as their one block. Those of its velocity splits
        // begin with "6:" and fall into the other branch, which expects them unchanged. Replacing
        // the first character by 2 gives the key the value came from.
        if (it.key().startsWith(QStringLiteral("6|")))
            QCOMPARE(after.value(it.key()), set.value(QString(it.key()).replace(0, 1, QStringLiteral("2"))));
        else
            QCOMPARE(after.value(it.key()), it.value());
    }
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // The key range has a high and a low value, hence two writes.
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].blocks.value(0), 6);
    QCOMPARE(instrument_->value(PS::LMMelody, PS::Work, kArea, LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH, {6}, 0),
             set.value(key(LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH, {2})).toInt());
    // The fader of the target split has to follow too, not just the stored value.
    QCOMPARE(p.splits()[6]->findChild<SimpleFader *>(QStringLiteral("keyRangeLow"))->value(),
             set.value(key(LMMELODY_MELODY_SPLITS_KEY_RANGE_LOW, {2})).toULongLong());
}

void TestLMMelodyEditor::pasteBeforeCopyWritesNothing()
{
    const QMap<QString, QString> set = fullSet();
    Page p(set);
    // An earlier test has copied a split on a page of its own. That copy must not reach this page,
    // where nothing has been copied yet.
    QVERIFY(QMetaObject::invokeMethod(p.splits()[5], "pasteCurrentSplit"));
    QCOMPARE(p.container->data(), set);
    // Looks at the received messages as a whole and not just at parameter writes, so nothing at
    // all may have been sent.
    QVERIFY(takeReceivedMessages(*instrument_).isEmpty());
}

void TestLMMelodyEditor::secondCopyReplacesTheFirst()
{
    const QMap<QString, QString> set = fullSet();
    Page p(set);
    QVERIFY(QMetaObject::invokeMethod(p.splits()[1], "copyCurrentSplit"));
    QVERIFY(QMetaObject::invokeMethod(p.splits()[4], "copyCurrentSplit"));
    // Pasting takes the values of split 4, the later copy, and nothing of split 1.
    QVERIFY(QMetaObject::invokeMethod(p.splits()[7], "pasteCurrentSplit"));
    for (uint psId : {LMMELODY_MELODY_SPLITS_KEY_RANGE_LOW, LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH})
        QCOMPARE(p.container->data().value(key(psId, {7})), set.value(key(psId, {4})));
    QCOMPARE(takeParameterWrites(*instrument_).size(), 2);
}

void TestLMMelodyEditor::copyGroups_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<uint>>("ids");
    QTest::addColumn<int>("count");

    QList<uint> lfo;
    for (uint id = 14; id <= 32; ++id)
        lfo << id;
    QList<uint> splitIds;
    for (uint id = 4; id <= 13; ++id)
        splitIds << id;
    QList<uint> all;
    for (uint id = 0; id <= 32; ++id)
        all << id;
    // 23 keys come from the parameters without blocks, 4 basic and 19 of the LFO. The splits add
    // 272: two key range values in 8 splits make 16, and eight values in 32 velocity splits make
    // 256.
    QTest::newRow("All LMMelody") << ".+" << all << 23 + 272;
    // The bar at the start of the pattern admits keys without block numbers and so leaves out the
    // splits. The lookahead then drops the LFO parameters.
    QTest::newRow("Basic") << "^\\|LMMELODY_(?!LFO).+" << QList<uint>{0, 1, 2, 3} << 4;
    QTest::newRow("LFO") << "^\\|LMMELODY_LFO_" << lfo << 19;
    QTest::newRow("Vib") << "^\\|LMMELODY_LFO_VIB_" << lfo.mid(0, 7) << 7;
    // Takes ids 21 to 32, which include those bound to the lfoFilter faders, 23 to 27.
    QTest::newRow("Amp") << "^\\|LMMELODY_LFO_LFO_" << lfo.mid(7) << 12;
    // Not anchored at the start, because the keys of the splits have block numbers before the bar.
    QTest::newRow("All Split") << "\\|LMMELODY_MELODY_SPLITS_" << splitIds << 272;
}

// The groups' expressions, as the page declares them, against the keys of a full set.
void TestLMMelodyEditor::copyGroups()
{
    QFETCH(QString, pattern);
    QFETCH(QList<uint>, ids);
    QFETCH(int, count);
    Page p(fullSet());
    const auto selected = p.container->select(pattern);
    QCOMPARE(selected.size(), count);
    // One id stands behind up to 32 keys. The set drops the repeats and shows which parameters
    // were hit, while the count above makes sure that no block is left out.
    QSet<uint> found;
    for (const auto &[k, text] : selected)
        found.insert(p.container->parameterIdOfKey(k));
    QCOMPARE(found, QSet<uint>(ids.begin(), ids.end()));
}

// The last group declared rides on the shared context action: a page that wires it copies the
// 272 split values, and pasting them writes every one back.
void TestLMMelodyEditor::allSplitGroupPastes()
{
    const QMap<QString, QString> set = fullSet();
    Page p(set);
    // Called with empty arguments to get hold of the shared action. The two properties checked
    // next hold the name and the pattern of the group declared last.
    QAction *shared = p.page->addContextAction({}, nullptr, nullptr);
    QCOMPARE(shared->property("CopyDataKey").toString(), QStringLiteral("All Split"));
    QCOMPARE(shared->property("RegExpText").toString(), QStringLiteral("\\|LMMELODY_MELODY_SPLITS_"));
    // The text form of connect() looks the slot up at run time and returns false if it is not
    // there.
    QVERIFY(connect(shared, SIGNAL(triggered()), p.page.get(), SLOT(copyData())));
    shared->trigger();
    // Undoes the wiring made for this test, so that a later trigger of the action does not copy
    // again.
    disconnect(shared, nullptr, p.page.get(), nullptr);

    // The set holds no split value above 100, so 200 is sure to differ from the copy and the paste
    // has something to put back.
    p.velocitySplit(3, 1)->findChild<SimpleFader *>(QStringLiteral("maxLevel"))->setValue(200);
    // Drops the write of this edit, which would otherwise make the count 273.
    takeParameterWrites(*instrument_);
    p.page->pasteByKey(QStringLiteral("All Split"));
    QCOMPARE(p.container->data(), set);
    QCOMPARE(p.velocitySplit(3, 1)->findChild<SimpleFader *>(QStringLiteral("maxLevel"))->value(),
             set.value(key(LMMELODY_MELODY_SPLITS_VELO_SPLITS_MAX_LEVEL, {3, 1})).toULongLong());
    // Values that already match the copy are sent as well, not just the one that was changed.
    QCOMPARE(takeParameterWrites(*instrument_).size(), 272);
}

// "Open Editor" on a velocity split's split number travels up to the editor form.
void TestLMMelodyEditor::openEditorReachesTheForm()
{
    formfixture::DataFolder folder(PS::LMMelody, 2);
    folder.writeList(QStringLiteral("Preset"), {"First", "Second"});
    folder.writeSet(QStringLiteral("First"), {});
    LMMelodyEditor form;
    form.initialize();
    form.endContainerBusy();
    // The form has to pass on two things, the kind of editor wanted and the name of the set to
    // open there.
    QSignalSpy spy(&form, SIGNAL(otherEditorRequired(int,QString)));
    // The tenth of the 32 velocity splits, found below the form's editor at whatever depth it
    // sits.
    auto *number = form.editor()->findChildren<LMMelodyVelocitySplitUnitWidget *>().value(9)->findChild<PsLookupComboBox *>(
        QStringLiteral("splitNumber"));
    QVERIFY(number);
    // Position 3 in the box selects "User Split 3", and that name, not the number, is expected in
    // the signal.
    number->setCurrentIndex(3);
    number->openEditorAction()->trigger();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toInt(), int(PS::Split));
    QCOMPARE(spy[0][1].toString(), splitNames_[3]);
}

// The n-th User Split name stores and sends n.
void TestLMMelodyEditor::userSplitNames()
{
    Page p;
    auto *number = p.velocitySplit(0, 3)->findChild<PsLookupComboBox *>(QStringLiteral("splitNumber"));
    // The box holds the names of the list and no extra entry, so the position in the box and the
    // stored number are the same.
    QCOMPARE(number->count(), splitNames_.size());
    QCOMPARE(number->itemText(7), splitNames_[7]);
    number->setCurrentIndex(7);
    QCOMPARE(p.container->valueByKey(key(LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER, {0, 3})), 7u);
    // The writes are not looked at here; the next line reads what the instrument holds after them.
    takeParameterWrites(*instrument_);
    QCOMPARE(instrument_->value(PS::LMMelody, PS::Work, kArea, LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER, {0, 3}, 0), 7);
}

TONALIS_TEST_MAIN(TestLMMelodyEditor)
#include "tst_lmmelodyeditor.moc"
