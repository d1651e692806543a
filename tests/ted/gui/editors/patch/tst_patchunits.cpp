// The stage setting's part unit and the further zone, controller, sequence and effect units
// against the simulated instrument, hosted as a page would host them: four part units on one
// synchronizer, the units beside them on the same container.

#include <tests/support/TestMain.h>
#include "ui_PatchEtcControllerUnitWidget.h"
#include "ui_PatchEtcEffectUnitWidget.h"
#include "ui_PatchEtcSequencesUnitWidget.h"
#include "ui_PatchEtcZoneUnitWidget.h"
#include "ui_PatchPartUnitWidget.h"

#include <ted/gui/editors/zone/DataSelectorButtons.h>
#include <ted/gui/editors/patch/PatchEditorWidget.h>
#include <ted/gui/editors/patch/PatchEtcControllerUnitWidget.h>
#include <ted/gui/editors/patch/PatchEtcEffectUnitWidget.h>
#include <ted/gui/editors/patch/PatchEtcSequencesUnitWidget.h>
#include <ted/gui/editors/patch/PatchEtcZoneUnitWidget.h>
#include <ted/gui/editors/patch/PatchPartUnitWidget.h>
#include <ted/gui/editors/zone/PatchSystemEffectWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <tests/support/LinkedUnitsPage.h>
#include <tests/ted/gui/editors/zone/InstrumentTraffic.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace kub::ted::gui;
using kub::skpr::sysex::BlockNumber;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Patch::Id;

namespace {

// Parts are counted from 0 to 3 in blocks and indexes, while the titles on screen count from 1.
constexpr int kParts = 4;

// Four part units on one synchronizer and the further units, as a page hosts them.
class UnitsHost : public EditorWidgetBase
{
public:
    int category() const override { return PS::Patch; }
    // Uses the page's own registration, so the units find the same key, number and channel lists
    // as on the real page.
    void reloadLists() override { PatchEditorWidget::registerSharedLists(); }
    void setupEditor() override
    {
        // Set before any part unit is made, so the units join a synchronizer that is already
        // there. The host is its parent and deletes it.
        setPartsSynchronizer(new fixture::LinkEverything(psDataContainer(), this));
        for (int part = 0; part < kParts; ++part) {
            // The host is the parent and owns each unit; the list only keeps plain pointers, valid
            // as long as the host lives. addChildEditor() is what brings a unit into reloads and
            // the shared container.
            parts << new PatchPartUnitWidget(part, this);
            addChildEditor(parts.last());
        }
        // This one child stands for four zone rows, which are its own child editors. Units::zone()
        // reaches them through it.
        zones = new PatchEtcZoneUnitContainerWidget(this);
        addChildEditor(zones);
        controllers = new PatchEtcControllerUnitWidget(this);
        addChildEditor(controllers);
        sequences = new PatchEtcSequencesUnitWidget(this);
        addChildEditor(sequences);
        effect = new PatchEtcEffectUnitWidget(this);
        addChildEditor(effect);
    }

    QList<PatchPartUnitWidget *> parts;
    // These pointers stay null until setupEditor() has run, which the Units constructor takes care
    // of.
    PatchEtcZoneUnitContainerWidget *zones = nullptr;
    PatchEtcControllerUnitWidget *controllers = nullptr;
    PatchEtcSequencesUnitWidget *sequences = nullptr;
    PatchEtcEffectUnitWidget *effect = nullptr;
};

// A host that is ready for use, with its values. The container is declared before the host and so
// is destroyed after it, which matters because the host and its units keep pointing to it.
struct Units {
    PsDataContainer container{PS::Patch};
    UnitsHost host;

