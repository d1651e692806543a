// The mixer page against the simulated instrument: its key set, units and relays, the mixer
// synchronizer's rules, the part units' conversions and zone keys, tone selection (the selector
// scripted, never shown) and what the unit copies from other pages' containers.

#include <tests/support/TestMain.h>
#include "ui_MixerEditorWidget.h"
#include "ui_MixerPartUnitWidget.h"

#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/editors/patch/MixerMasterUnitWidget.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/patch/PatchEditorWidget.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/controls/ToneNumComboBox.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/PsDataBroadcaster.h>
#include <tests/support/SilenceAfter.h>
#include <tests/ted/gui/editors/patch/ScriptedSelector.h>
#include <tests/ted/gui/editors/zone/InstrumentTraffic.h>
#include <tests/ted/gui/editors/zone/ZonePage.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace kub::ted::gui;
using kub::skpr::data::ToneAreaSwitchInfo;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace Data = kub::skpr::data;
using enum kub::skpr::sysex::PsParam::Patch::Id;

namespace {

using Mixer = ZonePage<MixerEditorWidget>;
// Reply timeout for failedReturnLevelRead, where the instrument stays silent on purpose; it bounds
// how long each unanswered command holds up the test.
constexpr int kShortTimeoutMs = 60;

// Turns a category and a number within it into the single keyboard-wide tone number. The tests use
// the result both as the index in a unit's tone box and as the value of PATCH_PART_TONE_NUM, so
// the two must stay the same numbering.
int globalTone(int category, int number)
{
    return ToneAreaSwitchInfo(category, 0).toKeyboardNumber(number);
}

// Works on a copy, so the caller's traffic keeps its full list and can still be searched for
// system reads afterwards.
QList<ParameterWrite> patchWrites(const InstrumentTraffic &traffic)
{
    QList<ParameterWrite> writes = traffic.writes;
    writes.removeIf([](const ParameterWrite &w) { return w.category != PS::Patch; });
    return writes;
}

// Each comparison adds 0 or 1. toneSelection takes a count above zero as the sign that the unit
// consulted the instrument before changing a tone.
int systemReads(const InstrumentTraffic &traffic)
{
    int reads = 0;
    for (const ParameterRead &r : traffic.reads)
        reads += r.category == PS::System;
    return reads;
}

// A stand-in for the Stage Setting page's container: what is written into it with sending on is
// an edit on that page.
struct StageSetting : PsDataContainer {
    // Placed in the work area's patch, the same location the tests read back from the instrument
    // with PS::Work, 0.
    StageSetting() : PsDataContainer(PS::Patch)
    {
        setLocation(PS::Work, 0);
        endBusy();
    }
};

} // namespace

// One simulated instrument serves the whole run, while each test builds its own page with
// makeMixer. Qt Test calls init and cleanup around every data row as well as every plain test, so
// each row starts with a new selector script, a new presenter and an empty traffic record. Parts
// are counted from 0 in the code and from 1 in titles and row names: index 2 is "Part 3".
class TestMixer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The page and its synchronizer.
    void keySetLeavesOutThePartKeys();
    void pageBuildsItsUnitsAndRelays();
    void syncRules_data();
    void syncRules();
    void syncedToneReachesThePartsThatPlayIt_data();
    void syncedToneReachesThePartsThatPlayIt();
    void syncedReturnLevelSkipsDisabledParts();

    // The part unit.
    void upperPartsHaveNoResonance();
    void fineTuneInCents_data();
    void fineTuneInCents();
    void bendRangeStoresTheZoneBendRange_data();
    void bendRangeStoresTheZoneBendRange();
    void toneSelection_data();
    void toneSelection();
    void relaySlotsStoreWithoutSending();

    // Relays from other pages.
    void partValuesFromTheStageSetting();
    void toneSendsAndNameFromTheZonesTone();
    void failedReturnLevelRead();

