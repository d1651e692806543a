// The Stage Setting's Zone tab against the simulated instrument: its forms, the zone
// synchronizer and tone rule, the zone units' bindings, conversions and controller resets, the
// tone, arpeggio and phrase selections (the selector scripted, never shown), the relays from
// other pages' containers, and the key-range keyboard.

#include <tests/support/TestMain.h>
#include "ui_PatchZoneUnitWidget.h"
#include "ui_PatchZoneWidget.h"

#include <ted/gui/editors/patch/PatchEditorWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitKeyWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/editors/zone/PatchZoneWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <simulator/SimulatedInstrument.h>
#include <simulator/ToneNumbers.h>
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
#include <ted/gui/framework/controls/EditorPartsRadioGroup.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/controls/ToneNumComboBox.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/PsDataBroadcaster.h>
#include <tests/support/SilenceAfter.h>
#include <tests/ted/gui/editors/patch/ScriptedSelector.h>
#include <tests/ted/gui/editors/zone/InstrumentTraffic.h>
#include <tests/ted/gui/editors/zone/ZonePage.h>

#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSignalBlocker>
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
using BlockList = QList<kub::skpr::sysex::BlockNumber>;

namespace {

using Page = ZonePage<PatchEditorWidget>;
// Reply wait in milliseconds for the test with a silent instrument, short so that the expected
// failure comes quickly.
constexpr int kShortTimeoutMs = 60;

// Turns a category and a number within it into the keyboard-wide tone number. The tone box uses
// that number as its index and the instrument stores it as the part's tone, so the tests compare
// both with this one value.
int globalTone(int category, int number)
{
    return ToneAreaSwitchInfo(category, 0).toKeyboardNumber(number);
}

// Reads the name of the tone in the zone's work area, one character per index from 0 to 11, and
// trims the padding spaces, as the tone button does with the name it shows.
QString instrumentToneName(SimulatedInstrument &instrument, int zone)
{
    QString name;
    for (int i = 0; i < 12; ++i)
        name += QChar(instrument.value(PS::Tone, PS::Work, zone, kub::skpr::sysex::PsParam::Tone::TONE_TONE_NAME, {}, i));
    return name.trimmed();
}

// Keeps the writes to the stage setting and drops those to other categories, such as tone writes.
// It filters a copy, so the caller can go on to examine the complete traffic.
QList<ParameterWrite> patchWrites(const InstrumentTraffic &traffic)
{
    QList<ParameterWrite> writes = traffic.writes;
    writes.removeIf([](const ParameterWrite &w) { return w.category != PS::Patch; });
    return writes;
}

// Gives one entry per matching read, in the order of the reads and with repeats kept, so the size
// of the list is the number of reads. The zone a read was for is not looked at.
BlockList readBlocks(const InstrumentTraffic &traffic, int category, int psId)
{
    BlockList blocks;
    for (const ParameterRead &r : traffic.reads)
        if (r.category == category && r.psId == psId)
            blocks << r.blocks;
    return blocks;
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos)
{
    // Qt reports the buttons held after the event, so a release carries none. The event goes
    // straight to the widget, which lets a drag continue at positions outside it, such as x -40,
    // as it would under a mouse grab.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Allows a difference of 3 per colour channel, so that slight blending or rounding in the painted
// bar does not fail a test while blue and grey bars stay well apart.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// A bare part bound by properties only, as a target of the tone rule.
struct BoundCombo : ToneNumComboBox {
    BoundCombo(uint psId, int block)
    {
        // The tone rule reads the parameter and the block of a part, so these properties are
        // enough and no page has to own the box. The block is a number of one level, the part from
        // 0 to 15.
        setProperty(kPsIdProperty, psId);
        setProperty(kPsBlockProperty, QVariant::fromValue(kub::skpr::sysex::BlockNumber{quint16(block)}));
        setProperty(kPsIndexProperty, 0u);
    }
};

} // namespace

// The tests share one simulated instrument, so a value stored by one test is still there for the
// next; a test that depends on a value sets it itself. Each test that needs a page builds its own,
// and most of them switch the zone synchronizer off first so that an edit stays in the zone under
// test.
class TestZonePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The forms.
    void forms();
    void formSizesSurviveAResize();

    // The page and its synchronizer.
    void pageBuildsItsUnitsAndKeyboard();
    void toneSyncRule_data();
    void toneSyncRule();
    void syncedToneReachesTheZonesThatPlayIt_data();
    void syncedToneReachesTheZonesThatPlayIt();
    void syncedReturnLevelSkipsZonesWithoutResonance();
    void returnLevelFollowsTheZonesTone_data();
    void returnLevelFollowsTheZonesTone();

    // The unit.
    void keyRangeOrdering_data();
    void keyRangeOrdering();
    void reloadShowsRangesAsLoaded();
    void velocityOrdering_data();
    void velocityOrdering();
    void displayConversions_data();
    void displayConversions();
    void bendDialWritesOnlyItself();
    void controllerSwitchOffResets_data();
    void controllerSwitchOffResets();
    void benderAndGenOut();
    void reloadStoresTheSavedFlags_data();
    void reloadStoresTheSavedFlags();
    void undoOfAToneChangeRestoresItsDials();

    // Selections.
    void toneChosenInTheSelector();
    void toneSelectionWithoutBulkChangesNothing();
    void arpeggioAndPhraseNumbers_data();
    void arpeggioAndPhraseNumbers();
    void targetShowsItsGroups();

    // Relays.
    void toneSendsAndNameFromTheZonesTone();
    void partValuesFromAnotherStageSetting();
    void silentReturnLevelRead();

    // The keyboard.
    void barRows_data();
    void barRows();
    void endWithoutKeyIsDrawnAtKeyZero();
    void drags_data();
    void drags();
    void pressOnSharedRowDragsTwoZones();
    void disabledZoneGreyAndDraggable();
    void rangeChosenInABoxShowsAtNextPaint();

private:
    // The default model is the one for which a reload keeps the arpeggio flag;
    // reloadStoresTheSavedFlags() passes the others.
    std::unique_ptr<Page> makePage(Data::KeyboardInfo *model = Data::Vk451v0110Info::instance());
    static PatchZoneWidget *zonePage(Page &page)
    {
        // The Zone tab is the third child editor. value() gives null for a missing index and the
        // cast gives null for another class, so pageBuildsItsUnitsAndKeyboard() can report a
        // changed order as a failed check. The other tests use the result without testing it.
        return qobject_cast<PatchZoneWidget *>(page.page->childEditors().value(2));
    }
    // Zones count from 0 here and in the block numbers, while the titles shown to the user count
    // from 1.
    static Ui::PatchZoneUnitWidget *unit(Page &page, int zone) { return zonePage(page)->zoneUnits()[zone]->form(); }

    // Lives from initTestCase() to cleanupTestCase(), unlike the selector and the presenter, which
    // init() makes anew so that their counts start at zero for each test.
    std::unique_ptr<SimulatedInstrument> instrument_;
    std::shared_ptr<ScriptedSelector> selector_;
    std::shared_ptr<ScriptedPresenter> presenter_;
};

void TestZonePage::initTestCase()
{
    // The instrument has to exist before the connection is checked, and the connection before a
    // page is built, because pages read from the instrument.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // The item lists and the message dialog are shared by the whole process, so they are set up
    // once here and not for each page.
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    kub::skpr::gui::MessageDialog::createInstance();
    kub::skpr::gui::MessageDialog::setEnabledGlobally(true);
}

