// The Drum page on a Drum container filled from the simulated instrument's Work area: its form,
// its bindings, the key selector retargeting the instrument controls and the pitch envelope
// window, the key-and-cent pitch on two faders, copy and paste of one key, and what reaches the
// instrument.

#include <tests/support/TestMain.h>
#include "ui_DrumEditorWidget.h"

#include <ted/gui/editors/envelope/DrumPitchEnvelopeEditorWidget.h>
#include <ted/gui/editors/envelope/EnvelopeStepUnitWidget.h>
#include <ted/gui/editors/tone/DrumEditorWidget.h>

#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>

#include <tests/support/ParameterWrites.h>
#include <tests/support/TraceLines.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using kub::skpr::sysex::BlockNumber;

namespace {

using enum kub::skpr::sysex::PsParam::Drum::Id;

// A Page reads and writes this same area, so a value sent by a control can be read back from the
// simulator with sim.value().
constexpr int kArea = 0; // the Work area the containers and the instrument share

// Drum parameter ids the tests read.
constexpr int kAssignGroup = DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP;
constexpr int kRxNoteOff = DRUM_DRUM_INSTRUMENTS_RX_NOTEOFF;
// One 16-bit value serves both pitch faders. The expected numbers below follow (coarse - 64) * 512
// + (fine - 512), taken as signed: 0x0405 is 1029, two semitones (1024) plus 5.
constexpr int kPitch = DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT;
constexpr int kDsp = DRUM_DRUM_INSTRUMENTS_DSP;
// Addressed by two blocks, [key, split], so a box reads "36:2" where a plain key control reads
// "36".
constexpr int kInstSet = DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER; // the Inst Select boxes
// Addressed by [key, step], with steps 0 to 2. It belongs to the envelope window, and a key paste
// is expected to leave it alone.
constexpr int kEnvLevel = DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL;
constexpr int kEnvRate = DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE;
// Addressed by [key, split], with splits 0 to 3. Unlike the envelope levels, a key paste is
// expected to carry these over.
constexpr int kRangeTop = DRUM_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP;

// Fixes the category and area so a test passes only the values. The base declares the container
// before the page, so the page is destroyed first and its raw container pointer stays valid until
// then. A test can edit the container freely, because it was filled from the values passed in and
// kit_ itself stays as received.
struct Page : FilledPage<DrumEditorWidget> {
    explicit Page(const QMap<QString, QString> &values) : FilledPage(PS::Drum, kArea, values) {}
    Ui::DrumEditorWidget *ui() const { return page->form(); }
    // The block a control is currently bound to, as text: "36" for a key, "36:2" for a key and
    // split, and empty for a kit-wide parameter.
    QString blockText(QWidget *w) const { return PsDataContainer::blockString(EditorWidgetBase::partPsBlock(w)); }
};

// Collects the blocks of the parts bound to psId, unit by unit, so the order of the result is the
// order of the units. With one matching part in each of three units on key 36 this gives "36:0",
// "36:1", "36:2". A unit without a match adds nothing, which shows up as a shorter list.
QStringList blockTexts(const QList<EnvelopeStepUnitWidget *> &units, uint psId)
{
    QStringList texts;
    for (auto *unit : units)
        for (EditorPartsMixin *part : unit->parts())
            if (EditorWidgetBase::partPsId(part->widget()) == psId)
                texts << PsDataContainer::blockString(part->psBlock());
    return texts;
}

} // namespace

// Qt Test runs the slots in the order declared here, and the simulator lives through all of them.
// A test that changes the instrument therefore has to put back what later tests read, while
// container changes die with their Page. As the class sits in a .cpp, its Q_OBJECT code comes from
// the .moc include at the end.
class TestDrumEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void formTree_data();
    void formTree();
    void formBeforeFilling();
    void bindings_data();
    void bindings();
    void keyChange();
    void keyChangeIgnoresNoKey();
    void pitchShown_data();
    void pitchShown();
    void pitchWritten_data();
    void pitchWritten();
    void copyAndPasteOfAKey();
    void assignGroupAndHiddenControls();
    void pitchEnvelopeButton();
    void instSelectOpensAnInst();
    void undoKeepsTheKey();
    void volumeUndoKeepsTheKey();
    void instSelectPickIsShownStoredAndSent();

private:
    // Created in initTestCase and released in cleanupTestCase, so its values and recorded writes
    // carry over from one test to the next.
    std::unique_ptr<SimulatedInstrument> instrument_;
    QMap<QString, QString> kit_; // the Work area's values as a container received them
};

