// The LM piano page on an LMPiano set of a Work area, against the simulated instrument: titles and
// bindings, the key selectors following each other, a key change that stores and sends nothing,
// the region bounds, copy and paste of a key's eight split slots with their report labels, and a
// paste over all 128 keys.

#include <tests/support/TestMain.h>
#include "ui_LMPianoEditorWidget.h"

#include <ted/gui/editors/table/LMPianoEditorWidget.h>
#include <ted/gui/editors/table/LMPianoLayerWidget.h>
#include <ted/gui/editors/table/LMPianoSplitWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsCheckBox.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/support/ParameterWrites.h>
#include <tests/ted/gui/framework/FormFixture.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::skpr::sysex::BlockNumber;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::LMPiano::Id;

namespace {

constexpr int kArea = 0; // the Work area the page edits
// Must match the length of splitIds(). The expected write counts multiply by it: one pasted key
// gives 8 slots * 6 parameters = 48 writes.
constexpr int kSplitParameters = 6;
constexpr int kSlots = 8;

// Split parameters take three block numbers (channel, key, slot), the channel switches just the
// channel. The parameter index is 0 in both cases.
QString key(uint psId, const BlockNumber &blocks)
{
    return PsDataContainer::makeKey(PS::LMPiano, psId, blocks, 0);
}

// The parameters that a key paste has to carry over. Their order does not matter to the tests,
// which use them to build map keys or to look an id up.
const QList<uint> &splitIds()
{
    static const QList<uint> ids{LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_LOW,
                                 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_HIGH,
                                 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER,
                                 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL,
                                 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_DEPTH,
                                 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_CURVE_TBL};
    return ids;
}

// The value a key's slot holds in the sets below: different per channel, key, slot and parameter.
int slotValue(int channel, int k, int slot, uint psId)
{
    // The result lies in 1 to 100. Channel 1, key 60, slot 3 gives 37 + 300 + 9 = 346 plus the id,
    // then modulo 100 plus 1. Keys whose distance is a multiple of 20 get equal values, since 20 *
    // 5 = 100, so a test that must tell two keys apart needs another distance: 10 and 20 differ by
    // 50.
    return (channel * 37 + k * 5 + slot * 3 + int(psId)) % 100 + 1;
}

// All eight slots of the given keys of both channels, both channels on and both damper switches
// on.
QMap<QString, QString> keysSet(const QList<int> &keys)
{
    // One key adds 2 channels * 8 slots * 6 parameters = 96 entries, and the four channel switches
    // make it 100. An empty key list leaves just the switches.
    QMap<QString, QString> set;
    for (int channel = 0; channel < 2; ++channel) {
        for (int k : keys) {
            for (int slot = 0; slot < kSlots; ++slot) {
                for (uint psId : splitIds())
                    set.insert(key(psId, {quint16(channel), quint16(k), quint16(slot)}),
                               QString::number(slotValue(channel, k, slot, psId)));
            }
        }
        // An enabled channel matters to the tests that press buttons: the group box is disabled
        // while the channel is off, and QPushButton::click() does nothing on a disabled button.
        set.insert(key(LMPIANO_PIANO_CHANNEL_ENABLE, {quint16(channel)}), QStringLiteral("1"));
        set.insert(key(LMPIANO_PIANO_CHANNEL_DAMPER_DISABLE, {quint16(channel)}), QStringLiteral("1"));
    }
    return set;
}

// Without values the page shows its defaults, which construction(), defaults() and regionBounds()
// rely on. The other tests pass a keysSet().
struct Page : FilledPage<LMPianoEditorWidget> {
    explicit Page(const QMap<QString, QString> &values = {}) : FilledPage(PS::LMPiano, kArea, values) {}
    // An index other than 0 or 1 yields a null pointer, which in() would dereference.
    LMPianoLayerWidget *channel(int c) const { return page->channels().value(c); }
    // The search starts at one channel's widget, because both channels use the same object names.
    // A wrong name or type gives null, and the helpers below dereference the result unchecked.
    template <typename T>
    T *in(int c, const char *name) const
    {
        return channel(c)->findChild<T *>(QString::fromLatin1(name));
    }
    void click(int c, const char *button) const { in<QPushButton>(c, button)->click(); }
    // isHidden() reports the label's own hide state, so the answer is right even if the page is
    // not on screen, where isVisible() would be false for each label.
    bool shown(int c, const char *label) const { return !in<QLabel>(c, label)->isHidden(); }
    QString text(int c, const char *label) const { return in<QLabel>(c, label)->text(); }
    // High goes first because a low bound above the current high one snaps down to it. For 70 to
    // 72 with high still at 0, setting low first would leave low at 0. The order in turn needs a
    // current low bound that is not above the wanted high one, or high would snap up to low.
    void setRegion(int c, int low, int high) const
    {
        in<QComboBox>(c, "regionHighKeySelectComboBox")->setCurrentIndex(high);
        in<QComboBox>(c, "regionLowKeySelectComboBox")->setCurrentIndex(low);
    }
};

} // namespace