void TestZonePage::init()
{
    // A slot the form names after an object it lacks connects nothing and only warns.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No matching signal")));
    selector_ = std::make_shared<ScriptedSelector>();
    EditorFormDialogs::set(selector_);
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    // Switched on again for each test because toneSelectionWithoutBulkChangesNothing() leaves it
    // off.
    instrument_->setBulkSessionEnabled(true);
    // Drops the traffic recorded so far, so that a test does not count messages of the one before
    // it.
    takeInstrumentTraffic(*instrument_);
}

void TestZonePage::cleanup()
{
    // Qt Test also calls cleanup() after a failed test, so the global dialogs, the reply fault and
    // the current model are put back even when a test stops halfway.
    EditorFormDialogs::set(nullptr);
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
    answerAgain(*instrument_);
    Data::currentKeyboardInfo = Data::Vk451v0110Info::instance();
}

void TestZonePage::cleanupTestCase()
{
    instrument_.reset();
}

std::unique_ptr<Page> TestZonePage::makePage(Data::KeyboardInfo *model)
{
    // The page is handed a function that makes the editor, and the event loop then runs once, so
    // that work queued during construction is done before a test looks at the page.
    auto page = std::make_unique<Page>(model, [] { return new PatchEditorWidget; });
    QCoreApplication::processEvents();
    return page;
}

// The forms ------------------------------------------------------------------------------------

void TestZonePage::forms()
{
    PatchZoneWidget zonePage;
    Ui::PatchZoneWidget *z = zonePage.form();
    QCOMPARE(zonePage.objectName(), QStringLiteral("PatchZoneWidget"));
    QCOMPARE(zonePage.size(), QSize(450, 186));
    QCOMPARE(z->scrollArea_2->minimumHeight(), 100);
    QCOMPARE(z->scrollArea_2->maximumHeight(), 87);
    QCOMPARE(z->scrollArea_2->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QVERIFY(z->scrollArea->widgetResizable());
    // The keyboard needs 1050 pixels, 75 white keys of 14 each, so its holder must be wider than
    // that.
    QVERIFY(z->keyWidget->minimumWidth() >= 1080);
    QCOMPARE(z->keyWidget->minimumHeight(), 75);
    QCOMPARE(z->label->minimumHeight(), 55);
    QCOMPARE(z->label->textFormat(), Qt::RichText);
    for (const char *caption : {"Z1", "Z2", "Z3", "Z4"})
        QVERIFY(z->label->text().contains(QStringLiteral(">%1<").arg(caption)));
    // The caption colour is the bar colour of an enabled zone: 46, 82 and b4 in hexadecimal are
    // 70, 130 and 180, the values barRows() looks for.
    QVERIFY(z->label->text().contains(QStringLiteral("#4682b4")));

    QWidget named;
    // A name given before setupUi() is kept. The form's own name is used for a widget without one,
    // as the checks on zonePage and zoneUnit show.
    named.setObjectName(QStringLiteral("mine"));
    Ui::PatchZoneUnitWidget form;
    form.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("mine"));

    PatchZoneUnitWidget zoneUnit(0, nullptr);
    Ui::PatchZoneUnitWidget *u = zoneUnit.form();
    QCOMPARE(zoneUnit.objectName(), QStringLiteral("PatchZoneUnitWidget"));
    QCOMPARE(zoneUnit.size(), QSize(331, 1056));
    // All rows but the tool buttons add up to 16 + 20 + 1 + 2 + 6 + 1 = 46, the number of parts
    // that pageBuildsItsUnitsAndKeyboard() expects of a unit. A control added to the form changes
    // both places.
    const std::pair<const char *, int> classCounts[] = {
        {"kub::ted::gui::EditorPartsDial2", 16},
        {"kub::ted::gui::EditorPartsIlluminatedSwitchButton", 20},
        {"kub::ted::gui::EditorPartsSlider", 1},
        {"kub::ted::gui::EditorPartsRadioGroup", 2},
        {"kub::ted::gui::LookupComboBox", 6},
        {"kub::ted::gui::ToneNumComboBox", 1},
        {"QToolButton", 3},
    };
    for (const auto &[className, count] : classCounts) {
        int found = 0;
        // The exact class name is compared, so an object of a derived class is not counted under
        // its base, as findChildren() with the base type would count it.
        for (QWidget *w : zoneUnit.findChildren<QWidget *>())
            found += QByteArray(w->metaObject()->className()) == className;
        QVERIFY2(found == count, className);
    }
    // Texts are compared character by character, with their spelling, trailing spaces and line
    // breaks, so an edit to a caption in the form has to be repeated here.
    QCOMPARE(u->groupBox_4->title(), QStringLiteral("Arpggio"));
    QCOMPARE(u->label_22->text(), QStringLiteral("Phrase  "));
    QCOMPARE(u->label_7->text(), QStringLiteral("Coarse\nTune"));
    QCOMPARE(u->label_31->text(), QStringLiteral("Return\nLevel"));
    QCOMPARE(u->progBankOut->title(), QStringLiteral("ProgBank Out"));
    QVERIFY(u->label_12->text().contains(QStringLiteral("Volume")));
    QCOMPARE(u->toneNumButton->minimumSize(), QSize(94, 30));
    QCOMPARE(u->toneNumButton->maximumWidth(), 94);
    QCOMPARE(u->arpNumButton->minimumWidth(), 90);
    QCOMPARE(u->mixerVol->orientation(), Qt::Vertical);
    // isHidden() tells whether a widget was hidden explicitly, which works although the unit is
    // not on screen; isVisible() would be false for all its controls. These three boxes hold the
    // numbers while the buttons are what the user sees.
    QVERIFY(u->toneNum->isHidden());
    QVERIFY(u->arpNumCombo->isHidden());
    QVERIFY(u->phraseNumCombo->isHidden());
}

void TestZonePage::formSizesSurviveAResize()
{
    PatchZoneUnitWidget zoneUnit(1, nullptr);
    // About three times as wide and twice as high as the form's 331 by 1056. Showing the unit
    // makes the layouts hand out the extra space, which the dials and switch buttons must not
    // take.
    zoneUnit.resize(900, 2400);
    zoneUnit.show();
    QCoreApplication::processEvents();
    for (auto *dial : zoneUnit.findChildren<EditorPartsDial2 *>())
        QCOMPARE(dial->size(), QSize(35, 35));
    for (auto *button : zoneUnit.findChildren<EditorPartsIlluminatedSwitchButton *>())
        QCOMPARE(button->size(), QSize(40, 15));
}

// The page and its synchronizer ---------------------------------------------------------------------

void TestZonePage::pageBuildsItsUnitsAndKeyboard()
{
    auto page = makePage();
    PatchZoneWidget *zones = zonePage(*page);
    QVERIFY(zones);
    QCOMPARE(zones->category(), int(PS::Patch));
    QCOMPARE(zones->zoneUnits().size(), 4);
    QVERIFY(zones->partsSynchronizer());
    // The key widget has to be the first child editor and also the one placed in the form, so one
    // object is checked in both places.
    QCOMPARE(zones->childEditors().first(), zones->keyWidget());
    QCOMPARE(zones->form()->keyWidget->layout()->itemAt(0)->widget(), zones->keyWidget());
    for (int zone = 0; zone < 4; ++zone) {
        PatchZoneUnitWidget *u = zones->zoneUnits()[zone];
        QCOMPARE(zones->form()->zoneUnit->layout()->itemAt(zone)->widget(), u);
        QCOMPARE(u->form()->zoneGroupBox->title(), QStringLiteral("Zone %1").arg(zone + 1));
        QCOMPARE(u->parts().size(), 46);
        QCOMPARE(u->partsSynchronizer(), zones->partsSynchronizer());
        // The cast picks the QWidget overload of indexOf(). Position 1 is the second place in the
        // row.
        QCOMPARE(u->form()->syncButtonBase->layout()->indexOf(static_cast<QWidget *>(u->syncButton())), 1);
        // CTRL_BLOCK is the controller's number counted from 0: knob 3 gives 2, slider 6 gives 5,
        // pedal 2 gives 1. It becomes the first block number of the assignments read when the
        // switch goes off. There is a single wheel, so that switch has no such property.
        QCOMPARE(u->form()->knob3Enable->property("CTRL_BLOCK").toInt(), 2);
        QCOMPARE(u->form()->sli6Enable->property("CTRL_BLOCK").toInt(), 5);
        QCOMPARE(u->form()->pedal2Enable->property("CTRL_BLOCK").toInt(), 1);
        QVERIFY(!u->form()->wheelEnable->property("CTRL_BLOCK").isValid());
        QCOMPARE(EditorWidgetBase::partPsBlock(u->form()->mixerPan), kub::skpr::sysex::BlockNumber{quint16(zone)});
        // The 128 keys and one further entry.
        QCOMPARE(u->form()->orgKey->count(), 129);
        QCOMPARE(u->form()->midiOutCh->itemText(15), QStringLiteral("16"));
    }
}

