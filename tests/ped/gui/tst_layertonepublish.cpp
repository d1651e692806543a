// The layer-tone page of the parameter edit mode, composed as its tone tab composes it (companion
// tone page, Init By Wave Spec editor), against the simulated instrument: its ids and titles, the
// companion's controls, the Spec switch, and an oscillator's split change with and without
// Init By Wave, read back from the instrument's log.

#include <tests/support/TestMain.h>
#include <tests/support/layertone/LayerToneZone.h>
#include "ui_LayerToneEditorWidget.h"

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/TraceLines.h>
#include <tests/ted/gui/editors/zone/InstrumentTraffic.h>

#include <ped/gui/publish/LayerToneEditorWidgetForPublish.h>
#include <ped/gui/publish/LayerToneSpecEditorWidget.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/layertone/LayerToneSplitConversion.h>
#include <ted/gui/editors/envelope/LayerToneOscUnitWidgetForPublish.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/page/PartsSyncButton.h>

#include <QFile>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using fixture::LayerToneZone;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::LayerTone::Id;
// Held as an int so that it fits the int test columns and the logged parameter ids without a cast;
// calls into a container cast it back to uint.
constexpr int kInitByWave = kub::skpr::sysex::PsParam::Spec::SPEC_INIT_BY_WAVE;
// Replaces the default reply timeout while the instrument stays silent, so that waiting for an
// answer that never comes costs 150 ms.
constexpr int kShortTimeoutMs = 150;

// Block address of one oscillator, counted from 0: osc(3) is {3}. The same number turns up as the
// first block of a logged write.
BlockNumber osc(int oscillator)
{
    return {quint16(oscillator)};
}

// The cast gives null if the unit at that place is of another class. Callers use the result
// unchecked, so the index has to name an existing oscillator, counted from 0.
LayerToneOscUnitWidgetForPublish *unit(const LayerToneZone &zone, int oscillator)
{
    return qobject_cast<LayerToneOscUnitWidgetForPublish *>(zone.page->editorUnits().at(oscillator));
}

// Searches below one oscillator's unit because names such as "volume" and "pan" occur in every
// unit tested here; a search from the page could return another oscillator's control. A wrong name
// or type gives null, which the callers do not check.
template <typename T> T *unitPart(const LayerToneZone &zone, int oscillator, const char *name)
{
    return unit(zone, oscillator)->findChild<T *>(QLatin1String(name));
}