private:
    // Events are processed once before the page is handed out, so work the constructor queued has
    // run before a test looks at a control. The caller owns the result, and as a local it is
    // destroyed before cleanup runs.
    std::unique_ptr<Mixer> makeMixer()
    {
        auto mixer = std::make_unique<Mixer>(Data::Vk451v0110Info::instance(), [] { return new MixerEditorWidget; });
        QCoreApplication::processEvents();
        return mixer;
    }
    // Borrows the form of the unit at a zero-based index; the pointer is good only while the mixer
    // lives.
    static Ui::MixerPartUnitWidget *unit(Mixer &mixer, int part) { return mixer.page->partUnits()[part]->form(); }

    std::unique_ptr<SimulatedInstrument> instrument_;
    // Shared with EditorFormDialogs, which runs it. The test keeps its own reference to choose the
    // row beforehand and to read the run count afterwards.
    std::shared_ptr<ScriptedSelector> selector_;
    // Shared with MessageDialog in the same way, so that a test can inspect the boxes that were
    // presented.
    std::shared_ptr<ScriptedPresenter> presenter_;
};

void TestMixer::initTestCase()
{
    // Must come before the connection check below. If a check in initTestCase fails, Qt Test skips
    // the tests, so none of them runs against a missing instrument.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    // toneSelection takes its expected button label from this global, so it has to name the same
    // keyboard that makeMixer gives to the page.
    Data::currentKeyboardInfo = Data::Vk451v0110Info::instance();
    // The tone box's items are those the Stage Setting page registers.
    PatchEditorWidget::registerSharedLists();
    kub::skpr::gui::MessageDialog::createInstance();
    kub::skpr::gui::MessageDialog::setEnabledGlobally(true);
}

void TestMixer::init()
{
    // Qt prints this warning when connectSlotsByName finds an on_object_signal slot with no
    // matching child or signal, as after a control is renamed in the form. The rule lasts for one
    // test function, hence its place in init.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No matching signal")));
    selector_ = std::make_shared<ScriptedSelector>();
    EditorFormDialogs::set(selector_);
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    // toneSelection switches bulk sessions off in some rows; turning them on here keeps that from
    // leaking into the next test.
    instrument_->setBulkSessionEnabled(true);
    // The result is dropped on purpose: whatever was recorded up to now must not count in the
    // coming test.
    takeInstrumentTraffic(*instrument_);
}

void TestMixer::cleanup()
{
    EditorFormDialogs::set(nullptr);
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
    // A failed QCOMPARE returns from the test at once, so failedReturnLevelRead can leave before
    // it lifts the silent fault. cleanup runs even then.
    answerAgain(*instrument_);
}

void TestMixer::cleanupTestCase()
{
    instrument_.reset();
}

// The page ---------------------------------------------------------------------------------------

void TestMixer::keySetLeavesOutThePartKeys()
{
    auto mixer = makeMixer();
    const QSet<QString> keys = mixer->page->psDataKeys();
    // Pins the exact size, so one key added or lost fails here even if the samples below still
    // hold. A key reads block|name|index, with the block left empty for a parameter that has none,
    // as in the chorus input below.
    QCOMPARE(keys.size(), 8327);
    QVERIFY(keys.contains(QStringLiteral("|PATCH_SYS_CHO_INPUT|0")));
    QVERIFY(keys.contains(QStringLiteral("0|PATCH_ETC_ZONE_BENDRANGE_LOW|0")));
    // The part parameters are sampled at both ends, the first part (0) and the last (15).
    QVERIFY(!keys.contains(QStringLiteral("0|PATCH_PART_VOLUME|0")));
    QVERIFY(!keys.contains(QStringLiteral("15|PATCH_PART_ADDITIONAL_RESERVED_2|0")));
    // A page built on its own must report the same keys, so the set may not depend on the fixture
    // around the page.
    QCOMPARE(MixerEditorWidget().psDataKeys(), keys);
}