void TestZonePage::toneSyncRule_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QList<bool>>("excluded"); // targets 0..15
    QList<bool> none(16, false);
    QList<bool> drum(16, false);
    // Targets are counted from 0, so 1 to 3 are zones 2 to 4. Zone 1 and targets 4 to 15 may still
    // take a drum tone.
    drum[1] = drum[2] = drum[3] = true;
    QList<bool> layer(16, true);
    // Starts from everything excluded and opens targets 0 and 1, since a layer tone may go to
    // zones 1 and 2 alone.
    layer[0] = layer[1] = false;
    QTest::newRow("melody goes everywhere") << int(PS::Melody) << none;
    QTest::newRow("drum: zone 1 and parts 5-16") << int(PS::Drum) << drum;
    QTest::newRow("layer: zones 1 and 2") << int(PS::LayerTone) << layer;
}

void TestZonePage::toneSyncRule()
{
    QFETCH(int, category);
    QFETCH(QList<bool>, excluded);
    Data::currentKeyboardInfo = Data::Vk451v0110Info::instance();
    // The shared lists have to be registered before the source box takes its items. Without items
    // the box could not hold the tone whose category decides the rule.
    PatchEditorWidget::registerSharedLists();
    PsDataContainer container(PS::Patch);
    BoundCombo source(PATCH_PART_TONE_NUM, 0);
    source.setItemList(kub::ted::data::PsItemStringTable::instance().items(PS::Patch, PATCH_PART_TONE_NUM));
    source.setCurrentIndex(globalTone(category, 0));
    BoundCombo volume(PATCH_PART_VOLUME, 0);
    for (int target = 0; target < 16; ++target) {
        BoundCombo part(PATCH_PART_TONE_NUM, target);
        QCOMPARE(isToneSyncExcluded(&container, &source, &part), excluded[target]);
        // Only a tone number is ruled.
        QVERIFY(!isToneSyncExcluded(&container, &volume, &part));
    }
}

void TestZonePage::syncedToneReachesTheZonesThatPlayIt_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("zonesReached");
    QTest::newRow("melody") << int(PS::Melody) << 4;
    QTest::newRow("drum") << int(PS::Drum) << 1;
    QTest::newRow("layer tone") << int(PS::LayerTone) << 2;
}

void TestZonePage::syncedToneReachesTheZonesThatPlayIt()
{
    QFETCH(int, category);
    QFETCH(int, zonesReached);
    auto page = makePage();
    // A melody tone that differs from the ones chosen below, so a zone the synchronizer skips can
    // be told from one it reached.
    const int before = globalTone(PS::Melody, 3);
    for (int zone = 0; zone < 4; ++zone) {
        // With its box silenced, giving a zone the old tone cannot start a synchronization of its
        // own. The last argument is true so that the instrument gets the old tone as well; it is
        // compared with it below.
        QSignalBlocker quiet(unit(*page, zone)->toneNum);
        page->container->setValue(uint(before), PATCH_PART_TONE_NUM, {quint16(zone)}, 0, true);
    }
    page->page->reloadAllParts();
    takeInstrumentTraffic(*instrument_);

    const int tone = globalTone(category, 1);
    // The sync buttons are left as the page made them, so this one change in zone 1 has to spread.
    // For a drum tone it stays in zone 1, for a layer tone it reaches zones 1 and 2, and for a
    // melody tone all four.
    unit(*page, 0)->toneNum->setCurrentIndex(tone);
    takeInstrumentTraffic(*instrument_);
    for (int zone = 0; zone < 4; ++zone) {
        const int expected = zone < zonesReached ? tone : before;
        QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, {quint16(zone)}, 0), expected);
        QCOMPARE(unit(*page, zone)->toneNum->currentIndex(), expected);
    }
}

void TestZonePage::syncedReturnLevelSkipsZonesWithoutResonance()
{
    using enum kub::skpr::sysex::PsParam::Tone::Id;
    for (int zone = 0; zone < 4; ++zone) {
        // Zone 1 has string resonance alone and zone 3 damper resonance alone, so either switch
        // must be enough. Zones 2 and 4 have neither.
        instrument_->setValue(PS::Tone, PS::Work, zone, TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE, {}, 0, zone == 0);
        instrument_->setValue(PS::Tone, PS::Work, zone, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE, {}, 0, zone == 2);
    }
    auto page = makePage();
    // Each zone's tone announced, as a stage setting applied whole announces them: each unit checks
    // its own zone's tone.
    for (int zone = 0; zone < 4; ++zone)
        page->container->emitChanged(PATCH_PART_TONE_NUM, {quint16(zone)}, 0);
    const QList<bool> resonant{true, false, true, false};
    for (int zone = 0; zone < 4; ++zone)
        QCOMPARE(zonePage(*page)->isZoneResonanceReturnEnabled(zone), resonant[zone]);
    // A failed read would bring up a message box, so an empty list shows that the instrument
    // answered all the questions.
    QVERIFY(presenter_->boxes.isEmpty());
    takeInstrumentTraffic(*instrument_);

    // Zones 1 and 3 must take the 90. In zones 2 and 4 the dial is disabled, and the synchronizer
    // must leave their stored level as it was.
    unit(*page, 0)->mixerResoRetLev->setValue(90);
    takeInstrumentTraffic(*instrument_);
    for (int zone = 0; zone < 4; ++zone) {
        const int value = instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_RESONANCE_RETURN_LEVEL,
                                             {quint16(zone)}, 0);
        QVERIFY2((value == 90) == resonant[zone], qPrintable(QString::number(zone)));
    }
}

void TestZonePage::returnLevelFollowsTheZonesTone_data()
{
    using enum kub::skpr::sysex::PsParam::Tone::Id;
    QTest::addColumn<uint>("resonance"); // the switch the resonating tone has on
    QTest::newRow("string resonance") << uint(TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE);
    QTest::newRow("damper resonance") << uint(TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE);
}