// Line r of the wave table, read straight from the resource.
kub::ted::data::SplitSound tableRow(int row)
{
    // An unreadable resource gives a default SplitSound instead of failing here, so a missing
    // table shows up as wrong expected values in the calling case.
    QFile file(QStringLiteral(":/451/InitByWave.csv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The line index is the split number, counted from 0, so split 6 is the seventh line. Both
    // value() lookups fall back to a default element instead of running out of range when the row
    // is beyond the table.
    const QList<QByteArray> lines = file.readAll().split('\n');
    return kub::ted::data::parseInitByWaveTable(lines.value(row)).value(0);
}

// The first place in the split list whose split number differs from the given one.
int placeOtherThan(uint splitNumber)
{
    // The search starts at 1, so the first entry of the list is never picked. If the given number
    // is the one at place 1, the result is 2, provided that entry differs. The result is a place
    // in the list, not a split number; callers look the number up again.
    for (int place = 1;; ++place)
        if (LayerToneEditorWidget::splitNumbers().value(uint(place)) != splitNumber)
            return place;
}

// Keeps category and id in the order logged, so one comparison checks which parameters were read,
// how often and in which sequence. Zone and blocks are dropped.
QList<std::pair<int, int>> readsOf(const QList<ParameterRead> &reads)
{
    QList<std::pair<int, int>> list;
    for (const ParameterRead &r : reads)
        list << std::pair{r.category, r.psId};
    return list;
}

// Like readsOf(), with the value added. Memory type, number and blocks are left out, so cases that
// depend on them check them on the raw writes.
QList<std::tuple<int, int, int>> writesOf(const QList<ParameterWrite> &writes)
{
    QList<std::tuple<int, int, int>> list;
    for (const ParameterWrite &w : writes)
        list << std::tuple{w.category, w.psId, w.value};
    return list;
}

} // namespace

// Each case builds its own LayerToneZone, while one simulated instrument serves them all. Cases
// therefore drain the instrument's log after their set-up, so that the next
// takeInstrumentTraffic() holds just what the step under test caused.
class TestLayerTonePublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void idsAndTitles_data();
    void idsAndTitles();
    void afterDepthDialsHiddenButBound();
    void splitNumbersArePlainNumbers_data();
    void splitNumbersArePlainNumbers();
    void companionControlsEditTheZoneTone();
    void syncAllActsOnTheOscillators();

    void specSwitchWritesInitByWave();
    void specSwitchFollowsOtherSpecContainers_data();
    void specSwitchFollowsOtherSpecContainers();
    void specImageChangesInitByWaveAlone();

    void splitChange_data();
    void splitChange();
    void initByWaveTakesTheRowOfTheSplit_data();
    void initByWaveTakesTheRowOfTheSplit();
    void silentInstrumentKeepsThePick();
    void otherControlsReadNothing();
    void undoOfAnInitializedSplitChange();
    void unknownSplitTextReloads_data();
    void unknownSplitTextReloads();

private:
    // Lives from initTestCase() to cleanupTestCase(), so values written in one case are still
    // there in the next unless something resets them.
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Replaced before each case, so its list of boxes starts empty and a count of 1 means one
    // message in that case.
    std::shared_ptr<ScriptedPresenter> presenter_;
};

void TestLayerTonePublish::initTestCase()
{
    // The instrument has to exist before the connection is checked. If the check fails, Qt Test
    // skips the test functions, as none of them can work without a connected instrument.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0110Info::instance();
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    kub::skpr::gui::MessageDialog::createInstance();
    kub::skpr::gui::MessageDialog::setEnabledGlobally(true);
}

void TestLayerTonePublish::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    // The instrument outlives the cases, and several of them switch Init By Wave on. Without this
    // reset the next case would start with the setting left behind, and a split change would
    // rewrite its oscillator.
    instrument_->setValue(PS::Spec, PS::Work, 0, kInitByWave, {}, 0, 0);
    takeInstrumentTraffic(*instrument_);
}

void TestLayerTonePublish::cleanup()
{
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
    // cleanup() also runs after a failed case, so this is reached even if the silent-instrument
    // case stops before it clears its reply fault.
    answerAgain(*instrument_);
}

void TestLayerTonePublish::cleanupTestCase()
{
    instrument_.reset();
}

// The page ------------------------------------------------------------------------------------

void TestLayerTonePublish::idsAndTitles_data()
{
    QTest::addColumn<int>("zone");
    QTest::newRow("zone 1") << 0;
    QTest::newRow("zone 2") << 1;
}

