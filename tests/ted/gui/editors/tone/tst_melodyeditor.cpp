// The Melody page against a Melody container of a Work area and the simulated instrument: its
// bindings, the eight split units, the wave selectors, split copies and the copy groups.

#include <ted/gui/editors/tone/MelodyEditorWidget.h>
#include <ted/gui/editors/tone/MelodySplitUnitWidget.h>
#include <tests/support/TestMain.h>

#include <tests/support/ParameterWrites.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>
#include <ted/gui/framework/controls/PsLookupComboBox.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <QAction>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

// The page as its editor form hosts it: on a live container of Work area 1.
struct Page {
    // The container is handed over before anything is loaded, and the lists are filled before the
    // parts, so that a combo box has its entries when its value is shown. endBusy() comes last,
    // which keeps the control changes of this first load inside the busy phase, where they do not
    // count as edits.
    Page() : container(PS::Melody)
    {
        container.setLocation(PS::Work, 1);
        page.setPsDataContainer(&container);
        page.reloadListsRecursively();
        page.setupEditor();
        page.reloadAllParts();
        container.endBusy();
    }
    // Picks the split units out of the page's child editors and keeps their order, so the index in
    // the result is the split number. The page's two wave selectors are child editors too and are
    // left out by the cast.
    QList<MelodySplitUnitWidget *> units() const
    {
        QList<MelodySplitUnitWidget *> list;
        for (EditorWidgetBase *child : page.childEditors())
            if (auto *unit = qobject_cast<MelodySplitUnitWidget *>(child))
                list << unit;
        return list;
    }
    // Every parameter stored, without announcing or sending: ids 4-8 in all eight splits.
    void fillAll()
    {
        container.setLoading(true);
        for (uint psId = 0; psId <= 27; ++psId) {
            const bool split = psId >= 4 && psId <= 8;
            // Split parameters get one value for each of the eight blocks, the others a single
            // value under an empty block: 23 + 5 * 8 = 63 values in all. Id 4 differs from split
            // to split (20 to 27), while the rest hold 1 + psId % 3, so id 7 holds 2 everywhere.
            for (int block = 0; block < (split ? 8 : 1); ++block)
                container.setValue(psId == 4 ? 20 + block : 1 + psId % 3, psId,
                                   split ? BlockNumber{quint16(block)} : BlockNumber{}, 0, false);
        }
        container.setLoading(false);
    }

    // Declared before the page, so it is built first and destroyed last; the page holds a pointer
    // to it for its whole life.
    PsDataContainer container;
    MelodyEditorWidget page;
};

} // namespace

// Each test builds its own Page, so containers, edits and undo steps do not carry over from one
// test to the next. The simulated instrument is shared by all of them, which is why init() empties
// its record of writes first.
class TestMelodyEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pageBindings_data();
    void pageBindings();
    void splitUnits();
    void waveSelectors();
    void openEditorOfSplitNumber();
    void editReachesInstrumentAndUndoes();

    void copySplitTwoToFive();
    void pasteBeforeCopyWritesNothing();
    void copyGroups_data();
    void copyGroups();
    void allSplitGroupCopiesAndPastes();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestMelodyEditor::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestMelodyEditor::init()
{
    takeParameterWrites(*instrument_);
}

void TestMelodyEditor::pageBindings_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<uint>("psId");

    const QString fader = QStringLiteral("kub::ted::gui::SimpleFader");
    // The page's own 21 parts out of the ids 0 to 27. Ids 4 to 8 belong to the split units and 9
    // and 16 to the wave selectors, which are child editors with parts of their own.
    const std::tuple<const char *, QString, uint> rows[] = {
        {"redamper", QStringLiteral("kub::ted::gui::EditorPartsCheckBox"), 2},
        {"dcoNumber", QStringLiteral("kub::ted::gui::EditorPartsComboBox"), 1},
        {"panKsTable", QStringLiteral("kub::ted::gui::EditorPartsComboBox"), 3},
        {"volume", fader, 0},
        {"lfoVibRate", fader, 10},
        {"lfoVibAutoDelay", fader, 11},
        {"lfoVibAutoRise", fader, 12},
        {"lfoVibAutoDepth", fader, 13},
        {"lfoVibModDepth", fader, 14},
        {"lfoVibAfterDepth", fader, 15},
        {"lfoAmpRate", fader, 17},
        {"lfoFilterAutoDelay", fader, 18},
        {"lfoFilterAutoRise", fader, 19},
        {"lfoFilterAutoDepth", fader, 20},
        {"lfoFilterModDepth", fader, 21},
        {"lfoFilterAfterDepth", fader, 22},
        {"lfoAmpAutoDelay", fader, 23},
        {"lfoAmpAutoRise", fader, 24},
        {"lfoAmpAutoDepth", fader, 25},
        {"lfoAmpModDepth", fader, 26},
        {"lfoAmpAfterDepth", fader, 27},
    };
    int order = 0;
    for (const auto &[name, className, psId] : rows) {
        QTest::addRow("%d %s", order + 1, name) << order << QString::fromLatin1(name) << className << psId;
        ++order;
    }
}