    // Takes stored values under the names key() makes. An empty map leaves the container without
    // entries, which some tests rely on when they ask whether a value was written.
    explicit Units(const QMap<QString, QString> &values = {})
    {
        // The same place workValue() reads in the instrument, so an edit made here can be found
        // there.
        container.setLocation(PS::Work, 0);
        host.setPsDataContainer(&container);
        // Lists come before the controls and their values, because a stored text such as "C  2"
        // gets its number from its position in a list.
        host.reloadListsRecursively();
        host.setupEditor();
        // Loaded before the controls are reloaded, so they show these values and not their
        // defaults.
        container.setAllData(values);
        host.reloadAllParts();
        // Comes last, once values and controls agree. Loading is not an edit: several tests check
        // that it sends nothing.
        container.endBusy();
    }
    // Gives the form of part i, counted from 0, with no check of the range.
    Ui::PatchPartUnitWidget *part(int i) const { return host.parts[i]->ui(); }
    PatchEtcZoneUnitWidget *zone(int i) const
    {
        // Takes row i by adoption order, so zone(0) is the row titled "Zone 1". The cast would
        // give null for another kind of child.
        return qobject_cast<PatchEtcZoneUnitWidget *>(host.zones->childEditors().at(i));
    }
    // Each part edits its own part only.
    void unlink()
    {
        // The parts start out linked, so without this an edit of one part could reach the others
        // too and tests counting a single write would not hold.
        for (PatchPartUnitWidget *unit : host.parts)
            unit->setSyncButtonState(false);
    }
};

QString key(uint psId, const BlockNumber &block)
{
    // Builds the name the way the container does, always for index 0, so that a value put into the
    // map is found again under its parameter and block.
    return PsDataContainer::makeKey(PS::Patch, psId, block, 0);
}

// Block numbers as a parameter message carries them: always four.
BlockNumber sent(BlockNumber block)
{
    // Fills up with zeros, so {3} becomes {3, 0, 0, 0} and an empty block becomes four zeros. The
    // expected block can then be written as short as the unit has it.
    block.resize(4);
    return block;
}

int workValue(SimulatedInstrument &instrument, uint psId, const BlockNumber &block)
{
    // Asks the instrument and not the container, which shows that an edit has really arrived
    // there.
    return instrument.value(PS::Patch, PS::Work, 0, int(psId), block, 0);
}

} // namespace

class TestPatchUnits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // The part unit.
    void partUnitSetup();
    void fineTuneShown_data();
    void fineTuneShown();
    void fineTuneWritten_data();
    void fineTuneWritten();
    void keyRangeStaysStrict_data();
    void keyRangeStaysStrict();
    void partValuesWithoutSend();
    void dspLineOnPartZeroOnly();
    void copyPartZeroPasteIntoThree();
    void pasteBeforeCopyWritesNothing();

    // The further units.
    void zoneRowsTopDown();
    void zoneKeysShownAsNumbers();
    void zoneKeyRangeAllowsEqualKeys_data();
    void zoneKeyRangeAllowsEqualKeys();
    void zoneEnableDefaults_data();
    void zoneEnableDefaults();
    void knobTargetsEditTheFirstSlot();
    void sequenceUnitWritesTempoOnly();
    void sequenceKeyRangesStayStrict();
    void splitDataIndex_data();
    void splitDataIndex();
    void selectorTextWithoutModel();
    void dspSelectorText();
    void revTypeWritesOneValue();
    void settersRestoreSendLevel_data();
    void settersRestoreSendLevel();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestPatchUnits::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // No page sets the model in these tests, so it is set once for all of them. A test that
    // changes this global has to put it back.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0110Info::instance();
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestPatchUnits::init()
{
    // Each test begins with no traffic left from the one before, so counts of writes and checks
    // for none mean this test alone.
    takeInstrumentTraffic(*instrument_);
}

void TestPatchUnits::cleanupTestCase()
{
    instrument_.reset();
}

// The part unit -------------------------------------------------------------------------------