void TestLayerTonePublish::idsAndTitles()
{
    QFETCH(int, zone);
    LayerToneZone z(zone);
    auto *tabs = z.page->findChild<kub::skpr::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->property("ID").toString(), QStringLiteral("LayerToneEdit%1").arg(zone));
    // The ID counts zones from 0 and the title from 1: zone 1 has the ID "LayerToneEdit1" and the
    // title "LayerTone Z2 Tab".
    const QString prefix = QStringLiteral("LayerTone Z%1").arg(zone + 1);
    const QStringList titles{prefix + QStringLiteral(" Tab"), prefix + QStringLiteral(" DSP Tab"),
                             prefix + QStringLiteral(" LFO Tab")};
    // The companion keeps its detached tabs apart from the zone's own tone page.
    auto *companionTabs = z.companion->findChild<kub::skpr::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    QCOMPARE(companionTabs->property("ID").toString(), QStringLiteral("Dummy"));

    // The Spec editor's switch stands in for the page's own, below the label.
    auto *base = z.page->findChild<QWidget *>(QStringLiteral("initByWaveBase"));
    QCOMPARE(z.specEditor->initByWaveSwitch()->parentWidget(), base);
    QCOMPARE(z.specEditor->initByWaveSwitch()->size(), QSize(40, 15));
    // isHidden() asks whether the widget itself was hidden. isVisible() would also be false merely
    // because a parent is not shown, and would prove nothing.
    QVERIFY(z.page->findChild<QWidget *>(QStringLiteral("overrideFromSplit"))->isHidden());
    // The companion's tone-wide controls, DSP page and portamento now show inside the page.
    for (QWidget *moved : {z.companion->toneBaseWidget(), z.companion->dspWidget(), z.companion->portamentoWidget()})
        QVERIFY(z.page->isAncestorOf(moved));
    // A detached tab's window carries the title.
    for (int i = 0; i < tabs->count(); ++i) {
        // The index has to name the same tab before and after detaching, since it selects the tab,
        // its container and the expected title. The titles follow the tab order, and a fourth tab
        // would need a fourth title.
        tabs->detachTab(i, false);
        QCOMPARE(tabs->tabContainer(i)->windowTitle(), titles[i]);
    }
}

void TestLayerTonePublish::afterDepthDialsHiddenButBound()
{
    LayerToneZone z(0);
    // The value goes into the container and not through the dial, so the dial can show 33 only if
    // the reload still reaches it while it is hidden. The blocks are empty because this LFO value
    // belongs to no single oscillator.
    z.layerTone()->setValue(33, LAYERTONE_LAYERTONE_LFO_VIB_AFTER_DEPTH, {}, 0, false);
    z.page->reloadAllParts();
    for (const char *box : {"lfoVibAfterDepthWidget", "lfoFilterAfterDepthWidget", "lfoAmpAfterDepthWidget"})
        QVERIFY(z.page->findChild<QWidget *>(QLatin1String(box))->isHidden());
    QCOMPARE(z.page->findChild<EditorPartsDial2 *>(QStringLiteral("lfoVibAfterDepth"))->value(), 33);
}

void TestLayerTonePublish::splitNumbersArePlainNumbers_data()
{
    QTest::addColumn<uint>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << 5u << QStringLiteral("5");
    // 1599 and 1600 lie on either side of the end of the items. Both must come out as plain
    // digits, so the text may not depend on whether an item exists.
    QTest::newRow("last item") << 1599u << QStringLiteral("1599");
    QTest::newRow("beyond the items") << 1600u << QStringLiteral("1600");
}

void TestLayerTonePublish::splitNumbersArePlainNumbers()
{
    QFETCH(uint, number);
    QFETCH(QString, text);
    LayerToneZone z(1);
    z.layerTone()->setValue(number, LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc(2), 0, false);
    QCOMPARE(z.layerTone()->valueString(LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc(2), 0), text);
    QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc(2), 0), number);
}