// All tests share one simulated instrument, whose state carries over from test to test. Each test
// therefore builds its own Page and looks at the writes that follow its last call of
// takeParameterWrites().
class TestLMPianoEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void construction();
    void defaults();
    void keySelection_data();
    void keySelection();
    void regionBounds_data();
    void regionBounds();
    void pasteBeforeCopy_data();
    void pasteBeforeCopy();
    void pasteKeyAndRegion_data();
    void pasteKeyAndRegion();
    void channelsShareTheClipboard();
    void fullRegion();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    // The User Split names the split number lists.
    std::unique_ptr<formfixture::DataFolder> splitFolder_;
};

// The instrument has to exist before the communicator is asked whether it is connected. If that
// check fails the function returns at once, and Qt Test then skips the test functions.
void TestLMPianoEditor::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    // Provides the names for the split number boxes: defaults() expects index 0 to read "User
    // Split 0". There are 128 names, numbered from 0 to 127.
    splitFolder_ = std::make_unique<formfixture::DataFolder>(PS::Split);
    QStringList names;
    for (int n = 0; n < 128; ++n)
        names << QStringLiteral("User Split %1").arg(n);
    splitFolder_->writeList(QStringLiteral("Work"), names);
}

// Qt Test calls this before each test function and before each data row, so writes left by the
// previous one are not counted in the next.
void TestLMPianoEditor::init()
{
    takeParameterWrites(*instrument_);
}

// Takes things down in the reverse order of initTestCase(): the communicator goes first, while the
// instrument it is connected to still exists.
void TestLMPianoEditor::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

void TestLMPianoEditor::construction()
{
    Page p;
    QCOMPARE(p.page->channels().size(), 2);
    const QList<EditorPartsMixin *> parts = p.page->parts();
    // The split controls of the channels cannot all be in this list, as they alone number 2 * 8 *
    // 6 = 96. The names of the first and last part pin the ends of its order.
    QCOMPARE(parts.size(), 21);
    QCOMPARE(parts.first()->widget()->objectName(), QStringLiteral("tuneTable1"));
    QCOMPARE(parts.last()->widget()->objectName(), QStringLiteral("lfoAmpAfterDepth"));
    QCOMPARE(EditorWidgetBase::partPsId(p.page->form()->lfoAmpAutoDelay), uint(LMPIANO_LFO_LFO_AMP_AUTO_DELAY));
    // The heading above the faders of the amplitude parameters names them.
    QCOMPARE(p.page->form()->label_24->text(), QStringLiteral("[Amp]"));
    QCOMPARE(p.page->form()->label_25->text(), QStringLiteral("[Filter]"));

    for (int c = 0; c < 2; ++c) {
        QCOMPARE(p.in<QGroupBox>(c, "layerGroupBox")->title(), QStringLiteral("Channel %1").arg(c));
        QCOMPARE(p.channel(c)->shownKey(), 0);
        auto *fader = p.in<SimpleFader>(c, "keySelectFader");
        QCOMPARE(fader->minimum(), quint64(0));
        QCOMPARE(fader->maximum(), quint64(127));
        QCOMPARE(p.in<QComboBox>(c, "keySelectComboBox")->currentText(), QStringLiteral("C -1"));
        const QList<LMPianoSplitWidget *> splits = p.channel(c)->splits();
        QCOMPARE(splits.size(), kSlots);
        for (int slot = 0; slot < kSlots; ++slot) {
            QCOMPARE(splits[slot]->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(),
                     QStringLiteral("Split %1").arg(slot + 1));
            auto *number = splits[slot]->findChild<QWidget *>(QStringLiteral("splitNumber"));
            // Titles count from 1 but block numbers from 0, so "Split 1" edits slot 0. The middle
            // number is the key, 0 here because a new page shows key 0.
            QCOMPARE(EditorWidgetBase::partPsBlock(number), (BlockNumber{quint16(c), 0, quint16(slot)}));
        }
        // These labels report a copy, a paste or an error, so they stay hidden until one of the
        // buttons is used.
        for (const char *label : {"cpPreResourceLabel", "cpResourceLabel", "cpPreDestLabel", "cpDestLabel", "errMsgLabel"})
            QVERIFY(!p.shown(c, label));
        // Outside the group, so it can switch the channel back on.
        QVERIFY(!p.in<QGroupBox>(c, "layerGroupBox")->isAncestorOf(p.in<QWidget>(c, "layerEnable")));
    }
}