void TestPatchUnits::partUnitSetup()
{
    Units u;
    PatchPartUnitWidget *unit = u.host.parts[2];
    QCOMPARE(unit->category(), int(PS::Patch));
    QCOMPARE(u.part(2)->partGroupBox->title(), QStringLiteral("Zone 3"));
    // The group is named after the part's number from 0, while the title above it says "Zone 3"
    // for the same unit.
    QCOMPARE(unit->syncButton()->groupName(), QStringLiteral("2"));
    QCOMPARE(u.part(2)->syncButtonBase->layout()->indexOf(unit->syncButton()), 1);
    QVERIFY(u.host.partsSynchronizer()->groupSyncState(QStringLiteral("2")));
    QCOMPARE(unit->parts().size(), 21);
    for (EditorPartsMixin *part : unit->parts()) {
        // Each bound control carries its part as the block, which is how one form can serve four
        // parts.
        QCOMPARE(EditorWidgetBase::partPsBlock(part->widget()), BlockNumber{2});
        QCOMPARE(EditorWidgetBase::partPsIndex(part->widget()), 0u);
    }
    QCOMPARE(EditorWidgetBase::partPsId(unit->parts().first()->widget()), uint(PATCH_PART_FINE_TUNE));
    QCOMPARE(EditorWidgetBase::partPsId(unit->parts().last()->widget()), uint(PATCH_PART_VOLUME));
    // These three have no PSID property, so editing them cannot write a parameter by way of the
    // binding. The casts give the three different pointer types a common one for the list.
    for (QWidget *unbound : {static_cast<QWidget *>(u.part(2)->dsp), static_cast<QWidget *>(u.part(2)->pedalEnable),
                             static_cast<QWidget *>(u.part(2)->toneSelect)})
        QVERIFY(!unbound->property("PSID").isValid());
    QVERIFY(u.part(2)->toneSelect->isHidden());
    QCOMPARE(u.part(2)->tone->category, int(PS::Tone));

    // Button and synchronizer hold the state separately, so both are checked after one call.
    unit->setSyncButtonState(false);
    QVERIFY(!unit->syncButton()->state());
    QVERIFY(!u.host.partsSynchronizer()->groupSyncState(QStringLiteral("2")));
}

void TestPatchUnits::fineTuneShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("cents");
    // The rows fit a centre of 512 with 5.12 steps to a cent. 0 would come to -100 and 2000 to
    // about 290, and both are held at the ends of the range. 1023 gives 99.8 and shows 99.
    QTest::newRow("centre") << "512" << 0;
    QTest::newRow("lowest") << "0" << -99;
    QTest::newRow("highest") << "1023" << 99;
    QTest::newRow("beyond the range, clamped") << "2000" << 99;
}