// A companion control and an oscillator control edit the zone's Work tone and layer tone; undo
// of each page takes its edit back on the instrument too.
void TestLayerTonePublish::companionControlsEditTheZoneTone()
{
    using kub::skpr::sysex::PsParam::Tone::TONE_TONE_SYS_FX_SEND_DEL_SEND;
    // The second zone is used so that its number, 1, must also appear in the instrument's address;
    // an edit that landed in zone 0 would fail the comparisons below.
    LayerToneZone z(1);
    auto *send = z.page->findChild<EditorPartsDial2 *>(QStringLiteral("delaySend"));
    QVERIFY(send);
    auto *volume = unitPart<EditorPartsDial2>(z, 3, "volume");
    const int sendBefore = send->value();
    const int volumeBefore = volume->value();
    // Dial positions and stored values are noted separately, so the undo can be checked on both
    // sides without assuming that a dial shows the stored number.
    const uint storedSend = z.tone()->value(TONE_TONE_SYS_FX_SEND_DEL_SEND, {}, 0);
    const uint storedVolume = z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_AMP_VOLUME, osc(3), 0);

    // Moves one step in whichever direction is free, so the edit is a real change: 0 becomes 1,
    // and 100 becomes 99.
    send->setValue(sendBefore == 0 ? 1 : sendBefore - 1);
    volume->setValue(volumeBefore - 10);
    takeInstrumentTraffic(*instrument_);
    QCOMPARE(uint(instrument_->value(PS::Tone, PS::Work, 1, TONE_TONE_SYS_FX_SEND_DEL_SEND, {}, 0)),
             z.tone()->value(TONE_TONE_SYS_FX_SEND_DEL_SEND, {}, 0));
    QVERIFY(z.tone()->value(TONE_TONE_SYS_FX_SEND_DEL_SEND, {}, 0) != storedSend);
    QCOMPARE(uint(instrument_->value(PS::LayerTone, PS::Work, 1, LAYERTONE_LAYERTONE_OSC_AMP_VOLUME, osc(3), 0)),
             z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_AMP_VOLUME, osc(3), 0));
    QVERIFY(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_AMP_VOLUME, osc(3), 0) != storedVolume);

    // The companion and the page each undo their own edit, so both calls are needed: the first
    // takes back the send, the second the volume.
    z.companion->undoCurrentData();
    z.page->undoCurrentData();
    takeInstrumentTraffic(*instrument_);
    QCOMPARE(send->value(), sendBefore);
    QCOMPARE(volume->value(), volumeBefore);
    QCOMPARE(uint(instrument_->value(PS::Tone, PS::Work, 1, TONE_TONE_SYS_FX_SEND_DEL_SEND, {}, 0)), storedSend);
    QCOMPARE(uint(instrument_->value(PS::LayerTone, PS::Work, 1, LAYERTONE_LAYERTONE_OSC_AMP_VOLUME, osc(3), 0)),
             storedVolume);
}

void TestLayerTonePublish::syncAllActsOnTheOscillators()
{
    LayerToneZone z(0);
    const QList<PartsSyncButton *> buttons = z.page->syncButtons();
    QCOMPARE(buttons.size(), 6);
    // On comes first and off second, so the second pass always has to change the buttons, whatever
    // state they started in.
    for (const bool on : {true, false}) {
        z.page->setAllSyncButtonState(on);
        for (PartsSyncButton *button : buttons)
            QCOMPARE(button->state(), on);
    }
}

// The Spec switch ------------------------------------------------------------------------------

void TestLayerTonePublish::specSwitchWritesInitByWave()
{
    LayerToneZone z(0);
    takeInstrumentTraffic(*instrument_);
    EditorPartsIlluminatedSwitchButton *s = z.specEditor->initByWaveSwitch();
    // The expected values start with the opposite of the current state: from off the clicks must
    // send 1 and then 0, from on 0 and then 1. The switch ends where it began.
    const int initial = z.page->initByWaveState() ? 1 : 0;
    for (const int value : {1 - initial, initial}) {
        QTest::mouseClick(s, Qt::LeftButton);
        const QList<ParameterWrite> writes = takeInstrumentTraffic(*instrument_).writes;
        QCOMPARE(writesOf(writes), (QList<std::tuple<int, int, int>>{{PS::Spec, kInitByWave, value}}));
        QCOMPARE(writes[0].memType, int(PS::Work));
        // Spec is addressed with number 0, unlike a layer tone, whose number is the zone.
        QCOMPARE(writes[0].number, 0);
        QCOMPARE(z.page->initByWaveState(), value == 1);
    }
    // Set while already off, the switch still writes and sends the off state.
    z.page->setInitByWaveState(false);
    QCOMPARE(writesOf(takeInstrumentTraffic(*instrument_).writes),
             (QList<std::tuple<int, int, int>>{{PS::Spec, kInitByWave, 0}}));
}