// Zone 2 given a tone with resonance, then one without: its return level is enabled, then
// disabled, each choice reading the two switches of the zone's tone once; no other zone's unit
// asks the instrument.
void TestZonePage::returnLevelFollowsTheZonesTone()
{
    using enum kub::skpr::sysex::PsParam::Tone::Id;
    QFETCH(uint, resonance);
    constexpr int kZone = 1;
    // Two neighbouring tones, prepared below with opposite switches, so the state can be seen to
    // change in both directions as the zone goes from one to the other.
    const int resonating = globalTone(PS::Melody, 7);
    const int dry = globalTone(PS::Melody, 8);
    for (const int tone : {resonating, dry}) {
        // A tone number does not say where the tone is stored, so its memory type and area are
        // looked up first and the switches are set at that place.
        const std::optional<platform::instrument::TonePlace> place = platform::instrument::placeOfTone(tone);
        QVERIFY(place);
        for (const uint psId : {TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE})
            instrument_->setValue(PS::Tone, PS::MemType(place->memType), place->toneArea, int(psId), {}, 0,
                                  tone == resonating && psId == resonance);
    }
    auto page = makePage();
    // With synchronization on, the choice would spread to the other zones, and their units would
    // read the switches too.
    zonePage(*page)->setAllSyncButtonState(false);
    takeInstrumentTraffic(*instrument_);

    for (const int tone : {resonating, dry}) {
        unit(*page, kZone)->toneNum->setCurrentIndex(tone);
        const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
        QCOMPARE(zonePage(*page)->isZoneResonanceReturnEnabled(kZone), tone == resonating);
        // readBlocks() counts reads whatever zone they are for, so a single entry shows both that
        // this unit asked once and that no other unit asked.
        for (const uint psId : {TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE, TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE})
            QCOMPARE(readBlocks(traffic, PS::Tone, int(psId)).size(), 1);
    }
    QVERIFY(presenter_->boxes.isEmpty());
}

// The unit ---------------------------------------------------------------------------------------

void TestZonePage::keyRangeOrdering_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<bool>("moveLow"); // else the high box moves
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expectedLow");
    QTest::addColumn<int>("expectedHigh");
    // Equal ends are allowed for keys. The high end moved from 60 to 30 stops at the low end, 40,
    // and the low end moved from 40 to 70 stops at 60. The box that was not moved keeps its key.
    QTest::newRow("high below low snaps up") << 40 << 60 << false << 30 << 40 << 40;
    QTest::newRow("low above high snaps down") << 40 << 60 << true << 70 << 60 << 60;
    QTest::newRow("equal keys stay") << 40 << 60 << true << 60 << 60 << 60;
    QTest::newRow("in order") << 40 << 60 << false << 50 << 40 << 50;
}

void TestZonePage::keyRangeOrdering()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(bool, moveLow);
    QFETCH(int, to);
    QFETCH(int, expectedLow);
    QFETCH(int, expectedHigh);
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    PatchZoneUnitWidget *u = zonePage(*page)->zoneUnits()[1];
    // Opening the full range first keeps the ordering rule out of the next call: whichever end is
    // set first, it cannot pass the other.
    u->setKeyRange(0, 127);
    u->setKeyRange(low, high);
    takeInstrumentTraffic(*instrument_);
    (moveLow ? u->form()->mixerKeyRangeLow : u->form()->mixerKeyRangeHi)->setCurrentIndex(to);
    // -2 is neither a key nor the -1 that stands for a box without a key, so a result left
    // unwritten is noticed.
    int l = -2, h = -2;
    u->keyRange(&l, &h);
    QCOMPARE(l, expectedLow);
    QCOMPARE(h, expectedHigh);
    takeInstrumentTraffic(*instrument_);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_KEYRANGE_LOW, {1}, 0), expectedLow);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_KEYRANGE_HI, {1}, 0), expectedHigh);
}

// Loading a set whose ranges lie wholly above the ones shown keeps them: the ordering rules
// correct the user's moves, not the set.
void TestZonePage::reloadShowsRangesAsLoaded()
{
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 0);
    // Shown before the load are keys 10 to 20 and velocities 20 to 40. The loaded low ends, 70 and
    // 60, lie above the high ends still on show, so an ordering rule active during the load would
    // pull them down.
    zonePage(*page)->setZoneKeyRange(10, 20, 0);
    u->mixerVeloRangeHi->setValue(40);
    u->mixerVeloRangeLow->setValue(20);
    takeInstrumentTraffic(*instrument_);
    const std::pair<uint, uint> loaded[] = {{PATCH_ETC_ZONE_KEYRANGE_LOW, 70}, {PATCH_ETC_ZONE_KEYRANGE_HI, 90},
                                            {PATCH_ETC_ZONE_VELRANGE_LOW, 60}, {PATCH_ETC_ZONE_VELRANGE_HI, 100}};
    for (const auto &[psId, value] : loaded)
        page->container->setValue(value, psId, {0}, 0, false);
    page->page->reloadAllParts();
    QCOMPARE(u->mixerKeyRangeLow->currentIndex(), 70);
    QCOMPARE(u->mixerKeyRangeHi->currentIndex(), 90);
    QCOMPARE(u->mixerVeloRangeLow->value(), 60);
    QCOMPARE(u->mixerVeloRangeHi->value(), 100);
    QCOMPARE(page->container->value(PATCH_ETC_ZONE_KEYRANGE_LOW, {0}, 0), 70u);
    QVERIFY(patchWrites(takeInstrumentTraffic(*instrument_)).isEmpty());
}

void TestZonePage::velocityOrdering_data()
{
    QTest::addColumn<bool>("moveLow");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expectedLow");
    QTest::addColumn<int>("expectedHigh");
    // Velocity ends may not meet, unlike key ends. From 30 to 90, the high end moved to 30 becomes
    // 31, and the low end moved to 90 becomes 89: the end being moved gives way by one.
    QTest::newRow("high to low rises above it") << false << 30 << 30 << 31;
    QTest::newRow("low to high drops below it") << true << 90 << 89 << 90;
    QTest::newRow("in order") << true << 50 << 50 << 90;
}

void TestZonePage::velocityOrdering()
{
    QFETCH(bool, moveLow);
    QFETCH(int, to);
    QFETCH(int, expectedLow);
    QFETCH(int, expectedHigh);
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 0);
    // The high end is set first so that the low end of 30 is already below it and both are taken
    // as given.
    u->mixerVeloRangeHi->setValue(90);
    u->mixerVeloRangeLow->setValue(30);
    (moveLow ? u->mixerVeloRangeLow : u->mixerVeloRangeHi)->setValue(to);
    QCOMPARE(u->mixerVeloRangeLow->value(), expectedLow);
    QCOMPARE(u->mixerVeloRangeHi->value(), expectedHigh);
    QCOMPARE(int(page->container->value(PATCH_ETC_ZONE_VELRANGE_LOW, {0}, 0)), expectedLow);
    QCOMPARE(int(page->container->value(PATCH_ETC_ZONE_VELRANGE_HI, {0}, 0)), expectedHigh);
}

void TestZonePage::displayConversions_data()
{
    QTest::addColumn<uint>("psId");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // The dials show other numbers than the instrument stores: the fine tune centre is stored as
    // 512 and shown as 0, and program changes are shown one higher than stored.
    QTest::newRow("fine tune centre") << uint(PATCH_PART_FINE_TUNE) << 512 << 0;
    QTest::newRow("program change 0") << uint(PATCH_ETC_ZONE_PROGBANK_PROGRAM_CHANGE) << 0 << 1;
    QTest::newRow("program change 127") << uint(PATCH_ETC_ZONE_PROGBANK_PROGRAM_CHANGE) << 127 << 128;
}

void TestZonePage::displayConversions()
{
    QFETCH(uint, psId);
    QFETCH(int, stored);
    QFETCH(int, shown);
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 2);
    EditorPartsDial2 *dial = psId == PATCH_PART_FINE_TUNE ? u->mixerFineTune : u->ProgChange;
    // Flipping the lowest bit gives a different value first (512 becomes 513, 127 becomes 126), so
    // that storing the wanted one is a real change whatever the container held.
    page->container->setValue(uint(stored) ^ 1, psId, {2}, 0, false);
    page->container->setValue(uint(stored), psId, {2}, 0, false);
    page->page->reloadAllParts();
    QCOMPARE(dial->value(), shown);
    // And back: what the dial shows is stored as the instrument's value.
    takeInstrumentTraffic(*instrument_);
    // A dial set to the value it already has signals nothing, so it is moved one step away and
    // back. At its maximum the step goes down, because a step up would be cut off and change
    // nothing.
    dial->setValue(shown == dial->maximum() ? shown - 1 : shown + 1);
    dial->setValue(shown);
    takeInstrumentTraffic(*instrument_);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, int(psId), {2}, 0), stored);
}

