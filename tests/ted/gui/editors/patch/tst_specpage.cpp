// The System Setting page against the simulated instrument, composed as the parameter edit mode
// composes it: the Spec page's bindings, flag words, pedal bits, Local Control and Transpose
// follow-ups and model-dependent rows; the master volume and pan holder embedded in it; and the
// Spec editor window.

#include <tests/support/TestMain.h>
#include "ui_SpecEditorWidget.h"

#include <ted/gui/editors/patch/SpecEditor.h>
#include <ted/gui/editors/patch/SpecEditorWidget.h>
#include <ted/gui/editors/patch/SpecPatchEditorWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/MasterTuneDial.h>
#include <ted/gui/framework/widgets/SimpleFaderLineEdit.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/systemsetting/SystemSettingPage.h>

#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using fixture::SystemSettingPage;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace Spec = kub::skpr::sysex::PsParam::Spec;
namespace Patch = kub::skpr::sysex::PsParam::Patch;

namespace {

constexpr int kShortTimeoutMs = 30;

// Container keys hold the parameter name between bars followed by an index, here 0.
// switchesComposeTheirWord() also compares against kFilterKey to choose the parameter id and takes
// any other key for the Rx flag, so a third key needs a branch of its own there.
const QString kFilterKey = QStringLiteral("|SPEC_PATCH_FILTER|0");
const QString kRxFlagKey = QStringLiteral("|SPEC_ADDITIONAL_MIDI_RX_FLAG|0");

// What the instrument received, in order: "W category:id=value" for a parameter write,
// "R category:id" for a read, "CC channel controller value" for a control change.
QStringList takeOrderedTraffic(SimulatedInstrument &instrument)
{
    QStringList lines;
    // Taking empties the record: a second call returns only what arrived after the first. Tests
    // rely on this to check one step at a time, and init() uses it to throw leftovers away.
    for (const auto &e : takeReceivedMessages(instrument)) {
        // The high nibble of a control change's status byte is 0xB and the low nibble is the
        // channel, counted from 0. The bytes B3 78 00 become "CC 3 120 0".
        if (e.bytes.size() == 3 && (quint8(e.bytes[0]) & 0xF0) == 0xB0) {
            lines << QStringLiteral("CC %1 %2 %3").arg(quint8(e.bytes[0]) & 0x0F).arg(int(e.bytes[1])).arg(int(e.bytes[2]));
            continue;
        }
        // The kind of a parameter message is found by trial: a decoder throws msg_error for bytes
        // it does not accept, and the read decoder gets its turn only after the write decoder has
        // refused. A message refused by both adds no line, so an empty list means no write, read
        // or control change.
        kub::skpr::sysex::IPSDecoder write;
        try {
            write.decode(e.bytes);
            lines << QStringLiteral("W %1:%2=%3").arg(write.header().area.category).arg(write.header().parameterId)
                         .arg(write.values().value(0));
            continue;
        } catch (const kub::skpr::sysex::msg_error &) {
        }
        kub::skpr::sysex::IPRDecoder read;
        try {
            read.decode(e.bytes);
            lines << QStringLiteral("R %1:%2").arg(read.header().area.category).arg(read.header().parameterId);
        } catch (const kub::skpr::sysex::msg_error &) {
        }
    }
    return lines;
}

// Builds the text takeOrderedTraffic() gives for a write to the Spec category, so the two formats
// have to change together.
QString specWrite(uint psId, int value)
{
    return QStringLiteral("W %1:%2=%3").arg(int(PS::Spec)).arg(psId).arg(value);
}

// The switches of the Stage Setting Filter and the MIDI Rx Filter that show on.
QStringList litSwitches(Ui::SpecEditorWidget *form)
{
    // Reads the state of each switch and not its visibility, so switches in a hidden row count as
    // well. The names are sorted because findChildren() follows the object tree; expected lists in
    // the test data must therefore be in alphabetical order.
    QStringList lit;
    for (auto *s : form->groupBox_11->findChildren<EditorPartsIlluminatedSwitchButton *>())
        if (s->state())
            lit << s->objectName();
    for (auto *s : form->midiRxFilterWidget->findChildren<EditorPartsIlluminatedSwitchButton *>())
        if (s->state())
            lit << s->objectName();
    lit.sort();
    return lit;
}

// Clicks the first radio button whose text matches exactly, which runs the same signals as a
// user's click. QFAIL marks the test as failed but returns only from this helper, so the calling
// test carries on to its next check.
void chooseRadio(QWidget *group, const QString &text)
{
    for (auto *button : group->findChildren<QRadioButton *>())
        if (button->text() == text) {
            button->click();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no item ") + text));
}

} // namespace

// One simulated instrument serves the whole run, while the tests build their own pages and compare
// the instrument's recorded traffic with an exact list. A test that prepares values with extra
// steps takes the traffic once before the action it measures.
class TestSpecPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The Spec page.
    void flagWordsShownPerBit_data();
    void flagWordsShownPerBit();
    void switchesComposeTheirWord_data();
    void switchesComposeTheirWord();
    void pedalSelectorDrivesItsHiddenBit_data();
    void pedalSelectorDrivesItsHiddenBit();
    void localControlOffSilencesAndRefreshesEveryChannel();
    void localControlOffWithSilentInstrument();
    void transposeResendsTemperament();
    void listsWriteTheirValues_data();
    void listsWriteTheirValues();
    void firstFirmwareHidesRowsButKeepsThemBound_data();
    void firstFirmwareHidesRowsButKeepsThemBound();
    void tuningInHertz_data();
    void tuningInHertz();
    void typedTuningHeldInRange();