void TestMixer::pageBuildsItsUnitsAndRelays()
{
    auto mixer = makeMixer();
    MixerEditorWidget *page = mixer->page.get();
    QCOMPARE(page->category(), int(PS::Patch));
    QCOMPARE(page->partUnits().size(), 16);
    for (int part = 0; part < 16; ++part) {
        MixerPartUnitWidget *u = page->partUnits()[part];
        QCOMPARE(u->part(), part);
        QCOMPARE(u->form()->partGroupBox->title(), QStringLiteral("Part %1").arg(part + 1));
        QCOMPARE(u->parts().size(), 12);
        QCOMPARE(u->partsSynchronizer(), page->partsSynchronizer());
        // The synchronizer names a part's group by its zero-based index as text, "0" to "15". Each
        // button is switched on and off again, so the relay checks below run unsynced and the
        // final check of all sixteen starts from off.
        QVERIFY(!page->partsSynchronizer()->groupSyncState(QString::number(part)));
        u->setSyncButtonState(true);
        QVERIFY(page->partsSynchronizer()->groupSyncState(QString::number(part)));
        u->setSyncButtonState(false);
        // The box is hidden but stays in use: it holds the part's tone number, while the
        // toneSelect button is what the user presses.
        QVERIFY(u->form()->tone->isHidden());
        QVERIFY(u->isAncestorOf(u->syncButton()));
    }
    // The master controls are bound and owned by the page, but not on screen.
    QVERIFY(page->masterUnit());
    QVERIFY(page->isAncestorOf(page->masterUnit()));
    // isVisibleTo asks whether the widget would show if the page did, so the answer does not
    // depend on the page being on screen.
    QVERIFY(!page->masterUnit()->isVisibleTo(page));
    QCOMPARE(page->masterUnit()->parts().size(), 2);

    takeInstrumentTraffic(*instrument_);
    QList<int> tones;
    for (int part = 0; part < 16; ++part)
        tones << unit(*mixer, part)->tone->currentIndex();
    // Picks a tone that part 1 does not have yet: 5 normally, 6 if it is already at 5. Otherwise a
    // relay that did nothing would pass.
    const int tone = tones[0] == 5 ? 6 : 5;
    emit page->part1ToneAreaChangedFromExternal(tone);
    for (int part = 0; part < 16; ++part)
        QCOMPARE(unit(*mixer, part)->tone->currentIndex(), part == 0 ? tone : tones[part]);
    // The signal is sent for all sixteen parts, though only the first four may follow. The check
    // after it also needs the upper parts not to start at pan 40, since any match there counts as
    // a failure.
    for (int part = 0; part < 16; ++part)
        emit page->part1234ChangedFromExternal(uint(part), PATCH_PART_PAN, QStringLiteral("40"));
    for (int part = 0; part < 16; ++part)
        QCOMPARE(unit(*mixer, part)->pan->value() == 40, part < 4);
    // Relayed values are shown and stored without going to the instrument; the page they come from
    // is the one that sends.
    QVERIFY(patchWrites(takeInstrumentTraffic(*instrument_)).isEmpty());

    page->setAllPartSyncButtonState(true);
    for (int part = 0; part < 16; ++part)
        QVERIFY(page->partsSynchronizer()->groupSyncState(QString::number(part)));
}

void TestMixer::syncRules_data()
{
    QTest::addColumn<uint>("psId");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("reaches");
    QTest::newRow("volume") << uint(PATCH_PART_VOLUME) << 33 << true;
    QTest::newRow("resonance send") << uint(PATCH_PART_RESONANCE_ENABLE) << 1 << false;
}

void TestMixer::syncRules()
{
    QFETCH(uint, psId);
    QFETCH(int, value);
    QFETCH(bool, reaches);
    auto mixer = makeMixer();
    // Flipping the lowest bit gives a start value that is sure to differ from the target: 33
    // becomes 32, and 1 becomes 0. The edit is then a real change, and for the switch a single
    // click leads from 0 to 1.
    for (int part : {1, 5})
        mixer->container->setValue(uint(value) ^ 1, psId, {quint16(part)}, 0, false);
    // Brings the container's values into the controls. This happens before the sync buttons go on,
    // so the preparation itself is not copied between the parts.
    mixer->page->reloadAllParts();
    mixer->page->partUnits()[1]->setSyncButtonState(true);
    mixer->page->partUnits()[5]->setSyncButtonState(true);
    if (psId == PATCH_PART_VOLUME)
        unit(*mixer, 1)->volume->setValue(value);
    else
        unit(*mixer, 1)->resonanceSend->click();
    takeInstrumentTraffic(*instrument_);
    QCOMPARE(mixer->container->value(psId, {1}, 0), uint(value));
    // The equality is compared with the expected flag, so one line covers both rows: part 6 takes
    // the volume of 33 but keeps its resonance switch at 0.
    QCOMPARE(mixer->container->value(psId, {5}, 0) == uint(value), reaches);
}