void TestPatchUnits::fineTuneShown()
{
    QFETCH(QString, stored);
    QFETCH(int, cents);
    // The value goes in under block 1 and is looked for in part 1, so a mix-up of parts would show
    // too.
    Units u({{key(PATCH_PART_FINE_TUNE, {1}), stored}});
    QCOMPARE(u.part(1)->fineTune->value(), cents);
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestPatchUnits::fineTuneWritten_data()
{
    QTest::addColumn<int>("cents");
    QTest::addColumn<int>("stored");
    // The way back from cents drops the fraction: 512 - 5.12 = 506.88 is stored as 506, 512 + 256
    // gives 768, and 512 - 506.88 = 5.12 is stored as 5.
    QTest::newRow("-1 cent") << -1 << 506;
    QTest::newRow("+50 cents") << 50 << 768;
    QTest::newRow("-99 cents") << -99 << 5;
}

void TestPatchUnits::fineTuneWritten()
{
    QFETCH(int, cents);
    QFETCH(int, stored);
    Units u;
    u.unlink();
    u.part(0)->fineTune->setValue(cents);
    QCOMPARE(u.container.valueString(PATCH_PART_FINE_TUNE, {0}, 0), QString::number(stored));
    const auto writes = takeParameterWrites(*instrument_);
    // One turn of the dial gives one write, which carries the stored number and not the cents.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(PATCH_PART_FINE_TUNE));
    QCOMPARE(writes[0].blocks, sent({0}));
    QCOMPARE(workValue(*instrument_, PATCH_PART_FINE_TUNE, {0}), stored);
}

void TestPatchUnits::keyRangeStaysStrict_data()
{
    QTest::addColumn<bool>("turnLow");
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("stored");
    // The low key must stay below the high key, so the key being turned stops one short: against a
    // high key of 60, both 60 and 70 end at 59. Turned from the other side, 40 against a low key
    // of 40 ends at 41.
    QTest::newRow("low onto the high key") << true << 60 << 60 << 59;
    QTest::newRow("low above the high key") << true << 60 << 70 << 59;
    QTest::newRow("high onto the low key") << false << 40 << 40 << 41;
    QTest::newRow("in order") << false << 40 << 52 << 52;
}

void TestPatchUnits::keyRangeStaysStrict()
{
    QFETCH(bool, turnLow);
    QFETCH(int, other);
    QFETCH(int, chosen);
    QFETCH(int, stored);
    // The key that is not turned gets the row's value and must still have it at the end; the limit
    // corrects only the key being turned.
    const uint fixedId = turnLow ? PATCH_ETC_ZONE_KEYRANGE_HI : PATCH_ETC_ZONE_KEYRANGE_LOW;
    const uint turnedId = turnLow ? PATCH_ETC_ZONE_KEYRANGE_LOW : PATCH_ETC_ZONE_KEYRANGE_HI;
    // Puts the turned key at the far end of the keyboard, so the range is in order at the start
    // and the choice is a real change.
    const QString otherKey = turnLow ? QStringLiteral("0") : QStringLiteral("127");
    Units u({{key(fixedId, {1}), QString::number(other)}, {key(turnedId, {1}), otherKey}});
    u.unlink();
    (turnLow ? u.part(1)->keyRangeLow : u.part(1)->keyRangeHigh)->setCurrentIndex(chosen);
    // The box itself must move to the corrected key, not just the stored value.
    QCOMPARE((turnLow ? u.part(1)->keyRangeLow : u.part(1)->keyRangeHigh)->currentIndex(), stored);
    takeParameterWrites(*instrument_);
    QCOMPARE(workValue(*instrument_, turnedId, {1}), stored);
    QCOMPARE(int(u.container.value(fixedId, {1}, 0)), other);
}

void TestPatchUnits::partValuesWithoutSend()
{
    Units u;
    // Each unit gets the same call for part 2, as if it were told to all. Only the unit of that
    // part may act on it, which the missing volume of part 1 shows.
    for (PatchPartUnitWidget *unit : u.host.parts) {
        unit->setPart1234DataWithoutSend(2, PATCH_PART_VOLUME, QStringLiteral("100"));
        unit->setPart1234DataWithoutSend(2, PATCH_PART_COARSE_TUNE, QStringLiteral("70"));
    }
    QCOMPARE(u.container.valueString(PATCH_PART_VOLUME, {2}, 0), QStringLiteral("100"));
    QCOMPARE(u.part(2)->volume->value(), 100);
    QVERIFY(!u.container.contains(PATCH_PART_VOLUME, {1}, 0));
    // The call does not take each parameter: a coarse tune is ignored even by the addressed unit,
    // so the container has no entry for it.
    QVERIFY(!u.container.contains(PATCH_PART_COARSE_TUNE, {2}, 0));
    // A fine tune pushed in shows in cents.
    u.host.parts[2]->setPart1234DataWithoutSend(2, PATCH_PART_FINE_TUNE, QStringLiteral("768"));
    QCOMPARE(u.part(2)->fineTune->value(), 50);
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
    // The setters hold sending back through this level and must leave it as it was, or later edits
    // would no longer be sent.
    QCOMPARE(u.container.sendLevel, 0);
}

void TestPatchUnits::dspLineOnPartZeroOnly()
{
    Units u;
    // Told to all four units, but only the one of part 0 may switch its button on.
    for (PatchPartUnitWidget *unit : u.host.parts)
        unit->setPart1DspLineWithoutSend(true);
    QVERIFY(u.part(0)->dsp->state());
    for (int i = 1; i < kParts; ++i)
        QVERIFY(!u.part(i)->dsp->state());
    QCOMPARE(u.container.sendLevel, 0);
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestPatchUnits::copyPartZeroPasteIntoThree()
{
    // Part 0 has a key range so that it could be copied by mistake, and part 3 has a volume of its
    // own for undo to bring back.
    Units u({{key(PATCH_PART_VOLUME, {0}), "90"},
             {key(PATCH_PART_PAN, {0}), "20"},
             {key(PATCH_PART_DEL_SEND, {0}), "44"},
             {key(PATCH_ETC_ZONE_KEYRANGE_LOW, {0}), "C  2"},
             {key(PATCH_ETC_ZONE_KEYRANGE_LOW, {3}), "C  4"},
             {key(PATCH_PART_VOLUME, {3}), "10"}});
    // Called by name through the meta-object. invokeMethod() returns false if there is no such
    // slot, so a renamed one fails here.
    QVERIFY(QMetaObject::invokeMethod(u.host.parts[0], "copyCurrentPart"));
    QVERIFY(QMetaObject::invokeMethod(u.host.parts[3], "pasteCurrentPart"));
    const auto writes = takeParameterWrites(*instrument_);
    // Volume, pan and delay send are written and the key range is not: where a part lies on the
    // keyboard is not copied along.
    QCOMPARE(writes.size(), 3);
    for (const ParameterWrite &w : writes)
        QCOMPARE(w.blocks, sent({3}));
    QCOMPARE(workValue(*instrument_, PATCH_PART_VOLUME, {3}), 90);
    QCOMPARE(workValue(*instrument_, PATCH_PART_PAN, {3}), 20);
    QCOMPARE(workValue(*instrument_, PATCH_PART_DEL_SEND, {3}), 44); // not shown by the unit, copied all the same
    QCOMPARE(u.container.valueString(PATCH_ETC_ZONE_KEYRANGE_LOW, {3}, 0), QStringLiteral("C  4"));
    QCOMPARE(u.part(3)->volume->value(), 90);
    // One paste, one undo step.
    u.host.undoCurrentData();
    // Volume was one of three values pasted; a single undo brings back its old 10.
    QCOMPARE(u.container.valueString(PATCH_PART_VOLUME, {3}, 0), QStringLiteral("10"));
}

void TestPatchUnits::pasteBeforeCopyWritesNothing()
{
    // copyPartZeroPasteIntoThree() runs earlier in the same process, so this also shows that a
    // copy does not outlive the host it was made in.
    Units u({{key(PATCH_PART_VOLUME, {3}), "10"}});
    QVERIFY(QMetaObject::invokeMethod(u.host.parts[3], "pasteCurrentPart"));
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
    QCOMPARE(u.container.valueString(PATCH_PART_VOLUME, {3}, 0), QStringLiteral("10"));
    // A paste without content must not leave an empty undo step either.
    QVERIFY(!u.host.canUndo());
}

// The further units ---------------------------------------------------------------------------

void TestPatchUnits::zoneRowsTopDown()
{
    Units u;
    // The host is never shown, so nothing has laid out the rows yet. Giving the container its size
    // and activating the layout by hand makes the positions below meaningful.
    u.host.zones->resize(u.host.zones->sizeHint());
    u.host.zones->layout()->activate();
    // Starts below zero so that a first row at the very top passes.
    int previousTop = -1;
    for (int i = 0; i < kParts; ++i) {
        PatchEtcZoneUnitWidget *zone = u.zone(i);
        QCOMPARE(zone->form()->zoneBase->title(), QStringLiteral("Zone %1").arg(i + 1));
        QVERIFY(zone->y() > previousTop);
        previousTop = zone->y();
        QCOMPARE(zone->parts().size(), 14);
    }
    // The parts are still linked here, yet one write for block 2 is expected: these rows do not
    // take part in the linking.
    u.zone(2)->form()->transpose->setValue(70);
    const auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(PATCH_ETC_ZONE_TRANSPOSE));
    QCOMPARE(writes[0].blocks, sent({2}));
    // The switches the set has no single parameter for edit nothing.
    u.zone(2)->form()->pedalEnable->click();
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestPatchUnits::zoneKeysShownAsNumbers()
{
    // As a set read from the instrument holds them: note names of the shared key lists.
    Units u({{key(PATCH_ETC_ZONE_KEYRANGE_LOW, {1}), "C  2"}, {key(PATCH_ETC_ZONE_KEYRANGE_HI, {1}), "C  5"}});
    // The name is turned into its position in the key list. Counted from C -1, "C  2" is three
    // octaves up, 3 * 12 = 36, and "C  5" is six, 72.
    QCOMPARE(u.zone(1)->form()->keyRangeLow->value(), 36);
    QCOMPARE(u.zone(1)->form()->keyRangeHigh->value(), 72);
    u.zone(1)->form()->keyRangeLow->setValue(80);
    // 80 would pass the high key, so the low key stops at 72, equal to it. The container gives the
    // position here, although the value was loaded as a name.
    QCOMPARE(int(u.container.value(PATCH_ETC_ZONE_KEYRANGE_LOW, {1}, 0)), 72);
}

void TestPatchUnits::zoneKeyRangeAllowsEqualKeys_data()
{
    QTest::addColumn<bool>("turnLow");
    QTest::addColumn<int>("turnedTo");
    QTest::addColumn<int>("stored");
    // Unlike in the part unit, both keys may be the same here: turning low to 70 against a high
    // key of 60 stores 60, not 59.
    QTest::newRow("low above the high key") << true << 70 << 60;
    QTest::newRow("low onto the high key") << true << 60 << 60;
    QTest::newRow("high below the low key") << false << 30 << 40;
    QTest::newRow("high onto the low key") << false << 40 << 40;
}

void TestPatchUnits::zoneKeyRangeAllowsEqualKeys()
{
    QFETCH(bool, turnLow);
    QFETCH(int, turnedTo);
    QFETCH(int, stored);
    // The key that is not turned sets the limit, 60 or 40, and the other starts at its end of the
    // keyboard.
    Units u({{key(PATCH_ETC_ZONE_KEYRANGE_LOW, {1}), turnLow ? "0" : "40"},
             {key(PATCH_ETC_ZONE_KEYRANGE_HI, {1}), turnLow ? "60" : "127"}});
    Ui::PatchEtcZoneUnitWidget *ui = u.zone(1)->form();
    (turnLow ? ui->keyRangeLow : ui->keyRangeHigh)->setValue(turnedTo);
    const uint id = turnLow ? PATCH_ETC_ZONE_KEYRANGE_LOW : PATCH_ETC_ZONE_KEYRANGE_HI;
    QCOMPARE(int(u.container.value(id, {1}, 0)), stored);
    takeParameterWrites(*instrument_);
    QCOMPARE(workValue(*instrument_, id, {1}), stored);
}

void TestPatchUnits::zoneEnableDefaults_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("on");
    // The default depends on the zone: on for the first and off for the fourth, so one fixed
    // default for all the rows would fail one of these.
    QTest::newRow("zone 1") << 0 << true;
    QTest::newRow("zone 4") << 3 << false;
}

void TestPatchUnits::zoneEnableDefaults()
{
    QFETCH(int, zone);
    QFETCH(bool, on);
    // Stores the opposite of the expected default, so going back to it is a visible change. The
    // cast is there because an int would be narrowed inside the braces.
    Units u({{key(PATCH_ETC_ZONE_KNOB2_ENABLE, {quint16(zone)}), on ? "0" : "1"},
             {key(PATCH_ETC_ZONE_OCTAVESHIFT, {quint16(zone)}), "66"}});
    Ui::PatchEtcZoneUnitWidget *ui = u.zone(zone)->form();
    QCOMPARE(ui->knob2Enable->state(), !on);
    u.zone(zone)->partsToDefault(ui->knob2Enable);
    QCOMPARE(ui->knob2Enable->state(), on);
    QCOMPARE(int(u.container.value(PATCH_ETC_ZONE_KNOB2_ENABLE, {quint16(zone)}, 0)), on ? 1 : 0);
    // A dial goes back to the set's default.
    u.zone(zone)->partsToDefault(ui->octaveShift);
    // Asks the container for the default, so the test does not repeat the number.
    QCOMPARE(u.container.valueString(PATCH_ETC_ZONE_OCTAVESHIFT, {quint16(zone)}, 0),
             u.container.defaultValueString(key(PATCH_ETC_ZONE_OCTAVESHIFT, {quint16(zone)})));
}

void TestPatchUnits::knobTargetsEditTheFirstSlot()
{
    // Added before the host is built, so the target boxes find four items and index 3 exists. The
    // table is shared and keeps them after this test.
    kub::ted::data::PsItemStringTable::instance().addItems(PS::Patch, PATCH_ETC_KNOB_ASSIGNABLE_PARAM,
                                                           {"No Assign", "CC00", "CC01", "CC02"});
    Units u;
    Ui::PatchEtcControllerUnitWidget *ui = u.host.controllers->form();
    QCOMPARE(u.host.controllers->parts().size(), 4);
    ui->knob3Target->setCurrentIndex(3);
    const auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(PATCH_ETC_KNOB_ASSIGNABLE_PARAM));
    // Knob 3 has block 2, counted from 0, and the second number is the slot, of which this unit
    // edits the first.
    QCOMPARE(writes[0].blocks, sent({2, 0}));
    QCOMPARE(workValue(*instrument_, PATCH_ETC_KNOB_ASSIGNABLE_PARAM, {2, 0}), 3);

    // The box has no items of its own here, and without any its index could not change. The edits
    // below are real changes that still must send nothing.
    ui->pedalAssign->addItems({"a", "b"});
    ui->pedalAssign->setCurrentIndex(1);
    ui->touchOffVelocity->setValue(ui->touchOffVelocity->value() + 1);
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestPatchUnits::sequenceUnitWritesTempoOnly()
{
    Units u;
    Ui::PatchEtcSequencesUnitWidget *ui = u.host.sequences->form();
    // The hidden controls take up no binding either; the tempo is the only part of this unit.
    QVERIFY(ui->stepSeqNumber->isHidden());
    QVERIFY(ui->arpeggioType->isHidden());
    QVERIFY(ui->phraseNumber->isHidden());
    QVERIFY(ui->looperBase->isHidden());
    QCOMPARE(u.host.sequences->parts().size(), 1);
    ui->tempo->setValue(133);
    // Clicked before the writes are taken, so the count of one covers the tempo and the three
    // buttons together.
    for (QToolButton *button : {ui->stepSeqNumberButton, ui->arpeggioTypeButton, ui->phraseNumberButton})
        button->click();
    const auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(PATCH_ETC_TEMPO));
    QCOMPARE(writes[0].blocks, sent({}));
    QCOMPARE(workValue(*instrument_, PATCH_ETC_TEMPO, {}), 133);
    for (QToolButton *button : {ui->stepSeqNumberButton, ui->arpeggioTypeButton, ui->phraseNumberButton})
        QVERIFY(button->text().isEmpty());
}