void TestLayerTonePublish::specSwitchFollowsOtherSpecContainers_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("psId");
    QTest::addColumn<bool>("follows");
    QTest::newRow("Init By Wave of the System Setting tab") << int(PS::Spec) << kInitByWave << true;
    QTest::newRow("another Spec setting") << int(PS::Spec) << int(kub::skpr::sysex::PsParam::Spec::SPEC_BASIC_CH)
                                          << false;
    // This row changes the category as well as the parameter: a change in a container that is not
    // a Spec must leave the switch alone, whatever its id.
    QTest::newRow("id 58 of a layer tone") << int(PS::LayerTone) << int(LAYERTONE_LAYERTONE_LFO_LFO_FIL_MOD_DEPTH)
                                           << false;
}

void TestLayerTonePublish::specSwitchFollowsOtherSpecContainers()
{
    QFETCH(int, category);
    QFETCH(int, psId);
    QFETCH(bool, follows);
    LayerToneZone z(1);
    // Starting from off makes the row that follows a visible change from 0 to 1. Setting the state
    // sends a write even when nothing changes, so the log is drained before the change is passed
    // on.
    z.page->setInitByWaveState(false);
    takeInstrumentTraffic(*instrument_);
    PsDataContainer other(category);
    other.setLocation(PS::Work, 0);
    other.endBusy();
    other.setValue(1, uint(psId), {}, 0, false);
    // The change is handed over directly with its key, so the case does not depend on how the
    // editors are connected to each other.
    z.specEditor->propagatePsDataChanged(&other, other.key(uint(psId), {}, 0));
    QCOMPARE(z.page->initByWaveState(), follows);
    QCOMPARE(z.spec()->value(uint(kInitByWave), {}, 0), follows ? 1u : 0u);
    // Shown and stored, never sent again.
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

// A whole Spec image empties the container first: Init By Wave takes the image's value, every
// other key (skipped) reads as its default, not as the image's nor as what was stored before.
void TestLayerTonePublish::specImageChangesInitByWaveAlone()
{
    using kub::skpr::sysex::PsParam::Spec::SPEC_BASIC_CH;
    LayerToneZone z(0);
    takeInstrumentTraffic(*instrument_);
    const QString basicChannel = z.spec()->key(SPEC_BASIC_CH, {}, 0);
    // Preconditions of the case: the basic channel has to be a skipped key and Init By Wave must
    // not be one, or the results below would not tell the two paths apart.
    QVERIFY(z.spec()->skipKeys.contains(basicChannel));
    QVERIFY(!z.spec()->skipKeys.contains(z.spec()->key(uint(kInitByWave), {}, 0)));
    const uint defaultChannel = z.spec()->defaultValue(basicChannel);
    {
        // While this scope lives, edits of the container are not sent; the inner braces end it
        // before the image is applied.
        const kub::ted::data::PsDataContainer::SendLevelScope unsent(z.spec());
        z.spec()->setValue(defaultChannel + 2, SPEC_BASIC_CH, {}, 0, false);
    }
    PsDataContainer image(PS::Spec);
    image.endBusy();
    image.setValue(1, uint(kInitByWave), {}, 0, false);
    // Three different channel values show where the result comes from. With a default of 0, the
    // container holds 2 and the image 5; reading 0 afterwards rules out both the old value and the
    // image's.
    image.setValue(defaultChannel + 5, SPEC_BASIC_CH, {}, 0, false);

    kub::ted::data::PsApplyByteImage(z.spec(), kub::ted::data::PsToByteImage(&image));
    QCOMPARE(z.spec()->value(uint(kInitByWave), {}, 0), 1u);
    QCOMPARE(z.spec()->value(SPEC_BASIC_CH, {}, 0), defaultChannel);
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

// A split change --------------------------------------------------------------------------------

void TestLayerTonePublish::splitChange_data()
{
    QTest::addColumn<int>("initByWave");
    QTest::newRow("Init By Wave off: only the pick goes out") << 0;
    QTest::newRow("Init By Wave on: the oscillator takes the split's row, unsent") << 1;
}

void TestLayerTonePublish::splitChange()
{
    QFETCH(int, initByWave);
    constexpr int zone = 1;
    constexpr int oscillator = 4;
    LayerToneZone z(zone);
    // Set on the instrument behind the editor's back, after the page is built. The page can learn
    // the state only by reading it during the split change, which the expected reads below check.
    instrument_->setValue(PS::Spec, PS::Work, 0, kInitByWave, {}, 0, initByWave);
    // Pan 20 and cutoff 33 are markers: with Init By Wave off they must survive the pick, with it
    // on the split's row must replace them.
    z.layerTone()->setValue(20, LAYERTONE_LAYERTONE_OSC_AMP_PAN, osc(oscillator), 0, true);
    z.layerTone()->setValue(33, LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, osc(oscillator), 0, true);
    z.page->reloadAllParts();
    takeInstrumentTraffic(*instrument_);

    const uint before = z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc(oscillator), 0);
    const int place = placeOtherThan(before);
    const uint split = LayerToneEditorWidget::splitNumbers().value(uint(place));
    // The combo box index goes out as the split's UI number, and the instrument answers with the
    // split number behind it. So place is what the log must show, while split is what the
    // container must hold.
    unitPart<LookupComboBox>(z, oscillator, "splitUiNumber")->setCurrentIndex(place);

    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    // The split number is asked once, for the page and for the wave's row alike.
    const QList<std::pair<int, int>> reads{{PS::LayerTone, LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER}, {PS::Spec, kInitByWave}};
    QCOMPARE(readsOf(traffic.reads), reads);
    // The switch shows the state read; nothing sends it back.
    QCOMPARE(writesOf(traffic.writes), (QList<std::tuple<int, int, int>>{
                                           {PS::LayerTone, LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER, place}}));
    QCOMPARE(traffic.writes[0].number, zone);
    QCOMPARE(traffic.writes[0].blocks.value(0), quint16(oscillator));
    QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc(oscillator), 0), split);
    QCOMPARE(z.page->initByWaveState(), initByWave == 1);
    // Level 0 means that no unsent scope is left open; otherwise later edits of this layer tone
    // would stay in the editor.
    QCOMPARE(z.layerTone()->sendLevel, 0);
    QVERIFY(presenter_->boxes.isEmpty());

    if (!initByWave) {
        QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_AMP_PAN, osc(oscillator), 0), 20u);
        QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, osc(oscillator), 0), 33u);
        return;
    }
    // What the editor shows is what the instrument made of the same row by itself.
    for (const auto &v : kub::ted::data::oscillatorFromSplit(tableRow(int(split)), oscillator)) {
        QCOMPARE(z.layerTone()->value(v.psId, v.blocks, 0), v.value);
        QCOMPARE(uint(instrument_->value(PS::LayerTone, PS::Work, zone, int(v.psId), v.blocks, 0)), v.value);
    }
    // Read from the dials, so this also proves that the controls were refreshed: pan has moved
    // from its marker 20 to 64, cutoff from 33 to the row's value.
    QCOMPARE(unitPart<EditorPartsDial2>(z, oscillator, "pan")->value(), 64);
    QCOMPARE(unitPart<EditorPartsDial2>(z, oscillator, "filterCutoff")->value(), tableRow(int(split)).cutoff);
}