void TestMixer::syncedToneReachesThePartsThatPlayIt_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("part3Reached");
    QTest::addColumn<bool>("part5Reached");
    // The source is part 1. A melody tone reaches both other parts, a layer tone neither, and a
    // drum tone part 5 but not part 3.
    QTest::newRow("melody") << int(PS::Melody) << true << true;
    QTest::newRow("layer tone") << int(PS::LayerTone) << false << false;
    QTest::newRow("drum") << int(PS::Drum) << false << true;
}

void TestMixer::syncedToneReachesThePartsThatPlayIt()
{
    QFETCH(int, category);
    QFETCH(bool, part3Reached);
    QFETCH(bool, part5Reached);
    auto mixer = makeMixer();
    // Everyone starts on melody tone 3, while the rows pick number 1 of their category, so a part
    // that was passed over is recognised by still showing the old tone.
    const int before = globalTone(PS::Melody, 3);
    for (int part : {0, 2, 4})
        mixer->container->setValue(uint(before), PATCH_PART_TONE_NUM, {quint16(part)}, 0, false);
    mixer->page->reloadAllParts();
    for (int part : {0, 2, 4})
        mixer->page->partUnits()[part]->setSyncButtonState(true);

    const int tone = globalTone(category, 1);
    unit(*mixer, 0)->tone->setCurrentIndex(tone);
    QCOMPARE(unit(*mixer, 2)->tone->currentIndex(), part3Reached ? tone : before);
    QCOMPARE(unit(*mixer, 4)->tone->currentIndex(), part5Reached ? tone : before);
}

void TestMixer::syncedReturnLevelSkipsDisabledParts()
{
    auto mixer = makeMixer();
    for (int part : {0, 1, 2})
        mixer->page->partUnits()[part]->setSyncButtonState(true);
    // Parts 1 and 3 are enabled by hand; part 2 is left as a new page has it, which
    // upperPartsHaveNoResonance shows to be disabled. All three are in sync, so only the enabled
    // state can make the difference.
    unit(*mixer, 0)->resonanceReturnLevel->setEnabled(true);
    unit(*mixer, 2)->resonanceReturnLevel->setEnabled(true);
    const int level = unit(*mixer, 1)->resonanceReturnLevel->value();
    // Any value other than part 2's present level will do: 90, or 91 if the level is already 90.
    // Part 2 keeping its level then proves that it was skipped.
    const int value = level == 90 ? 91 : 90;
    unit(*mixer, 0)->resonanceReturnLevel->setValue(value);
    QCOMPARE(unit(*mixer, 2)->resonanceReturnLevel->value(), value);
    QCOMPARE(unit(*mixer, 1)->resonanceReturnLevel->value(), level);
}

// The part unit ----------------------------------------------------------------------------------

void TestMixer::upperPartsHaveNoResonance()
{
    auto mixer = makeMixer();
    // isVisible is true only when every ancestor is shown too, so the page must really be shown
    // here. The traffic this causes is discarded on the next line.
    mixer->page->show();
    takeInstrumentTraffic(*instrument_);
    for (int part = 0; part < 16; ++part) {
        MixerPartUnitWidget *u = mixer->page->partUnits()[part];
        QCOMPARE(u->form()->resonanceGroupBox->isVisible(), part < 4);
        QVERIFY(!u->isResonanceReturnLevelEnabled());
        // Upper parts must refuse without asking the instrument, which the empty read list at the
        // end confirms. The lower parts are not asked here, so that their reads cannot blur that
        // result.
        if (part >= 4)
            QVERIFY(!u->readResonanceAvailability());
    }
    QVERIFY(takeInstrumentTraffic(*instrument_).reads.isEmpty());
}

void TestMixer::fineTuneInCents_data()
{
    QTest::addColumn<int>("cents");
    QTest::addColumn<int>("stored");
    // The rows fit 512 + cents * 5.12 rounded down: -99 gives 5.12 and so 5, 0 gives 512, and 99
    // gives 1018.88 and so 1018.
    QTest::newRow("-99") << -99 << 5;
    QTest::newRow("0") << 0 << 512;
    QTest::newRow("99") << 99 << 1018;
}