void TestZonePage::bendDialWritesOnlyItself()
{
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 1);
    // Set before the traffic is cleared, so that the write of this dial is not counted with those
    // of the other one.
    u->mixerBendRangeDown->setValue(4);
    takeInstrumentTraffic(*instrument_);
    u->mixerBendRangeUp->setValue(12);
    // The part's bend range follows the larger of the two dials: 12 up and 4 down give 12, then 2
    // up and 4 down give 4. It changes in the container, but only the moved dial's own parameter
    // goes to the instrument, once per move.
    QCOMPARE(page->container->value(PATCH_PART_BEND_RANGE, {1}, 0), 12u);
    u->mixerBendRangeUp->setValue(2);
    QCOMPARE(page->container->value(PATCH_PART_BEND_RANGE, {1}, 0), 4u);
    const QList<ParameterWrite> writes = patchWrites(takeInstrumentTraffic(*instrument_));
    QCOMPARE(writes.size(), 2);
    for (const ParameterWrite &w : writes)
        QCOMPARE(w.psId, int(PATCH_ETC_ZONE_BENDRANGE_HI));
}

void TestZonePage::controllerSwitchOffResets_data()
{
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<int>("assignId");
    QTest::addColumn<BlockList>("reads");
    QTest::addColumn<int>("assignment"); // of the first slot
    // A reset is given as channel, controller and value. In the rows that have one, the assignment
    // is one above the controller number: 2 resets modulation (1) to 0, 12 resets expression (11)
    // to 127 and 65 resets hold (64) to 0.
    QTest::addColumn<QList<ControlChange>>("resets");
    const int zone = 1;
    // The first block number is the controller counted from 0 and the second is its slot. Knob 3
    // therefore reads {2, 0} and {2, 1}, pedal 2 has one slot, and the wheel is addressed by the
    // slot alone.
    QTest::newRow("knob 3, modulation")
        << "knob3Enable" << int(PATCH_ETC_KNOB_ASSIGNABLE_PARAM) << BlockList{{2, 0}, {2, 1}} << 2
        << QList<ControlChange>{{zone, 1, 0}};
    QTest::newRow("wheel, expression") << "wheelEnable" << int(PATCH_ETC_MODULATION_ASSIGNABLE_PARAM)
                                       << BlockList{{0}, {1}} << 12 << QList<ControlChange>{{zone, 11, 127}};
    QTest::newRow("pedal 2, hold") << "pedal2Enable" << int(PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM)
                                   << BlockList{{1, 0}} << 65 << QList<ControlChange>{{zone, 64, 0}};
    QTest::newRow("slider 1, no reset value") << "sli1Enable" << int(PATCH_ETC_SLIDER_ASSIGNABLE_PARAM)
                                              << BlockList{{0, 0}, {0, 1}} << 8 << QList<ControlChange>{};
}

void TestZonePage::controllerSwitchOffResets()
{
    QFETCH(QString, switchName);
    QFETCH(int, assignId);
    QFETCH(BlockList, reads);
    QFETCH(int, assignment);
    QFETCH(QList<ControlChange>, resets);
    for (auto &blocks : reads) {
        // The first slot gets the assignment under test and the second gets 0, which must add no
        // reset. This has to happen before the resize: padded with zeros, {2, 1} becomes {2, 1, 0,
        // 0} and last() would be 0 for both slots.
        instrument_->setValue(PS::Patch, PS::Work, 0, assignId, blocks, 0, blocks.last() == 0 ? assignment : 0);
        // A request names four block numbers; the unused ones are 0.
        blocks.resize(4);
    }
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    auto *button = zonePage(*page)->zoneUnits()[1]->findChild<EditorPartsIlluminatedSwitchButton *>(switchName);
    // The switch starts on so that the click below turns it off. The traffic of turning it on is
    // dropped.
    button->setState(true);
    takeInstrumentTraffic(*instrument_);

    button->click();
    QVERIFY(button->isOff());
    InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QCOMPARE(readBlocks(traffic, PS::Patch, assignId), reads);
    QCOMPARE(traffic.controlChanges, resets);
    // The one write is the switch itself; the resets travel as control changes and not as
    // parameters.
    QCOMPARE(patchWrites(traffic).size(), 1);

    // Turning the switch on again must neither look up the assignments nor reset a controller.
    button->click();
    traffic = takeInstrumentTraffic(*instrument_);
    QVERIFY(traffic.reads.isEmpty());
    QVERIFY(traffic.controlChanges.isEmpty());
}

void TestZonePage::benderAndGenOut()
{
    using enum kub::skpr::sysex::PsParam::Tone::Id;
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 2);
    u->benderEnable->setState(true);
    u->midiGenOut->setState(true);
    takeInstrumentTraffic(*instrument_);

    u->benderEnable->click();
    bool centred = false;
    // A pitch bend on the third MIDI channel, which is zone 3. The data bytes give 0x40 * 128 + 0
    // = 8192, the centre. The length is passed because the zero byte would otherwise end the
    // string.
    for (const auto &e : takeReceivedMessages(*instrument_))
        centred |= e.bytes == QByteArray("\xE2\x00\x40", 3);
    QVERIFY(centred);

    instrument_->setValue(PS::Tone, PS::Work, 2, TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF, {}, 0, 1);
    u->midiGenOut->click();
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    // Controller 120 silences all sound and 121 resets all controllers. They must come in this
    // order and on the zone's channel.
    QCOMPARE(traffic.controlChanges, (QList<ControlChange>{{2, 120, 0}, {2, 121, 0}}));
    QCOMPARE(readBlocks(traffic, PS::Tone, TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF).size(), 1);
    bool portamentoWritten = false;
    // The tone's portamento switch was set to 1 above, and it must be written back with the same
    // value after it has been read.
    for (const ParameterWrite &w : traffic.writes)
        portamentoWritten |= w.category == PS::Tone && w.number == 2 && w.psId == TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF
            && w.value == 1;
    QVERIFY(portamentoWritten);
}

void TestZonePage::reloadStoresTheSavedFlags_data()
{
    QTest::addColumn<Data::KeyboardInfo *>("model");
    QTest::addColumn<uint>("arpeggioFlag");
    // The casts give the column its declared type: Qt Test matches a value against the type of the
    // column, and the class of one model would not match the base pointer.
    QTest::newRow("QN-4T") << static_cast<Data::KeyboardInfo *>(Data::Vk451Info::instance()) << 0u;
    QTest::newRow("firmware 1.00") << static_cast<Data::KeyboardInfo *>(Data::Vk451v0100Info::instance()) << 0u;
    QTest::newRow("firmware 1.10 keeps it") << static_cast<Data::KeyboardInfo *>(Data::Vk451v0110Info::instance())
                                            << 1u;
}

