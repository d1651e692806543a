// The drum page of the parameter edit mode with its twelve instrument units, composed as zone 1's
// tone tab composes it (companion tone page), against the simulated instrument as firmware 1.10
// and 1.00: the pitch attack curve, the units' conversions, retargeting, envelope panels and
// item lists, the key groups with their undo, the coarse/fine sync rule, edits that land in the
// instrument's Work drum, and the instrument list resource.

#include <tests/support/TestMain.h>
#include <tests/support/drum/DrumZone.h>
#include "ui_DrumEditorUnitWidgetForPublish.h"
#include "ui_DrumEditorWidgetForPublish.h"

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/ParameterWrites.h>

#include <ped/gui/publish/DrumEditorUnitWidgetForPublish.h>
#include <ped/gui/publish/DrumEditorWidgetForPublish.h>
#include <ped/gui/publish/DrumEnvGraphWidgetSubs.h>
#include <ped/gui/publish/DrumUnitValues.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/page/PartsSyncButton.h>

#include <QButtonGroup>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using fixture::DrumZone;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace data = kub::skpr::data;

namespace {

using enum kub::skpr::sysex::PsParam::Drum::Id;
// The memory address and memory word parameters form a pair: the address goes first, then the
// data. instrumentChoice looks for exactly these two ids among the System writes. They are held as
// int so that they compare directly with the ids in the recorded writes.
constexpr int kMemAddress = kub::skpr::sysex::PsParam::System::SYSTEM_MEM_ADRS;
constexpr int kMemWordData = kub::skpr::sysex::PsParam::System::SYSTEM_MEM_WORD_DATA;

// Dials are looked up by object name, which lets a data row choose one with a string. The unit
// argument is the position on the page, 0 to 11, not the drum key that the unit currently edits.
EditorPartsDial2 *unitDial(const DrumZone &zone, int unit, const char *name)
{
    return zone.unit(unit)->findChild<EditorPartsDial2 *>(QLatin1String(name));
}

// Reads the page's data container, not the instrument, so a test that uses it checks what a dial
// stored before any transfer. The block begins with the drum key, and pitch envelope parameters
// add a second number.
int stored(const DrumZone &zone, uint psId, const BlockNumber &block)
{
    return int(zone.drum()->value(psId, block, 0));
}

// isHidden reports whether the unit itself was hidden, whatever the state of its window, so the
// answer does not depend on the host being on screen. isVisible would be false for every unit of
// an unshown host.
QList<bool> visibleUnits(const DrumZone &zone)
{
    QList<bool> shown;
    for (int u = 0; u < DrumEditorWidgetForPublish::kUnitCount; ++u)
        shown << !zone.unit(u)->isHidden();
    return shown;
}

// The key each unit edits, in page order. With all twelve units in use this is a run starting at
// 12 times the group, for example 48 to 59 for group 4.
QList<int> unitKeys(const DrumZone &zone)
{
    QList<int> keys;
    for (int u = 0; u < DrumEditorWidgetForPublish::kUnitCount; ++u)
        keys << zone.unit(u)->instrumentNumber();
    return keys;
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around every data row, and cleanupTestCase
// last. Each test that needs the page builds its own DrumZone, so page state and undo history do
// not carry over, while the instrument, the communicator and the current keyboard info are shared
// and have to be put back.
class TestDrumEditorPublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The pitch attack time's curve and the instrument list.
    void pitchRateMagnitudes_data();
    void pitchRateMagnitudes();
    void pitchDialToRate_data();
    void pitchDialToRate();
    void pitchRateToDial_data();
    void pitchRateToDial();
    void pitchCurveIsInverseAndNeverRises();
    void drumInstResource();

    // A unit.
    void titlesFollowTheKey_data();
    void titlesFollowTheKey();
    void retargetKeepsSecondBlockAndSyncGroup();
    void halfScaleDials_data();
    void halfScaleDials();
    void tunePair_data();
    void tunePair();
    void pitchAttackTime_data();
    void pitchAttackTime();
    void envelopePoints_data();
    void envelopePoints();
    void itemLists();
    void blankInstStoresZero();
    void envelopePanelsOpenTogether_data();
    void envelopePanelsOpenTogether();

    // The page.
    void setupShowsTheFirstGroup();
    void keyGroups_data();
    void keyGroups();
    void pitchGraphFollowsTheNewKey();
    void groupUndoAndRedo();
    void sameGroupRecordsAStep();
    void syncKeepsCoarseAndFineApart_data();
    void syncKeepsCoarseAndFineApart();
    void idsTitlesAndCompanion();

    // Against the instrument.
    void unitDialLandsAtItsKeyAndUndoes();
    void instrumentChoice_data();
    void instrumentChoice();

private:
    // Lives from initTestCase to cleanupTestCase, so whatever a test writes to it is still there
    // for the next one. Tests therefore read the present value first and choose a different one to
    // set.
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Replaced before every row, so the texts it has collected belong to that row alone.
    std::shared_ptr<ScriptedPresenter> presenter_;
};

// The instrument has to exist before the communicator is asked whether it is connected. The item
// string table is filled here, before the first DrumZone is built, because the units' combo boxes
// take their entries from the built-in items.
void TestDrumEditorPublish::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    data::currentKeyboardInfo = data::Vk451v0110Info::instance();
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    kub::skpr::gui::MessageDialog::createInstance();
    kub::skpr::gui::MessageDialog::setEnabledGlobally(true);
}