void TestMixer::fineTuneInCents()
{
    QFETCH(int, cents);
    QFETCH(int, stored);
    auto mixer = makeMixer();
    EditorPartsDial2 *dial = unit(*mixer, 3)->fineTune;
    // Moves the dial off the target first, to 1 when testing 0 and to 0 otherwise, because setting
    // a value the dial already has would be no edit.
    dial->setValue(cents == 0 ? 1 : 0);
    takeInstrumentTraffic(*instrument_);
    dial->setValue(cents);
    QCOMPARE(mixer->container->value(PATCH_PART_FINE_TUNE, {3}, 0), uint(stored));
    takeInstrumentTraffic(*instrument_);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_FINE_TUNE, {3}, 0), stored);
    // And the stored value shows as the same cents.
    mixer->container->setValue(uint(stored), PATCH_PART_FINE_TUNE, {3}, 0, false);
    mixer->page->reloadAllParts();
    // The way back has to round to the nearest cent: (1018 - 512) / 5.12 is about 98.8, which
    // would show as 98 if it were cut off.
    QCOMPARE(dial->value(), cents);
}

void TestMixer::bendRangeStoresTheZoneBendRange_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("zoneKeys");
    // Index 1 is among the first four parts, which have zone bend range keys to follow the part's
    // value; index 5 is not.
    QTest::newRow("part 2") << 1 << true;
    QTest::newRow("part 6") << 5 << false;
}

void TestMixer::bendRangeStoresTheZoneBendRange()
{
    QFETCH(int, part);
    QFETCH(bool, zoneKeys);
    auto mixer = makeMixer();
    const kub::skpr::sysex::BlockNumber block{quint16(part)};
    // Starts from 3 so that setting 12 below is a change whatever the part held before.
    unit(*mixer, part)->bendRange->setValue(3);
    takeInstrumentTraffic(*instrument_);
    // The high key may already exist for an upper part, so the test remembers whether it did and
    // asks only that the edit leaves this as it was. The low key must be absent.
    const bool hadHigh = mixer->container->contains(PATCH_ETC_ZONE_BENDRANGE_HI, block, 0);
    unit(*mixer, part)->bendRange->setValue(12);
    const QList<ParameterWrite> writes = patchWrites(takeInstrumentTraffic(*instrument_));
    // Exactly one write goes out, for the part's own bend range. For a lower part the two zone
    // values change in the container without being sent.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(PATCH_PART_BEND_RANGE));
    QCOMPARE(writes[0].blocks.value(0), quint16(part));
    QCOMPARE(mixer->container->value(PATCH_PART_BEND_RANGE, block, 0), 12u);
    if (zoneKeys) {
        QCOMPARE(mixer->container->value(PATCH_ETC_ZONE_BENDRANGE_HI, block, 0), 12u);
        QCOMPARE(mixer->container->value(PATCH_ETC_ZONE_BENDRANGE_LOW, block, 0), 12u);
    } else {
        QCOMPARE(mixer->container->contains(PATCH_ETC_ZONE_BENDRANGE_HI, block, 0), hadHigh);
        QVERIFY(!mixer->container->contains(PATCH_ETC_ZONE_BENDRANGE_LOW, block, 0));
    }
}

void TestMixer::toneSelection_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<bool>("bulkEnabled");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("changes");
    // Part 3 asks the instrument first and changes only if a bulk session can be had. Part 7 on
    // its own does not ask, so disabled sessions do not stop it. Once synced with part 1 it falls
    // under the same condition, and with sessions disabled the change is refused.
    QTest::newRow("part 3") << 2 << false << true << true << true;
    QTest::newRow("part 3, bulk disabled") << 2 << false << false << true << false;
    QTest::newRow("unsynced part 7") << 6 << false << false << false << true;
    QTest::newRow("part 7 synced with zone 1") << 6 << true << false << true << false;
}