void TestLMPianoEditor::defaults()
{
    Page p;
    // The set is empty, so neither channel has a stored enable value, and both groups start
    // closed.
    for (int c = 0; c < 2; ++c)
        QVERIFY(!p.in<QGroupBox>(c, "layerGroupBox")->isEnabled());
    // The second channel and a middle slot stand in for the rest, so defaults that reached just
    // the first channel or slot would not pass.
    LMPianoSplitWidget *split = p.channel(1)->splits().value(5);
    auto fader = [split](const char *name) { return split->findChild<SimpleFader *>(QString::fromLatin1(name))->value(); };
    QCOMPARE(fader("velocityLow"), quint64(127));
    QCOMPARE(fader("velocityHigh"), quint64(127));
    QCOMPARE(fader("splitLevel"), quint64(128));
    QCOMPARE(fader("depth"), quint64(128));
    auto *levelCurve = split->findChild<LookupComboBox *>(QStringLiteral("levelCurve"));
    QCOMPARE(levelCurve->currentIndex(), 8);
    auto *number = split->findChild<LookupComboBox *>(QStringLiteral("splitNumber"));
    QCOMPARE(number->currentIndex(), 0);
    QCOMPARE(number->currentText(), QStringLiteral("User Split 0"));

    // Enabling a channel opens its group; the partly checked state leaves it as it is.
    auto *enable = p.in<EditorPartsCheckBox>(0, "layerEnable");
    enable->setTristate(true);
    enable->setCheckState(Qt::Checked);
    QVERIFY(p.in<QGroupBox>(0, "layerGroupBox")->isEnabled());
    // The switch is stored as text under a key with the channel as its sole block number.
    QCOMPARE(p.container->data().value(key(LMPIANO_PIANO_CHANNEL_ENABLE, {0})), QStringLiteral("1"));
    enable->setCheckState(Qt::PartiallyChecked);
    QVERIFY(p.in<QGroupBox>(0, "layerGroupBox")->isEnabled());
    QVERIFY(!p.in<QGroupBox>(1, "layerGroupBox")->isEnabled());
}

void TestLMPianoEditor::keySelection_data()
{
    // Both rows run the same checks. They differ in which of the two selectors is moved, and the
    // other one has to follow.
    QTest::addColumn<bool>("byFader");
    QTest::newRow("note name box") << false;
    QTest::newRow("key fader") << true;
}