void TestPatchUnits::sequenceKeyRangesStayStrict()
{
    Units u;
    Ui::PatchEtcSequencesUnitWidget *ui = u.host.sequences->form();
    // The boxes have no parameter and come up without items, so the test fills them from the
    // zones' key list.
    const QStringList keys =
        kub::ted::data::PsItemStringTable::instance().items(PS::Patch, PATCH_ETC_ZONE_KEYRANGE_LOW);
    struct Pair {
        QComboBox *low, *high;
    };
    for (const Pair &pair : {Pair{ui->arpeggioKeyRangeLow, ui->arpeggioKeyRangeHigh},
                             Pair{ui->phraseKeyRangeLow, ui->phraseKeyRangeHigh}}) {
        pair.low->addItems(keys);
        pair.high->addItems(keys);
        // Both keys start on the same position, the closest case the strict order does not allow.
        pair.low->setCurrentIndex(50);
        pair.high->setCurrentIndex(50);
        // Hands the value in directly, as no binding would do it for these boxes. The low key then
        // gives way downwards, from 50 to 49.
        u.host.sequences->setPsDataValue(pair.low, pair.low->currentText());
        QCOMPARE(pair.low->currentIndex(), 49);
        // Puts the low key back to 50, so the high key meets the same case and has to give way
        // upwards, to 51.
        pair.low->setCurrentIndex(50);
        u.host.sequences->setPsDataValue(pair.high, pair.high->currentText());
        QCOMPARE(pair.high->currentIndex(), 51);
    }
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestPatchUnits::splitDataIndex_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("memType");
    // The count is taken from the category table, so the rows sit exactly on the border whatever
    // number of presets there is.
    const int melodyPresets = kub::skpr::sysex::PsGetCategoryInfo(PS::Melody).preset.count;
    QTest::newRow("last preset") << int(PS::Melody) << melodyPresets - 1 << melodyPresets - 1 << int(PS::Preset);
    // One index runs over the presets first and the user areas after them, so the first index past
    // the presets is user area 0.
    QTest::newRow("first user area") << int(PS::Melody) << melodyPresets << 0 << int(PS::User);
    QTest::newRow("phrases have no presets") << 35 << 0 << 0 << int(PS::User);
}