void TestMixer::toneSelection()
{
    QFETCH(int, part);
    QFETCH(bool, synced);
    QFETCH(bool, bulkEnabled);
    QFETCH(bool, asks);
    QFETCH(bool, changes);
    auto mixer = makeMixer();
    Ui::MixerPartUnitWidget *u = unit(*mixer, part);
    // The known start, melody 0, makes the later pick of melody 10 a change, and it is what the
    // box still shows when the change is refused. It is set before syncing and before bulk
    // sessions are switched, so neither affects it.
    u->tone->setCurrentIndex(globalTone(PS::Melody, 0));
    if (synced) {
        mixer->page->partUnits()[0]->setSyncButtonState(true);
        mixer->page->partUnits()[part]->setSyncButtonState(true);
    }
    instrument_->setBulkSessionEnabled(bulkEnabled);
    takeInstrumentTraffic(*instrument_);

    // Rows count from 0, and row 10 of the list is expected to be melody tone 10.
    selector_->row = 10;
    u->toneSelect->click();
    // The selector opens in every row, including those where the change is refused, so the refusal
    // has to come at or after the choice.
    QCOMPARE(selector_->runs, 1);
    const int tone = globalTone(PS::Melody, 10);
    QCOMPARE(u->tone->currentIndex() == tone, changes);
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QCOMPARE(systemReads(traffic) > 0, asks);
    const QList<ParameterWrite> writes = patchWrites(traffic);
    QCOMPARE(!writes.isEmpty(), changes);
    if (changes) {
        // Only the first write is pinned to the tone number; others may follow it.
        QCOMPARE(writes[0].psId, int(PATCH_PART_TONE_NUM));
        QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, {quint16(part)}, 0), tone);
        const QString label = Data::currentKeyboardInfo->dataNumberText(PS::Melody, PS::Preset, 10);
        // The button's text has the tone's number on its first line and the name on the second, so
        // only the part before the line break is compared.
        QCOMPARE(u->toneSelect->text().section(QLatin1Char('\n'), 0, 0), label);
    }
}

void TestMixer::relaySlotsStoreWithoutSending()
{
    auto mixer = makeMixer();
    MixerPartUnitWidget *part1 = mixer->page->partUnits()[0];
    MixerPartUnitWidget *part2 = mixer->page->partUnits()[1];
    const int tone2 = part2->form()->tone->currentIndex();
    takeInstrumentTraffic(*instrument_);
    part1->setPart1ToneAreaWithoutSend(5);
    // The same call on part 2 must do nothing, because this slot concerns the first part alone.
    part2->setPart1ToneAreaWithoutSend(5);
    QCOMPARE(part1->form()->tone->currentIndex(), 5);
    QCOMPARE(mixer->container->value(PATCH_PART_TONE_NUM, {0}, 0), 5u);
    QCOMPARE(part2->form()->tone->currentIndex(), tone2);

    const uint coarse = mixer->container->value(PATCH_PART_COARSE_TUNE, {1}, 0);
    const uint volume = mixer->container->value(PATCH_PART_VOLUME, {1}, 0);
    // Two calls that must be ignored: the first names the right part but a parameter that is not
    // relayed, the second a relayed parameter but another part. Part and parameter both have to
    // match, as in the call with 71 further down.
    part2->setPart1234DataWithoutSend(1, PATCH_PART_COARSE_TUNE, QStringLiteral("70"));
    part2->setPart1234DataWithoutSend(0, PATCH_PART_VOLUME, QStringLiteral("70"));
    QCOMPARE(mixer->container->value(PATCH_PART_COARSE_TUNE, {1}, 0), coarse);
    QCOMPARE(mixer->container->value(PATCH_PART_VOLUME, {1}, 0), volume);
    // Uses 71 rather than 70, so the value cannot have come from the rejected call above.
    part2->setPart1234DataWithoutSend(1, PATCH_PART_VOLUME, QStringLiteral("71"));
    QCOMPARE(part2->form()->volume->value(), 71);
    QVERIFY(patchWrites(takeInstrumentTraffic(*instrument_)).isEmpty());
}

// Relays -----------------------------------------------------------------------------------------

void TestMixer::partValuesFromTheStageSetting()
{
    // Declared first and therefore destroyed last, after the page and the container that are
    // registered with it.
    fixture::PsDataBroadcaster broadcaster;
    auto mixer = makeMixer();
    broadcaster.addPage(mixer->page.get());
    StageSetting stage;
    broadcaster.addContainer(&stage);
    QList<int> volumes;
    for (int part = 0; part < 16; ++part)
        volumes << unit(*mixer, part)->volume->value();
    takeInstrumentTraffic(*instrument_);

    const int volume = volumes[1] == 77 ? 78 : 77;
    // Sending is on, so this counts as an edit on the other page and is passed to the mixer.
    stage.setValue(uint(volume), PATCH_PART_VOLUME, {1}, 0, true);
    volumes[1] = volume;
    for (int part = 0; part < 16; ++part)
        QCOMPARE(unit(*mixer, part)->volume->value(), volumes[part]);
    QCOMPARE(mixer->container->value(PATCH_PART_VOLUME, {1}, 0), uint(volume));
    // The single write is the Stage Setting's own. A second one would mean that the mixer sent the
    // relayed value again.
    QCOMPARE(patchWrites(takeInstrumentTraffic(*instrument_)).size(), 1);

    const uint accompaniment = mixer->container->value(PATCH_PART_ACMP_VOLUME, {1}, 0);
    // The changed bit guarantees a value different from the mixer's, so an unwanted copy would
    // show. Accompaniment volume is not among the relayed parameters.
    stage.setValue(accompaniment ^ 1, PATCH_PART_ACMP_VOLUME, {1}, 0, false);
    QCOMPARE(mixer->container->value(PATCH_PART_ACMP_VOLUME, {1}, 0), accompaniment);
}