// A failure here makes Qt Test skip all test functions, so the tests can rely on a connected
// instrument and a non-empty kit_.
void TestDrumEditor::initTestCase()
{
    // The simulator has to exist before the communicator is asked whether it is connected.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();

    // A kit whose keys differ: key 10 and key 36 carry their own values.
    auto &sim = *instrument_;
    // The values are set on the simulator before the receive below, since kit_ is a snapshot and
    // would miss later changes.
    sim.setValue(PS::Drum, PS::Work, kArea, kAssignGroup, {10}, 0, 3);
    sim.setValue(PS::Drum, PS::Work, kArea, kDsp, {10}, 0, 1);
    sim.setValue(PS::Drum, PS::Work, kArea, kPitch, {10}, 0, 0x0405);
    sim.setValue(PS::Drum, PS::Work, kArea, kAssignGroup, {36}, 0, 7);
    sim.setValue(PS::Drum, PS::Work, kArea, kRxNoteOff, {36}, 0, 1);
    // 0x0200 is 512, exactly one semitone up, so keyChange expects the faders at 65 and 512.
    sim.setValue(PS::Drum, PS::Work, kArea, kPitch, {36}, 0, 0x0200);
    // Key 10 gets range tops 20 to 23 and key 20 gets 90 to 93. Source and target of the paste
    // test share no value, so a split that was not copied is noticed.
    for (int i = 0; i < 4; ++i) {
        sim.setValue(PS::Drum, PS::Work, kArea, kRangeTop, {10, quint16(i)}, 0, 20 + i);
        sim.setValue(PS::Drum, PS::Work, kArea, kRangeTop, {20, quint16(i)}, 0, 90 + i);
    }
    // Levels 40 to 42 on key 10 and 80 to 82 on key 20 let the paste test prove the opposite: key
    // 20 must still hold 80 to 82 afterwards.
    for (int step = 0; step < 3; ++step) {
        sim.setValue(PS::Drum, PS::Work, kArea, kEnvLevel, {10, quint16(step)}, 0, 40 + step);
        sim.setValue(PS::Drum, PS::Work, kArea, kEnvLevel, {20, quint16(step)}, 0, 80 + step);
    }

    PsDataContainer received(PS::Drum);
    // The location is set before the receive so that the container stands for the same area that
    // is requested.
    received.setLocation(PS::Work, kArea);
    received.endBusy();
    // The receive returns 0 on success; another result ends the setup here, before kit_ is filled
    // from an incomplete container.
    QCOMPARE_EQ(int(kub::ted::data::PsReceiveAllParameters(&received, PS::Work, kArea)), 0);
    // Assigned only here. Tests that need other values change a copy, which is why keyChange can
    // compare a container's data with kit_ to show that nothing was stored.
    kit_ = received.data();
    QVERIFY(!kit_.isEmpty());
}

// Runs before each data row as well as each plain test. Taking the recorded writes also clears
// them, so the counts in a test include only its own writes.
void TestDrumEditor::init()
{
    takeParameterWrites(*instrument_);
}

// The communicator goes first, so that the instrument it talks to still exists while it shuts
// down.
void TestDrumEditor::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Form ---------------------------------------------------------------------------------------

void TestDrumEditor::formTree_data()
{
    // An empty name means the widget is a label to be found by its text, and an empty parentName
    // means the parent is not checked.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("text"); // title, label or button text

    QTest::newRow("page") << "DrumEditorWidget" << "kub::ted::gui::DrumEditorWidget" << "" << "Form";
    QTest::newRow("groupBox_4") << "groupBox_4" << "QGroupBox" << "DrumEditorWidget" << "";
    QTest::newRow("toneBase") << "toneBase" << "QWidget" << "groupBox_4" << "";
    QTest::newRow("instGroupBox") << "instGroupBox" << "QGroupBox" << "widget_26" << "Inst";
    QTest::newRow("edit target") << "" << "QLabel" << "editKeyBase" << "Edit Target";
    QTest::newRow("key selector") << "assignKeySelect" << "kub::ted::gui::LookupComboBox" << "editKeyBase" << "";
    QTest::newRow("groupBox") << "groupBox" << "QGroupBox" << "widget_29" << "";
    // The line break is part of the label's text, and since the row has no name it is also what
    // the search matches on.
    QTest::newRow("reverb label") << "" << "QLabel" << "" << "Reverb\nSend";
    QTest::newRow("resonance label") << "" << "QLabel" << "" << "Reso\nnance";
    QTest::newRow("chorus label") << "chorusSendLabel" << "QLabel" << "" << "Chorus\nSend";
    QTest::newRow("line label") << "lineSelectLabel" << "QLabel" << "widget_20" << "Line Select";
    QTest::newRow("rxNoteOff") << "rxNoteOff" << "kub::ted::gui::EditorPartsIlluminatedSwitchButton" << "widget_29"
                               << "NoteOffMode";
    QTest::newRow("dspButton") << "dspButton" << "kub::ted::gui::EditorPartsIlluminatedSwitchButton"
                               << "instGroupBox" << "DSP";
    QTest::newRow("assignGroup") << "assignGroup" << "kub::ted::gui::LookupComboBox" << "widget_22" << "";
    QTest::newRow("lineSelect") << "lineSelect" << "kub::ted::gui::LookupComboBox" << "widget_20" << "";
    QTest::newRow("inst select") << "splitUiNumber2" << "kub::ted::gui::PsLookupComboBox" << "" << "";
    QTest::newRow("split number") << "splitNumber3" << "kub::ted::gui::PsLookupComboBox" << "" << "";
    QTest::newRow("split box") << "splitGroupBox1" << "QGroupBox" << "splitWidget" << "Inst 2";
    QTest::newRow("inst box") << "splitGroupBox3_2" << "QGroupBox" << "splitUiWidget" << "Inst 4";
    QTest::newRow("TVF") << "groupBox_5" << "QGroupBox" << "instGroupBox" << "TVF";
    QTest::newRow("TVA") << "groupBox_6" << "QGroupBox" << "instGroupBox" << "TVA";
    QTest::newRow("DCO") << "dcoGroupBox" << "QGroupBox" << "instGroupBox" << "DCO";
    QTest::newRow("dcoCoarse") << "dcoCoarse" << "kub::ted::gui::SimpleFader" << "dcoGroupBox" << "";
    QTest::newRow("dcoFine") << "dcoFine" << "kub::ted::gui::SimpleFader" << "dcoGroupBox" << "";
    QTest::newRow("pitchEnvButton") << "pitchEnvButton" << "QPushButton" << "" << "Pitch Env";
    QTest::newRow("Pitch LFO") << "lfoVibratoGroupBox" << "QGroupBox" << "lfoWidget" << "Pitch LFO";
    QTest::newRow("Amp LFO") << "lfoAmpGroupBox" << "QGroupBox" << "lfoWidget" << "Amp LFO";
    QTest::newRow("Amp") << "groupBox_3" << "QGroupBox" << "lfoAmpGroupBox" << "Amp";
    QTest::newRow("Filter") << "groupBox_2" << "QGroupBox" << "lfoAmpGroupBox" << "Filter";
    QTest::newRow("lfoVibWave") << "lfoVibWave" << "QWidget" << "lfoVibratoGroupBox" << "";
    QTest::newRow("lfoAmpWave") << "lfoAmpWave" << "QWidget" << "lfoAmpGroupBox" << "";
}