// The other selector follows; the eight slots show key 60 and edit it; the change itself stores
// and sends nothing, also for keys the set holds nothing for.
void TestLMPianoEditor::keySelection()
{
    QFETCH(bool, byFader);
    // Only key 60 is filled, which leaves key 61 without values for the step further down.
    Page p(keysSet({60}));
    // Whatever building the page sent is dropped here, so the later check sees the key change
    // alone.
    takeParameterWrites(*instrument_);
    // QMap is a value type, so this copy stays as it is when the container's own map changes
    // later.
    const QMap<QString, QString> before = p.container->data();

    if (byFader)
        p.in<SimpleFader>(1, "keySelectFader")->setValue(60);
    else
        p.in<QComboBox>(1, "keySelectComboBox")->setCurrentIndex(60);
    QCOMPARE(p.in<SimpleFader>(1, "keySelectFader")->value(), quint64(60));
    QCOMPARE(p.in<QComboBox>(1, "keySelectComboBox")->currentIndex(), 60);
    QCOMPARE(p.channel(1)->shownKey(), 60);
    QCOMPARE(p.channel(0)->shownKey(), 0);
    p.in<QComboBox>(1, "keySelectComboBox")->setCurrentIndex(61); // nothing stored for key 61
    p.in<QComboBox>(1, "keySelectComboBox")->setCurrentIndex(60);
    // Showing key 61 moves the controls to values that are not in the set. If they treated this as
    // an edit, the container would gain entries for key 61, and key 60 could be overwritten on the
    // way back.
    QCOMPARE(p.container->data(), before);
    // This looks at received messages of any sort, which is stricter than counting parameter
    // writes.
    QVERIFY(takeReceivedMessages(*instrument_).isEmpty());

    LMPianoSplitWidget *slot3 = p.channel(1)->splits().value(3);
    auto *level = slot3->findChild<SimpleFader *>(QStringLiteral("splitLevel"));
    QCOMPARE(level->value(), quint64(slotValue(1, 60, 3, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL)));
    auto *number = slot3->findChild<QWidget *>(QStringLiteral("splitNumber"));
    // A container key is the block numbers joined by colons, the parameter name and the index,
    // separated by bars. The 60 in it shows that the control is now bound to the chosen key.
    QCOMPARE(p.page->psDataKey(number), QStringLiteral("1:60:3|LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER|0"));

    level->setValue(99);
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    // Compares the leading three block numbers, because a message can carry more of them than the
    // parameter uses.
    QCOMPARE(writes[0].blocks.mid(0, 3), (BlockNumber{1, 60, 3}));
    // Reads the simulated instrument's own memory, so the value must have arrived as well as been
    // sent.
    QCOMPARE(instrument_->value(PS::LMPiano, PS::Work, kArea, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL,
                                {1, 60, 3}, 0),
             99);
}

// The bound being moved gives way and the other one stays put. With a region of 10 to 20, low
// moved to 30 stops at 20, and high moved to 5 stops at 10. Equal bounds are allowed and make a
// region of one key.
void TestLMPianoEditor::regionBounds_data()
{
    QTest::addColumn<bool>("moveLow");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("lowAfter");
    QTest::addColumn<int>("highAfter");

    QTest::newRow("low past high snaps to high") << true << 10 << 20 << 30 << 20 << 20;
    QTest::newRow("low up to high stays") << true << 10 << 20 << 20 << 20 << 20;
    QTest::newRow("high below low snaps to low") << false << 10 << 20 << 5 << 10 << 10;
    QTest::newRow("high above low stays") << false << 10 << 20 << 40 << 10 << 40;
}

void TestLMPianoEditor::regionBounds()
{
    QFETCH(bool, moveLow);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, to);
    QFETCH(int, lowAfter);
    QFETCH(int, highAfter);
    Page p;
    // Both bounds are set in a valid order first, so the single move after it is the one that can
    // snap.
    p.setRegion(0, low, high);
    auto *lowBox = p.in<QComboBox>(0, "regionLowKeySelectComboBox");
    auto *highBox = p.in<QComboBox>(0, "regionHighKeySelectComboBox");
    (moveLow ? lowBox : highBox)->setCurrentIndex(to);
    QCOMPARE(lowBox->currentIndex(), lowAfter);
    QCOMPARE(highBox->currentIndex(), highAfter);
}

void TestLMPianoEditor::pasteBeforeCopy_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Paste") << "pasteButton";
    QTest::newRow("Paste Region") << "pasteRegionButton";
}