// The result of takeParameterWrites is dropped on purpose: it clears what earlier tests left
// behind, so that a later call returns the writes of this test only.
void TestDrumEditorPublish::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    takeParameterWrites(*instrument_);
}

// Runs after a failed row as well, which matters for instrumentChoice: it switches both the
// keyboard info and the instrument's revision, and the tests after it expect firmware 1.10 on both
// sides.
void TestDrumEditorPublish::cleanup()
{
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
    data::currentKeyboardInfo = data::Vk451v0110Info::instance();
    instrument_->setRevision(SimulatedInstrument::kRevision);
}

// Takedown goes in the reverse order of the set-up: the communicator is deleted while the
// instrument it talks to still exists.
void TestDrumEditorPublish::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// The pitch attack time's curve and the instrument list -------------------------------------

void TestDrumEditorPublish::pitchRateMagnitudes_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("magnitude");
    QTest::newRow("first") << 1 << 42;
    QTest::newRow("last of six") << 10 << 96;
    QTest::newRow("first of eight") << 11 << 104;
    QTest::newRow("last of eight") << 54 << 448;
    QTest::newRow("first listed") << 55 << 464;
    QTest::newRow("63") << 63 << 864;
    QTest::newRow("top") << 64 << 1023;
}

void TestDrumEditorPublish::pitchRateMagnitudes()
{
    QFETCH(int, k);
    QFETCH(int, magnitude);
    // k counts from 1 while the table counts from 0, hence the minus one: k = 64 reads the element
    // at index 63.
    QCOMPARE(int(kub::ted::gui::pitchRateMagnitudes()[size_t(k - 1)]), magnitude);
}

// The rows follow 512 minus half the magnitude for a positive dial and 512 plus half for a
// negative one, halves rounded down. Dial 10 has magnitude 96, so 512 - 48 = 464, and dial -10
// gives 560. Dial -64 uses 1023 / 2 = 511 and reaches 1023, the top rate.
void TestDrumEditorPublish::pitchDialToRate_data()
{
    QTest::addColumn<int>("dial");
    QTest::addColumn<int>("rate");
    const QList<std::pair<int, int>> table{{0, 512},  {-64, 1023}, {-63, 944}, {-32, 648}, {-10, 560},
                                           {-1, 533}, {1, 491},    {10, 464},  {32, 376},  {63, 80}};
    for (const auto &[dial, rate] : table)
        QTest::addRow("%d", dial) << dial << rate;
}

void TestDrumEditorPublish::pitchDialToRate()
{
    QFETCH(int, dial);
    QFETCH(int, rate);
    QCOMPARE(pitchDialValueToRate(dial), rate);
}

// Many rates share one dial value, so the edges of the runs are what a change to the rounding
// would move first. Rates 0 to 47 give 64, one more than the dial can show; pitchAttackTime checks
// how the dial and the graph each deal with that.
void TestDrumEditorPublish::pitchRateToDial_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("dial");
    // The ends of each run of equal dial values.
    const QList<std::pair<int, int>> table{{0, 64},    {47, 64},    {48, 63},    {96, 63},    {489, 1},
                                           {491, 1},   {492, 0},    {512, 0},    {513, -1},   {534, -1},
                                           {896, -63}, {944, -63},  {945, -64},  {1023, -64}, {30, 64}};
    for (const auto &[rate, dial] : table)
        QTest::addRow("%d", rate) << rate << dial;
}

void TestDrumEditorPublish::pitchRateToDial()
{
    QFETCH(int, rate);
    QFETCH(int, dial);
    QCOMPARE(pitchRateToDialValue(rate), dial);
}

void TestDrumEditorPublish::pitchCurveIsInverseAndNeverRises()
{
    // Dial to rate and back must return the same dial value, or reloading a page would shift a
    // dial nobody touched. The other direction cannot hold, since 1024 rates fall on 129 dial
    // values.
    for (int d = -64; d <= 63; ++d)
        QVERIFY2(pitchRateToDialValue(pitchDialValueToRate(d)) == d, qPrintable(QString::number(d)));
    // Comparing each rate with its lower neighbour is enough to prove the order over the whole
    // range: a higher rate is a faster attack and may only keep or lower the dial value.
    for (int rate = 1; rate <= 1023; ++rate)
        QVERIFY2(pitchRateToDialValue(rate) <= pitchRateToDialValue(rate - 1), qPrintable(QString::number(rate)));
}