void TestMelodyEditor::pageBindings()
{
    QFETCH(int, order);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(uint, psId);

    Page p;
    const QList<EditorPartsMixin *> parts = p.page.parts();
    QCOMPARE(parts.size(), 21);
    QWidget *part = parts[order]->widget();
    QCOMPARE(part->objectName(), name);
    QCOMPARE(QString::fromLatin1(part->metaObject()->className()), className);
    QCOMPARE(EditorWidgetBase::partPsId(part), psId);
    // Parameters of the whole set have index 0 and an empty block, while the parts of a split unit
    // carry their split number as the block.
    QCOMPARE(EditorWidgetBase::partPsIndex(part), 0u);
    QVERIFY(EditorWidgetBase::partPsBlock(part).isEmpty());
}

void TestMelodyEditor::splitUnits()
{
    Page p;
    const QList<MelodySplitUnitWidget *> units = p.units();
    QCOMPARE(units.size(), 8);
    // In the order of the unit's parts, where the key range (7, 8) stands before the velocity
    // range (5, 6).
    const std::pair<const char *, uint> bindings[] = {{"splitNumber", 4},
                                                      {"keyRangeLow", 7},
                                                      {"keyRangeHigh", 8},
                                                      {"velocityRangeLow", 5},
                                                      {"velocityRangeHigh", 6}};
    for (int i = 0; i < 8; ++i) {
        MelodySplitUnitWidget *unit = units[i];
        QCOMPARE(unit->findChild<QGroupBox *>("rootGroupBox")->title(), QString::number(i));
        QCOMPARE(unit->parentWidget(), p.page.findChild<QGroupBox *>("splitGroupBox"));
        QCOMPARE(unit->psDataContainer(), &p.container);
        const QList<EditorPartsMixin *> parts = unit->parts();
        QCOMPARE(parts.size(), 5);
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(parts[k]->widget()->objectName(), QLatin1String(bindings[k].first));
            QCOMPARE(EditorWidgetBase::partPsId(parts[k]->widget()), bindings[k].second);
            // The block is what tells the eight units apart, since all of them use the same five
            // ids.
            QCOMPARE(EditorWidgetBase::partPsBlock(parts[k]->widget()), BlockNumber{quint16(i)});
        }
        QCOMPARE(unit->findChild<PsLookupComboBox *>("splitNumber")->category, int(PS::Split));
        // The ranges come from the catalog: 0..127, low ends 0, high ends 127.
        for (const char *name : {"keyRangeLow", "keyRangeHigh", "velocityRangeLow", "velocityRangeHigh"}) {
            auto *fader = unit->findChild<SimpleFader *>(QLatin1String(name));
            QCOMPARE(fader->maximum(), quint64(127));
            // Nothing has been stored in this container, so the faders show the defaults of a new
            // set.
            QCOMPARE(fader->value(), quint64(QByteArray(name).endsWith("High") ? 127 : 0));
        }
    }
}