// Finds a widget by name, or a label by its text; checks its class, parent and text.
void TestDrumEditor::formTree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QString, text);

    // No container is set, so this checks the form as built, before lists are filled or controls
    // bound to a key.
    DrumEditorWidget page;
    QWidget *w = nullptr;
    // findChild looks only below the object it is called on, so the page itself needs its own
    // branch.
    if (name == page.objectName()) {
        w = &page;
    } else if (!name.isEmpty()) {
        w = page.findChild<QWidget *>(name);
    } else {
        // The loop does not stop at a match, so with equal texts the last label found is the one
        // checked.
        for (auto *label : page.findChildren<QLabel *>())
            if (label->text() == text)
                w = label;
    }
    // Ends the test before the null pointer is used below. For an unnamed row the message falls
    // back to the label text.
    QVERIFY2(w, qPrintable(name + text));
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    if (!parentName.isEmpty())
        QCOMPARE(w->parentWidget() ? w->parentWidget()->objectName() : QString(), parentName);
    // Stays empty for faders, combo boxes and plain widgets. A null QString equals an empty one,
    // so their rows pass with "" as text.
    QString shown;
    if (auto *box = qobject_cast<QGroupBox *>(w))
        shown = box->title();
    else if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    else if (w == &page)
        shown = page.windowTitle();
    QCOMPARE(shown, text);
}