// Checks the resource as raw bytes first and then as the parsed list, so a broken line ending or a
// missing column is reported as such and not as a wrong name.
void TestDrumEditorPublish::drumInstResource()
{
    QFile file(QStringLiteral(":/451/DrumInsts.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.endsWith("\r\n"));
    QList<QByteArray> lines = text.split('\n');
    // The text ends with a line break, so split leaves one empty element at the end. It has to go
    // before the lines are counted.
    lines.removeLast();
    QCOMPARE(lines.size(), 291);
    for (const QByteArray &line : std::as_const(lines)) {
        // Splitting at the line feed leaves the carriage return on each line. Exactly one, in last
        // place, means that the file uses the same line ending throughout.
        QVERIFY2(line.endsWith('\r') && line.count('\r') == 1, line.constData());
        QCOMPARE(line.count('\t'), 2);
    }
    const QStringList names = DrumEditorUnitWidgetForPublish::drumInstrumentNames();
    QCOMPARE(names.size(), 291);
    QCOMPARE(names.mid(0, 4), (QStringList{"Blank Inst", "Std1 Kick1", "Std1 Kick2", "Std2 Kick1"}));
    for (const QString &name : names)
        QVERIFY(!name.isEmpty() && name.size() <= 16);
}

// A unit ------------------------------------------------------------------------------------

void TestDrumEditorPublish::titlesFollowTheKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::newRow("lowest") << 0 << "C -1";
    QTest::newRow("middle C") << 60 << "C  4";
    QTest::newRow("highest") << 127 << "G  9";
}

void TestDrumEditorPublish::titlesFollowTheKey()
{
    QFETCH(int, key);
    QFETCH(QString, title);
    DrumZone zone;
    zone.unit(2)->setInstNumber(key);
    QCOMPARE(zone.unit(2)->form()->instGroupBox->title(), title);
    // Unit 0 still shows key 0, so retargeting one unit leaves its neighbours alone.
    QCOMPARE(zone.unit(0)->form()->instGroupBox->title(), QStringLiteral("C -1"));
}

void TestDrumEditorPublish::retargetKeepsSecondBlockAndSyncGroup()
{
    DrumZone zone;
    DrumEditorUnitWidgetForPublish *unit = zone.unit(3);
    QCOMPARE(unit->parts().size(), 26);
    unit->setInstNumber(51);
    QCOMPARE(unit->instrumentNumber(), 51);
    // Every part must move to the new key. One left behind would go on editing the old drum key
    // under the new title.
    for (EditorPartsMixin *part : unit->parts())
        QCOMPARE(part->psBlock().value(0), quint16(51));
    // Only the first block number is the key. The second one tells the pitch envelope's entries
    // apart, 0 for the initial level and 1 for the attack time, and must survive the move; the
    // volume has no second number at all.
    QCOMPARE(EditorWidgetBase::partPsBlock(unit->form()->pitchInitLevel), (BlockNumber{51, 0}));
    QCOMPARE(EditorWidgetBase::partPsBlock(unit->form()->pitchAttackTime), (BlockNumber{51, 1}));
    QCOMPARE(EditorWidgetBase::partPsBlock(unit->form()->volume), (BlockNumber{51}));
    // The sync group keeps the number the unit was built with, and starts unlinked.
    QCOMPARE(unit->syncControl()->groupName(), QStringLiteral("3"));
    QVERIFY(!unit->syncControl()->state());
}

// These parameters are stored at twice the dial value, 100 giving 200, except at the top: 127
// stores 255 and not 254, so the full range can be reached. The rows for 127 and 126 pin down that
// single exception.
void TestDrumEditorPublish::halfScaleDials_data()
{
    QTest::addColumn<QString>("dial");
    QTest::addColumn<uint>("psId");
    QTest::addColumn<int>("turnedTo");
    QTest::addColumn<int>("stores");
    QTest::newRow("volume top") << "volume" << uint(DRUM_DRUM_INSTRUMENTS_VOLUME) << 127 << 255;
    QTest::newRow("volume below top") << "volume" << uint(DRUM_DRUM_INSTRUMENTS_VOLUME) << 126 << 252;
    QTest::newRow("cutoff bottom") << "tvfCutOff" << uint(DRUM_DRUM_INSTRUMENTS_TVF_CUTOFF) << 0 << 0;
    QTest::newRow("amp decay level") << "tvaDecayLevel" << uint(DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL) << 100
                                     << 200;
}

void TestDrumEditorPublish::halfScaleDials()
{
    QFETCH(QString, dial);
    QFETCH(uint, psId);
    QFETCH(int, turnedTo);
    QFETCH(int, stores);
    DrumZone zone;
    EditorPartsDial2 *d = unitDial(zone, 5, qPrintable(dial));
    QCOMPARE(d->maximum(), 127);
    // Moves the dial away first, so the next call is a real change even when the dial already
    // stands at the wanted value; an unchanged value would store nothing.
    d->setValue(turnedTo == 0 ? 1 : 0);
    d->setValue(turnedTo);
    QCOMPARE(stored(zone, psId, {5}), stores);

    // Back from the container: the top two values show the top, an odd value its lower half.
    for (const auto &[value, shown] : QList<std::pair<int, int>>{{255, 127}, {254, 127}, {1, 0}, {128, 64}}) {
        zone.drum()->setValueString(QString::number(value), psId, {5}, 0, false);
        // Writing to the container alone is not what moves the dial here; the reload takes the
        // stored value over into the parts.
        zone.unit(5)->reloadAllParts();
        QCOMPARE(d->value(), shown);
    }
}

// Both dials share one 16-bit value: coarse * 512 + fine - 512, with negative results wrapped. For
// -1 and 400 that is -512 - 112 = -624, stored as 65536 - 624 = 64912. For 24 and 767 it is 12288
// + 255 = 12543.
void TestDrumEditorPublish::tunePair_data()
{
    QTest::addColumn<int>("coarse");
    QTest::addColumn<int>("fine");
    QTest::addColumn<int>("stores");
    QTest::addColumn<int>("shownCoarse");
    QTest::addColumn<int>("shownFine");
    QTest::newRow("-1/400") << -1 << 400 << 64912 << -1 << 400;
    QTest::newRow("centre") << 0 << 512 << 0 << 0 << 512;
    QTest::newRow("top") << 24 << 767 << 12543 << 24 << 767;
    // Key -25 with fine 768 on the faders: both dials stop at their ends.
    QTest::newRow("bottom") << -24 << 256 << 52992 << -24 << 767;
}

void TestDrumEditorPublish::tunePair()
{
    QFETCH(int, coarse);
    QFETCH(int, fine);
    QFETCH(int, stores);
    QFETCH(int, shownCoarse);
    QFETCH(int, shownFine);
    DrumZone zone;
    EditorPartsDial2 *c = unitDial(zone, 0, "dcoCoarse");
    EditorPartsDial2 *f = unitDial(zone, 0, "dcoFine");
    QCOMPARE(std::pair(c->minimum(), c->maximum()), std::pair(-24, 24));
    QCOMPARE(std::pair(f->minimum(), f->maximum()), std::pair(256, 767));
    QCOMPARE(f->centerValue(), 512);
    c->setValue(coarse);
    f->setValue(fine);
    QCOMPARE(stored(zone, DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT, {0}), stores);
    // Both dials go back to their centres, so the reload below has to move them and cannot pass on
    // values left from the first half.
    c->setValue(0);
    f->setValue(512);
    zone.drum()->setValueString(QString::number(stores), DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT, {0}, 0, false);
    // Splitting the value again is not always the exact reverse. 52992 stands for -12544, which
    // can be read as -24 * 512 - 256 or as -25 * 512 + 256. The second reading is taken, and its
    // -25 and 768 are then cut to the dials' ranges.
    zone.unit(0)->reloadAllParts();
    QCOMPARE(c->value(), shownCoarse);
    QCOMPARE(f->value(), shownFine);
}

void TestDrumEditorPublish::pitchAttackTime_data()
{
    QTest::addColumn<int>("dial");
    QTest::addColumn<int>("rate");
    QTest::newRow("0") << 0 << 512;
    QTest::newRow("fastest") << -64 << 1023;
    QTest::newRow("slowest") << 63 << 80;
}

void TestDrumEditorPublish::pitchAttackTime()
{
    QFETCH(int, dial);
    QFETCH(int, rate);
    DrumZone zone;
    DrumEditorUnitWidgetForPublish *unit = zone.unit(4);
    EditorPartsDial2 *d = unit->form()->pitchAttackTime;
    QCOMPARE(std::pair(d->minimum(), d->maximum()), std::pair(-64, 63));
    // The detour guarantees a change for every row, including the one that asks for 0.
    d->setValue(dial == 0 ? 5 : 0);
    d->setValue(dial);
    QCOMPARE(stored(zone, DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE, {4, 1}), rate);
    // The level of the same key stays.
    QCOMPARE(stored(zone, DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE, {4, 0}),
             zone.drum()->defaultValueString(kub::ted::data::PsDataContainer::makeKey(
                 PS::Drum, DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE, {4, 0}, 0)).toInt());

    // A rate below the dial's reach shows the dial at its top, and the graph a whole step.
    zone.drum()->setValueString(QStringLiteral("30"), DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE, {4, 1}, 0, false);
    unit->reloadAllParts();
    // The curve gives 64 for a rate of 30, but the dial ends at 63. The graph's time is the uncut
    // curve value plus 64, hence 128 below, where rate 512 would give 64 and rate 1023 would give
    // 0.
    QCOMPARE(d->value(), 63);
    QCOMPARE(unit->envelopePointPart(1, 0, false), 128u);
    QCOMPARE(unit->findChild<DrumPitchEnvGraphWidgetSub *>()->graph()->points().at(1).second, 0u);
}

// Kind 0 is the pitch, 1 the filter and 2 the amp envelope. A point backed by a parameter answers
// half the stored value, 201 becoming 100; the other points of the drawn curve have no parameter
// and answer a fixed 64 or 0. An unknown kind or a point past the end answers too.
void TestDrumEditorPublish::envelopePoints_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<uint>("point");
    QTest::addColumn<bool>("level");
    QTest::addColumn<uint>("psId");   // 0: a fixed point
    QTest::addColumn<uint>("answer"); // for a stored 201, or the fixed value
    // The columns are uint, and QTestData checks the type of each value streamed into a row, so a
    // plain int 0 would not do here.
    const uint none = 0;
    QTest::newRow("pitch level 0") << 0u << 0u << true << uint(DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL) << 100u;
    QTest::newRow("pitch level 1") << 0u << 1u << true << none << 64u;
    QTest::newRow("pitch level 5") << 0u << 5u << true << none << 64u;
    QTest::newRow("pitch time 0") << 0u << 0u << false << none << 0u;
    QTest::newRow("pitch time 2") << 0u << 2u << false << none << 0u;
    QTest::newRow("filter level 2") << 1u << 2u << true << uint(DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL) << 100u;
    QTest::newRow("filter time 1") << 1u << 1u << false << uint(DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME)
                                   << 100u;
    QTest::newRow("filter last level") << 1u << 3u << true << none << 64u;
    QTest::newRow("amp last time") << 2u << 3u << false << none << 64u;
    QTest::newRow("amp level 0") << 2u << 0u << true << uint(DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL) << 100u;
    QTest::newRow("amp time 2") << 2u << 2u << false << uint(DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME) << 100u;
    QTest::newRow("amp time 0") << 2u << 0u << false << none << 0u;
    QTest::newRow("amp point 4") << 2u << 4u << true << none << 0u;
    QTest::newRow("other kind") << 3u << 0u << true << none << 0u;
}