// Whatever the pick, the row is the one of the split number the instrument reports; a split
// number beyond the table initialises nothing and leaves one trace.
void TestLayerTonePublish::initByWaveTakesTheRowOfTheSplit_data()
{
    QTest::addColumn<int>("split");
    QTest::addColumn<bool>("initializes");
    QTest::newRow("split 6: the seventh line") << 6 << true;
    QTest::newRow("split 3: 403 cent down") << 3 << true;
    QTest::newRow("split 800: beyond the table") << 800 << false;
    // The largest 16-bit number, which would turn into -1 if it were read as signed.
    QTest::newRow("split 65535: far beyond") << 65535 << false;
}

void TestLayerTonePublish::initByWaveTakesTheRowOfTheSplit()
{
    QFETCH(int, split);
    QFETCH(bool, initializes);
    constexpr int oscillator = 1;
    LayerToneZone z(0);
    takeInstrumentTraffic(*instrument_);
    z.layerTone()->setValue(41, LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, osc(oscillator), 0, false);
    // Only the instrument gets the new split number. The editor's container is not told, so the
    // right row can be found only by asking the instrument.
    instrument_->setValue(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc(oscillator), 0, split);
    takeInstrumentTraffic(*instrument_);
    const TraceLines traces;
    {
        const PsDataContainer::SendLevelScope unsent(z.layerTone());
        // True does not mean that a row was applied: it is also expected for splits 800 and 65535,
        // where the cutoff keeps its marker 41. The scope above keeps the rewritten values from
        // being sent.
        QVERIFY(unit(z, oscillator)->initializeByWave());
    }
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
    if (!initializes) {
        QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, osc(oscillator), 0), 41u);
        QCOMPARE(traces.lines().filter(QStringLiteral("Init By Wave")).size(), 1);
        return;
    }
    const kub::ted::data::SplitSound row = tableRow(split);
    QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, osc(oscillator), 0), uint(row.cutoff));
    QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT, osc(oscillator), 0),
             uint(row.cent));
    for (const auto &v : kub::ted::data::oscillatorFromSplit(row, oscillator))
        QCOMPARE(z.layerTone()->value(v.psId, v.blocks, 0), v.value);
    // value() is unsigned, so a negative cent has to be cast back to 16 signed bits: 65133 is
    // 65536 - 403 and reads as -403.
    if (split == 3)
        QCOMPARE(qint16(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT, osc(oscillator), 0)),
                 qint16(-403));
    // The table is read once per model, however often it is used.
    QCOMPARE(LayerToneOscUnitWidgetForPublish::initByWaveTableReadCount(), 1);
}