void TestMelodyEditor::waveSelectors()
{
    Page p;
    const QList<EditorWidgetBase *> children = p.page.childEditors();
    QCOMPARE(children.size(), 10);
    const std::pair<const char *, uint> selectors[] = {{"lfoVibWave", 9}, {"lfoAmpWave", 16}};
    for (int k = 0; k < 2; ++k) {
        // The eight split units take the places 0 to 7 among the child editors, and the two
        // selectors follow at 8 and 9.
        auto *selector = qobject_cast<LFOWaveSelectWidget *>(children[8 + k]);
        QVERIFY(selector);
        QCOMPARE(selector->parentWidget(), p.page.findChild<QWidget *>(QLatin1String(selectors[k].first)));
        QCOMPARE(selector->psDataContainer(), &p.container);
        // Without this check a selector with no parts would pass the loop below unseen.
        QVERIFY(!selector->allParts().isEmpty());
        for (EditorPartsMixin *part : selector->allParts())
            QCOMPARE(EditorWidgetBase::partPsId(part->widget()), selectors[k].second);
    }
}

void TestMelodyEditor::openEditorOfSplitNumber()
{
    // "Open Editor" on a unit's split number reaches the page's host as a Split set request.
    Page p;
    QSignalSpy requests(&p.page, SIGNAL(otherEditorRequired(int,QString)));
    // Raised on a unit and expected on the page, so the request has to travel from the child
    // editor up to its parent.
    emit p.units()[4]->findChild<PsLookupComboBox *>("splitNumber")->psFileSpecified(PS::Split, QStringLiteral("Pad"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0][0].toInt(), int(PS::Split));
    QCOMPARE(requests[0][1].toString(), QStringLiteral("Pad"));
}

void TestMelodyEditor::editReachesInstrumentAndUndoes()
{
    Page p;
    // A split unit's fader and a page fader: both written, sent and undone.
    auto *keyLow = p.units()[3]->findChild<SimpleFader *>("keyRangeLow");
    // Moved before the volume, so it is the first write here and the last one to be undone.
    keyLow->setValue(quint64(36));
    auto *volume = p.page.findChild<SimpleFader *>("volume");
    volume->setValue(quint64(90));
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].category, int(PS::Melody));
    QCOMPARE(writes[0].number, 1);
    QCOMPARE(writes[0].psId, 7);
    QCOMPARE(writes[0].blocks.value(0), quint16(3));
    QCOMPARE(writes[0].value, 36);
    QCOMPARE(writes[1].psId, 0);
    QCOMPARE(writes[1].value, 90);

    // The page's undo also takes back the edit made in a split unit, so both share one history.
    // The latest edit goes first: volume, then the key range, which is why writes[1] below is the
    // one for id 7.
    p.page.undoCurrentData();
    p.page.undoCurrentData();
    QCOMPARE(int(p.container.numericValue(7, {3}, 0)), 0);
    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[1].psId, 7);
    QCOMPARE(writes[1].blocks.value(0), quint16(3));
    QCOMPARE(writes[1].value, 0);
    QCOMPARE(keyLow->value(), quint64(0));
}

void TestMelodyEditor::copySplitTwoToFive()
{
    Page p;
    p.fillAll();
    // Every value differs from what fillAll() put into split 5 (25, 3, 1, 2 and 3 for ids 4 to 8),
    // so each of the five parameters has to change in the paste.
    const QList<std::pair<uint, int>> split2{{4, 130}, {5, 10}, {6, 100}, {7, 24}, {8, 60}};
    for (const auto &[psId, value] : split2)
        p.container.setValue(uint(value), psId, {2}, 0, false);
    const QMap<QString, QString> before = p.container.data();
    takeParameterWrites(*instrument_);

    // The slots are called by name; invokeMethod() returns false if there is no such slot, and the
    // check then fails.
    QVERIFY(QMetaObject::invokeMethod(p.units()[2], "copyCurrentSplit"));
    QVERIFY(QMetaObject::invokeMethod(p.units()[5], "pasteCurrentSplit"));

    // Only the five keys of split 5 may differ from the state before the copy. Comparing whole
    // maps also catches a paste that touches split 2 or another split.
    QMap<QString, QString> expected = before;
    for (const auto &[psId, value] : split2)
        expected.insert(p.container.key(psId, {5}, 0), p.container.valueString(psId, {2}, 0));
    QCOMPARE(p.container.data(), expected);

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 5);
    for (const ParameterWrite &write : writes) {
        QCOMPARE(write.category, int(PS::Melody));
        QCOMPARE(write.blocks.value(0), quint16(5));
        // The value sent for split 5 is held against the one still stored in split 2.
        QCOMPARE(uint(write.value), p.container.value(uint(write.psId), {2}, 0));
    }
}