void TestDrumEditorPublish::envelopePoints()
{
    QFETCH(uint, kind);
    QFETCH(uint, point);
    QFETCH(bool, level);
    QFETCH(uint, psId);
    QFETCH(uint, answer);
    DrumZone zone;
    DrumEditorUnitWidgetForPublish *unit = zone.unit(1);
    // Another group: the unit answers for the key it shows now.
    unit->setInstNumber(40);
    // Rows for fixed points store nothing; their answer must come out without any data.
    if (psId != 0) {
        // The pitch level is the one parameter of this table that needs a second block number. The
        // filter and amp parameters are addressed by the key alone.
        const BlockNumber block = psId == DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL ? BlockNumber{40, 0} : BlockNumber{40};
        zone.drum()->setValueString(QStringLiteral("201"), psId, block, 0, false);
    }
    QCOMPARE(unit->envelopePointPart(point, kind, level), answer);
}

void TestDrumEditorPublish::itemLists()
{
    DrumZone zone;
    const auto *assign = zone.unit(0)->form()->assignGroup;
    // OFF plus the groups 1 to 15, so the item's index is also the group's number.
    QCOMPARE(assign->count(), 16);
    QCOMPARE(assign->itemText(0), QStringLiteral("OFF"));
    QCOMPARE(assign->itemText(15), QStringLiteral("15"));
    const auto *inst = zone.unit(11)->form()->instselect;
    // The same count as the resource checked in drumInstResource, with the names in the same
    // order, so an index in the list is the index of a name.
    QCOMPARE(inst->count(), 291);
    QCOMPARE(inst->itemText(1), QStringLiteral("Std1 Kick1"));
}

