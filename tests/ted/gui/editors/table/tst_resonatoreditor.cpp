// The resonator page on a Resonator set of a Work area, against the simulated instrument: its
// bindings and key selector, the key switch that stores and sends nothing, and the writes of a
// change under the two "Sync All" boxes.

#include <tests/support/TestMain.h>
#include "ui_ResonatorEditorWidget.h"

#include <ted/gui/editors/table/ResonatorEditorWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/support/ParameterWrites.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>

#include <QCheckBox>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::skpr::sysex::BlockNumber;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Resonator::Id;

namespace {

constexpr int kArea = 0; // the Work area the page edits
// Position in the key selector, not a MIDI note number: the list starts at A 0, note 21, so C 4,
// note 60, is entry 60 - 21 = 39.
constexpr int kKeyC4 = 39;

// The default of -1 makes a key without block numbers, as the common parameters have. Zero cannot
// serve for this, because block 0 is the first key or the first noise row.
QString key(uint psId, int block = -1)
{
    return PsDataContainer::makeKey(PS::Resonator, psId, block < 0 ? BlockNumber{} : BlockNumber{quint16(block)}, 0);
}

struct Page : FilledPage<ResonatorEditorWidget> {
    explicit Page(const QMap<QString, QString> &values = {}) : FilledPage(PS::Resonator, kArea, values) {}
    Ui::ResonatorEditorWidget *ui() const { return page->form(); }
    // Gives null for a name that is not on the page, so callers have to pass an exact object name.
    SimpleFader *fader(const QString &name) const { return page->findChild<SimpleFader *>(name); }
};

// Every damper-resonator parameter a value of its own on each key.
QMap<QString, QString> keySet()
{
    // The loop relies on the ten ids being consecutive; bindings() lists them as 11 to 20. A value
    // is id * 100 + key, so id 11 on key 1 holds 1101. Keys stay below 100, so no two of the 880
    // values are equal. The noise and common parameters are left out and show their defaults.
    QMap<QString, QString> set;
    for (int k = 0; k < 88; ++k) {
        for (uint psId = RESONATOR_DAMPERRESO_HPF_CUTOFF; psId <= RESONATOR_DAMPERRESO_RESOENV_RELEASE_RATE; ++psId)
            set.insert(key(psId, k), QString::number(psId * 100 + k));
    }
    return set;
}

// A write's key as the container names it: the message pads the block numbers, the key has as
// many as the parameter.
QString writtenKey(const ParameterWrite &write)
{
    // The attribute's block sizes tell how many block numbers the parameter has: none for the
    // volume, one for a value per key. Cutting the padded list to that length makes the key
    // comparable with those from key().
    const auto &attrib = kub::skpr::sysex::PsGetParameterAttrib(PS::Resonator, uint(write.psId));
    return PsDataContainer::makeKey(PS::Resonator, uint(write.psId), write.blocks.mid(0, qsizetype(attrib.blockSizes.size())),
                                    uint(write.index));
}

} // namespace

// The instrument is shared by all tests, while each test has its own page. Tests empty the record
// of writes just before the step they measure.
class TestResonatorEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void bindings();
    void keySwitchStoresNothing_data();
    void keySwitchStoresNothing();
    void writes_data();
    void writes();
    void partlyCheckedKeepsFlag_data();
    void partlyCheckedKeepsFlag();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

// Creates the instrument first, because the communicator must already be connected to it when the
// check runs.
void TestResonatorEditor::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

// Runs before each data row as well, so no row counts the writes of the one before.
void TestResonatorEditor::init()
{
    takeParameterWrites(*instrument_);
}