    // The master volume and pan holder.
    void dialsEmbeddedInSoundGenerator();
    void masterVolumeWritesTheStageSetting();
    void appliedImageMovesTheDialsAlone();
    void keySetIsTheStageSettingButTheDialsOnce();
    void destroyedInEitherOrder_data();
    void destroyedInEitherOrder();

    // The editor window.
    void specEditorWindow();

private:
    // Held by pointer so that its life can be bounded by hand: created in initTestCase() before
    // the communicator is checked, and released in cleanupTestCase() after the communicator is
    // deleted.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestSpecPage::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    // A failure here stops the run, since Qt Test calls no test function after a failed
    // initTestCase(). Without a connection the traffic comparisons would have nothing to compare.
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestSpecPage::init()
{
    // The keyboard model is global and firstFirmwareHidesRowsButKeepsThemBound() replaces it, so
    // it is set again before each test to keep the result independent of test order.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0110Info::instance();
    takeOrderedTraffic(*instrument_);
}

void TestSpecPage::cleanup()
{
    // Runs after a failed test too, so a test that stops while the instrument is silenced does not
    // leave it silent for the next one.
    answerAgain(*instrument_);
}

void TestSpecPage::cleanupTestCase()
{
    // The communicator goes first, while the instrument it is connected to still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// The Spec page --------------------------------------------------------------------------------

void TestSpecPage::flagWordsShownPerBit_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("rxFlag");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<bool>("pedal1Bit");
    // A null filter string tells the test to leave the page's own defaults alone; the second
    // column is then ignored. The default word is 32, or 0x20, so bit 5 alone is set and only the
    // compressor switch is lit.
    QTest::newRow("defaults") << QString() << QString() << QStringList{"ssfilterCompressor"} << false;
    // Bits 7 and 8 belong to the hidden switches; bit 12 to no switch at all.
    QTest::newRow("pedal and unshown bits") << QString::number(0x1000 | 0x80 | 0x2) << QStringLiteral("0")
                                            << QStringList{"ssfilterArpeggio"} << true;
    // 0x600 sets bits 9 and 10, the phrase and hammer switches. 0xF5 sets bits 0, 2 and 4 to 7;
    // bits 0 and 2 light control change and channel pressure, and the upper four light nothing.
    QTest::newRow("phrase, hammer, rx bits") << QString::number(0x600) << QString::number(0xF5)
        << QStringList{"rxFilterChannelPressure", "rxFilterControlChange", "ssfilterHammerResponse", "ssfilterPhrase"}
        << false;
    // A word that cannot be read as a number shows every switch off, and the text itself stays in
    // the container untouched.
    QTest::newRow("words that are no numbers") << QStringLiteral("abc") << QStringLiteral("x") << QStringList{} << false;
}

void TestSpecPage::flagWordsShownPerBit()
{
    QFETCH(QString, filter);
    QFETCH(QString, rxFlag);
    QFETCH(QStringList, lit);
    QFETCH(bool, pedal1Bit);
    SystemSettingPage s;
    if (!filter.isNull()) {
        // The closing false stores the value without sending it, which the empty traffic list at
        // the end of the test depends on. reloadAllParts() then brings the controls in line with
        // the container.
        s.specContainer()->setValueString(filter, Spec::SPEC_PATCH_FILTER, {}, 0, false);
        s.specContainer()->setValueString(rxFlag, Spec::SPEC_ADDITIONAL_MIDI_RX_FLAG, {}, 0, false);
        s.spec->reloadAllParts();
    }
    QCOMPARE(litSwitches(s.spec->form()), lit);
    // The pedal switches are never seen, yet their state must follow the word, because they carry
    // bits 7 and 8 when the word is composed again. isVisibleTo() asks whether the switch would
    // appear if the page did, so the answer does not depend on the window being on screen.
    QCOMPARE(s.spec->pedalFilterFlag(1)->state(), pedal1Bit);
    QVERIFY(!s.spec->pedalFilterFlag(1)->isVisibleTo(s.spec));
    // Showing writes nothing.
    QCOMPARE(s.specContainer()->valueStringByKey(kFilterKey), filter.isNull() ? QStringLiteral("32") : filter);
    QCOMPARE(takeOrderedTraffic(*instrument_), QStringList{});
}

void TestSpecPage::switchesComposeTheirWord_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<QList<int>>("words");
    // Each toggle sends the whole word, built on the result of the one before: 32 with bit 1 added
    // is 34, then 34 with bit 5 removed is 2.
    QTest::newRow("arpeggio on, compressor off") << kFilterKey << QStringLiteral("32")
        << QStringList{"ssfilterArpeggio", "ssfilterCompressor"} << QList<int>{34, 2};
    QTest::newRow("bit 12 survives") << kFilterKey << QString::number(0x1000 | 32)
        << QStringList{"ssfilterTempo"} << QList<int>{0x1000 | 33};
    // Here the click turns a switch off: 0xFC00 loses bit 10 and the five bits above it, which
    // have no switch, remain as 0xF800.
    QTest::newRow("bits 11 to 15 survive") << kFilterKey << QString::number(0xF800 | 0x400)
        << QStringList{"ssfilterHammerResponse"} << QList<int>{0xF800};
    // With no number to start from, the word comes from the switches alone. All are off after the
    // reload, so switching delay on gives bit 4, 0x10.
    QTest::newRow("no number: composed from the switches") << kFilterKey << QStringLiteral("abc")
        << QStringList{"ssfilterDelay"} << QList<int>{0x10};
    // 0xA0 gains bit 3 for pitch bend and becomes 0xA8, then bit 0 for control change and becomes
    // 0xA9. Bits 5 and 7 belong to no switch and must come through both writes.
    QTest::newRow("rx bits 4 to 7 survive") << kRxFlagKey << QString::number(0xA0)
        << QStringList{"rxFilterPitchBend", "rxFilterControlChange"} << QList<int>{0xA8, 0xA9};
}