void TestLayerTonePublish::silentInstrumentKeepsThePick()
{
    LayerToneZone z(0);
    instrument_->setValue(PS::Spec, PS::Work, 0, kInitByWave, {}, 0, 1);
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    // Silenced only after the page is built and Init By Wave is on, so the failure falls into the
    // pick itself. Had the instrument answered, the row would have been applied.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    const uint cutoff = z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, osc(0), 0);
    auto *box = unitPart<LookupComboBox>(z, 0, "splitUiNumber");
    box->setCurrentIndex(7);
    // Waits with the event loop running until the message has come. A pick normally asks for two
    // values, yet the user must get a single box.
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    QCOMPARE(presenter_->boxes[0].text, kub::skpr::gui::MessageDialog::messageText(1));
    QCOMPARE(box->currentIndex(), 7);
    QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER, osc(0), 0), 7u);
    // Without an answer the split's row is unknown, so the pick stays in the box and in the
    // container while the oscillator's sound is left as it was.
    QCOMPARE(z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, osc(0), 0), cutoff);
    // Sending is given back: the next edit goes out.
    QCOMPARE(z.layerTone()->sendLevel, 0);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    takeInstrumentTraffic(*instrument_);
    unitPart<EditorPartsDial2>(z, 0, "volume")->setValue(17);
    QCOMPARE(writesOf(takeInstrumentTraffic(*instrument_).writes),
             (QList<std::tuple<int, int, int>>{{PS::LayerTone, LAYERTONE_LAYERTONE_OSC_AMP_VOLUME, 17}}));
}