void TestDrumEditorPublish::blankInstStoresZero()
{
    DrumZone zone;
    auto *inst = zone.unit(6)->form()->instselect;
    // Starts from another instrument so that the zero further down is the result of a choice and
    // not the value the container began with.
    inst->setCurrentIndex(3);
    QCOMPARE(stored(zone, DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER, {6}), 3);
    inst->setCurrentIndex(inst->findText(QStringLiteral("Blank Inst")));
    QCOMPARE(stored(zone, DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER, {6}), 0);
}

void TestDrumEditorPublish::envelopePanelsOpenTogether_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("height");
    QTest::newRow("pitch") << "pitch" << 200;
    QTest::newRow("filter") << "filter" << 300;
    QTest::newRow("amp") << "amp" << 300;
}

// A panel opens and closes in all twelve units at once, whichever unit's button is clicked. It
// opens from unit 7 and closes from unit 2, which works only if the click on unit 7 also checked
// the button of unit 2.
void TestDrumEditorPublish::envelopePanelsOpenTogether()
{
    QFETCH(QString, kind);
    QFETCH(int, height);
    DrumZone zone;
    zone.host->resize(1400, 900);
    const QString panel = kind + QStringLiteral("EnvelopeWidget");
    const QString button = kind + QStringLiteral("EnvelopeButton");
    // Collects the panel's maximum height and the button's state for each unit. A closed panel is
    // one whose maximum height is 0. Both are compared together because a button could change
    // without its panel.
    const auto states = [&] {
        QList<std::pair<int, bool>> s;
        for (DrumEditorUnitWidgetForPublish *unit : zone.page->units())
            s << std::pair(unit->findChild<QWidget *>(panel)->maximumHeight(),
                           unit->findChild<QAbstractButton *>(button)->isChecked());
        return s;
    };
    using States = QList<std::pair<int, bool>>;
    const States closed(12, {0, false});
    const States open(12, {height, true});
    QCOMPARE(states(), closed);
    // Taken before the click, as the base for the growth expected once the panel is open.
    const int closedUnitHeight = zone.unit(0)->minimumHeight();
    zone.unit(7)->findChild<QAbstractButton *>(button)->click();
    QCOMPARE(states(), open);
    // The minimum heights must grow with the panel, first the unit's and then that of the widget
    // holding the units; otherwise the layout could squeeze the open panel.
    QVERIFY(zone.unit(0)->minimumHeight() >= closedUnitHeight + height);
    QVERIFY(zone.page->form()->mainWidget->minimumHeight() >= zone.unit(0)->minimumHeight());
    zone.unit(2)->findChild<QAbstractButton *>(button)->click();
    QCOMPARE(states(), closed);
}