void TestSpecPage::switchesComposeTheirWord()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QStringList, toggled);
    QFETCH(QList<int>, words);
    SystemSettingPage s;
    PsDataContainer *c = s.specContainer();
    const uint psId = key == kFilterKey ? Spec::SPEC_PATCH_FILTER : Spec::SPEC_ADDITIONAL_MIDI_RX_FLAG;
    c->setValueString(stored, psId, {}, 0, false);
    // A click inverts what the switch shows, so the switches have to show the stored word first.
    // In the hammer row bit 10 must already be lit for the click to clear it.
    s.spec->reloadAllParts();
    takeOrderedTraffic(*instrument_);

    QStringList expected;
    for (const QString &name : toggled) {
        auto *sw = s.spec->findChild<EditorPartsIlluminatedSwitchButton *>(name);
        QVERIFY(sw);
        QTest::mouseClick(sw, Qt::LeftButton);
        // The size of the list before the append is the index of the current toggle; after the
        // append the same word is at size minus one. The toggled and words columns must therefore
        // have equal lengths.
        expected << specWrite(psId, words.at(expected.size()));
        QCOMPARE(c->valueStringByKey(key), QString::number(words.at(expected.size() - 1)));
    }
    QCOMPARE(takeOrderedTraffic(*instrument_), expected);
    // Confirms that the writes were accepted by the instrument, beyond having been sent in the
    // right order.
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, int(psId), {}, 0), words.last());
}