void TestPatchUnits::splitDataIndex()
{
    QFETCH(int, category);
    QFETCH(int, index);
    QFETCH(int, number);
    QFETCH(int, memType);
    // Without presets the first row would ask for index -1 and test nothing useful.
    QVERIFY(kub::skpr::sysex::PsGetCategoryInfo(PS::Melody).preset.count > 0);
    // Starts from values no row expects, so a result that is never set is noticed.
    int n = -1, m = -1;
    // The full name is needed because this test method has the same name and would hide the free
    // function.
    kub::ted::gui::splitDataIndex(category, index, &n, &m);
    QCOMPARE(n, number);
    QCOMPARE(m, memType);
}

// Before an instrument is found no model labels numbers: the button keeps its text.
void TestPatchUnits::selectorTextWithoutModel()
{
    QToolButton button;
    button.setText(QStringLiteral("kept"));
    kub::skpr::data::currentKeyboardInfo = nullptr;
    updateSelectorButtonText(3, 35, &button);
    // Put back before the comparison, since a failing QCOMPARE leaves the function at once and
    // later tests use the model without a null check.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0110Info::instance();
    QCOMPARE(button.text(), QStringLiteral("kept"));
}

void TestPatchUnits::dspSelectorText()
{
    // The name has to be in the instrument before the number is set, because the button text is
    // expected to contain it.
    instrument_->setArea(PS::Dsp, PS::User, 0, true, QStringLiteral("Hall Wide"), 1024);
    Units u;
    Ui::PatchEtcEffectUnitWidget *ui = u.host.effect->form();
    QVERIFY(ui->dspSetup->isHidden());
    // The hidden box has no items in this host, and an index can be set only where there is an
    // item.
    ui->dspSetup->addItems({"0", "1", "2"});
    takeInstrumentTraffic(*instrument_);

    u.host.effect->setDspNumberWithoutSend(0);
    // Index 0 is not an area and shows a fixed text. Areas begin at index 1, so index 1 is
    // labelled as user area 0 below.
    QCOMPARE(ui->dspSelect->text(), QStringLiteral("ton"));
    u.host.effect->setDspNumberWithoutSend(1);
    const QString label = kub::skpr::data::currentKeyboardInfo->dataNumberText(PS::Dsp, PS::User, 0);
    QCOMPARE(ui->dspSelect->text(), label + QStringLiteral("\nHall Wide"));
    // Drops the traffic that naming the area caused, so the check for no reads concerns the call
    // with -1 alone.
    takeInstrumentTraffic(*instrument_);

    // Without a current item there is nothing to name: the text stays and nothing is asked.
    u.host.effect->setDspNumberWithoutSend(-1);
    QCOMPARE(ui->dspSetup->currentIndex(), -1);
    QCOMPARE(ui->dspSelect->text(), label + QStringLiteral("\nHall Wide"));
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QVERIFY(traffic.reads.isEmpty());
    QVERIFY(traffic.writes.isEmpty());

    QSignalSpy required(u.host.effect, SIGNAL(dspSelectRequired()));
    ui->dspSelect->click();
    ui->dspSelect->click();
    // The unit opens no selector itself but asks its owner for one, once for each click.
    QCOMPARE(required.count(), 2);
}