// Channel 0 has copied, channel 1 has not: channel 1 shows "ERROR" and writes nothing.
void TestLMPianoEditor::pasteBeforeCopy()
{
    QFETCH(QString, button);
    Page p(keysSet({5}));
    p.in<QComboBox>(0, "keySelectComboBox")->setCurrentIndex(5);
    // This copy fills the clipboard that the channels share, so a refusal on channel 1 has to come
    // from that channel not having copied, not from an empty clipboard.
    p.click(0, "copyButton");
    takeParameterWrites(*instrument_);
    const QMap<QString, QString> before = p.container->data();

    // With the widest region, a paste that slipped through would cause 128 * 48 = 6,144 writes, so
    // the silence checked below cannot come from a region that is too small.
    p.setRegion(1, 0, 127);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid during the click.
    p.click(1, button.toLatin1().constData());
    QVERIFY(p.shown(1, "errMsgLabel"));
    QCOMPARE(p.text(1, "errMsgLabel"), QStringLiteral("ERROR"));
    QVERIFY(!p.shown(1, "cpDestLabel"));
    QVERIFY(!p.shown(0, "errMsgLabel"));
    QCOMPARE(p.container->data(), before);
    QVERIFY(takeReceivedMessages(*instrument_).isEmpty());

    // The error stays until this channel copies.
    p.click(1, "copyButton");
    QVERIFY(!p.shown(1, "errMsgLabel"));
    QVERIFY(p.shown(1, "cpResourceLabel"));
}

void TestLMPianoEditor::pasteKeyAndRegion_data()
{
    QTest::addColumn<bool>("region");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("destination");

    // Key 64 is 5 * 12 + 4, so its name is E in octave 5 - 1 = 4. Paste reports that one name,
    // while Paste Region reports both bounds, even when they are the same key.
    QTest::newRow("Paste on key 64") << false << 64 << 64 << "E  4";
    QTest::newRow("region of one key") << true << 70 << 70 << "Bb 4 - Bb 4";
    QTest::newRow("region of three keys") << true << 70 << 72 << "Bb 4 - C  5";
}

// Slot s of the copied key lands in slot s of every target key of the channel; nothing else
// changes, the damper switch included.
void TestLMPianoEditor::pasteKeyAndRegion()
{
    QFETCH(bool, region);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, destination);
    // The source, key 12, lies outside all target ranges, so each pasted entry is new to the set.
    // The size check at the end depends on this.
    Page p(keysSet({12}));
    p.in<QComboBox>(1, "keySelectComboBox")->setCurrentIndex(12);
    p.click(1, "copyButton");
    QVERIFY(p.shown(1, "cpPreResourceLabel"));
    QCOMPARE(p.text(1, "cpResourceLabel"), QStringLiteral("C  0"));
    // Paste writes to the key being shown, so the selector has to move after the copy. In the
    // region rows it puts the first target key on screen for the last check.
    p.in<QComboBox>(1, "keySelectComboBox")->setCurrentIndex(low);
    p.setRegion(1, low, high);
    takeParameterWrites(*instrument_);
    const QMap<QString, QString> before = p.container->data();

    p.click(1, region ? "pasteRegionButton" : "pasteButton");
    QVERIFY(p.shown(1, "cpPreDestLabel"));
    QCOMPARE(p.text(1, "cpDestLabel"), destination);

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // Each split value is sent as a write of its own: one key gives 48 writes, the keys 70 to 72
    // give 3 * 48 = 144.
    QCOMPARE(writes.size(), (high - low + 1) * kSlots * kSplitParameters);
    const QMap<QString, QString> after = p.container->data();
    for (int k = low; k <= high; ++k) {
        for (int slot = 0; slot < kSlots; ++slot) {
            for (uint psId : splitIds()) {
                const BlockNumber target{1, quint16(k), quint16(slot)};
                // The container and the instrument are checked separately, since a paste has to
                // store each value and also send it.
                QCOMPARE(after.value(key(psId, target)), QString::number(slotValue(1, 12, slot, psId)));
                QCOMPARE(instrument_->value(PS::LMPiano, PS::Work, kArea, psId, target, 0), slotValue(1, 12, slot, psId));
            }
        }
    }
    // Entries starting with "1:" are the split slots of channel 1 and are left out. The switches
    // of channel 1 have a single block number, so their keys start with "1|" and are still
    // compared.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!it.key().startsWith(QStringLiteral("1:")))
            QCOMPARE(after.value(it.key()), it.value());
    }
    // The set grows by the pasted entries and nothing more: from 100 to 148 for one key, or to 244
    // for three.
    QCOMPARE(after.size(), before.size() + (high - low + 1) * kSlots * kSplitParameters);
    // The shown key shows what was pasted.
    auto *level = p.channel(1)->splits().value(2)->findChild<SimpleFader *>(QStringLiteral("splitLevel"));
    QCOMPARE(level->value(), quint64(slotValue(1, 12, 2, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL)));
}