void TestMelodyEditor::pasteBeforeCopyWritesNothing()
{
    // This runs after the test that copies split 2, on a new page. An earlier page's copy must
    // therefore not be available here.
    Page p;
    p.fillAll();
    const QMap<QString, QString> before = p.container.data();
    takeParameterWrites(*instrument_);
    QVERIFY(QMetaObject::invokeMethod(p.units()[5], "pasteCurrentSplit"));
    QCOMPARE(p.container.data(), before);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestMelodyEditor::copyGroups_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<uint>>("ids");
    QTest::addColumn<int>("count");

    QList<uint> lfo;
    for (uint id = 9; id <= 27; ++id)
        lfo << id;
    // The look-ahead keeps the LFO names out. The split names begin with MELODY_ as well, yet ids
    // 4 to 8 are not expected here, so their keys must have text ahead of the bar that ^ ties to
    // the start.
    QTest::newRow("Basic") << "^\\|MELODY_(?!LFO).+" << QList<uint>{0, 1, 2, 3} << 4;
    QTest::newRow("LFO") << "^\\|MELODY_LFO_" << lfo << 19;
    QTest::newRow("Vib") << "^\\|MELODY_LFO_VIB_" << lfo.mid(0, 7) << 7;
    // Ids 16 to 27, the rest of the LFO list after the seven vibrato ids. This includes 18 to 22,
    // which the page binds to its lfoFilter faders.
    QTest::newRow("Amp") << "^\\|MELODY_LFO_LFO_" << lfo.mid(7) << 12;
    QTest::newRow("All Split") << "\\|MELODY_MELODY_SPLITS_" << QList<uint>{4, 5, 6, 7, 8} << 40;
}

void TestMelodyEditor::copyGroups()
{
    QFETCH(QString, pattern);
    QFETCH(QList<uint>, ids);
    QFETCH(int, count);

    // The groups' expressions against the keys of a full set.
    Page p;
    p.fillAll();
    const auto selected = p.container.select(pattern);
    // Counts keys and not ids: the five split ids in eight blocks give 40, while the set built
    // below folds them back to five.
    QCOMPARE(selected.size(), count);
    QSet<uint> found;
    for (const auto &[key, text] : selected)
        found.insert(p.container.parameterIdOfKey(key));
    QCOMPARE(found, QSet<uint>(ids.begin(), ids.end()));
}

void TestMelodyEditor::allSplitGroupCopiesAndPastes()
{
    // The last group declared rides on the shared context action; a page that wires it copies.
    Page p;
    p.fillAll();
    QAction *shared = p.page.addContextAction({}, nullptr, nullptr);
    QCOMPARE(shared->property("CopyDataKey").toString(), QStringLiteral("All Split"));
    QVERIFY(connect(shared, SIGNAL(triggered()), &p.page, SLOT(copyData())));
    shared->trigger();
    // Undoes the connection made for this test, so that triggering the shared action again cannot
    // replace the copied data.
    disconnect(shared, nullptr, &p.page, nullptr);

    // Changes one value inside the group and one outside it after the copy, so the paste has to
    // restore the first and leave the second alone.
    p.container.setValue(77, 7, {6}, 0, false);
    p.container.setValue(5, 0, {}, 0, false);
    takeParameterWrites(*instrument_);
    p.page.pasteByKey(QStringLiteral("All Split"));
    // 1 + 7 % 3 = 2, the value that fillAll() stored before the copy.
    QCOMPARE(int(p.container.numericValue(7, {6}, 0)), 1 + 7 % 3);
    QCOMPARE(int(p.container.numericValue(0, {}, 0)), 5); // not in the group
    QCOMPARE(p.units()[6]->findChild<SimpleFader *>("keyRangeLow")->value(), quint64(1 + 7 % 3));
    // All 5 * 8 values are written, although only one of them differed from the copy: a group
    // paste also sends the unchanged ones.
    QCOMPARE(takeParameterWrites(*instrument_).size(), 40);
}

TONALIS_TEST_MAIN(TestMelodyEditor)
#include "tst_melodyeditor.moc"