void TestSpecPage::pedalSelectorDrivesItsHiddenBit_data()
{
    QTest::addColumn<int>("pedal");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("value");
    QTest::newRow("pedal 1 Stage Inc") << 1 << "Stage Inc" << 2;
    QTest::newRow("pedal 1 On") << 1 << "On" << 1;
    QTest::newRow("pedal 2 Stage Dec") << 2 << "Stage Dec" << 3;
}

void TestSpecPage::pedalSelectorDrivesItsHiddenBit()
{
    QFETCH(int, pedal);
    QFETCH(QString, item);
    QFETCH(int, value);
    SystemSettingPage s;
    QWidget *selector = pedal == 1 ? static_cast<QWidget *>(s.spec->form()->ssfilterPedal1)
                                   : static_cast<QWidget *>(s.spec->form()->ssfilterPedal2);
    const uint pedalId = pedal == 1 ? Spec::SPEC_PEDAL1_FILTER : Spec::SPEC_PEDAL2_FILTER;
    // Pedal 1 owns bit 7 of the filter word and pedal 2 owns bit 8. The default compressor bit
    // must survive, so the words expected below are 160 for pedal 1 and 288 for pedal 2.
    const int bit = pedal == 1 ? 0x80 : 0x100;

    chooseRadio(selector, item);
    // The selector's own value goes out first and the filter word follows. Any choice other than
    // Off sets the bit, whatever its value: On is 1, Stage Inc is 2 and Stage Dec is 3.
    QCOMPARE(takeOrderedTraffic(*instrument_), (QStringList{specWrite(pedalId, value), specWrite(Spec::SPEC_PATCH_FILTER, 32 | bit)}));
    QVERIFY(s.spec->pedalFilterFlag(pedal)->state());

    // Off writes 0 and clears only the pedal's bit, which brings the filter word back to 32.
    chooseRadio(selector, QStringLiteral("Off"));
    QCOMPARE(takeOrderedTraffic(*instrument_), (QStringList{specWrite(pedalId, 0), specWrite(Spec::SPEC_PATCH_FILTER, 32)}));
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, Spec::SPEC_PATCH_FILTER, {}, 0), 32);
}

void TestSpecPage::localControlOffSilencesAndRefreshesEveryChannel()
{
    SystemSettingPage s;
    // The channels get alternating values in the instrument alone, behind the page's back. The
    // values written back after the click can then only come from the reads, and a mixed-up
    // channel would show as a wrong 0 or 1.
    for (int tone = 0; tone < 16; ++tone)
        instrument_->setValue(PS::Tone, PS::Work, tone, kub::skpr::sysex::PsParam::Tone::TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF,
                              {}, 0, tone % 2);
    auto *localControl = s.spec->form()->localControl;
    QVERIFY(localControl->state());

    QTest::mouseClick(localControl, Qt::LeftButton);

    // The local control write is followed by four messages per channel, 65 lines in all.
    // Controller 120 is All Sound Off and 121 is Reset All Controllers; the portamento switch is
    // read before the reset and written back after it, so the order matters.
    QStringList expected{specWrite(Spec::SPEC_LOCAL_CONTROL, 0)};
    for (int channel = 0; channel < 16; ++channel)
        expected << QStringLiteral("CC %1 120 0").arg(channel) << QStringLiteral("R 3:94")
                 << QStringLiteral("CC %1 121 0").arg(channel) << QStringLiteral("W 3:94=%1").arg(channel % 2);
    QCOMPARE(takeOrderedTraffic(*instrument_), expected);

    // Switching on again has no follow-up for the channels: one write and nothing more.
    QTest::mouseClick(localControl, Qt::LeftButton);
    QCOMPARE(takeOrderedTraffic(*instrument_), QStringList{specWrite(Spec::SPEC_LOCAL_CONTROL, 1)});
}