void TestMixer::toneSendsAndNameFromTheZonesTone()
{
    using enum kub::skpr::sysex::PsParam::Tone::Id;
    fixture::PsDataBroadcaster broadcaster;
    auto mixer = makeMixer();
    broadcaster.addPage(mixer->page.get());
    const int send = unit(*mixer, 2)->chorusSend->value() == 66 ? 67 : 66;
    takeInstrumentTraffic(*instrument_);

    // The first zone's tone must leave part 3 alone; the same value from the third zone's
    // container is then taken over. Zone and part share the index.
    broadcaster.toneContainer(0)->setValue(uint(send), TONE_TONE_SYS_FX_SEND_CHO_SEND, {}, 0, false);
    QVERIFY(unit(*mixer, 2)->chorusSend->value() != send);
    broadcaster.toneContainer(2)->setValue(uint(send), TONE_TONE_SYS_FX_SEND_CHO_SEND, {}, 0, false);
    QCOMPARE(unit(*mixer, 2)->chorusSend->value(), send);
    QCOMPARE(mixer->container->value(PATCH_PART_CHO_SEND, {2}, 0), uint(send));

    const QString label = unit(*mixer, 0)->toneSelect->text().section(QLatin1Char('\n'), 0, 0);
    // Twelve characters with two trailing spaces, which the button has to trim. The name is stored
    // one character per array index, so the loop makes twelve separate changes and the button must
    // be right after the last.
    const QString name = QStringLiteral("Dusty Keys  ");
    for (int i = 0; i < name.size(); ++i)
        broadcaster.toneContainer(0)->setValue(name[i].unicode(), TONE_TONE_NAME, {}, uint(i), false);
    QCOMPARE(unit(*mixer, 0)->toneSelect->text(), label + QStringLiteral("\nDusty Keys"));
    // Checks the unfiltered list: copying sends and names from a tone may cause no write of any
    // category.
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestMixer::failedReturnLevelRead()
{
    fixture::PsDataBroadcaster broadcaster;
    auto mixer = makeMixer();
    broadcaster.addPage(mixer->page.get());
    StageSetting stage;
    broadcaster.addContainer(&stage);
    Ui::MixerPartUnitWidget *u = unit(*mixer, 0);
    const int level = u->resonanceReturnLevel->value();
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    // Silenced only after the page is built and its level noted, so the failure falls on the read
    // that follows the relayed tone and not on the setup.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);

    const int tone = globalTone(PS::Melody, 5);
    stage.setValue(uint(tone), PATCH_PART_TONE_NUM, {0}, 0, false);
    // The tone is still accepted although the read after it fails; only the return level stays as
    // it was.
    QCOMPARE(u->tone->currentIndex(), tone);
    QCOMPARE(u->resonanceReturnLevel->value(), level);
    // The failure path has to release any block it placed on change signals. A count left above
    // zero would keep later edits from being announced, which the last check tries out with a real
    // edit.
    QCOMPARE(mixer->container->changeBlockCount, 0);
    // Waits with the event loop running, as the box may be presented after setValue has returned.
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    QCOMPARE(presenter_->boxes[0].text, kub::skpr::gui::MessageDialog::messageText(1));

    // Later mixer edits still reach the other pages.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    QSignalSpy changes(mixer->container.get(), SIGNAL(changed(kub::ted::data::PsDataContainer*,QString)));
    // Chooses a pan the part does not have, so that exactly one change is announced.
    u->pan->setValue(u->pan->value() == 10 ? 11 : 10);
    QCOMPARE(changes.size(), 1);
}

TONALIS_TEST_MAIN(TestMixer)
#include "tst_mixer.moc"