void TestZonePage::reloadStoresTheSavedFlags()
{
    QFETCH(Data::KeyboardInfo *, model);
    QFETCH(uint, arpeggioFlag);
    auto page = makePage(model);
    for (quint16 zone = 0; zone < 4; ++zone) {
        // Both flags start opposite to what the older models must end with: the tone flag goes
        // from 0 to 1 and the arpeggio flag from 1 to 0. The last model differs in leaving the
        // arpeggio flag at 1.
        page->container->setValue(0, PATCH_ETC_ZONE_TONEDATA_SAVED, {zone}, 0, false);
        page->container->setValue(1, PATCH_ETC_ZONE_ARPDATA_SAVED, {zone}, 0, false);
    }
    takeInstrumentTraffic(*instrument_);
    // The reload runs inside a busy section, and the flags must be corrected there as well. The
    // correction stays in the container: nothing is sent to the instrument, and writing through is
    // still off afterwards.
    page->container->beginBusy();
    page->page->reloadAllParts();
    page->container->endBusy();
    for (quint16 zone = 0; zone < 4; ++zone) {
        QCOMPARE(page->container->value(PATCH_ETC_ZONE_TONEDATA_SAVED, {zone}, 0), 1u);
        QCOMPARE(page->container->value(PATCH_ETC_ZONE_ARPDATA_SAVED, {zone}, 0), arpeggioFlag);
    }
    QVERIFY(page->container->writeThrough == false);
    QVERIFY(patchWrites(takeInstrumentTraffic(*instrument_)).isEmpty());
}

void TestZonePage::undoOfAToneChangeRestoresItsDials()
{
    fixture::PsDataBroadcaster broadcaster;
    auto page = makePage();
    // Connects the page to the tone containers, so that a value set in one of them reaches the
    // zone as if it came from the tone's own page.
    broadcaster.addPage(page->page.get());
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 0);
    const int before = globalTone(PS::Melody, 2);
    u->toneNum->setCurrentIndex(before);
    // Four different values, so that a dial restored from the wrong parameter shows up.
    u->mixerRevSend->setValue(10);
    u->mixerChoSend->setValue(20);
    u->mixerDelSend->setValue(30);
    u->mixerResoRetLev->setValue(40);

    {
        // The new tone's sends arrive from its tone page after the choice, as the tone page reads
        // the tone the choice gave the zone: within the user's action.
        const kub::ted::gui::UserAction choice(kub::ted::gui::UserAction::onNoPage);
        u->toneNum->setCurrentIndex(globalTone(PS::Melody, 7));
        using enum kub::skpr::sysex::PsParam::Tone::Id;
        broadcaster.toneContainer(0)->setValue(99, TONE_TONE_SYS_FX_SEND_REV_SEND, {}, 0, false);
    }
    QCOMPARE(u->mixerRevSend->value(), 99);

    // The action ended with the block above, so one undo has to take back the tone and the send
    // that followed it. Had the two been recorded separately, the tone or the reverb send would
    // keep its new value.
    page->page->undoCurrentData();
    QCOMPARE(u->toneNum->currentIndex(), before);
    QCOMPARE(u->mixerRevSend->value(), 10);
    QCOMPARE(u->mixerChoSend->value(), 20);
    QCOMPARE(u->mixerDelSend->value(), 30);
    QCOMPARE(u->mixerResoRetLev->value(), 40);
}

// Selections -------------------------------------------------------------------------------------

void TestZonePage::toneChosenInTheSelector()
{
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 0);
    // Starting from the first tone makes the choice of row 10 a real change.
    u->toneNum->setCurrentIndex(globalTone(PS::Melody, 0));
    takeInstrumentTraffic(*instrument_);

    selector_->row = 10;
    u->toneNumButton->click();
    QCOMPARE(selector_->runs, 1);
    const int tone = globalTone(PS::Melody, 10);
    QCOMPARE(u->toneNum->currentIndex(), tone);
    takeInstrumentTraffic(*instrument_);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_PART_TONE_NUM, {0}, 0), tone);
    const QString label = Data::currentKeyboardInfo->dataNumberText(PS::Melody, PS::Preset, 10);
    // The button shows two lines: the number as the current model writes it, and the name. The
    // name is read from the zone's work area, so it also shows that the instrument has loaded the
    // tone.
    QCOMPARE(u->toneNumButton->text(), label + QLatin1Char('\n') + instrumentToneName(*instrument_, 0));
}

void TestZonePage::toneSelectionWithoutBulkChangesNothing()
{
    auto page = makePage();
    Ui::PatchZoneUnitWidget *u = unit(*page, 0);
    const int tone = u->toneNum->currentIndex();
    instrument_->setBulkSessionEnabled(false);
    takeInstrumentTraffic(*instrument_);
    selector_->row = 4;
    u->toneNumButton->click();
    // The selector still opens and returns a row; the choice is dropped after that. So the check
    // is on the tone and the writes, not on whether the selector ran.
    QCOMPARE(selector_->runs, 1);
    QCOMPARE(u->toneNum->currentIndex(), tone);
    QVERIFY(patchWrites(takeInstrumentTraffic(*instrument_)).isEmpty());
}

void TestZonePage::arpeggioAndPhraseNumbers_data()
{
    QTest::addColumn<bool>("phrase");
    QTest::addColumn<int>("openedAt");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("index");
    // User arpeggios begin at index 100, so row 5 chosen with the box on 100 gives 105, and with
    // the box on 0 gives preset 5. Phrases have user memory alone, and their index is the row.
    QTest::newRow("user arpeggio 5") << false << 100 << 5 << 105;
    QTest::newRow("preset arpeggio 5") << false << 0 << 5 << 5;
    QTest::newRow("user phrase 5") << true << 0 << 5 << 5;
}

void TestZonePage::arpeggioAndPhraseNumbers()
{
    QFETCH(bool, phrase);
    QFETCH(int, openedAt);
    QFETCH(int, row);
    QFETCH(int, index);
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 3);
    QComboBox *combo = phrase ? u->phraseNumCombo : u->arpNumCombo;
    QToolButton *button = phrase ? u->phraseNumButton : u->arpNumButton;
    // The box's index decides which memory the selector opens in, so it has to be set before the
    // button is clicked.
    combo->setCurrentIndex(openedAt);
    selector_->row = row;
    button->click();
    // A phrase has no preset memory to choose from, so the selector is shown without that choice.
    QCOMPARE(selector_->memoryChoiceHidden, phrase);
    QCOMPARE(combo->currentIndex(), index);
    const int category = phrase ? PS::PhraseDir : PS::ArpeggioDir;
    // The condition covers both terms, so a phrase counts as user memory whatever its index. The
    // label below takes the row within the memory, 5, and not the index 105.
    const int memType = index >= 100 || phrase ? PS::User : PS::Preset;
    const QString label = Data::currentKeyboardInfo->dataNumberText(category, memType, row);
    QVERIFY2(button->text().startsWith(label + QLatin1Char('\n')), qPrintable(button->text()));
    takeInstrumentTraffic(*instrument_);
    const uint psId = phrase ? PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER : PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER;
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, int(psId), {3}, 0), index);
}

void TestZonePage::targetShowsItsGroups()
{
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    PatchZoneUnitWidget *zoneUnit = zonePage(*page)->zoneUnits()[1];
    Ui::PatchZoneUnitWidget *u = zoneUnit->form();
    // Asks for the hidden flag because the groups' visible state would also depend on the page
    // being on screen.
    const auto shown = [&] {
        return QList<bool>{!u->groupArpggio->isHidden(), !u->groupPhraseNum->isHidden(), !u->groupOrgKey->isHidden()};
    };
    u->target->findChildren<QRadioButton *>().value(1)->click();
    QCOMPARE(shown(), (QList<bool>{false, true, true}));
    u->target->findChildren<QRadioButton *>().value(0)->click();
    QCOMPARE(shown(), (QList<bool>{true, false, false}));

    // Loaded data that holds a phrase shows the phrase.
    page->container->setValue(1, PATCH_ETC_ZONE_ARPEGGIO_TARGET, {1}, 0, false);
    page->page->reloadAllParts();
    QCOMPARE(shown(), (QList<bool>{false, true, true}));
}