// The communicator is deleted while its instrument is still there, the reverse of the setup order.
void TestResonatorEditor::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestResonatorEditor::bindings()
{
    Page p;
    // Each entry is object name, parameter id and block, with -1 for no block. The "DR_" entries
    // have block 0 because the selector starts on the first key. The "DN_" entries have a fixed
    // block, equal to the digit at the end of the name.
    const QList<std::tuple<const char *, uint, int>> expected{
        {"Enable", 0, -1}, {"DamperAtkRate", 2, -1}, {"Volume", 1, -1}, {"ResoAtkRate", 3, -1},
        {"ResoToneNum", 4, -1}, {"TouchTbl", 5, -1}, {"KeyscalingTbl", 6, -1},
        {"DR_HPFCutoff", 11, 0}, {"DR_CF_Read", 12, 0}, {"DR_CF_Write", 13, 0}, {"DR_CF_Feedback", 14, 0},
        {"DR_DE_LevelOffset", 15, 0}, {"DR_DE_DecayRate", 16, 0}, {"DR_DE_ReleaseRate", 17, 0},
        {"DR_RE_LevelOffset", 18, 0}, {"DR_RE_DecayRate", 19, 0}, {"DR_RE_ReleaseRate", 20, 0},
        {"DN_HPFCutoff0", 7, 0}, {"DN_DE_LevelOffset0", 8, 0}, {"DN_DE_DecayRate0", 9, 0}, {"DN_DE_ReleaseRate0", 10, 0},
        {"DN_HPFCutoff1", 7, 1}, {"DN_DE_LevelOffset1", 8, 1}, {"DN_DE_DecayRate1", 9, 1}, {"DN_DE_ReleaseRate1", 10, 1},
        {"DN_HPFCutoff2", 7, 2}, {"DN_DE_LevelOffset2", 8, 2}, {"DN_DE_DecayRate2", 9, 2}, {"DN_DE_ReleaseRate2", 10, 2},
        {"DN_HPFCutoff3", 7, 3}, {"DN_DE_LevelOffset3", 8, 3}, {"DN_DE_DecayRate3", 9, 3}, {"DN_DE_ReleaseRate3", 10, 3}};
    const QList<EditorPartsMixin *> parts = p.page->parts();
    // A different count ends the test here, before the loop could index past the end of the
    // expected list.
    QCOMPARE(parts.size(), expected.size());
    for (int i = 0; i < parts.size(); ++i) {
        const auto &[name, psId, block] = expected[i];
        QCOMPARE(parts[i]->widget()->objectName(), QString::fromLatin1(name));
        QCOMPARE(EditorWidgetBase::partPsId(parts[i]->widget()), psId);
        QCOMPARE(EditorWidgetBase::partPsIndex(parts[i]->widget()), 0u);
        QCOMPARE(EditorWidgetBase::partPsBlock(parts[i]->widget()),
                 block < 0 ? BlockNumber{} : BlockNumber{quint16(block)});
    }
    // Ranges and defaults from the catalog.
    QCOMPARE(p.ui()->DR_DE_DecayRate->maximum(), quint64(65535));
    QCOMPARE(p.ui()->Volume->value(), quint64(32767));
    QCOMPARE(p.ui()->KeyscalingTbl->value(), quint64(2));

    const QSize minimum = p.ui()->DN_HPFCutoff0->minimumSize();
    QVERIFY(minimum.width() >= 71 && minimum.height() >= 16);
    QComboBox *keys = p.ui()->DR_AssignKeySelect;
    // The list runs from A 0 to C 8, so a position in it is also the block number of the key.
    QCOMPARE(keys->count(), 88);
    QCOMPARE(keys->itemText(0), QStringLiteral("A  0"));
    QCOMPARE(keys->itemText(1), QStringLiteral("Bb 0"));
    QCOMPARE(keys->itemText(kKeyC4), QStringLiteral("C  4"));
    QCOMPARE(keys->itemText(87), QStringLiteral("C  8"));
    QCOMPARE(keys->currentIndex(), 0);
    QVERIFY(!p.ui()->DamperNoiseSync->isChecked());
    QVERIFY(!p.ui()->DamperResoSync->isChecked());
}

void TestResonatorEditor::keySwitchStoresNothing_data()
{
    QTest::addColumn<bool>("sync");
    QTest::newRow("sync off") << false;
    QTest::newRow("sync on") << true;
}