void TestSpecPage::localControlOffWithSilentInstrument()
{
    SystemSettingPage s;
    // With a count of 0 the instrument answers nothing from the start, so the read for channel 0
    // is already the one that fails.
    silenceAfter(*instrument_, 0, kShortTimeoutMs);

    QTest::mouseClick(s.spec->form()->localControl, Qt::LeftButton);

    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    // The first read that gets no answer is the click's last: the other channels are not asked.
    // Once the click is over, the instrument is asked in passing whether it answers again.
    QStringList expected{specWrite(Spec::SPEC_LOCAL_CONTROL, 0), QStringLiteral("CC 0 120 0"),
                         QStringLiteral("R 3:94")};
    // The remaining channels are still silenced. Controller 121 and the write back are absent for
    // all sixteen, channel 0 included, so no channel is reset while the value to restore is
    // unknown.
    for (int channel = 1; channel < 16; ++channel)
        expected << QStringLiteral("CC %1 120 0").arg(channel);
    expected << QStringLiteral("R %1:%2").arg(int(PS::System)).arg(int(kub::skpr::sysex::PsParam::System::SYSTEM_MODEL));
    QCOMPARE(takeOrderedTraffic(*instrument_), expected);
}

void TestSpecPage::transposeResendsTemperament()
{
    SystemSettingPage s;
    // Stored without being sent, so the instrument first hears of temperament 5 when the transpose
    // change resends it.
    s.specContainer()->setValue(5, Spec::SPEC_TEMPER_TEMPER_TYPE, {}, 0, false);
    s.spec->reloadAllParts();
    takeOrderedTraffic(*instrument_);

    s.spec->form()->transpose->setValue(66);

    // The temperament write must come after the transpose write, and it repeats the container's
    // value without changing it.
    QCOMPARE(takeOrderedTraffic(*instrument_),
             (QStringList{specWrite(Spec::SPEC_TRANSPOSE, 66), specWrite(Spec::SPEC_TEMPER_TEMPER_TYPE, 5)}));
    QCOMPARE(s.specContainer()->value(Spec::SPEC_TEMPER_TEMPER_TYPE, {}, 0), 5u);
}

void TestSpecPage::listsWriteTheirValues_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("psId");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("items");
    // "All" is the default: the box starts elsewhere.
    QTest::newRow("Device ID All") << "deviceId" << "All" << int(Spec::SPEC_DEVICE_ID) << 127 << 17;
    // Numbered lists count from 1 on screen and from 0 in the parameter: item "3" is sent as 2,
    // and Basic Channel 16 as 15. "All" stands outside that count with 127.
    QTest::newRow("Device ID 3") << "deviceId" << "3" << int(Spec::SPEC_DEVICE_ID) << 2 << 17;
    QTest::newRow("Basic Channel 16") << "basicChannel" << "16" << int(Spec::SPEC_BASIC_CH) << 15 << 16;
    QTest::newRow("Sync Mode Slave") << "syncMode" << "Slave" << int(Spec::SPEC_SYNC_MODE) << 2 << 3;
    QTest::newRow("Temperament Charukeshi") << "temperamentType" << "16:Charukeshi"
                                            << int(Spec::SPEC_TEMPER_TEMPER_TYPE) << 16 << 17;
    QTest::newRow("Root Bb") << "temperamentRoot" << "Bb" << int(Spec::SPEC_TEMPER_BASE_NOTE) << 10 << 12;
}

void TestSpecPage::listsWriteTheirValues()
{
    QFETCH(QString, list);
    QFETCH(QString, item);
    QFETCH(int, psId);
    QFETCH(int, value);
    QFETCH(int, items);
    SystemSettingPage s;
    // A combo box signals only when its index changes, so it must start on an item other than the
    // one chosen. Device ID starts at 5 and the other lists at 0; a new row that expects 0 would
    // need another start.
    s.specContainer()->setValue(psId == int(Spec::SPEC_DEVICE_ID) ? 5 : 0, uint(psId), {}, 0, false);
    s.spec->reloadAllParts();
    auto *box = s.spec->findChild<QComboBox *>(list);
    QCOMPARE(box->count(), items);

    // findText() returns -1 for a text that is not in the list, which would clear the selection
    // and not fail on this line. The traffic check below is what notices it.
    box->setCurrentIndex(box->findText(item));

    QCOMPARE(takeOrderedTraffic(*instrument_), QStringList{specWrite(uint(psId), value)});
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, psId, {}, 0), value);
}