// Relays -----------------------------------------------------------------------------------------

void TestZonePage::toneSendsAndNameFromTheZonesTone()
{
    using enum kub::skpr::sysex::PsParam::Tone::Id;
    fixture::PsDataBroadcaster broadcaster;
    auto page = makePage();
    broadcaster.addPage(page->page.get());
    QList<int> revSends;
    for (int zone = 0; zone < 4; ++zone)
        revSends << unit(*page, zone)->mixerRevSend->value();
    takeInstrumentTraffic(*instrument_);

    broadcaster.toneContainer(2)->setValue(77, TONE_TONE_SYS_FX_SEND_REV_SEND, {}, 0, false);
    revSends[2] = 77;
    for (int zone = 0; zone < 4; ++zone)
        QCOMPARE(unit(*page, zone)->mixerRevSend->value(), revSends[zone]);
    QCOMPARE(page->container->value(PATCH_PART_REV_SEND, {2}, 0), 77u);

    const QString label = unit(*page, 1)->toneNumButton->text().section(QLatin1Char('\n'), 0, 0);
    // Twelve characters, the full length of a tone name. They arrive one at a time by index, and
    // the two spaces at the end must not appear on the button.
    const QString name = QStringLiteral("Dusty Keys  ");
    for (int i = 0; i < name.size(); ++i)
        broadcaster.toneContainer(1)->setValue(name[i].unicode(), TONE_TONE_NAME, {}, uint(i), false);
    QCOMPARE(unit(*page, 1)->toneNumButton->text(), label + QStringLiteral("\nDusty Keys"));
    // The relayed values come from containers that stand for other pages, so this page must store
    // and show them without sending them to the instrument again.
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestZonePage::partValuesFromAnotherStageSetting()
{
    fixture::PsDataBroadcaster broadcaster;
    auto page = makePage();
    broadcaster.addPage(page->page.get());
    // A second container for the same stage setting, placed at the same location as the page's
    // own, as another page would hold it.
    PsDataContainer mixer(PS::Patch);
    mixer.setLocation(PS::Work, 0);
    mixer.endBusy();
    broadcaster.addContainer(&mixer);
    QList<int> pans;
    for (int zone = 0; zone < 4; ++zone)
        pans << unit(*page, zone)->mixerPan->value();
    const uint bendRange = page->container->value(PATCH_PART_BEND_RANGE, {1}, 0);
    takeInstrumentTraffic(*instrument_);

    mixer.setValue(30, PATCH_PART_PAN, {1}, 0, false);
    pans[1] = 30;
    for (int zone = 0; zone < 4; ++zone)
        QCOMPARE(unit(*page, zone)->mixerPan->value(), pans[zone]);
    QCOMPARE(page->container->value(PATCH_PART_PAN, {1}, 0), 30u);

    // Three above the page's own value, so a relay of the bend range would be seen. The pan is
    // taken over, but this parameter is not.
    mixer.setValue(bendRange + 3, PATCH_PART_BEND_RANGE, {1}, 0, false);
    QCOMPARE(page->container->value(PATCH_PART_BEND_RANGE, {1}, 0), bendRange);
    // Block 5 is the sixth part. The page has four zones, so it must ignore the value and not even
    // store it.
    mixer.setValue(11, PATCH_PART_PAN, {5}, 0, false);
    QVERIFY(!page->container->contains(PATCH_PART_PAN, {5}, 0));
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
}

void TestZonePage::silentReturnLevelRead()
{
    fixture::PsDataBroadcaster broadcaster;
    auto page = makePage();
    broadcaster.addPage(page->page.get());
    PsDataContainer mixer(PS::Patch);
    mixer.setLocation(PS::Work, 0);
    mixer.endBusy();
    broadcaster.addContainer(&mixer);
    zonePage(*page)->setAllSyncButtonState(false);
    Ui::PatchZoneUnitWidget *u = unit(*page, 0);
    // Enabled first, so that the disabled dial further down can be put down to the failed read.
    u->mixerResoRetLev->setEnabled(true);
    const int level = u->mixerResoRetLev->value();
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    // The fault is set after the page is built, because building it needs the instrument's
    // answers.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);

    const int tone = globalTone(PS::Melody, 5);
    // The new tone makes the unit ask whether it resonates, and the instrument stays silent. The
    // tone must still be shown, the return level must keep its value, and its dial must be
    // disabled.
    mixer.setValue(uint(tone), PATCH_PART_TONE_NUM, {0}, 0, false);
    QCOMPARE(u->toneNum->currentIndex(), tone);
    QCOMPARE(u->mixerResoRetLev->value(), level);
    QVERIFY(!u->mixerResoRetLev->isEnabled());
    // The block on change announcements must be lifted on the failing path too; left in place, it
    // would silence the edits that follow.
    QCOMPARE(page->container->changeBlockCount, 0);
    // The box may come through the event loop after the call has returned, so the check waits for
    // it.
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    QCOMPARE(presenter_->boxes[0].text, kub::skpr::gui::MessageDialog::messageText(1));

    // Later edits still announce themselves.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    // The old string form is matched when the test runs, so a changed signal signature does not
    // stop the build but leaves the spy empty.
    QSignalSpy changes(page->container.get(), SIGNAL(changed(kub::ted::data::PsDataContainer*,QString)));
    // Picks a value other than the current one, because setting the same value would signal
    // nothing.
    u->mixerPan->setValue(u->mixerPan->value() == 10 ? 11 : 10);
    QCOMPARE(changes.size(), 1);
}

// The keyboard -----------------------------------------------------------------------------------

void TestZonePage::barRows_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("y");
    // The rows are 11 pixels apart, 11 * (zone + 1), which puts the last one at 44 of the widget's
    // 55.
    QTest::newRow("Z1") << 0 << 11;
    QTest::newRow("Z2") << 1 << 22;
    QTest::newRow("Z3") << 2 << 33;
    QTest::newRow("Z4") << 3 << 44;
}

void TestZonePage::barRows()
{
    QFETCH(int, zone);
    QFETCH(int, y);
    auto page = makePage();
    PatchZoneUnitKeyWidget *keys = zonePage(*page)->keyWidget();
    QCOMPARE(keys->barY(zone), y);
    QCOMPARE(keys->minimumSizeHint(), QSize(1050, 55));
    zonePage(*page)->zoneUnits()[zone]->setKeyRange(48, 72);
    // An enabled zone is drawn in blue, a disabled one in grey, so the state is set before the
    // colour is checked.
    zonePage(*page)->zoneUnits()[zone]->form()->zoneEnable->setState(true);
    const QImage image = keys->grab().toImage();
    QVERIFY(near(image.pixelColor(keys->endX(48), y), QColor(70, 130, 180)));
    QVERIFY(near(image.pixelColor(keys->endX(72), y), QColor(70, 130, 180)));
    // Y 53 lies below the last row, so the blue found above belongs to the bar and not to the
    // whole column.
    QVERIFY(!near(image.pixelColor(keys->endX(48), 53), QColor(70, 130, 180)));
}