// The ten faders show and edit the chosen key; the switch itself stores and sends nothing.
void TestResonatorEditor::keySwitchStoresNothing()
{
    QFETCH(bool, sync);
    Page p(keySet());
    // With sync on, a key switch mistaken for an edit would spread one key's values over all 88
    // keys, so this is the row where an error would do most harm.
    p.ui()->DamperResoSync->setChecked(sync);
    p.ui()->DamperNoiseSync->setChecked(sync);
    takeParameterWrites(*instrument_);
    const QMap<QString, QString> before = p.container->data();

    // Switching there and back also shows that neither key picked up the other one's values on the
    // way.
    p.ui()->DR_AssignKeySelect->setCurrentIndex(1); // "Bb 0"
    p.ui()->DR_AssignKeySelect->setCurrentIndex(kKeyC4);
    p.ui()->DR_AssignKeySelect->setCurrentIndex(1);
    QCOMPARE(p.container->data(), before);
    QVERIFY(takeReceivedMessages(*instrument_).isEmpty());

    for (const char *name : {"DR_HPFCutoff", "DR_CF_Feedback", "DR_CF_Read", "DR_CF_Write", "DR_DE_LevelOffset",
                             "DR_DE_DecayRate", "DR_DE_ReleaseRate", "DR_RE_LevelOffset", "DR_RE_DecayRate",
                             "DR_RE_ReleaseRate"}) {
        SimpleFader *fader = p.fader(QString::fromLatin1(name));
        QCOMPARE(EditorWidgetBase::partPsBlock(fader), BlockNumber{1});
        // The expected value follows from keySet(): id * 100 + key, so DR_HPFCutoff, id 11, shows
        // 1101 on key 1.
        QCOMPARE(fader->value(), quint64(EditorWidgetBase::partPsId(fader) * 100 + 1));
    }
    QCOMPARE(p.page->psDataKey(p.ui()->DR_HPFCutoff), QStringLiteral("1|RESONATOR_DAMPERRESO_HPF_CUTOFF|0"));

    // Without sync an edit goes to the chosen key only.
    p.ui()->DamperResoSync->setChecked(false);
    // The fader stands at 12 * 100 + 1 = 1201 here, so 7 is a real change.
    p.ui()->DR_CF_Read->setValue(7);
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // The number of writes is left open here; the rows of writes() pin it. An empty list has to
    // fail first, since the loop below would pass without checking anything.
    QVERIFY(!writes.isEmpty());
    for (const ParameterWrite &write : writes)
        QCOMPARE(writtenKey(write), QStringLiteral("1|RESONATOR_DAMPERRESO_COMBFILTER_READ|0"));
    QCOMPARE(instrument_->value(PS::Resonator, PS::Work, kArea, RESONATOR_DAMPERRESO_COMBFILTER_READ, {1}, 0), 7);
}

void TestResonatorEditor::writes_data()
{
    QTest::addColumn<QString>("fader");
    QTest::addColumn<bool>("syncNoise");
    QTest::addColumn<bool>("syncReso");
    QTest::addColumn<QStringList>("keys");

    // Both ends are included, so 0 to 3 gives four keys and 0 to 87 gives 88.
    auto keysOf = [](uint psId, int from, int to) {
        QStringList keys;
        for (int b = from; b <= to; ++b)
            keys << key(psId, b);
        return keys;
    };
    const QString volume = key(RESONATOR_TOTAL_VOLUME);
    const QString feedback = key(RESONATOR_DAMPERRESO_COMBFILTER_FEEDBACK, kKeyC4);
    const QString decay2 = key(RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE, 2);
    const QString resoDecay = key(RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE, kKeyC4);

    // With both boxes off, a change writes its own key twice. The noise box replaces the first of
    // these writes with blocks 0 to 3 for a noise fader. The reso box drops the second one and,
    // for a resonator fader, puts all 88 keys in its place. For the noise fader that makes 2
    // writes with no sync, 4 + 1 = 5 with noise sync, 1 with reso sync and 4 with both.
    QTest::newRow("common, no sync") << "Volume" << false << false << QStringList{volume, volume};
    QTest::newRow("common, noise sync") << "Volume" << true << false << QStringList{volume, volume};
    QTest::newRow("common, reso sync") << "Volume" << true << true << QStringList{volume};
    QTest::newRow("comb filter, no sync") << "DR_CF_Feedback" << false << false << QStringList{feedback, feedback};
    // The comb filter faders belong to a key too, but the reso box does not spread them to the
    // other keys.
    QTest::newRow("comb filter, reso sync: only its key") << "DR_CF_Feedback" << false << true << QStringList{feedback};
    QTest::newRow("noise, no sync") << "DN_DE_DecayRate2" << false << false << QStringList{decay2, decay2};
    QTest::newRow("noise, noise sync") << "DN_DE_DecayRate2" << true << false
                                       << keysOf(RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE, 0, 3) + QStringList{decay2};
    QTest::newRow("noise, reso sync") << "DN_DE_DecayRate2" << false << true << QStringList{decay2};
    QTest::newRow("noise, both") << "DN_DE_DecayRate2" << true << true
                                 << keysOf(RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE, 0, 3);
    QTest::newRow("resonator, no sync") << "DR_RE_DecayRate" << false << false << QStringList{resoDecay, resoDecay};
    QTest::newRow("resonator, noise sync") << "DR_RE_DecayRate" << true << false << QStringList{resoDecay, resoDecay};
    // The chosen key appears twice, first by itself and then in its place among the 88, which
    // makes 89 writes.
    QTest::newRow("resonator, reso sync: own key, then all 88")
        << "DR_RE_DecayRate" << false << true
        << QStringList{resoDecay} + keysOf(RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE, 0, 87);
}