void TestPatchUnits::revTypeWritesOneValue()
{
    PatchSystemEffectWidget().reloadLists(); // the reverb types come from the system effect page
    Units u({{key(PATCH_SYS_REV_FEEDBACK, {}), "33"}});
    Ui::PatchEtcEffectUnitWidget *ui = u.host.effect->form();
    QVERIFY(ui->revType->count() > 1);
    // Takes type 2 if 1 is current and 1 otherwise, so the index really changes and a write must
    // follow.
    ui->revType->setCurrentIndex(ui->revType->currentIndex() == 1 ? 2 : 1);
    const auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(PATCH_SYS_REV_TYPE));
    // A new type does not bring along other reverb values: the feedback loaded at the start is
    // still there.
    QCOMPARE(u.container.valueString(PATCH_SYS_REV_FEEDBACK, {}, 0), QStringLiteral("33"));
}

void TestPatchUnits::settersRestoreSendLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("sending") << 0;
    // A setter that simply put 0 back would pass the first row. Starting from -1 shows that the
    // level found before the call is restored.
    QTest::newRow("already held back") << -1;
}

void TestPatchUnits::settersRestoreSendLevel()
{
    QFETCH(int, level);
    Units u;
    u.host.effect->form()->dspSetup->addItems({"0", "1"});
    // Set by hand to play a caller that is already holding back sending when it uses the setters.
    u.container.sendLevel = level;
    u.host.effect->setDspNumberWithoutSend(0);
    QCOMPARE(u.container.sendLevel, level);
    u.host.effect->setDspLineWithoutSend(true);
    QCOMPARE(u.container.sendLevel, level);
    QVERIFY(u.host.effect->form()->lineSelect->state());
    // Back to the normal level before the traffic is looked at, so the test ends with a container
    // that could send.
    u.container.sendLevel = 0;
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

TONALIS_TEST_MAIN(TestPatchUnits)
#include "tst_patchunits.moc"