void TestSpecPage::firstFirmwareHidesRowsButKeepsThemBound_data()
{
    QTest::addColumn<bool>("firstFirmware");
    QTest::newRow("firmware 1.00") << true;
    QTest::newRow("firmware 1.10") << false;
}

void TestSpecPage::firstFirmwareHidesRowsButKeepsThemBound()
{
    QFETCH(bool, firstFirmware);
    // The model has to be in place before the page is built, because the choice of rows is made
    // during set-up.
    if (firstFirmware)
        kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0100Info::instance();
    SystemSettingPage s;
    // Fixed at set-up: a later change of model does not show them.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0110Info::instance();
    Ui::SpecEditorWidget *form = s.spec->form();
    // isHidden() reports whether the widget itself was hidden, independent of whether its window
    // is shown.
    QCOMPARE(form->audioVolumeWidget->isHidden(), firstFirmware);
    QCOMPARE(form->midiRxFilterWidget->isHidden(), firstFirmware);
    const QList<EditorPartsMixin *> parts = s.spec->parts();
    QVERIFY(parts.contains(form->audioVolume));
    QVERIFY(parts.contains(form->rxFilterPitchBend));

    // Runs for both firmware rows: a control in a hidden row still writes its parameter like a
    // visible one.
    form->audioVolume->setValue(90);
    QCOMPARE(takeOrderedTraffic(*instrument_), QStringList{specWrite(Spec::SPEC_ADDITIONAL_AUDIO_VOLUME, 90)});
}

void TestSpecPage::tuningInHertz_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("text");
    // The rows fit 440 Hz at 512 with a tenth of a hertz per step: 267 is 245 steps below, giving
    // 415.5, and 771 is 259 steps above, giving 465.9.
    QTest::newRow("512") << 512 << "440.0";
    QTest::newRow("267") << 267 << "415.5";
    QTest::newRow("771") << 771 << "465.9";
}

void TestSpecPage::tuningInHertz()
{
    QFETCH(int, stored);
    QFETCH(QString, text);
    SystemSettingPage s;
    s.specContainer()->setValue(uint(stored), Spec::SPEC_SETTING_TUNE, {}, 0, false);
    s.spec->reloadAllParts();
    MasterTuneDial *dial = s.spec->form()->masterFine;
    QCOMPARE(dial->value(), stored);
    QCOMPARE(dial->valueText(dial->value()), text);
    QCOMPARE(dial->arcExtension, 4);
    QCOMPARE(dial->size(), QSize(50, 50));
}

void TestSpecPage::typedTuningHeldInRange()
{
    SystemSettingPage s;
    s.tab->show();
    // The input box counts as visible only when its window is shown, so the page has to be on
    // screen before the dial is given focus and keys.
    QVERIFY(QTest::qWaitForWindowExposed(s.tab));
    MasterTuneDial *dial = s.spec->form()->masterFine;
    dial->setFocus();
    QTest::keyClick(dial, Qt::Key_Return);
    QVERIFY(dial->inputBox()->isVisible());
    // The text is taken as hertz. As a raw value 500 would lie inside the range and be kept; as a
    // frequency it would need step 1112, so the dial stops at its upper end, 771, and one write
    // carries the held value.
    dial->inputBox()->setText(QStringLiteral("500"));

    QTest::keyClick(dial->inputBox(), Qt::Key_Return);

    QCOMPARE(dial->value(), 771);
    QCOMPARE(takeOrderedTraffic(*instrument_), QStringList{specWrite(Spec::SPEC_SETTING_TUNE, 771)});
    delete s.tab;
}

// The master volume and pan holder --------------------------------------------------------------