// The keys a change writes, in order, each one stored and sent; every fader of a spread row shows
// the value.
void TestResonatorEditor::writes()
{
    QFETCH(QString, fader);
    QFETCH(bool, syncNoise);
    QFETCH(bool, syncReso);
    QFETCH(QStringList, keys);
    Page p(keySet());
    // A key in the middle of the range keeps the chosen key apart from both the first and the last
    // key of a spread.
    p.ui()->DR_AssignKeySelect->setCurrentIndex(kKeyC4);
    p.ui()->DamperNoiseSync->setChecked(syncNoise);
    p.ui()->DamperResoSync->setChecked(syncReso);
    // Dropped here so that the list below holds the fader change alone, without anything the key
    // or box changes may have sent.
    takeParameterWrites(*instrument_);

    p.fader(fader)->setValue(5000);
    QStringList written;
    for (const ParameterWrite &write : takeParameterWrites(*instrument_)) {
        QCOMPARE(write.value, 5000);
        QCOMPARE(write.number, kArea);
        written << writtenKey(write);
    }
    // Compares whole lists, so the order and the repeated keys count as well as which keys were
    // written.
    QCOMPARE(written, keys);
    for (const QString &k : keys)
        QCOMPARE(p.container->data().value(k), QStringLiteral("5000"));
    // Each of the four noise rows has its own fader, so a spread has to move all four. The
    // resonator values share one fader per parameter, which shows the chosen key.
    if (fader == QLatin1String("DN_DE_DecayRate2") && syncNoise) {
        for (const char *name : {"DN_DE_DecayRate0", "DN_DE_DecayRate1", "DN_DE_DecayRate2", "DN_DE_DecayRate3"})
            QCOMPARE(p.fader(QString::fromLatin1(name))->value(), quint64(5000));
    }
    // The key shown stays the chosen one.
    QCOMPARE(EditorWidgetBase::partPsBlock(p.ui()->DR_RE_DecayRate), BlockNumber{kKeyC4});
}

// The expected counts tell which state the flag is in: 4 + 1 = 5 writes with noise sync on, 2 with
// it off.
void TestResonatorEditor::partlyCheckedKeepsFlag_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<int>("writes");
    QTest::newRow("on stays on") << true << 5;
    QTest::newRow("off stays off") << false << 2;
}

void TestResonatorEditor::partlyCheckedKeepsFlag()
{
    QFETCH(bool, checkedBefore);
    QFETCH(int, writes);
    Page p;
    p.ui()->DamperNoiseSync->setTristate(true);
    // Sets the flag to a known state first; the partly checked state on the next line then must
    // not alter it.
    p.ui()->DamperNoiseSync->setChecked(checkedBefore);
    p.ui()->DamperNoiseSync->setCheckState(Qt::PartiallyChecked);
    takeParameterWrites(*instrument_);
    // Noise sync writes blocks 0 to 3, then (reso sync off) the own key once more.
    p.ui()->DN_HPFCutoff1->setValue(1234);
    QCOMPARE(takeParameterWrites(*instrument_).size(), writes);
}

// The moc output has to follow in this file, because the Q_OBJECT class is declared here and not
// in a header.
TONALIS_TEST_MAIN(TestResonatorEditor)
#include "tst_resonatoreditor.moc"