void TestDrumEditor::formBeforeFilling()
{
    // Only the form's constructor has run here: the key list is still empty, and an empty combo
    // box has index -1.
    DrumEditorWidget page;
    Ui::DrumEditorWidget *ui = page.form();
    QCOMPARE(ui->assignKeySelect->count(), 0);
    QCOMPARE(ui->assignKeySelect->currentIndex(), -1);
    // Style sheets are compared as exact text, so a change of spacing or line breaks in the form
    // fails here too.
    QCOMPARE(ui->editKeyBase->styleSheet(), QStringLiteral("QWidget#editKeyBase {\n    background-color: rgb(91, 91, 91);\n}"));
    QCOMPARE(ui->label->styleSheet(), QStringLiteral("QLabel {\n  color: white;\n}"));
    // Both "Init Level" labels keep their space after the break.
    int initLevels = 0;
    // The comparison binds tighter than +=, so each matching label adds 1.
    for (auto *label : page.findChildren<QLabel *>())
        initLevels += label->text() == QStringLiteral("Init\n Level");
    QCOMPARE(initLevels, 2);
    QCOMPARE(ui->widget_11->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(ui->widget_11->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(ui->editKeyBase->layout()->spacing(), 3);
    QCOMPARE(ui->assignKeySelect->minimumSize(), QSize(80, 0));
    // The window starts closed, the button enabled.
    QVERIFY(!page.pitchEnvelopeWindow()->isVisible());
    QVERIFY(ui->pitchEnvButton->isEnabled());
}

// Bindings -------------------------------------------------------------------------------------

void TestDrumEditor::bindings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("psId");
    // The expected block with key 0 selected: "0" for a key parameter, "0:3" for key 0 and split
    // 3, and empty for a kit-wide one.
    QTest::addColumn<QString>("block");

    // The ids are plain numbers rather than the enum constants, so a renumbered enum fails here
    // instead of moving along with the page.
    QTest::newRow("lineSelect") << "lineSelect" << 1 << "0";
    QTest::newRow("rxNoteOff") << "rxNoteOff" << 2 << "0";
    QTest::newRow("assignGroup") << "assignGroup" << 0 << "0";
    QTest::newRow("dspButton") << "dspButton" << 12 << "0";
    QTest::newRow("inst 1") << "splitUiNumber0" << 28 << "0:0";
    QTest::newRow("inst 4") << "splitUiNumber3" << 28 << "0:3";
    // Both pitch faders are bound to parameter 3; the page splits the one stored value between
    // them.
    QTest::newRow("dcoCoarse") << "dcoCoarse" << 3 << "0";
    QTest::newRow("dcoFine") << "dcoFine" << 3 << "0";
    QTest::newRow("volume") << "volume" << 7 << "0";
    QTest::newRow("reverbSend") << "reverbSend" << 10 << "0";
    QTest::newRow("chorusSend") << "chorusSend" << 9 << "0";
    QTest::newRow("tvfCutOff") << "tvfCutOff" << 4 << "0";
    QTest::newRow("tvfInitLevel") << "tvfInitLevel" << 16 << "0";
    QTest::newRow("tvaDecayLevel") << "tvaDecayLevel" << 25 << "0";
    // From id 29 upwards keyChange expects no block: the LFO parameters belong to the whole kit
    // and do not follow the key selector.
    QTest::newRow("lfoVibRate") << "lfoVibRate" << 31 << "";
    QTest::newRow("lfoAmpRate") << "lfoAmpRate" << 38 << "";
    QTest::newRow("lfoAmpAfterDepth") << "lfoAmpAfterDepth" << 48 << "";
    QTest::newRow("lfoFilterAutoDelay") << "lfoFilterAutoDelay" << 39 << "";
    QTest::newRow("lfoFilterAfterDepth") << "lfoFilterAfterDepth" << 43 << "";
}

void TestDrumEditor::bindings()
{
    QFETCH(QString, name);
    QFETCH(int, psId);
    QFETCH(QString, block);

    Page p(kit_);
    // The index in the key selector is the key number, so this makes 0 the first block of the key
    // controls.
    p.page->findChild<QComboBox *>("assignKeySelect")->setCurrentIndex(0);
    QWidget *w = p.page->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(int(EditorWidgetBase::partPsId(w)), psId);
    QCOMPARE(p.blockText(w), block);
    QCOMPARE(int(EditorWidgetBase::partPsIndex(w)), 0);
    // The parts list holds mixin pointers, so the widget is converted to that type before it is
    // looked up.
    QVERIFY(p.page->parts().contains(dynamic_cast<EditorPartsMixin *>(w)));
    // The split controls stay unbound and hidden.
    QVERIFY(!p.ui()->splitNumber0->property("PSID").isValid());
    QVERIFY(p.ui()->splitWidget->isHidden());
    QCOMPARE(p.ui()->assignKeySelect->count(), 128);
    // Item 36 shows that the list starts at key 0 and has no extra entry in front; the blocks
    // expected in keyChange depend on that.
    QCOMPARE(p.ui()->assignKeySelect->itemText(36), QStringLiteral("C  2"));
    QCOMPARE(p.ui()->dcoCoarse->maximum(), 127u);
    // The fine fader spans 1024 steps around its centre of 512, about one semitone (512 steps)
    // each way.
    QCOMPARE(p.ui()->dcoFine->maximum(), 1023u);
    // The two wave selectors are children of the page, placed in their placeholders.
    QCOMPARE(p.ui()->lfoVibWave->layout()->count(), 1);
    QCOMPARE(p.ui()->lfoAmpWave->layout()->count(), 1);
    QCOMPARE(p.page->childEditors().size(), 3);
}

// Key change -----------------------------------------------------------------------------------

void TestDrumEditor::keyChange()
{
    // Selecting a key must rebind and reload the controls without that counting as an edit, so
    // both the container and the instrument are checked for changes.
    Page p(kit_);
    p.ui()->assignKeySelect->setCurrentIndex(36);

    int keyControls = 0;
    for (EditorPartsMixin *part : p.page->parts()) {
        const uint psId = EditorWidgetBase::partPsId(part->widget());
        const QString text = p.blockText(part->widget());
        if (psId >= 29) // the kit-wide LFO controls stay
            QCOMPARE(text, QString());
        else if (psId != kInstSet)
            QCOMPARE(text, QStringLiteral("36"));
        // The comparison adds 1 for a key control and 0 for a kit-wide one. The Inst Select boxes,
        // skipped by the block check above, are counted here and have their blocks checked below.
        keyControls += psId < 29;
    }
    // Guards the loop itself: with no parts, or with some missing, its block checks alone would
    // still pass. Both pitch faders count, although they share one parameter.
    QCOMPARE(keyControls, 28);
    // Read without a block, as the value is held once for the kit; it has to be the same whichever
    // key is selected.
    QCOMPARE(p.ui()->lfoVibRate->value(), p.container->value(31, {}, 0));
    QCOMPARE(p.blockText(p.ui()->splitUiNumber0), QStringLiteral("36:0"));
    QCOMPARE(p.blockText(p.ui()->splitUiNumber3), QStringLiteral("36:3"));
    // The window has not been opened in this test, so it has to follow the key while closed.
    QCOMPARE(p.page->pitchEnvelopeWindow()->drumInstrument, 36);
    const auto units = p.page->pitchEnvelopeWindow()->stepUnits();
    QCOMPARE(blockTexts(units, kEnvLevel), (QStringList{"36:0", "36:1", "36:2"}));
    QCOMPARE(blockTexts(units, kEnvRate), (QStringList{"36:0", "36:1", "36:2"}));

    // The new key's values are shown: assign group 7, note-off on, pitch +1 semitone.
    QCOMPARE(p.ui()->assignGroup->currentText(), QStringLiteral("7"));
    QCOMPARE(p.ui()->rxNoteOff->valueString(), p.container->valueString(kRxNoteOff, {36}, 0));
    // Key 36 stores 512: (65 - 64) * 512 + (512 - 512).
    QCOMPARE(p.ui()->dcoCoarse->value(), 65u);
    QCOMPARE(p.ui()->dcoFine->value(), 512u);

    // Nothing was written: neither the container's values nor the instrument.
    QCOMPARE(p.container->data(), kit_);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());

    // Key 10: assign group 3.
    p.ui()->assignKeySelect->setCurrentIndex(10);
    // A second change, with a different expected group, shows that the selector keeps working
    // after the first one.
    QCOMPARE(p.ui()->assignGroup->currentText(), QStringLiteral("3"));
    QCOMPARE(p.container->data(), kit_);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestDrumEditor::keyChangeIgnoresNoKey()
{
    Page p(kit_);
    p.ui()->assignKeySelect->setCurrentIndex(36);
    // Clearing the selection gives index -1, which is no key. The controls and the window must
    // stay on key 36 instead of taking -1 as a block.
    p.ui()->assignKeySelect->setCurrentIndex(-1);
    QCOMPARE(p.blockText(p.ui()->assignGroup), QStringLiteral("36"));
    QCOMPARE(p.blockText(p.ui()->splitUiNumber1), QStringLiteral("36:1"));
    QCOMPARE(p.page->pitchEnvelopeWindow()->drumInstrument, 36);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

// Pitch ----------------------------------------------------------------------------------------

void TestDrumEditor::pitchShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint64>("coarse");
    QTest::addColumn<quint64>("fine");

    // Zero pitch puts both faders at their centres, 64 and 512.
    QTest::newRow("zero") << "0" << quint64(64) << quint64(512);
    // 511 is shown as one semitone up less one step, (65 - 64) * 512 + (511 - 512), and not as 64
    // with fine at 1023, which would give the same number.
    QTest::newRow("one cent below +1") << "511" << quint64(65) << quint64(511);
    QTest::newRow("+1 semitone") << "512" << quint64(65) << quint64(512);
    // As a signed 16-bit value 32768 is -32768, which is (1 - 64) * 512 + (0 - 512).
    QTest::newRow("lowest") << "32768" << quint64(1) << quint64(0);
    // Text that is not a number is shown as zero pitch.
    QTest::newRow("no number") << "x" << quint64(64) << quint64(512);
}

void TestDrumEditor::pitchShown()
{
    QFETCH(QString, stored);
    QFETCH(quint64, coarse);
    QFETCH(quint64, fine);

    QMap<QString, QString> values = kit_;
    // The value goes into a copy, under the key string for key 5, so kit_ stays as received for
    // the other tests.
    values.insert(PsDataContainer::makeKey(PS::Drum, kPitch, {5}, 0), stored);
    Page p(values);
    p.ui()->assignKeySelect->setCurrentIndex(5);
    QCOMPARE(p.ui()->dcoCoarse->value(), coarse);
    QCOMPARE(p.ui()->dcoFine->value(), fine);
    // Showing a value must not rewrite it: "x" stays "x" and "32768" is not turned into a signed
    // number.
    QCOMPARE(p.container->valueString(kPitch, {5}, 0), stored);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestDrumEditor::pitchWritten_data()
{
    QTest::addColumn<bool>("moveFine"); // else the key fader moves
    QTest::addColumn<quint64>("coarse");
    QTest::addColumn<quint64>("fine");
    QTest::addColumn<int>("stored");
    QTest::addColumn<quint64>("reloadedCoarse");
    QTest::addColumn<quint64>("reloadedFine");

    // 0 * 512 + (1023 - 512) is 511. On reload the same pitch comes back as 65 and 511, so the
    // faders move although the stored value does not change.
    QTest::newRow("fine at its top") << true << quint64(64) << quint64(1023) << 0x01FF << quint64(65) << quint64(511);
    QTest::newRow("coarse +2") << false << quint64(66) << quint64(512) << 0x0400 << quint64(66) << quint64(512);
    // (0 - 64) * 512 + (0 - 512) is -33280, below the 16-bit range. It is held at -32768, stored
    // as 0x8000, and reloads as 1 and 0.
    QTest::newRow("lowest clamps") << false << quint64(0) << quint64(0) << 0x8000 << quint64(1) << quint64(0);
    // 63 * 512 + 511 is 32767, the top of the signed range, so it needs no clamping and both
    // faders reload where they were.
    QTest::newRow("highest") << false << quint64(127) << quint64(1023) << 0x7FFF << quint64(127) << quint64(1023);
}

void TestDrumEditor::pitchWritten()
{
    QFETCH(bool, moveFine);
    QFETCH(quint64, coarse);
    QFETCH(quint64, fine);
    QFETCH(int, stored);
    QFETCH(quint64, reloadedCoarse);
    QFETCH(quint64, reloadedFine);

    Page p(kit_);
    p.ui()->assignKeySelect->setCurrentIndex(40);
    auto *ui = p.ui();
    // The other fader first, while the page is busy: only the last move is a user's change.
    p.container->beginBusy();
    (moveFine ? ui->dcoCoarse : ui->dcoFine)->setValue(moveFine ? coarse : fine);
    // Busy must end before the second move, or that move would not count as a user's change. The
    // single write expected below depends on this.
    p.container->endBusy();
    (moveFine ? ui->dcoFine : ui->dcoCoarse)->setValue(moveFine ? fine : coarse);

    // The container holds the unsigned 16-bit number as decimal text, so 0x8000 is compared as
    // "32768".
    QCOMPARE(p.container->valueString(kPitch, {40}, 0), QString::number(stored));
    const auto writes = takeParameterWrites(*instrument_);
    // Two faders were moved but one write is expected, and it carries the combined pitch rather
    // than one fader's part.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, kPitch);
    QCOMPARE(writes[0].blocks.value(0), 40);
    QCOMPARE(writes[0].value, stored);

    // Reloading splits the stored number again, which is where the clamped and the regrouped fader
    // positions appear.
    p.page->reloadAllParts();
    QCOMPARE(ui->dcoCoarse->value(), reloadedCoarse);
    QCOMPARE(ui->dcoFine->value(), reloadedFine);
}

// Copy and paste ---------------------------------------------------------------------------------

void TestDrumEditor::copyAndPasteOfAKey()
{
    Page p(kit_);
    p.ui()->assignKeySelect->setCurrentIndex(10);
    // The slot is called by name, so it need not be accessible from here; QVERIFY fails if no such
    // slot exists.
    QVERIFY(QMetaObject::invokeMethod(p.page.get(), "copyCurrentInstBlock"));
    // Copy took key 10, and paste acts on the key selected when it is called, now key 20.
    p.ui()->assignKeySelect->setCurrentIndex(20);
    takeParameterWrites(*instrument_);
    QVERIFY(QMetaObject::invokeMethod(p.page.get(), "pasteCurrentInstBlock"));

    auto *c = p.container.get();
    QCOMPARE(c->valueString(kAssignGroup, {20}, 0), c->valueString(kAssignGroup, {10}, 0));
    QCOMPARE(c->valueString(kDsp, {20}, 0), c->valueString(kDsp, {10}, 0));
    // 1029 is key 10's 0x0405.
    QCOMPARE(c->valueString(kPitch, {20}, 0), QStringLiteral("1029"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(c->valueString(kRangeTop, {20, quint16(i)}, 0), QString::number(20 + i));
    // The envelope levels keep key 20's own 80 to 82: the paste is expected to leave them out.
    for (int step = 0; step < 3; ++step)
        QCOMPARE(c->valueString(kEnvLevel, {20, quint16(step)}, 0), QString::number(80 + step));

    // The instrument holds the same.
    takeParameterWrites(*instrument_);
    auto &sim = *instrument_;
    // The simulator is asked directly, as correct container values alone would not show that the
    // paste was sent.
    QCOMPARE(sim.value(PS::Drum, PS::Work, kArea, kAssignGroup, {20}, 0), 3);
    QCOMPARE(sim.value(PS::Drum, PS::Work, kArea, kPitch, {20}, 0), 0x0405);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(sim.value(PS::Drum, PS::Work, kArea, kRangeTop, {20, quint16(i)}, 0), 20 + i);
    for (int step = 0; step < 3; ++step)
        QCOMPARE(sim.value(PS::Drum, PS::Work, kArea, kEnvLevel, {20, quint16(step)}, 0), 80 + step);
    // Key 10 itself is untouched.
    QCOMPARE(c->valueString(kRangeTop, {10, 0}, 0), QStringLiteral("20"));

    // Put key 20 back for the tests after this one.
    for (int i = 0; i < 4; ++i)
        sim.setValue(PS::Drum, PS::Work, kArea, kRangeTop, {20, quint16(i)}, 0, 90 + i);
    sim.setValue(PS::Drum, PS::Work, kArea, kAssignGroup, {20}, 0, 0);
    sim.setValue(PS::Drum, PS::Work, kArea, kDsp, {20}, 0, 0);
    sim.setValue(PS::Drum, PS::Work, kArea, kPitch, {20}, 0, 0);
}

// Lists and hidden controls ----------------------------------------------------------------------

void TestDrumEditor::assignGroupAndHiddenControls()
{
    QMap<QString, QString> values = kit_;
    Page p(values);
    p.ui()->assignKeySelect->setCurrentIndex(0);
    // "OFF" comes first, so the index equals the group number; undoKeepsTheKey uses this when it
    // picks index 9 and expects "9".
    QStringList expected{"OFF"};
    for (int i = 1; i <= 15; ++i)
        expected << QString::number(i);
    QStringList items;
    for (int i = 0; i < p.ui()->assignGroup->count(); ++i)
        items << p.ui()->assignGroup->itemText(i);
    QCOMPARE(items, expected);
    QCOMPARE(p.ui()->assignGroup->currentText(), QStringLiteral("OFF"));
    QCOMPARE(p.ui()->lineSelect->count(), 3);

    p.page->show();
    p.page->hidePopupWindows();
    // The casts give the list one element type. isHidden() is used because it tells a control that
    // was hidden itself from one that is merely inside a hidden parent.
    for (QWidget *w : {static_cast<QWidget *>(p.ui()->chorusSend), static_cast<QWidget *>(p.ui()->chorusSendLabel),
                       static_cast<QWidget *>(p.ui()->lineSelect), static_cast<QWidget *>(p.ui()->lineSelectLabel)})
        QVERIFY(w->isHidden());
    // Still bound: a key change reloads the hidden box.
    p.container->setValueString(QStringLiteral("Thru"), 1, {36}, 0, false);
    // The text was stored for key 36 while key 0 was selected, so the box can show "Thru" only if
    // the key change reloads it.
    p.ui()->assignKeySelect->setCurrentIndex(36);
    QCOMPARE(p.ui()->lineSelect->currentText(), QStringLiteral("Thru"));
    QVERIFY(p.ui()->lineSelect->isHidden());
    takeParameterWrites(*instrument_);
}

// The window -------------------------------------------------------------------------------------

void TestDrumEditor::pitchEnvelopeButton()
{
    Page p(kit_);
    auto *window = p.page->pitchEnvelopeWindow();
    // The window works on the page's container, so edits in both land in the same set.
    QCOMPARE(window->psDataContainer(), p.container.get());
    QVERIFY(window->isWindow());
    QTest::mouseClick(p.ui()->pitchEnvButton, Qt::LeftButton);
    QVERIFY(window->isVisible());
    // The button is disabled while the window is open, and closing the window has to enable it
    // again.
    QVERIFY(!p.ui()->pitchEnvButton->isEnabled());
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(p.ui()->pitchEnvButton->isEnabled());

    // A new container reaches the window before anything reloads.
    PsDataContainer other(PS::Drum);
    other.setLocation(PS::Work, kArea);
    other.endBusy();
    p.page->setPsDataContainerAndReload(&other);
    QCOMPARE(window->psDataContainer(), &other);
    // other is declared after p and so is destroyed first. Putting the page's own container back
    // keeps the page and the window from pointing at a dead one.
    p.page->setPsDataContainerAndReload(p.container.get());
}

// An Inst Select box names Inst sets; its "Open Editor" request reaches the page's signal.
void TestDrumEditor::instSelectOpensAnInst()
{
    Page p(kit_);
    QCOMPARE(p.ui()->splitUiNumber2->category, int(PS::Inst));
    // The signal is connected by its signature as text, so a changed parameter list fails at run
    // time rather than when compiling.
    QSignalSpy spy(p.page.get(), SIGNAL(otherEditorRequired(int,QString)));
    // Emits the box's signal by name in place of a user's request, so only its forwarding by the
    // page is tested.
    QVERIFY(QMetaObject::invokeMethod(p.ui()->splitUiNumber2, "psFileSpecified", Q_ARG(int, PS::Inst),
                                      Q_ARG(QString, QStringLiteral("Kick"))));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toInt(), int(PS::Inst));
    QCOMPARE(spy[0][1].toString(), QStringLiteral("Kick"));
}

void TestDrumEditor::undoKeepsTheKey()
{
    Page p(kit_);
    p.ui()->assignKeySelect->setCurrentIndex(36);
    // Index 9 is group 9, and the setup gave key 36 group 7, so this is a real change and the undo
    // has a known value to return to.
    p.ui()->assignGroup->setCurrentIndex(9);
    QCOMPARE(p.container->valueString(kAssignGroup, {36}, 0), QStringLiteral("9"));
    auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].blocks.value(0), 36);
    QCOMPARE(writes[0].value, 9);

    // The key is changed between edit and undo, so that an undo applied to the selected key
    // instead of the edited one would be caught.
    p.ui()->assignKeySelect->setCurrentIndex(40);
    const QString key40 = p.container->valueString(kAssignGroup, {40}, 0);
    p.page->undoCurrentData();
    QCOMPARE(p.container->valueString(kAssignGroup, {36}, 0), QStringLiteral("7"));
    // Key 40 is on screen during the undo and must not receive key 36's old value.
    QCOMPARE(p.container->valueString(kAssignGroup, {40}, 0), key40);
    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].blocks.value(0), 36);
    QCOMPARE(writes[0].value, 7);
    // The undo also leaves the instrument back at 7, the value it had before this test.
    QCOMPARE(instrument_->value(PS::Drum, PS::Work, kArea, kAssignGroup, {36}, 0), 7);
}