// Channel 1 copies key A, then channel 0 copies key B: channel 1 pastes B's slots of channel 0
// into channel 1, its label still naming A.
void TestLMPianoEditor::channelsShareTheClipboard()
{
    Page p(keysSet({10, 20}));
    p.in<QComboBox>(1, "keySelectComboBox")->setCurrentIndex(10);
    p.click(1, "copyButton");
    p.in<QComboBox>(0, "keySelectComboBox")->setCurrentIndex(20);
    p.click(0, "copyButton");
    // Key 50 holds nothing in the set, so what is found there afterwards came from the paste.
    p.in<QComboBox>(1, "keySelectComboBox")->setCurrentIndex(50);
    takeParameterWrites(*instrument_);

    p.click(1, "pasteButton");
    // The label keeps the key this channel copied itself, although the slots come from the other
    // channel's later copy. Names pad the note and the octave to two characters each: key 10 is
    // "Bb-1", key 20 is "Ab 0".
    QCOMPARE(p.text(1, "cpResourceLabel"), QStringLiteral("Bb-1"));
    QCOMPARE(p.text(0, "cpResourceLabel"), QStringLiteral("Ab 0"));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), kSlots * kSplitParameters);
    for (int slot = 0; slot < kSlots; ++slot) {
        // The source values have channel 0 and key 20, the targets channel 1 and key 50. Before
        // the id is added, the source gives 100 and channel 1's own copy of key 10 gives 37 + 50 =
        // 87, so a paste of the wrong copy shows up.
        for (uint psId : splitIds())
            QCOMPARE(p.container->data().value(key(psId, {1, 50, quint16(slot)})),
                     QString::number(slotValue(0, 20, slot, psId)));
    }
}

// A paste over all 128 keys: 6,144 single writes, every one into the LM piano Work area.
void TestLMPianoEditor::fullRegion()
{
    // Source key 33 lies inside the region, so it is pasted onto itself too and counts in the
    // total.
    Page p(keysSet({33}));
    // The instrument's value is read rather than assumed, and compared again at the end. The
    // container's value is known to be "1" from keysSet().
    const int damperBefore = instrument_->value(PS::LMPiano, PS::Work, kArea, LMPIANO_PIANO_CHANNEL_DAMPER_DISABLE, {0}, 0);
    p.in<QComboBox>(0, "keySelectComboBox")->setCurrentIndex(33);
    p.click(0, "copyButton");
    p.setRegion(0, 0, 127);
    takeParameterWrites(*instrument_);

    p.click(0, "pasteRegionButton");
    QCOMPARE(p.text(0, "cpDestLabel"), QStringLiteral("C -1 - G  9"));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 128 * kSlots * kSplitParameters);
    for (const ParameterWrite &write : writes) {
        QCOMPARE(write.category, int(PS::LMPiano));
        QCOMPARE(write.memType, int(PS::Work));
        QCOMPARE(write.number, kArea);
        QVERIFY(splitIds().contains(uint(write.psId)));
        // The first block number is the channel, so no write may reach channel 1.
        QCOMPARE(write.blocks.value(0), 0);
    }
    // The last slot of the last key shows that the loop over the region includes its upper bound.
    QCOMPARE(instrument_->value(PS::LMPiano, PS::Work, kArea, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER,
                                {0, 127, 7}, 0),
             slotValue(0, 33, 7, LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER));
    QCOMPARE(p.container->data().value(key(LMPIANO_PIANO_CHANNEL_DAMPER_DISABLE, {0})), QStringLiteral("1"));
    QCOMPARE(instrument_->value(PS::LMPiano, PS::Work, kArea, LMPIANO_PIANO_CHANNEL_DAMPER_DISABLE, {0}, 0), damperBefore);
}

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
TONALIS_TEST_MAIN(TestLMPianoEditor)
#include "tst_lmpianoeditor.moc"