void TestSpecPage::dialsEmbeddedInSoundGenerator()
{
    SystemSettingPage s;
    Ui::SpecEditorWidget *form = s.spec->form();
    QStringList rows;
    QLayout *group = form->groupBox_6->layout();
    for (int i = 0; i < group->count(); ++i) {
        QWidget *row = group->itemAt(i)->widget();
        // Layout items without a widget, such as spacers, are skipped. The temperament group is
        // named by its title; for the other rows the first label is used, with line breaks and
        // repeated spaces reduced by simplified().
        if (!row)
            continue;
        const QLabel *label = row->findChild<QLabel *>();
        rows << (row == form->groupBox_7 ? form->groupBox_7->title() : label->text().simplified());
    }
    QCOMPARE(rows, (QStringList{"Tuning [Hz]", "Master Volume", "Master Pan", "External Volume", "Audio Volume",
                                "Temperament"}));

    EditorPartsDial2 *volume = s.holder->masterVolumeDial();
    EditorPartsDial2 *pan = s.holder->masterPanDial();
    // The dials are children of the Spec page's rows while the holder still lists them among its
    // parts. This split ownership is what destroyedInEitherOrder() exercises.
    QCOMPARE(volume->parentWidget(), form->masterVolumeBase);
    QCOMPARE(pan->parentWidget(), form->masterPanBase);
    // Index 0 is the row's label, which stands alone when no holder is embedded.
    QCOMPARE(form->masterVolumeBase->layout()->indexOf(volume), 1);
    QCOMPARE(volume->minimumSize(), QSize(35, 35));
    QCOMPARE(volume->maximumSize(), QSize(35, 35));
    QCOMPARE(pan->maximumSize(), form->externalVolume->minimumSize());
    QVERIFY(s.holder->isHidden());
    QVERIFY(s.holder->parts().contains(volume));
    QCOMPARE(s.holder->psDataContainer()->category(), PS::Patch);
    QCOMPARE(volume->value(), 127);
    QCOMPARE(pan->valueText(pan->value()), QStringLiteral("0"));
}

void TestSpecPage::masterVolumeWritesTheStageSetting()
{
    SystemSettingPage s;
    // A copy taken beforehand shows that the dial, although it sits on the Spec page, changes only
    // the holder's container and is sent under the Patch category.
    const QMap<QString, QString> specBefore = s.specContainer()->data();

    s.holder->masterVolumeDial()->setValue(90);

    QCOMPARE(takeOrderedTraffic(*instrument_),
             QStringList{QStringLiteral("W %1:%2=90").arg(int(PS::Patch)).arg(int(Patch::PATCH_MASTER_VOLUME))});
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, Patch::PATCH_MASTER_VOLUME, {}, 0), 90);
    QCOMPARE(s.holderContainer()->valueStringByKey(QStringLiteral("|PATCH_MASTER_VOLUME|0")), QStringLiteral("90"));
    QCOMPARE(s.specContainer()->data(), specBefore);
}

// A stage-setting image applied to the holder's container (a read of the System Setting page)
// gives both dials the image's values, unsent; the holder takes no other value of the image.
void TestSpecPage::appliedImageMovesTheDialsAlone()
{
    SystemSettingPage s;
    PsDataContainer other(PS::Patch);
    other.endBusy();
    other.setValue(10, Patch::PATCH_MASTER_VOLUME, {}, 0, false);
    other.setValue(20, Patch::PATCH_MASTER_PAN, {}, 0, false);
    // A value for which the holder has no dial, put into the image to show that it is left out
    // when the image is applied.
    other.setValue(30, Patch::PATCH_PART_VOLUME, {1}, 0, false);
    const QByteArray image = kub::ted::data::PsToByteImage(&other);

    kub::ted::data::PsApplyByteImage(s.holderContainer(), image);
    s.holder->reloadAllParts();

    QCOMPARE(s.holder->masterVolumeDial()->value(), 10);
    QCOMPARE(s.holder->masterPanDial()->value(), 20);
    // The keys come from a QMap and so arrive in ascending order, with pan before volume.
    QCOMPARE(s.holderContainer()->data().keys(),
             QStringList({QStringLiteral("|PATCH_MASTER_PAN|0"), QStringLiteral("|PATCH_MASTER_VOLUME|0")}));
    QCOMPARE(takeOrderedTraffic(*instrument_), QStringList{});
}