void TestLayerTonePublish::otherControlsReadNothing()
{
    LayerToneZone z(0);
    takeInstrumentTraffic(*instrument_);
    unitPart<EditorPartsDial2>(z, 2, "volume")->setValue(23);
    unitPart<EditorPartsDial2>(z, 2, "pan")->setValue(30);
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QVERIFY(traffic.reads.isEmpty());
    // One write for each of the two edits and no read: asking the instrument back is reserved for
    // the split pick.
    QCOMPARE(traffic.writes.size(), 2);
}

// Undo of a split change that initialised the oscillator restores every value it rewrote, on
// the instrument too, and reads nothing back.
void TestLayerTonePublish::undoOfAnInitializedSplitChange()
{
    constexpr int oscillator = 0;
    LayerToneZone z(0);
    // Starts the history empty, so it holds only the edits made below.
    z.page->clearUndoBuffer();
    instrument_->setValue(PS::Spec, PS::Work, 0, kInitByWave, {}, 0, 1);
    unitPart<EditorPartsDial2>(z, oscillator, "pan")->setValue(20);
    unitPart<EditorPartsDial2>(z, oscillator, "filterCutoff")->setValue(33);
    const uint split = z.layerTone()->value(LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc(oscillator), 0);
    const QString place = z.layerTone()->valueString(LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER, osc(oscillator), 0);
    unitPart<LookupComboBox>(z, oscillator, "splitUiNumber")->setCurrentIndex(placeOtherThan(split));
    // Makes sure that the row really was applied; otherwise finding pan at 20 after the undo would
    // prove nothing.
    QCOMPARE(unitPart<EditorPartsDial2>(z, oscillator, "pan")->value(), 64);
    takeInstrumentTraffic(*instrument_);

    // A single undo has to cover the pick and all the values of its row. The pan and cutoff edits
    // are earlier steps, so they come back as 20 and 33, not as the values before those edits.
    z.page->undoCurrentData();
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QVERIFY(traffic.reads.isEmpty());
    QCOMPARE(unitPart<EditorPartsDial2>(z, oscillator, "pan")->value(), 20);
    QCOMPARE(z.layerTone()->valueString(LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER, osc(oscillator), 0), place);
    // The instrument applied the row by itself when it got the pick, so restoring the editor alone
    // would leave the two apart. The undo has to send values that the pick never sent: pan goes
    // from 64 back to 20 here too.
    QCOMPARE(instrument_->value(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_AMP_PAN, osc(oscillator), 0), 20);
    QCOMPARE(instrument_->value(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, osc(oscillator), 0), 33);
}

void TestLayerTonePublish::unknownSplitTextReloads_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("shown");
    QTest::newRow("the entry of the stored split number") << 12 << 12;
    // Place -1 is no index; it tells the test to store a split number that is not in the list.
    QTest::newRow("a split number the list lacks: the first entry") << -1 << 0;
}

void TestLayerTonePublish::unknownSplitTextReloads()
{
    QFETCH(int, place);
    QFETCH(int, shown);
    LayerToneZone z(0);
    takeInstrumentTraffic(*instrument_);
    const uint split = place < 0 ? 0u : LayerToneEditorWidget::splitNumbers().value(uint(place));
    // For the row with -1 this checks that 0 really is absent from the list, as the case would
    // otherwise find a proper entry. A real place passes without the search.
    QVERIFY(place >= 0 || !LayerToneEditorWidget::splitNumbers().values().contains(split));
    {
        const PsDataContainer::SendLevelScope unsent(z.layerTone());
        z.layerTone()->setValue(split, LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc(5), 0, false);
        // A text that matches no entry leaves the reload only the stored split number to go by:
        // place 12 is found again through its number, and 0 falls back to the first entry.
        z.layerTone()->setValueString(QStringLiteral("No Such Split"), LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER, osc(5),
                                      0, false);
    }
    z.page->reloadAllParts();
    auto *box = unitPart<LookupComboBox>(z, 5, "splitUiNumber");
    QCOMPARE(box->currentIndex(), shown);
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

TONALIS_TEST_MAIN(TestLayerTonePublish)
#include "tst_layertonepublish.moc"