// Undo ---------------------------------------------------------------------------------------------

// The volume dial of key 36 writes to key 36; after a switch to key 40 an undo puts key 36 back.
void TestDrumEditor::volumeUndoKeepsTheKey()
{
    Page p(kit_);
    p.ui()->assignKeySelect->setCurrentIndex(36);
    const QString before = p.container->valueString(7, {36}, 0);
    // Picks a volume that differs from the current one, since setting an equal value would change
    // nothing and send nothing: 90 normally, 91 if it is already 90.
    const int volume = before.toInt() == 90 ? 91 : 90;
    p.ui()->volume->setValue(volume);
    QCOMPARE(p.container->valueString(7, {36}, 0), QString::number(volume));
    auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, 7);
    QCOMPARE(writes[0].blocks.value(0), 36);
    QCOMPARE(instrument_->value(PS::Drum, PS::Work, kArea, DRUM_DRUM_INSTRUMENTS_VOLUME, {36}, 0), volume);

    p.ui()->assignKeySelect->setCurrentIndex(40);
    const QString key40 = p.container->valueString(7, {40}, 0);
    p.page->undoCurrentData();
    // The old text must come back for key 36 although the dial now shows key 40.
    QCOMPARE(p.container->valueString(7, {36}, 0), before);
    QCOMPARE(p.container->valueString(7, {40}, 0), key40);
    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].blocks.value(0), 36);
    // Restoring the old volume on the instrument also leaves the shared simulator as this test
    // found it.
    QCOMPARE(instrument_->value(PS::Drum, PS::Work, kArea, DRUM_DRUM_INSTRUMENTS_VOLUME, {36}, 0), before.toInt());
}