// The page ----------------------------------------------------------------------------------

void TestDrumEditorPublish::setupShowsTheFirstGroup()
{
    DrumZone zone;
    QCOMPARE(zone.page->currentGroup(), 0);
    QCOMPARE(unitKeys(zone), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const QList<QAbstractButton *> buttons = zone.page->form()->buttonGroup->buttons();
    // 128 keys in groups of twelve make ten full groups and one of eight, so there are eleven
    // buttons.
    QCOMPARE(buttons.size(), 11);
    QVERIFY(buttons[0]->styleSheet().contains(QLatin1String("#C8D5FF")));
    QVERIFY(buttons[1]->styleSheet().contains(QLatin1String("#A9A9A9")));
    // The id of a button is its group number, which is what button(group) in the other tests
    // relies on.
    for (int id = 0; id < buttons.size(); ++id)
        QCOMPARE(zone.page->form()->buttonGroup->id(buttons[id]), id);
    QCOMPARE(buttons[8]->text(), QStringLiteral("C7\n- \nB7"));
    QCOMPARE(buttons[10]->text(), QStringLiteral("C9\n - \nG9"));
    // Built while recording was suspended: nothing to undo.
    QVERIFY(!zone.page->canUndo());
}

// The last group begins at key 120 and the keys end at 127, so 127 - 120 + 1 = 8 units remain and
// the other four must be hidden.
void TestDrumEditorPublish::keyGroups_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("shown");
    QTest::newRow("C2") << 3 << 12;
    QTest::newRow("C8") << 9 << 12;
    QTest::newRow("C9, cut at G9") << 10 << 8;
}

void TestDrumEditorPublish::keyGroups()
{
    QFETCH(int, group);
    QFETCH(int, shown);
    DrumZone zone;
    zone.host->show();
    zone.page->form()->buttonGroup->button(group)->click();
    QCOMPARE(zone.page->currentGroup(), group);
    QList<bool> expected(12, false);
    for (int u = 0; u < shown; ++u)
        expected[u] = true;
    QCOMPARE(visibleUnits(zone), expected);
    for (int u = 0; u < shown; ++u)
        QCOMPARE(zone.unit(u)->instrumentNumber(), 12 * group + u);
    // The last visible unit of a full group holds its B. For group 3 that is key 47, titled B 2,
    // so the octave is the group minus one. Group 10 stops at key 127, which is G 9.
    QCOMPARE(zone.unit(shown - 1)->form()->instGroupBox->title(),
             group == 10 ? QStringLiteral("G  9") : QStringLiteral("B  %1").arg(group - 1));
    QVERIFY(zone.page->form()->buttonGroup->button(group)->styleSheet().contains(QLatin1String("#C8D5FF")));
    QVERIFY(zone.page->form()->buttonGroup->button(0)->styleSheet().contains(QLatin1String("#A9A9A9")));

    // Another group shows all twelve again.
    zone.page->form()->buttonGroup->button(1)->click();
    // Coming from group 10 this proves that the four units hidden there are shown again.
    QCOMPARE(visibleUnits(zone), QList<bool>(12, true));
}

void TestDrumEditorPublish::pitchGraphFollowsTheNewKey()
{
    DrumZone zone;
    constexpr uint kRate = DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE;
    // The two keys get clearly different rates, the middle one for key 0 and the fastest for key
    // 12. If the graph still read the old key after the click, it would show 64 where 0 is
    // expected.
    zone.drum()->setValueString(QStringLiteral("512"), kRate, {0, 1}, 0, false);
    zone.drum()->setValueString(QStringLiteral("1023"), kRate, {12, 1}, 0, false);
    zone.page->reloadAllParts();
    // The graph is fetched once, before the group changes: the same object must redraw itself for
    // the new key.
    auto *graph = zone.unit(0)->findChild<DrumPitchEnvGraphWidgetSub *>()->graph();
    QCOMPARE(zone.unit(0)->envelopePointPart(1, 0, false), 64u);
    // The graph redraws while the unit is retargeted: it shows the new key's rate, a time of 0
    // drawn as a vertical edge.
    zone.page->form()->buttonGroup->button(1)->click();
    QCOMPARE(zone.unit(0)->envelopePointPart(1, 0, false), 0u);
    QCOMPARE(graph->points().at(1).second, 1023u);
    QCOMPARE(zone.unit(0)->form()->pitchAttackTime->value(), -64);
}