void TestZonePage::endWithoutKeyIsDrawnAtKeyZero()
{
    auto page = makePage();
    PatchZoneUnitKeyWidget *keys = zonePage(*page)->keyWidget();
    Ui::PatchZoneUnitWidget *u = unit(*page, 1);
    u->zoneEnable->setState(true);
    for (QComboBox *box : {static_cast<QComboBox *>(u->mixerKeyRangeLow), static_cast<QComboBox *>(u->mixerKeyRangeHi)}) {
        // With its signals blocked, emptying the box starts neither the ordering rule nor a write,
        // and the two ends really stay without a key.
        QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
    }
    int lows[4], highs[4];
    zonePage(*page)->zoneKeyRanges(lows, highs);
    QCOMPARE(lows[1], -1);
    QCOMPARE(highs[1], -1);
    // The blocked boxes have announced nothing, so the key widget is told to fetch the ranges.
    zonePage(*page)->refreshKeyWidget();
    const QImage image = keys->grab().toImage();
    QCOMPARE(keys->lowKey(1), -1);
    QCOMPARE(keys->endX(-1), keys->endX(0));
    // The middle of the first white key, 14 / 2 = 7. An end without a key is drawn there but still
    // reported as -1.
    QCOMPARE(keys->endX(0), 7);
    QVERIFY(near(image.pixelColor(7, keys->barY(1)), QColor(70, 130, 180)));
}

void TestZonePage::drags_data()
{
    QTest::addColumn<bool>("lowEnd");
    QTest::addColumn<QList<int>>("moves"); // x of each move, the last is the release
    QTest::addColumn<int>("expectedLow");
    QTest::addColumn<int>("expectedHigh");
    // Zone 1 spans C2 (36) to C3 (48); a white key is 14 wide, C2 starts at x 294.
    QTest::newRow("low end past the high end stops there") << true << QList<int>{500, 600, 640} << 48 << 48;
    // An end cannot be dragged across the other one: the high end follows the mouse down to key 36
    // and stays there.
    QTest::newRow("high end past the low end stops there") << false << QList<int>{200, 120} << 36 << 36;
    // 306 is 5 pixels right of the middle of C2 and already on C sharp 2, key 37, which straddles
    // the boundary at 294 + 14 = 308.
    QTest::newRow("release without a move: the key under it") << true << QList<int>{306} << 37 << 48;
    // Positions outside the keyboard count as its first or last key, so x -40 gives 0 and x 1400
    // in the next row gives 127.
    QTest::newRow("beyond the left edge") << true << QList<int>{100, -40} << 0 << 48;
    QTest::newRow("beyond the right edge") << false << QList<int>{900, 1400} << 36 << 127;
    // 420 is 30 white keys of 14, the boundary between D3 and E3, where D sharp 3 (51) lies. The
    // release position decides, not the furthest point reached.
    QTest::newRow("back and forth") << false << QList<int>{700, 420} << 36 << 51;
}

void TestZonePage::drags()
{
    QFETCH(bool, lowEnd);
    QFETCH(QList<int>, moves);
    QFETCH(int, expectedLow);
    QFETCH(int, expectedHigh);
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    PatchZoneUnitKeyWidget *keys = zonePage(*page)->keyWidget();
    zonePage(*page)->setZoneKeyRange(36, 48, 0);
    // Painting makes the key widget take over the new range. Without it, the press would be
    // matched against the old ends.
    keys->grab();
    QCOMPARE(keys->endX(36), 301);
    takeInstrumentTraffic(*instrument_);

    // A single position means a press and release without a move, so the press is already made 5
    // pixels off the middle, at the place where the release follows.
    const QPoint press(keys->endX(lowEnd ? 36 : 48) + (moves.size() == 1 ? 5 : 0), keys->barY(0));
    sendMouse(keys, QEvent::MouseButtonPress, press);
    for (int i = 0; i + 1 < moves.size(); ++i)
        sendMouse(keys, QEvent::MouseMove, {moves[i], press.y() + 20});
    // Nothing reaches the zone or the instrument before the release.
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty());
    int lows[4], highs[4];
    zonePage(*page)->zoneKeyRanges(lows, highs);
    QCOMPARE(QPair(lows[0], highs[0]), QPair(36, 48));
    sendMouse(keys, QEvent::MouseButtonRelease, {moves.last(), 0});

    zonePage(*page)->zoneKeyRanges(lows, highs);
    QCOMPARE(lows[0], expectedLow);
    QCOMPARE(highs[0], expectedHigh);
    takeInstrumentTraffic(*instrument_);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_KEYRANGE_LOW, {0}, 0), expectedLow);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_KEYRANGE_HI, {0}, 0), expectedHigh);
}

void TestZonePage::pressOnSharedRowDragsTwoZones()
{
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    PatchZoneWidget *zones = zonePage(*page);
    PatchZoneUnitKeyWidget *keys = zones->keyWidget();
    zones->setZoneKeyRange(24, 60, 0);
    zones->setZoneKeyRange(60, 96, 1);
    keys->grab();
    const int x = keys->endX(60);
    // Y 17 lies between the rows of zones 1 and 2, at 11 and 22, and both have an end at key 60.
    // The press therefore takes the high end of one and the low end of the other.
    sendMouse(keys, QEvent::MouseButtonPress, {x, 17});
    sendMouse(keys, QEvent::MouseMove, {keys->endX(64), 17});
    // The key widget follows the mouse during the drag; the zones get the range at the release.
    QCOMPARE(keys->highKey(0), 64);
    QCOMPARE(keys->lowKey(1), 64);
    sendMouse(keys, QEvent::MouseButtonRelease, {keys->endX(64), 17});
    int lows[4], highs[4];
    zones->zoneKeyRanges(lows, highs);
    QCOMPARE(QList<int>({lows[0], highs[0], lows[1], highs[1]}), QList<int>({24, 64, 64, 96}));
}

void TestZonePage::disabledZoneGreyAndDraggable()
{
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    PatchZoneWidget *zones = zonePage(*page);
    PatchZoneUnitKeyWidget *keys = zones->keyWidget();
    Ui::PatchZoneUnitWidget *u = unit(*page, 3);
    // Switched on first so that the click turns the zone off along the user's path.
    u->zoneEnable->setState(true);
    u->zoneEnable->click();
    zones->setZoneKeyRange(10, 20, 3);
    const QImage image = keys->grab().toImage();
    QVERIFY(!keys->zoneEnabled(3));
    QVERIFY(near(image.pixelColor(keys->endX(20), keys->barY(3)), QColor(169, 169, 169)));

    // Being switched off changes the colour of the bar and not its handling, so the drag from 20
    // to 30 must still reach the zone.
    sendMouse(keys, QEvent::MouseButtonPress, {keys->endX(20), keys->barY(3)});
    sendMouse(keys, QEvent::MouseMove, {keys->endX(30), 0});
    sendMouse(keys, QEvent::MouseButtonRelease, {keys->endX(30), 0});
    int lows[4], highs[4];
    zones->zoneKeyRanges(lows, highs);
    QCOMPARE(QPair(lows[3], highs[3]), QPair(10, 30));
}

void TestZonePage::rangeChosenInABoxShowsAtNextPaint()
{
    auto page = makePage();
    zonePage(*page)->setAllSyncButtonState(false);
    PatchZoneUnitKeyWidget *keys = zonePage(*page)->keyWidget();
    keys->grab();
    // Low 0, high 100, low 50: in this order no step crosses the other end, so the ordering rule
    // corrects nothing on the way.
    unit(*page, 2)->mixerKeyRangeLow->setCurrentIndex(0);
    unit(*page, 2)->mixerKeyRangeHi->setCurrentIndex(100);
    unit(*page, 2)->mixerKeyRangeLow->setCurrentIndex(50);
    // The boxes do not push their values to the key widget. It fetches the ranges when it paints,
    // so the old key is still there until the next grab().
    QCOMPARE(keys->lowKey(2) == 50, false);
    keys->grab();
    QCOMPARE(keys->lowKey(2), 50);
    QCOMPARE(keys->highKey(2), 100);
}

TONALIS_TEST_MAIN(TestZonePage)
#include "tst_zonepage.moc"