// A pick in an Inst Select box is stored under [key, split] of the Inst set parameter, sent as
// one write, undone as one entry, and shown again after a reload; no reload traces a failure.
void TestDrumEditor::instSelectPickIsShownStoredAndSent()
{
    Page p(kit_);
    p.ui()->assignKeySelect->setCurrentIndex(36);
    // The pick below is entry 5 or 6, so the list needs at least seven entries.
    QVERIFY(p.ui()->splitUiNumber2->count() > 6);
    const uint before = p.container->value(kInstSet, {36, 2}, 0);
    // The index in the box is the stored set number itself, which lets the test compare the two
    // directly.
    QCOMPARE(uint(p.ui()->splitUiNumber2->currentIndex()), before);
    // Avoids picking the entry already selected, which would cause no change and no write.
    const int picked = before == 5 ? 6 : 5;
    // Created before the pick, so that the pick, the reload and the undo all happen while traces
    // are gathered.
    TraceLines traces;
    p.ui()->splitUiNumber2->setCurrentIndex(picked);
    QCOMPARE(p.container->value(kInstSet, {36, 2}, 0), uint(picked));
    const auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, kInstSet);
    // Only the first two blocks, key and split, are compared; the write may hold more entries than
    // that.
    QCOMPARE(writes[0].blocks.mid(0, 2), (BlockNumber{36, 2}));
    QCOMPARE(writes[0].value, picked);

    p.page->reloadAllParts();
    // The reload reads the container, so this shows that the pick was stored in a form the box can
    // find again.
    QCOMPARE(p.ui()->splitUiNumber2->currentIndex(), picked);
    p.page->undoCurrentData();
    QCOMPARE(p.container->value(kInstSet, {36, 2}, 0), before);
    // The undo has to update the box as well as the stored value, and without another reload in
    // the test.
    QCOMPARE(uint(p.ui()->splitUiNumber2->currentIndex()), before);
    takeParameterWrites(*instrument_);
    // Comparing with an empty list rather than checking for emptiness prints a differing trace
    // line when the test fails.
    QCOMPARE(TraceLines::lines().filter(QStringLiteral("Failed to Set Value")), QStringList());
}

TONALIS_TEST_MAIN(TestDrumEditor)
#include "tst_drumeditor.moc"