void TestSpecPage::keySetIsTheStageSettingButTheDialsOnce()
{
    SystemSettingPage first;
    SystemSettingPage second;
    const QStringList templateKeys = kub::ted::data::PsGetTemplateKeys(PS::Patch);
    const QSet<QString> keys = first.holder->psDataKeys();
    // The template must hold no key twice, since the next check derives the size of a set from the
    // length of this list.
    QCOMPARE(QSet<QString>(templateKeys.cbegin(), templateKeys.cend()).size(), templateKeys.size());
    QCOMPARE(keys.size(), templateKeys.size() - 2);
    QVERIFY(!keys.contains(QStringLiteral("|PATCH_MASTER_VOLUME|0")));
    QVERIFY(!keys.contains(QStringLiteral("|PATCH_MASTER_PAN|0")));
    // Together with the size check this makes the set exactly the template without the two dial
    // keys; either check alone would let a wrong key pass.
    for (const QString &key : templateKeys)
        QVERIFY2(keys.contains(key) || key == QLatin1String("|PATCH_MASTER_VOLUME|0")
                     || key == QLatin1String("|PATCH_MASTER_PAN|0"),
                 qPrintable(key));
    QCOMPARE(second.holder->psDataKeys(), keys);
    // The holder's keys are also the ones its container skips, which is why an applied image
    // reaches the two dials alone. The Spec container skips nothing.
    QCOMPARE(second.holderContainer()->skipKeys, keys);
    QVERIFY(first.specContainer()->skipKeys.isEmpty());
}

void TestSpecPage::destroyedInEitherOrder_data()
{
    QTest::addColumn<bool>("specFirst");
    QTest::newRow("Spec page first") << true;
    QTest::newRow("holder first") << false;
}

void TestSpecPage::destroyedInEitherOrder()
{
    QFETCH(bool, specFirst);
    SystemSettingPage s;
    // QPointers turn null when their object is destroyed, so they show which deletion took the
    // dials and the container with it.
    const QPointer<EditorPartsDial2> volume = s.holder->masterVolumeDial();
    const QPointer<EditorPartsDial2> pan = s.holder->masterPanDial();
    const QPointer<PsDataContainer> stage = s.holderContainer();

    if (specFirst) {
        // The dials are children of the Spec page's rows and die with it. The holder survives and
        // has to forget them, or its next reload would touch destroyed objects.
        delete s.spec;
        QVERIFY(!volume && !pan);
        QVERIFY(s.holder);
        // No part of the holder is a destroyed dial: a reload reaches none.
        QVERIFY(s.holder->parts().isEmpty());
        s.holder->reloadAllParts();
        // Storing a value must still work when no dial is left to show it.
        s.holderContainer()->setValue(50, Patch::PATCH_MASTER_VOLUME, {}, 0, false);
    } else {
        delete s.holder;
        // The dials went with their holder; the rows show their labels alone.
        QVERIFY(!volume && !pan && !stage);
        QVERIFY(s.spec);
        QCOMPARE(s.spec->form()->masterVolumeBase->layout()->count(), 1);
        s.spec->reloadAllParts();
    }
    // Deleting the tab removes whichever of the two is left, and the fixture's pointers must all
    // read null afterwards. Neither order of destruction may send anything.
    delete s.tab;
    QVERIFY(!s.page && !s.spec && !s.holder);
    QCOMPARE(takeOrderedTraffic(*instrument_), QStringList{});
}

// The editor window ------------------------------------------------------------------------------

void TestSpecPage::specEditorWindow()
{
    SpecEditor form;
    QCOMPARE(form.category(), int(PS::Spec));
    // The cast gives null if the window built some other editor, so it is checked before the page
    // is used.
    auto *page = qobject_cast<SpecEditorWidget *>(form.editor());
    QVERIFY(page);
    // The page works on the window's own container and not on a copy, so edits on the page are
    // what the window holds.
    QCOMPARE(page->psDataContainer(), form.container());
    QCOMPARE(form.container()->category(), PS::Spec);
    // The lists were registered before the controls were bound.
    QCOMPARE(page->form()->deviceId->count(), 17);
    QCOMPARE(page->form()->precount->title(), QStringLiteral("Precount"));
    // Where no holder is embedded, the master rows show their labels alone.
    QCOMPARE(page->form()->masterVolumeBase->layout()->count(), 1);
    QCOMPARE(page->form()->masterPanBase->layout()->count(), 1);
}

// The test class is defined in a source file, so the meta-object code for its Q_OBJECT has to be
// included below, after the class definition.
TONALIS_TEST_MAIN(TestSpecPage)
#include "tst_specpage.moc"