// Undo and redo of a group change go through the group buttons, so the units, the visible range
// and the button colours follow as they do for a click. Group 4 covers keys 48 to 59, which is why
// unit 11 ends at 59.
void TestDrumEditorPublish::groupUndoAndRedo()
{
    DrumZone zone;
    QButtonGroup *groups = zone.page->form()->buttonGroup;
    groups->button(4)->click();
    QVERIFY(zone.page->canUndo());
    zone.page->undoCurrentData();
    QCOMPARE(zone.page->currentGroup(), 0);
    QCOMPARE(zone.unit(0)->instrumentNumber(), 0);
    // The click the undo made recorded nothing: one step back, none further.
    QVERIFY(!zone.page->canUndo());
    QVERIFY(zone.page->canRedo());
    zone.page->redoCurrentData();
    QCOMPARE(zone.page->currentGroup(), 4);
    QCOMPARE(zone.unit(11)->instrumentNumber(), 59);
    QVERIFY(!zone.page->canRedo());
}

// A click on the group already shown counts as a step of its own. Undoing it leads back to the
// same group, so nothing visible changes.
void TestDrumEditorPublish::sameGroupRecordsAStep()
{
    DrumZone zone;
    zone.page->form()->buttonGroup->button(0)->click();
    QVERIFY(zone.page->canUndo());
    zone.page->undoCurrentData();
    QCOMPARE(zone.page->currentGroup(), 0);
}

void TestDrumEditorPublish::syncKeepsCoarseAndFineApart_data()
{
    QTest::addColumn<QString>("changed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("follow");
    QTest::addColumn<QStringList>("stay");
    QTest::newRow("coarse") << "dcoCoarse" << 5 << QStringList{"dcoCoarse"} << QStringList{"dcoFine"};
    QTest::newRow("fine") << "dcoFine" << 600 << QStringList{"dcoFine"} << QStringList{"dcoCoarse"};
    QTest::newRow("other") << "pan" << 20 << QStringList{"pan"} << QStringList{"dcoCoarse", "dcoFine"};
}

// Coarse and fine are two dials on one stored parameter, so a linked unit that simply copied the
// stored value would take over both. Units 0 and 1 are linked and unit 2 is not, which gives one
// unit that must follow and one that must not.
void TestDrumEditorPublish::syncKeepsCoarseAndFineApart()
{
    QFETCH(QString, changed);
    QFETCH(int, value);
    QFETCH(QStringList, follow);
    QFETCH(QStringList, stay);
    DrumZone zone;
    zone.unit(0)->syncControl()->setState(true);
    zone.unit(1)->syncControl()->setState(true);
    const auto dialValues = [&](int unit, const QStringList &names) {
        QList<int> values;
        for (const QString &n : names)
            values << unitDial(zone, unit, qPrintable(n))->value();
        return values;
    };
    // Read after linking, so that a change caused by the linking itself would not be mistaken for
    // an effect of the dial.
    const QList<int> stayBefore = dialValues(1, stay);
    const QList<int> unlinkedBefore = dialValues(2, follow);
    unitDial(zone, 0, qPrintable(changed))->setValue(value);
    QCOMPARE(dialValues(1, follow), QList<int>(follow.size(), value));
    QCOMPARE(dialValues(1, stay), stayBefore);
    // Unit 0 is compared with the values of unit 1, which holds because both show the same values
    // for these dials before the change. Turning one dial must not disturb the other in the unit
    // that is being edited either.
    QCOMPARE(dialValues(0, stay), stayBefore);
    QCOMPARE(dialValues(2, follow), unlinkedBefore);
}

void TestDrumEditorPublish::idsTitlesAndCompanion()
{
    DrumZone zone;
    auto *tabs = zone.page->findChild<kub::skpr::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    // The ID property keeps the two tab widgets apart, since both carry the object name tabWidget.
    // The companion's is marked as a dummy because its contents are moved into the drum page.
    QCOMPARE(tabs->property("ID").toString(), QStringLiteral("DrumEdit"));
    auto *companionTabs = zone.companion->findChild<kub::skpr::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    QCOMPARE(companionTabs->property("ID").toString(), QStringLiteral("Dummy"));
    // The drum page does not build its own tone and DSP parts: it takes over the companion's
    // widgets, which become its descendants.
    for (QWidget *moved : {zone.companion->toneBaseWidget(), zone.companion->dspWidget()})
        QVERIFY(zone.page->isAncestorOf(moved));
    QVERIFY(zone.page->form()->toneBase->isAncestorOf(zone.companion->toneBaseWidget()));
    QVERIFY(zone.page->form()->dspEditorWidgetForPublish->isAncestorOf(zone.companion->dspWidget()));

    // A detached tab's window carries the title.
    const QStringList titles{QStringLiteral("Drum Z1 Tab"), QStringLiteral("Drum Z1 DSP Tab")};
    QCOMPARE(tabs->count(), titles.size());
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->detachTab(i, false);
        QCOMPARE(tabs->tabContainer(i)->windowTitle(), titles[i]);
    }
}

// Against the instrument --------------------------------------------------------------------

void TestDrumEditorPublish::unitDialLandsAtItsKeyAndUndoes()
{
    DrumZone zone;
    zone.readFromInstrument();
    zone.page->form()->buttonGroup->button(3)->click();
    // Group 3 starts at key 36 and the test turns the dials of unit 2, so the writes must arrive
    // at key 38.
    const int key = 36 + 2;
    // Reads the instrument's own Work drum at that key, past the page and its container.
    const auto atInstrument = [&](uint psId) {
        return instrument_->value(PS::Drum, PS::Work, 0, int(psId), {quint16(key)}, 0);
    };
    const int before = atInstrument(DRUM_DRUM_INSTRUMENTS_VOLUME);
    const int beforePan = atInstrument(DRUM_DRUM_INSTRUMENTS_PAN);
    // The dial stores twice its value, so 100 would write 200. If the instrument already holds
    // 200, 90 is used instead and writes 180, so the edit always changes something. The pan avoids
    // its present value in the same way, but is stored unscaled.
    const int shown = before == 200 ? 90 : 100;
    unitDial(zone, 2, "volume")->setValue(shown);
    unitDial(zone, 2, "pan")->setValue(beforePan == 10 ? 11 : 10);
    takeParameterWrites(*instrument_);
    QCOMPARE(atInstrument(DRUM_DRUM_INSTRUMENTS_VOLUME), 2 * shown);
    QCOMPARE(atInstrument(DRUM_DRUM_INSTRUMENTS_PAN), beforePan == 10 ? 11 : 10);

    // Two steps for two edits, newest first: the pan, then the volume. The change to group 3 lies
    // before them and stays, so unit 2 still shows key 38 afterwards.
    zone.page->undoCurrentData();
    zone.page->undoCurrentData();
    takeParameterWrites(*instrument_);
    QCOMPARE(atInstrument(DRUM_DRUM_INSTRUMENTS_PAN), beforePan);
    // Undo must restore the stored value itself. An odd one such as 201 shows as 100 on the dial,
    // and writing the dial back would give 200.
    QCOMPARE(atInstrument(DRUM_DRUM_INSTRUMENTS_VOLUME), before);
    QCOMPARE(unitDial(zone, 2, "volume")->value(), before >> 1);
}

// Firmware 1.10 takes the instrument number directly. Firmware 1.00 is first told the key through
// a memory write. When the program assumes 1.00 but the instrument answers with another revision,
// nothing is sent or stored and an error is shown.
void TestDrumEditorPublish::instrumentChoice_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("answersRevision");
    QTest::addColumn<bool>("storedAndSent");
    QTest::addColumn<bool>("keyWritten");
    QTest::newRow("1.10") << "1.10" << int(SimulatedInstrument::kRevision) << true << false;
    QTest::newRow("1.00") << "1.00" << int(SimulatedInstrument::kRevisionFirmware100) << true << true;
    QTest::newRow("1.00, instrument answers 1.10") << "1.00" << int(SimulatedInstrument::kRevision) << false << false;
}

void TestDrumEditorPublish::instrumentChoice()
{
    QFETCH(QString, model);
    QFETCH(int, answersRevision);
    QFETCH(bool, storedAndSent);
    QFETCH(bool, keyWritten);
    DrumZone zone;
    zone.page->form()->buttonGroup->button(2)->click();
    // Switched after the page is built and the group chosen, so the page has to look at the
    // current model when the instrument is picked, not when it is created. The cast gives both
    // branches the common base type.
    data::currentKeyboardInfo = model == QLatin1String("1.00")
        ? static_cast<data::KeyboardInfo *>(data::Vk451v0100Info::instance())
        : data::Vk451v0110Info::instance();
    instrument_->setRevision(answersRevision);
    // Discards the writes made so far, so the list compared below starts with the choice of the
    // instrument.
    takeParameterWrites(*instrument_);

    // Group 2 starts at key 24, and unit 9 of it edits key 33, which is the value expected in the
    // memory word.
    const int key = 24 + 9;
    auto *inst = zone.unit(9)->form()->instselect;
    inst->setCurrentIndex(2);
    QList<std::tuple<int, int, int>> writes;
    for (const ParameterWrite &w : takeParameterWrites(*instrument_)) {
        // Keeps the drum writes and the memory pair and ignores other parameters, so unrelated
        // System traffic does not affect the comparison.
        const bool memory = w.category == PS::System && (w.psId == kMemAddress || w.psId == kMemWordData);
        if (memory || w.category == PS::Drum)
            writes << std::tuple{w.category, w.psId, w.value};
    }
    // The order counts as well as the content: address, then key, then the instrument number. The
    // number must come last, since the key it applies to has to be in place first.
    QList<std::tuple<int, int, int>> expected;
    if (keyWritten)
        expected << std::tuple{int(PS::System), kMemAddress, 0x27DC79E0} << std::tuple{int(PS::System), kMemWordData, key};
    if (storedAndSent)
        expected << std::tuple{int(PS::Drum), int(DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER), 2};
    QCOMPARE(writes, expected);
    // A refused choice must leave the container at 0 too, or the page would hold an instrument
    // that the keyboard never received.
    QCOMPARE(stored(zone, DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER, {quint16(key)}), storedAndSent ? 2 : 0);
    // The message is shown through a queued request.
    QTRY_COMPARE(presenter_->texts(),
                 storedAndSent ? QStringList{} : QStringList{QStringLiteral("Communication Error")});
}

TONALIS_TEST_MAIN(TestDrumEditorPublish)

#include "tst_drumeditorpublish.moc"
