// The tone page and its sub-page against the simulated instrument, on Tone containers read from
// its areas. The sub-page: its bindings in their order with the values read, its lists, the
// hidden pan mode that still follows loads, the DSP window's button, the envelope knobs that stay
// unbound, and a change that writes one parameter. The page: its bindings, the part assignment
// in the Work stage setting, the sync part setting, the mirror to Work, the timbre-number lists
// that follow the type, the change announcements, the envelope windows' buttons, undo and the
// hidden "All Tone" copy group.

#include <tests/support/ParameterWrites.h>
#include <tests/support/TraceLines.h>
#include <tests/support/TestMain.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/editors/tone/ToneEditorWidget.h>
#include <ted/gui/editors/tone/ToneEditorWidgetSub.h>
#include <ted/gui/editors/tone/ToneParameterNameDelegate.h>

#include <ted/gui/editors/envelope/ToneEnvelopeEditorWidgets.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/controls/PsLookupComboBox.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/widgets/IlluminatedSwitchButton.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDial>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <typeindex>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Tone::Id;

namespace {

// Area that most cases use for their Work tone. A case that needs other stored values takes
// another area, such as kArea + 1 in timbreWaveOfStoredFifteen, so that the values seeded here
// stay valid for the cases that read them.
constexpr int kArea = 6;
// Sent to the instrument as one Latin-1 byte per element, so it has to stay within Latin-1 for
// pageBindings to read the same text back.
const QString kToneName = QStringLiteral("TestTone");

// Values the instrument holds for the tests' Work tone, none of them a default.
const QList<QPair<uint, int>> kSeeded{
    {TONE_TONE_STRETCH_TUNING, 3}, // "Piano3"
    {TONE_TONE_KFF_KEYOFF_TOUCH_TBL, 1},
    {TONE_TONE_TVF_KEYOFF_TOUCH_TBL, 3},
    {TONE_TONE_TVA_KEYOFF_TOUCH_TBL, 4},
    {TONE_TONE_DYNAMIC_PANNING, 1},
    {TONE_TONE_DSPPAN, 0}, // "Pre DSP"
    {TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF, 1},
    {TONE_TONE_ADDITIONAL_LEGATO_ONOFF, 1},
    {TONE_TONE_ADDITIONAL_MONOMODE_ONOFF, 1},
    {TONE_TONE_ADDITIONAL_PORTAMENTO_TIME, 77},
    {TONE_TONE_LEVEL, 90},
    {TONE_TONE_SYS_FX_SEND_CHO_SEND, 33},
    {TONE_TONE_KFF_RATE_KEYOFF_DEPTH, 20},
};

// Stores the pairs through the same communicator the editor uses, at element 0 with an empty
// block. These sends are recorded like any other write, so callers empty the record afterwards, or
// the next count of writes would include them.
void seedInstrument(const QList<QPair<uint, int>> &values)
{
    auto *communicator = kub::ted::data::keyboardCommunicatorTed();
    for (const auto &[psId, value] : values)
        communicator->sendParameterValue(PS::Tone, int(psId), value, 0, kArea, {}, PS::Work);
}

// The sub-page as the root of its own tree, on the Work tone read from the instrument.
struct SubPage {
    // Declared before the page on purpose: members are destroyed in reverse order, so the page,
    // which is handed a raw pointer to the container, goes first.
    std::unique_ptr<PsDataContainer> container = std::make_unique<PsDataContainer>(PS::Tone);
    ToneEditorWidgetSub page;

    // The order matters. The location is fixed before the page gets the container, the set-up runs
    // while the container is still busy, and endBusy() comes before the read. Only the closing
    // reloadAllParts() brings the values just received into the widgets; without it they would
    // show what they had at set-up.
    explicit SubPage(int area = kArea)
    {
        // As the hosts do: set up on the busy container, then read the tone and show it.
        container->setLocation(PS::Work, area);
        page.setPsDataContainer(container.get());
        page.reloadListsRecursively();
        page.setupEditor();
        container->endBusy();
        PsReceiveAllParameters(container.get(), PS::Work, area);
        page.reloadAllParts();
    }
    // Returns null when no child has both this name and this type, so a wrong type argument looks
    // the same as a wrong name.
    template <typename T> T *child(const QString &name) { return page.findChild<T *>(name); }
};

// The tone page as the editor form sets it up, on a tone of the given area; read from the
// instrument when asked.
struct TonePage {
    // As in SubPage, the container precedes the page so that it outlives it.
    std::unique_ptr<PsDataContainer> container = std::make_unique<PsDataContainer>(PS::Tone);
    ToneEditorWidget page;

    // With read false the container keeps its own values, for example "Melody" as timbre type, and
    // the case does not depend on what earlier cases left in the instrument. In both modes the
    // closing reload sends one part assignment, so a case that counts writes empties the record
    // after building the page.
    TonePage(PS::MemType memType, int number, bool read)
    {
        container->setLocation(memType, number);
        page.setPsDataContainer(container.get());
        page.reloadListsRecursively();
        page.setupEditor();
        container->endBusy();
        if (read)
            PsReceiveAllParameters(container.get(), memType, number);
        page.reloadAllParts();
    }
    template <typename T> T *child(const QString &name) { return page.findChild<T *>(name); }
};

// Keeps the order of the writes and picks those of parameter 225 in the Patch category, the ones
// by which the page assigns its tone to a part. Tone parameters have numbers of their own, so the
// category has to be tested along with the number.
QList<ParameterWrite> partAssignments(const QList<ParameterWrite> &writes)
{
    QList<ParameterWrite> found;
    for (const ParameterWrite &w : writes)
        if (w.category == PS::Patch && w.psId == 225)
            found << w;
    return found;
}

// Returned by reference, so a case can read, assign or clear the setting in place. The settings
// object is shared by all pages in the process; init() therefore clears the entry before each
// case.
QVariant &syncPartSetting()
{
    return kub::ted::data::EditorSettings::instance()->values[QStringLiteral("ToneSyncPart")];
}

// The editor setting that names a category's list file of one kind.
QVariant &listSetting(int category, int kind)
{
    return kub::ted::data::EditorSettings::instance()->values[kub::ted::data::EditorSettings::categoryKey(category, kind)];
}

// The texts in index order. The lists are compared whole, so an item that is extra, absent or out
// of place fails the case.
QStringList itemTexts(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Lets PS::MemType be a column type in the data tables of partAssignment and mirrorToWork.
Q_DECLARE_METATYPE(PS::MemType)

class TestToneEditor : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order they are declared and calls a "_data" slot for the
    // rows of the case with the same name. All cases share one instrument, so a value written to
    // it stays for the later ones: subPageChangeWritesOnce therefore seeds legato again, and
    // levelTurnedAndUndone ends on the seeded level.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void subPageBindings_data();
    void subPageBindings();
    void subPageTexts_data();
    void subPageTexts();
    void stretchTuningItems();
    void panModeHiddenButLoaded();
    void dspWindowButton();
    void envelopeKnobsUnbound();
    void subPageChangeWritesOnce();
    void keyOffDepths_data();
    void keyOffDepths();
    void levelTurnedAndUndone();
    void timbreWaveOfStoredFifteen();

    void pageBindings_data();
    void pageBindings();
    void pageTexts_data();
    void pageTexts();
    void pageFitsASmallScreen();
    void childEditorsInOrder();
    void partAssignment_data();
    void partAssignment();
    void busyReloadSendsNothing();
    void reloadMarksTheToneChanged();
    void syncPart();
    void mirrorToWork_data();
    void mirrorToWork();
    void timbreNumberFollowsType();
    void timbreTypeMatchedWithoutCase();
    void timbreNumberNames_data();
    void timbreNumberNames();
    void timbreNamesFromListFiles();
    void numberBoxThatCannotShowTraces();
    void timbreTypeChange_data();
    void timbreTypeChange();
    void lineSelectAnnounced();
    void envelopeWindowButtons();
    void undoAndAllToneGroup();

private:
    // Lives from initTestCase() to cleanupTestCase(). Cases read its record of parameter writes to
    // see what the editor sent, and ask it for values to see what it kept.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

// Runs once before all cases. The simulated instrument has to exist before the connection is
// checked and the seeding starts. A failure here makes Qt Test skip the cases, which would
// otherwise all fail for want of seeded values.
void TestToneEditor::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    seedInstrument(kSeeded);
    // The name is stored one character per element, with i as the element index: "TestTone"
    // becomes eight sends, the first with 84 ('T') at index 0 and the last with 101 ('e') at index
    // 7.
    const QByteArray name = kToneName.toLatin1();
    for (int i = 0; i < name.size(); ++i)
        kub::ted::data::keyboardCommunicatorTed()->sendParameterValue(PS::Tone, TONE_TONE_NAME, name[i], i, kArea, {},
                                                                      PS::Work);
    // Drops the record of the seeding itself, so that the first case starts with no writes.
    takeParameterWrites(*instrument_);
}

// Runs before each data row, not just before each test function. A cleared sync part setting reads
// as index 0, which is part 1; syncPart relies on that start. Emptying the record keeps writes of
// the row before out of this row's counts.
void TestToneEditor::init()
{
    syncPartSetting().clear();
    takeParameterWrites(*instrument_);
}

// Runs after each row even when a check failed and left the test function early, which is why the
// settings are cleared here and not at the end of the cases. timbreNumberFollowsType depends on
// it, since it expects Drum lists that no setting names.
void TestToneEditor::cleanup()
{
    // The list files a case named are gone with its folder: name none again.
    for (int category : {int(PS::Patch), int(PS::Drum), int(PS::LMMelody)})
        for (int kind : {kub::ted::data::EditorSettings::PresetList, kub::ted::data::EditorSettings::Preset2List})
            listSetting(category, kind).clear();
}

// The communicator is deleted before the instrument, so it does not outlive the instrument it is
// connected to.
void TestToneEditor::cleanupTestCase()
{
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Each row's tag is also the object name that subPageBindings expects, and "order" is the index in
// the page's parts(). A part inserted in the middle therefore shifts the numbers of all rows after
// it, and the count of 51 in the test changes too.
void TestToneEditor::subPageBindings_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("className");
    QTest::addColumn<uint>("psId");

    const char *dial = "kub::ted::gui::EditorPartsDial2";
    const char *combo = "kub::ted::gui::EditorPartsComboBox";
    const char *lookup = "kub::ted::gui::LookupComboBox";
    const char *lamp = "kub::ted::gui::EditorPartsIlluminatedSwitchButton";
    QTest::newRow("level") << 0 << dial << 41u;
    QTest::newRow("tvfTouchSense") << 1 << dial << 4u;
    QTest::newRow("tvaTouchSense") << 2 << dial << 5u;
    QTest::newRow("octaveShift") << 3 << dial << 39u;
    QTest::newRow("chorusSend") << 4 << dial << 49u;
    QTest::newRow("reverbSend") << 5 << dial << 50u;
    QTest::newRow("delaySend") << 6 << dial << 51u;
    QTest::newRow("lfoVibRate") << 7 << dial << 53u;
    QTest::newRow("lfoVibAutoDelay") << 8 << dial << 54u;
    QTest::newRow("lfoVibAutoRise") << 9 << dial << 55u;
    QTest::newRow("lfoVibAutoDepth") << 10 << dial << 56u;
    QTest::newRow("lfoVibModDepth") << 11 << dial << 57u;
    QTest::newRow("lfoVibAfterDepth") << 12 << dial << 58u;
    QTest::newRow("tvfCutoff") << 13 << dial << 12u;
    QTest::newRow("tvfResonance") << 14 << dial << 13u;
    QTest::newRow("tvfEnvelopeDepth") << 15 << dial << 14u;
    QTest::newRow("lfoAmpRate") << 16 << dial << 60u;
    QTest::newRow("lfoAmpAutoDelay") << 17 << dial << 66u;
    QTest::newRow("lfoAmpAutoRise") << 18 << dial << 67u;
    QTest::newRow("lfoAmpAutoDepth") << 19 << dial << 68u;
    QTest::newRow("lfoAmpModDepth") << 20 << dial << 69u;
    QTest::newRow("lfoAmpAfterDepth") << 21 << dial << 70u;
    QTest::newRow("lfoFilterAutoDelay") << 22 << dial << 61u;
    QTest::newRow("lfoFilterAutoRise") << 23 << dial << 62u;
    QTest::newRow("lfoFilterAutoDepth") << 24 << dial << 63u;
    QTest::newRow("lfoFilterModDepth") << 25 << dial << 64u;
    QTest::newRow("lfoFilterAfterDepth") << 26 << dial << 65u;
    QTest::newRow("stretchTuning") << 27 << combo << 73u;
    QTest::newRow("keyOnKffTouchSense") << 28 << dial << 3u;
    QTest::newRow("keyOffKffTouchSense") << 29 << dial << 21u;
    QTest::newRow("keyOffTvfTouchSense") << 30 << dial << 22u;
    QTest::newRow("keyOffTvaTouchSense") << 31 << dial << 23u;
    QTest::newRow("kffCutoff") << 32 << dial << 8u;
    QTest::newRow("kffGain") << 33 << dial << 9u;
    QTest::newRow("kffKeyOffDepth") << 34 << dial << 47u;
    QTest::newRow("kffKeyOffTouchTable") << 35 << lookup << 46u;
    QTest::newRow("tvfKeyOffDepth") << 36 << dial << 45u;
    QTest::newRow("tvfKeyOffTouchTable") << 37 << lookup << 44u;
    QTest::newRow("tvaKeyOffDepth") << 38 << dial << 43u;
    QTest::newRow("tvaKeyOffTouchTable") << 39 << lookup << 42u;
    QTest::newRow("tvfKeyOffCutoff") << 40 << dial << 30u;
    QTest::newRow("tvfKeyOffResonance") << 41 << dial << 31u;
    QTest::newRow("tvfKeyOffEnvelopeDepth") << 42 << dial << 32u;
    QTest::newRow("kffKeyOffCutoff") << 43 << dial << 26u;
    QTest::newRow("kffKeyOffGain") << 44 << dial << 27u;
    QTest::newRow("dynamicPan") << 45 << lamp << 75u;
    QTest::newRow("postDSP") << 46 << lamp << 76u;
    QTest::newRow("portamento") << 47 << lamp << 94u;
    QTest::newRow("legato") << 48 << lamp << 95u;
    QTest::newRow("monoMode") << 49 << lamp << 96u;
    QTest::newRow("portamentoTime") << 50 << "kub::ted::gui::SimpleFader" << 93u;
}

// Builds a new page for each row and checks one part: its place in the list, its exact class, and
// the parameter it is bound to, with an empty block and element 0.
void TestToneEditor::subPageBindings()
{
    QFETCH(int, order);
    QFETCH(QString, className);
    QFETCH(uint, psId);

    SubPage sub;
    const QList<EditorPartsMixin *> parts = sub.page.parts();
    QCOMPARE(parts.size(), 51);
    QWidget *widget = parts.at(order)->widget();
    QCOMPARE(widget->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    // The meta-object names the most derived class that has Q_OBJECT, so a widget of a base class
    // or of a further subclass fails here even if it behaves the same.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(EditorWidgetBase::partPsId(widget), psId);
    QCOMPARE(EditorWidgetBase::partPsBlock(widget), kub::skpr::sysex::BlockNumber());
    QCOMPARE(EditorWidgetBase::partPsIndex(widget), 0u);

    // It shows the value read from the instrument; the seeded ones are not the default.
    const auto seeded = std::find_if(kSeeded.cbegin(), kSeeded.cend(), [&](auto &p) { return p.first == psId; });
    // Guards the comparison below against passing by accident. For the "level" row the seeded
    // value is 90 for parameter 41. If the read from the instrument had not happened, the
    // container would still hold its default and the widget would agree with it; these two checks
    // tell the cases apart.
    if (seeded != kSeeded.cend()) {
        QCOMPARE(sub.container->value(psId, {}, 0), uint(seeded->second));
        QVERIFY(sub.container->value(psId, {}, 0) != sub.container->defaultValue(sub.container->key(psId, {}, 0)));
    }
    // Compared as text because the parts differ in kind: dials, lists and switches all report
    // their value as a string in the form the container uses.
    QCOMPARE(parts.at(order)->valueString(), sub.container->valueString(psId, {}, 0));
}

// Line breaks belong to the expected text: "Reso\nnance" has to be a caption of two lines.
void TestToneEditor::subPageTexts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");

    QTest::newRow("resonance") << "tvfResonanceLabel" << "Reso\nnance";
    QTest::newRow("stretch") << "lineSelectLabel_2" << "Stretch Tuning";
    QTest::newRow("dsp button") << "dspEditButton" << "DSP EDIT";
    QTest::newRow("post dsp") << "postDSP" << "Post DSP";
    QTest::newRow("portamento") << "portamento" << "Enable";
    QTest::newRow("key-off touch sense") << "keyOffTvaTouchSenseLabel" << "Touch\nSense";
    QTest::newRow("release group") << "tvaReleaseGroup" << "Release";
    QTest::newRow("key-off group") << "groupBoxKFFKeyOff" << "KeyOff (Develop)";
    // The switches draw no caption of their own: a label names each.
    QTest::newRow("portamento caption") << "portamentoLabel" << "Enable";
    QTest::newRow("mono mode caption") << "monoModeLabel" << "Mono Mode";
    QTest::newRow("legato caption") << "legatoLabel" << "Legato";
}

// Looks objects up as plain QObject since the rows mix labels, buttons and group boxes. A group
// box keeps its caption in "title"; the others are read through their "text" property, and an
// object without that property yields an empty string and fails the comparison.
void TestToneEditor::subPageTexts()
{
    QFETCH(QString, object);
    QFETCH(QString, text);

    SubPage sub;
    QObject *found = sub.page.findChild<QObject *>(object);
    QVERIFY(found);
    if (auto *group = qobject_cast<QGroupBox *>(found))
        QCOMPARE(group->title(), text);
    else
        QCOMPARE(found->property("text").toString(), text);
}

// The position in the list is the stored value: the seeded 3 selects the fourth item, "Piano3",
// after "OFF" at 0. Reordering the items would change what stored tones mean.
void TestToneEditor::stretchTuningItems()
{
    SubPage sub;
    auto *box = sub.child<QComboBox>("stretchTuning");
    QCOMPARE(itemTexts(box), QStringList({"OFF", "Piano1", "Piano2", "Piano3", "Piano4", "Piano5", "E.Piano1", "E.Piano2"}));
    QCOMPARE(box->currentText(), QStringLiteral("Piano3"));
}

void TestToneEditor::panModeHiddenButLoaded()
{
    SubPage sub;
    // Shown first because isVisible() is false for all children of a page that is not shown;
    // without this the check on the hidden group would pass whatever its state.
    sub.page.show();
    auto *group = sub.child<QGroupBox>("groupBoxPanMode");
    auto *dynamicPan = sub.child<kub::IlluminatedSwitchButton>("dynamicPan");
    QVERIFY(!group->isVisible());
    QVERIFY(dynamicPan->state());

    // A load (here: values stored without the page) reaches the hidden switches on the next reload.
    sub.container->setValue(0, 75, {}, 0, false);
    // The value comes first and the parameter number second: this stores 1 in parameter 76. Both
    // switches get the opposite of their seeded state (75 goes from 1 to 0, 76 from 0 to 1), so
    // each has to follow the reload to pass.
    sub.container->setValue(1, 76, {}, 0, false);
    sub.page.reloadAllParts();
    QVERIFY(!group->isVisible());
    QVERIFY(!dynamicPan->state());
    QVERIFY(sub.child<kub::IlluminatedSwitchButton>("postDSP")->state());
    // The values went into this page's container alone, so the instrument still holds the seeded
    // ones and nothing has to be put back.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestToneEditor::dspWindowButton()
{
    SubPage sub;
    sub.page.show();
    auto *button = sub.child<QPushButton>("dspEditButton");
    // value(0) gives null for an empty list where at(0) would assert, so a page without child
    // editors fails at the check below and does not abort the run.
    QWidget *window = sub.page.childEditors().value(0);
    QVERIFY(window);
    QVERIFY(window->isWindow());
    QVERIFY(!window->isVisible());
    QVERIFY(button->isEnabled());

    // The button is disabled as long as its window is open and enabled again by the window's
    // closing, so the same window cannot be asked for twice.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(window->isVisible());
    QVERIFY(!button->isEnabled());

    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(button->isEnabled());
}

void TestToneEditor::envelopeKnobsUnbound()
{
    SubPage sub;
    const QStringList knobs{"pitchAttackTime", "pitchAttackLevel", "pitchReleaseTime", "pitchReleaseLevel",
                            "filterAttackTime", "filterDecayTime", "filterReleaseTime", "filterInitLevel",
                            "filterAttackLevel", "filterDecayLevel", "filterReleaseLevel", "ampAttackTime",
                            "ampDecayTime", "ampReleaseTime", "ampInitLevel", "ampAttackLevel", "ampDecayLevel"};
    // A copy taken before the knobs move. Comparing the whole content afterwards catches a knob
    // bound to any parameter, not just to a likely one.
    const QMap<QString, QString> before = sub.container->data();
    for (const QString &name : knobs) {
        auto *knob = sub.child<QDial>(name);
        QVERIFY2(knob, qPrintable(name));
        // Moves the knob away from its present value, because setting a QDial to the value it
        // already has emits no valueChanged and would not exercise a binding.
        knob->setValue(knob->value() + 5);
    }
    QCOMPARE(sub.container->data(), before);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(sub.page.undoBuffer()->items().size(), 1); // the null item alone
}

// Follows one click through to the instrument. Legato is seeded with 1, so the click turns it off
// and a single write of 0 goes out, addressed to the Work tone the container was located on. The
// container has to hold the same 0 as the instrument.
void TestToneEditor::subPageChangeWritesOnce()
{
    SubPage sub;
    sub.page.show();
    QTest::mouseClick(sub.child<QAbstractButton>("legato"), Qt::LeftButton);

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].category, int(PS::Tone));
    QCOMPARE(writes[0].memType, int(PS::Work));
    QCOMPARE(writes[0].number, kArea);
    QCOMPARE(writes[0].psId, 95);
    QCOMPARE(writes[0].value, 0);
    QCOMPARE(sub.container->value(95, {}, 0), 0u);
    // Put the instrument back for the cases after this one.
    seedInstrument({{95, 1}});
    takeParameterWrites(*instrument_);
}

// The expected texts stand in the order of the list in keyOffDepths: parameters 45, 43 and 47. The
// first two show the stored number as it is. The KFF depth shows it less 64, so a stored 127 reads
// 63 and a stored 0 reads -64.
void TestToneEditor::keyOffDepths_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("shown"); // TVF, TVA, KFF

    QTest::newRow("default 127") << "127" << QStringList{"127", "127", "63"};
    QTest::newRow("0") << "0" << QStringList{"0", "0", "-64"};
}

// Stores the same string in three parameters, reloads, and collects what each dial displays for
// it.
void TestToneEditor::keyOffDepths()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);

    SubPage sub;
    const QList<QPair<uint, const char *>> depths{{45, "tvfKeyOffDepth"}, {43, "tvaKeyOffDepth"}, {47, "kffKeyOffDepth"}};
    for (const auto &[psId, name] : depths)
        sub.container->setValueString(stored, psId, {}, 0, false);
    sub.page.reloadAllParts();
    QStringList texts;
    QList<int> centres;
    for (const auto &[psId, name] : depths) {
        auto *dial = sub.child<EditorPartsDial2>(name);
        texts << dial->valueText(dial->value());
        centres << dial->centerValue();
    }
    QCOMPARE(texts, shown);
    // The TVF and TVA dials are centred on 0, where their range starts. The KFF dial shows signed
    // numbers and so needs its centre elsewhere.
    QCOMPARE(centres.mid(0, 2), QList<int>({0, 0}));
    QVERIFY(centres[2] != 0);
}

// Starts from the seeded 90. One key press has to give one write of 91, and undo has to send 90
// back to the instrument as well as restore the dial. The values are asked of the instrument
// directly, because the container alone would not show that the undo was sent. The case ends with
// the seeded level in place.
void TestToneEditor::levelTurnedAndUndone()
{
    SubPage sub;
    auto *level = sub.child<EditorPartsDial2>("level");
    QCOMPARE(level->value(), 90);
    QTest::keyClick(level, Qt::Key_Up);
    QCOMPARE(level->value(), 91);

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, 41);
    QCOMPARE(writes[0].value, 91);
    bool ok = false;
    auto *communicator = kub::ted::data::keyboardCommunicatorTed();
    QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_LEVEL, 0, kArea, {}, PS::Work, &ok), 91);

    sub.page.undoCurrentData();
    QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_LEVEL, 0, kArea, {}, PS::Work, &ok), 90);
    QVERIFY(ok);
    QCOMPARE(level->value(), 90);
}

// A stored 15 shows the wave of the key-on timbre, read from that timbre's area of the instrument;
// the tone keeps its 15.
void TestToneEditor::timbreWaveOfStoredFifteen()
{
    // The tone points at Piano preset area 3: parameter 1, the key-on timbre type, is 1 and
    // parameter 2, the key-on timbre number, is 3. It lies in an area of its own, so the stored
    // 15s do not reach the cases that read kArea.
    constexpr int kPianoArea = 3;
    constexpr int kToneArea = kArea + 1;
    auto *communicator = kub::ted::data::keyboardCommunicatorTed();
    // Looks the parameter number up by its name. The result is dereferenced unchecked, so the name
    // has to exist in the Piano category.
    const auto pianoWave = [](const char *name) {
        return int(*kub::skpr::sysex::PsFindParameterId(PS::Piano, QLatin1String(name)));
    };
    // The two waves get different values, 2 and 4, so that a page that swapped the vibrato and the
    // amplitude wave would fail.
    communicator->sendParameterValue(PS::Piano, pianoWave("PIANO_LFO_VIB_WAVE"), 2, 0, kPianoArea, {}, PS::Preset);
    communicator->sendParameterValue(PS::Piano, pianoWave("PIANO_LFO_LFO_WAVE"), 4, 0, kPianoArea, {}, PS::Preset);
    for (const auto &[psId, value] : QList<QPair<uint, int>>{{52, 15}, {59, 15}, {1, 1}, {2, kPianoArea}})
        communicator->sendParameterValue(PS::Tone, int(psId), value, 0, kToneArea, {}, PS::Work);
    takeParameterWrites(*instrument_);

    SubPage sub(kToneArea);
    // The named widget is only the holder; the wave selector is found inside it, and the index in
    // its list is the wave number shown.
    const auto shownWave = [&](const QString &holder) {
        return sub.child<QWidget>(holder)->findChild<LFOWaveSelectWidget *>()->waveList()->currentIndex();
    };
    QCOMPARE(shownWave(QStringLiteral("lfoVibWave")), 2);
    QCOMPARE(shownWave(QStringLiteral("lfoAmpWave")), 4);
    QCOMPARE(sub.container->valueString(52, {}, 0), QStringLiteral("15"));
    QCOMPARE(sub.container->valueString(59, {}, 0), QStringLiteral("15"));
    // The record was emptied after the seeding, so this covers building, reading and showing the
    // page: replacing 15 by the timbre's wave for display must not send that wave to the
    // instrument.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

// The page ----------------------------------------------------------------------------------

void TestToneEditor::pageBindings_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("className");
    QTest::addColumn<uint>("psId");

    const char *check = "kub::ted::gui::EditorPartsCheckBox";
    const char *dial = "kub::ted::gui::EditorPartsDial2";
    const char *combo = "kub::ted::gui::EditorPartsComboBox";
    const char *lookup = "kub::ted::gui::LookupComboBox";
    QTest::newRow("name") << 0 << "kub::ted::gui::DataNameLineEdit" << 0u;
    QTest::newRow("sysFxOverride") << 1 << check << 48u;
    QTest::newRow("keyOnTimbreType") << 2 << combo << 1u;
    QTest::newRow("keyOnTimbreNumber") << 3 << "kub::ted::gui::PsLookupComboBox" << 2u;
    QTest::newRow("keyOffTimbreType") << 4 << combo << 19u;
    QTest::newRow("keyOffTimbreNumber") << 5 << "kub::ted::gui::PsLookupComboBox" << 20u;
    QTest::newRow("pronounceKeyOff") << 6 << check << 37u;
    QTest::newRow("keyOffVelocitySelector") << 7 << dial << 38u;
    QTest::newRow("hammerResponseEnable") << 8 << check << 81u;
    QTest::newRow("hammerResponseTable") << 9 << dial << 82u;
    QTest::newRow("hammerResponseTouchTable") << 10 << lookup << 83u;
    QTest::newRow("lidSimulatorEnable") << 11 << check << 84u;
    QTest::newRow("lidSimulatorTable") << 12 << dial << 85u;
    QTest::newRow("lidSimulatorDepth") << 13 << dial << 86u;
    QTest::newRow("damperResonanceEnable") << 14 << check << 88u;
    QTest::newRow("damperResonanceDepth") << 15 << dial << 90u;
    QTest::newRow("damperResonanceNoiseEnable") << 16 << check << 92u;
    QTest::newRow("stringResonanceEnable") << 17 << check << 89u;
    QTest::newRow("stringResonanceDepth") << 18 << dial << 91u;
    QTest::newRow("ResonatorNumber") << 19 << dial << 87u;
    QTest::newRow("exttblNum") << 20 << dial << 71u;
    QTest::newRow("exttblType") << 21 << dial << 72u;
}

// Checks one bound part for each row, as subPageBindings does, but compares numbers and not texts:
// the shown string is turned back into a value by the container. Parameter 0, the name, is the
// exception, since a single value would cover just its first character.
void TestToneEditor::pageBindings()
{
    QFETCH(int, order);
    QFETCH(QString, className);
    QFETCH(uint, psId);

    TonePage tone(PS::Work, kArea, true);
    const QList<EditorPartsMixin *> parts = tone.page.parts();
    QCOMPARE(parts.size(), 22);
    QWidget *widget = parts.at(order)->widget();
    QCOMPARE(widget->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(EditorWidgetBase::partPsId(widget), psId);
    QCOMPARE(EditorWidgetBase::partPsBlock(widget), kub::skpr::sysex::BlockNumber());
    // The name is one character per element.
    if (psId == 0)
        QCOMPARE(parts.at(order)->valueString(), kToneName);
    else // a dial shows the number of an item
        QCOMPARE(tone.container->valueFromString(parts.at(order)->valueString(), psId, {}, 0),
                 tone.container->value(psId, {}, 0));
    // The sub-page follows the page's own parts, the windows first.
    QCOMPARE(tone.page.childEditors().size(), 9);
    QVERIFY(qobject_cast<ToneEditorWidgetSub *>(tone.page.childEditors().last()));
}

void TestToneEditor::pageTexts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");

    QTest::newRow("velocity note") << "label_2" << "      0: Off 1: On 2: Both";
    QTest::newRow("sync part") << "label_50" << "Sync\nPart";
    QTest::newRow("noise enable") << "sysFxOverrideLabel_8" << "Noise \nEnable";
    QTest::newRow("send to work") << "pronounceKeyOffLabel_2" << "Send Data to Work Data";
    QTest::newRow("timbre number") << "timbreNumberLabel_2" << "Timbre #";
    QTest::newRow("develop") << "developGroupBox" << "Develop Parameter";
    QTest::newRow("publish") << "groupBox_8" << "Publish Parameter";
    QTest::newRow("key-off pitch") << "keyOffPitchEnvButton" << "Pitch";
}

// The captions do not depend on the tone's values, so the page is built without reading the
// instrument. The last check holds for each row: the switch for mirroring to Work is on when a
// page opens.
void TestToneEditor::pageTexts()
{
    QFETCH(QString, object);
    QFETCH(QString, text);

    TonePage tone(PS::Work, kArea, false);
    QObject *found = tone.page.findChild<QObject *>(object);
    QVERIFY(found);
    if (auto *group = qobject_cast<QGroupBox *>(found))
        QCOMPARE(group->title(), text);
    else
        QCOMPARE(found->property("text").toString(), text);
    QVERIFY(tone.child<QCheckBox>("sendDataToWork")->isChecked());
}

// Page and sub-page side by side fit the width of a 1280 pixel screen, less a window's frame and
// a vertical scroll bar, without scrolling sideways.
void TestToneEditor::pageFitsASmallScreen()
{
    constexpr int kScreenWidth = 1280;
    constexpr int kFrameAndScrollBar = 40;
    TonePage tone(PS::Preset, 12, true);
    tone.page.show();
    // Measures the scroll area's content. The scroll area itself can shrink below it by showing a
    // scroll bar, so its own size would say nothing. The limit is 1280 - 40 = 1240 pixels.
    const int width = tone.child<QScrollArea>("scrollArea")->widget()->minimumSizeHint().width();
    QVERIFY2(width <= kScreenWidth - kFrameAndScrollBar, qPrintable(QString::number(width)));
}

// The eight windows, key-on then key-off, each KFF, TVF, TVA, pitch; then the sub-page, alone and
// without margins in its place.
void TestToneEditor::childEditorsInOrder()
{
    TonePage tone(PS::Work, kArea, false);
    const QList<std::type_index> expected{typeid(ToneKffEnvelopeEditorWidget),
                                          typeid(ToneTvfEnvelopeEditorWidget),
                                          typeid(ToneTvaEnvelopeEditorWidget),
                                          typeid(TonePitchEnvelopeEditorWidget),
                                          typeid(ToneKeyOffKffEnvelopeEditorWidget),
                                          typeid(ToneKeyOffTvfEnvelopeEditorWidget),
                                          typeid(ToneKeyOffTvaEnvelopeEditorWidget),
                                          typeid(ToneKeyOffPitchEnvelopeEditorWidget),
                                          typeid(ToneEditorWidgetSub)};
    QList<std::type_index> adopted;
    // typeid on the dereferenced pointer gives the class the object really has, not
    // EditorWidgetBase, so two windows in swapped places are noticed.
    for (const EditorWidgetBase *child : tone.page.childEditors())
        adopted << typeid(*child);
    QVERIFY(adopted == expected);
    auto *place = tone.child<QWidget>("publishWidget");
    QCOMPARE(tone.page.childEditors().last()->parentWidget(), place);
    QCOMPARE(place->layout()->count(), 1);
    QCOMPARE(place->layout()->contentsMargins(), QMargins());
    QCOMPARE(place->contentsMargins(), QMargins());
}

// The tone number is the area plus a start that depends on the memory type. From the rows: Preset
// starts at 0 (12 gives 12), User at 370 (5 gives 375), Preset2 at 720 (0 gives 720) and Work at
// 880 (5 gives 885). "syncIndex" counts from 0, so part 3 is index 2.
void TestToneEditor::partAssignment_data()
{
    QTest::addColumn<PS::MemType>("memType");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("syncIndex");
    QTest::addColumn<int>("toneNumber");

    QTest::newRow("work 5, part 3") << PS::Work << 5 << 2 << 885;
    QTest::newRow("preset2 0") << PS::Preset2 << 0 << 0 << 720;
    QTest::newRow("preset 12, part 16") << PS::Preset << 12 << 15 << 12;
    QTest::newRow("user 5") << PS::User << 5 << 0 << 375;
}

void TestToneEditor::partAssignment()
{
    QFETCH(PS::MemType, memType);
    QFETCH(int, area);
    QFETCH(int, syncIndex);
    QFETCH(int, toneNumber);

    // Set before the page is built, because the reload that ends TonePage's constructor is what
    // sends the assignment.
    syncPartSetting() = syncIndex;
    TonePage tone(memType, area, false);
    const QList<ParameterWrite> assigned = partAssignments(takeParameterWrites(*instrument_));
    QCOMPARE(assigned.size(), 1);
    // The assignment goes to the Work stage setting in area 0 whatever memory the tone itself is
    // in; the part is given as the block number and the tone as the value.
    QCOMPARE(assigned[0].memType, int(PS::Work));
    QCOMPARE(assigned[0].number, 0);
    QCOMPARE(assigned[0].blocks.value(0), quint16(syncIndex));
    QCOMPARE(assigned[0].index, 0);
    QCOMPARE(assigned[0].value, toneNumber);
    // The simulator keeps it in its Work stage setting.
    bool ok = false;
    QCOMPARE(kub::ted::data::keyboardCommunicatorTed()->requestParameterValue(
                 PS::Patch, 225, 0, 0, {quint16(syncIndex)}, PS::Work, &ok),
             toneNumber);
    QVERIFY(ok);
}

// The counterpart of reloadMarksTheToneChanged. The same reload of a busy container sends no part
// assignment and leaves parameter 74 at the "0" stored beforehand.
void TestToneEditor::busyReloadSendsNothing()
{
    TonePage tone(PS::Work, kArea, false);
    tone.container->setValueString(QStringLiteral("0"), 74, {}, 0, false);
    takeParameterWrites(*instrument_);
    tone.container->beginBusy();
    tone.page.reloadAllParts();
    tone.container->endBusy();
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(tone.container->valueString(74, {}, 0), QStringLiteral("0"));
}

// Parameter 74 is set to "0" first, so that the "1" found afterwards must come from the reload.
// The change is announced once through parameterChanged, but it stays in the container: the single
// write allowed below is the part assignment.
void TestToneEditor::reloadMarksTheToneChanged()
{
    TonePage tone(PS::Work, kArea, false);
    tone.container->setValueString(QStringLiteral("0"), 74, {}, 0, false);
    takeParameterWrites(*instrument_);
    QSignalSpy changes(&tone.page, SIGNAL(parameterChanged(uint,QString)));

    tone.page.reloadAllParts();
    QCOMPARE(tone.container->valueString(74, {}, 0), QStringLiteral("1"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toUInt(), 74u);
    QCOMPARE(changes[0][1].toString(), QStringLiteral("1"));
    // Only the part assignment goes out.
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, 225);
}

void TestToneEditor::syncPart()
{
    {
        // The inner block destroys the first page, so the second one can know the chosen part only
        // from the setting.
        TonePage tone(PS::Work, kArea, false);
        auto *box = tone.child<QComboBox>("syncPartCombobox");
        QCOMPARE(box->count(), 16);
        QCOMPARE(box->currentText(), QStringLiteral("1"));
        box->setCurrentIndex(15);
        QCOMPARE(syncPartSetting().toInt(), 15);
    }
    TonePage later(PS::Work, kArea, false);
    auto *box = later.child<QComboBox>("syncPartCombobox");
    QCOMPARE(box->currentText(), QStringLiteral("16"));
    syncPartSetting() = 3; // not what is shown: choosing the shown part must leave it
    // Index 15 is already selected, and a QComboBox emits no change for that, so the 3 put into
    // the setting behind the page's back has to survive.
    box->setCurrentIndex(15);
    QCOMPARE(syncPartSetting().toInt(), 3);
}

// Mirroring adds a second write for Preset and Preset2 tones when the box is checked. User and
// Work tones get the one write to their own area even with the box checked.
void TestToneEditor::mirrorToWork_data()
{
    QTest::addColumn<PS::MemType>("memType");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<int>("writeCount");

    QTest::newRow("preset, unchecked") << PS::Preset << false << 1;
    QTest::newRow("preset, checked") << PS::Preset << true << 2;
    QTest::newRow("preset2, checked") << PS::Preset2 << true << 2;
    QTest::newRow("user, checked") << PS::User << true << 1;
    QTest::newRow("work, checked") << PS::Work << true << 1;
}

void TestToneEditor::mirrorToWork()
{
    QFETCH(PS::MemType, memType);
    QFETCH(bool, mirror);
    QFETCH(int, writeCount);

    constexpr int kToneArea = 4;
    TonePage tone(memType, kToneArea, false);
    tone.child<QCheckBox>("sendDataToWork")->setChecked(mirror);
    // Drops the part assignment sent when the page was built, so that writes[0] is the click's
    // own.
    takeParameterWrites(*instrument_);

    tone.child<QCheckBox>("pronounceKeyOff")->click();
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), writeCount);
    // The write to the tone's own area comes first and the mirrored one second. The mirror goes to
    // Work area 0 with the same parameter and value, whatever area the tone has; here the tone is
    // in area 4.
    QCOMPARE(writes[0].memType, int(memType));
    QCOMPARE(writes[0].number, kToneArea);
    QCOMPARE(writes[0].psId, 37);
    if (writeCount == 2) {
        QCOMPARE(writes[1].category, int(PS::Tone));
        QCOMPARE(writes[1].memType, int(PS::Work));
        QCOMPARE(writes[1].number, 0);
        QCOMPARE(writes[1].psId, 37);
        QCOMPARE(writes[1].value, writes[0].value);
    }
    // The instrument keeps the value in the tone's own area (and the mirror's in Work area 0).
    bool ok = false;
    auto *communicator = kub::ted::data::keyboardCommunicatorTed();
    QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_TRIGGER_PRONOUNCE, 0, kToneArea, {}, memType, &ok),
             writes[0].value);
    QVERIFY(ok);
    if (writeCount == 2)
        QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_TRIGGER_PRONOUNCE, 0, 0, {}, PS::Work, &ok),
                 writes[0].value);
    takeParameterWrites(*instrument_);

    // A send of another category that reaches the page is never mirrored.
    emit tone.container->sent(PS::Patch, 225, {}, 0);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestToneEditor::timbreNumberFollowsType()
{
    TonePage tone(PS::Work, kArea, false);
    tone.container->setValueString(QStringLiteral("Drum"), 1, {}, 0, false);
    tone.page.reloadAllParts();
    auto *number = tone.child<PsLookupComboBox>("keyOnTimbreNumber");
    QCOMPARE(tone.child<QComboBox>("keyOnTimbreType")->currentText(), QStringLiteral("Drum"));

    // The settings name no list files here and none lies where a new settings file would name
    // it: each list is one empty slot per area, read only, and an empty slot shows its number.
    const auto drum = kub::skpr::sysex::PsGetCategoryInfo(PS::Drum);
    // The list has three stretches: the Preset slots, the names of the preset areas, and the
    // Preset2 slots. An empty slot shows its index in the whole list, which is why the numbers of
    // the last stretch start at twice the preset count.
    QStringList expected;
    for (int i = 0; i < drum.preset.count; ++i)
        expected << QString::number(i);
    for (int i = 0; i < drum.preset.count; ++i)
        expected << QStringLiteral("DrumPresetData%1").arg(i);
    for (int i = 0; i < drum.preset2.count; ++i)
        expected << QString::number(2 * drum.preset.count + i);
    QCOMPARE(itemTexts(number), expected);
    QCOMPARE(number->category, int(PS::Drum));
    QVERIFY(!QFile::exists(kub::ted::data::EditorSettings::categoryValue(PS::Drum, 1).toString()));

    QSignalSpy asked(&tone.page, SIGNAL(otherEditorRequired(int,QString)));
    // Index preset.count + 1 is the second entry of the middle stretch, so the request has to
    // carry the name "DrumPresetData1" along with the category the box currently lists.
    number->setCurrentIndex(drum.preset.count + 1);
    number->onTrigger();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toInt(), int(PS::Drum));
    QCOMPARE(asked[0][1].toString(), QStringLiteral("DrumPresetData1"));
    // The key-off box asks too.
    tone.child<PsLookupComboBox>("keyOffTimbreNumber")->onTrigger();
    QCOMPARE(asked.size(), 2);
    // The key-off type was not touched and is still Melody, which shows that the two boxes keep
    // separate categories.
    QCOMPARE(asked[1][0].toInt(), int(PS::Melody));
}

// Calls the slot with the type in lower case. The list is found regardless of case and is filled
// with the LayerTone names, with the first preset area's name right after the Preset slots. The
// box's category, however, stays at its former value for this spelling.
void TestToneEditor::timbreTypeMatchedWithoutCase()
{
    TonePage tone(PS::Work, kArea, false);
    auto *number = tone.child<PsLookupComboBox>("keyOnTimbreNumber");
    const int categoryBefore = number->category;
    tone.container->setValueString(QStringLiteral("layertone"), 1, {}, 0, false);
    tone.page.reloadKeyOnTimbreNumberWidget(QStringLiteral("layertone"));

    const auto layerTone = kub::skpr::sysex::PsGetCategoryInfo(PS::LayerTone);
    QCOMPARE(number->count(), 2 * layerTone.preset.count + layerTone.preset2.count);
    QCOMPARE(number->itemText(layerTone.preset.count), QStringLiteral("LayerTonePresetData0"));
    QCOMPARE(number->category, categoryBefore);
}

// Each row gives the two files' texts and the names that must result, in the order preset list,
// preset areas, Preset2 list. Patch has no preset areas, so its names are just the lines of the
// files, and two empty files give an empty list. "Solo\r\n" checks that the carriage return is not
// kept in the name.
void TestToneEditor::timbreNumberNames_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("presetList"); // the file's text; "-": the settings name no file
    QTest::addColumn<QString>("preset2List");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("no preset areas, two empty lists") << int(PS::Patch) << "" << "" << QStringList();
    QTest::newRow("no preset areas, two lists")
        << int(PS::Patch) << "Stage A\nStage B\n" << "Stage C\n" << QStringList{"Stage A", "Stage B", "Stage C"};
    QTest::newRow("preset areas between the lists")
        << int(PS::LMMelody) << "Lead\n" << "Solo\r\n" << QStringList{"Lead", "LMMelodyPresetData0", "Solo"};
    QTest::newRow("a list the settings do not name")
        << int(PS::LMMelody) << "-" << "Solo\n" << QStringList{"0", "LMMelodyPresetData0", "Solo"};
}

void TestToneEditor::timbreNumberNames()
{
    QFETCH(int, category);
    QFETCH(QString, presetList);
    QFETCH(QString, preset2List);
    QFETCH(QStringList, names);

    // The rows assume no preset area for Patch and one for LMMelody. Checking it here makes a
    // changed category table fail with its own message and not as a puzzling difference in the
    // names.
    QCOMPARE(kub::skpr::sysex::PsGetCategoryInfo(PS::Category(category)).preset.count, category == PS::Patch ? 0 : 1);
    QTemporaryDir folder;
    const QList<QPair<int, QString>> lists{{kub::ted::data::EditorSettings::PresetList, presetList},
                                           {kub::ted::data::EditorSettings::Preset2List, preset2List}};
    for (const auto &[kind, text] : lists) {
        // Leaves the setting empty, as cleanup() left it. The slot is then filled with its number,
        // hence "0" as the first name in the last row.
        if (text == QLatin1String("-"))
            continue;
        // The file object closes at the end of each pass of the loop, so the text is on disk
        // before the names are read. The folder lasts until the end of the function.
        QFile file(folder.filePath(QString::number(kind) + QStringLiteral(".lst")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
        listSetting(category, kind) = file.fileName();
    }
    QCOMPARE(ToneParameterNameDelegate::timbreNumberNames(category), names);
}

// The number box lists the names of the list files the settings name; every reload of the lists
// reads them again.
void TestToneEditor::timbreNamesFromListFiles()
{
    QTemporaryDir folder;
    // Writes one list file and points the setting at it. Opening with WriteOnly truncates, so a
    // second call for the same kind replaces the old lines and does not add to them.
    const auto writeList = [&](int kind, const QByteArray &text) {
        QFile file(folder.filePath(QString::number(kind) + QStringLiteral(".lst")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        listSetting(PS::Drum, kind) = file.fileName();
    };
    writeList(kub::ted::data::EditorSettings::PresetList, "Kit A\nKit B\n");
    writeList(kub::ted::data::EditorSettings::Preset2List, "Kit X\n");

    TonePage tone(PS::Work, kArea, false);
    tone.container->setValueString(QStringLiteral("Drum"), 1, {}, 0, false);
    tone.container->setValueString(QStringLiteral("Kit B"), 2, {}, 0, false);
    tone.page.reloadAllParts();
    auto *number = tone.child<PsLookupComboBox>("keyOnTimbreNumber");
    QStringList expected{"Kit A", "Kit B"};
    for (int i = 0; i < kub::skpr::sysex::PsGetCategoryInfo(PS::Drum).preset.count; ++i)
        expected << QStringLiteral("DrumPresetData%1").arg(i);
    expected << "Kit X";
    QCOMPARE(itemTexts(number), expected);
    QCOMPARE(number->currentText(), QStringLiteral("Kit B"));
    // "Kit B" is the second line of the preset list, so the name stands for the number 1.
    QCOMPARE(tone.container->value(2, {}, 0), 1u);

    writeList(kub::ted::data::EditorSettings::PresetList, "Kit C\n");
    // Reads the files again; reloadAllParts() then shows the values on the new lists. The preset
    // list shrank from two lines to one, so "Kit C" is the first item and the count is one lower
    // than before.
    tone.page.reloadListsRecursively();
    tone.page.reloadAllParts();
    QCOMPARE(number->itemText(0), QStringLiteral("Kit C"));
    QCOMPARE(number->count(), expected.size() - 1);
}

// A stored number no item stands for: one trace, and the parts after the box are reloaded.
void TestToneEditor::numberBoxThatCannotShowTraces()
{
    TonePage tone(PS::Work, kArea, false);
    tone.container->setValueString(QStringLiteral("9999"), 2, {}, 0, false);
    // pronounceKeyOff comes after the number box in the page's order of parts (6 against 3). Its
    // check mark at the end therefore shows that the reload went on past the box that could not
    // show 9999.
    tone.container->setValueString(QStringLiteral("1"), 37, {}, 0, false);
    TraceLines traces;
    tone.page.reloadAllParts();
    const QStringList failed = TraceLines::lines().filter(QStringLiteral("Failed to Set Value: "));
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0].contains(QStringLiteral("9999")), qPrintable(failed[0]));
    QVERIFY(tone.child<QCheckBox>("pronounceKeyOff")->isChecked());
}

// Two situations for each box: a number that exists in both lists is kept, and one past the end of
// the Drum list becomes 0. "beyond" is the last item of the Melody list, and the check on it makes
// sure that the Melody list is longer than the Drum list; otherwise the last two rows would not
// test the fallback.
void TestToneEditor::timbreTypeChange_data()
{
    QTest::addColumn<QString>("typeBox");
    QTest::addColumn<uint>("storedNumber"); // of the Melody timbre before the change
    QTest::addColumn<uint>("writtenNumber");

    const auto melody = kub::skpr::sysex::PsGetCategoryInfo(PS::Melody);
    const auto drum = kub::skpr::sysex::PsGetCategoryInfo(PS::Drum);
    const uint drumNames = uint(2 * drum.preset.count + drum.preset2.count);
    const uint beyond = uint(2 * melody.preset.count + melody.preset2.count) - 1;
    QVERIFY(beyond >= drumNames);
    QTest::newRow("key on, the Drum list holds the number") << "keyOnTimbreType" << 3u << 3u;
    QTest::newRow("key off, the Drum list holds the number") << "keyOffTimbreType" << 3u << 3u;
    QTest::newRow("key on, beyond the Drum list") << "keyOnTimbreType" << beyond << 0u;
    QTest::newRow("key off, beyond the Drum list") << "keyOffTimbreType" << beyond << 0u;
}

// One type change: one type write, one number write of a value the new list defines, a number
// box that shows the stored item, and one undo entry that puts both back.
void TestToneEditor::timbreTypeChange()
{
    QFETCH(QString, typeBox);
    QFETCH(uint, storedNumber);
    QFETCH(uint, writtenNumber);
    const bool keyOn = typeBox.startsWith(QLatin1String("keyOn"));
    const uint typeId = keyOn ? TONE_TONE_KEYON_TIMBRE_TYPE : TONE_TONE_KEYOFF_TIMBRE_TYPE;
    const uint numberId = keyOn ? TONE_TONE_KEYON_TIMBRE_NUM : TONE_TONE_KEYOFF_TIMBRE_NUM;

    TonePage tone(PS::Work, kArea, false);
    tone.container->setValue(storedNumber, numberId, {}, 0, false);
    tone.page.reloadAllParts();
    auto *number = tone.child<PsLookupComboBox>(keyOn ? "keyOnTimbreNumber" : "keyOffTimbreNumber");
    // The page was not read from the instrument, so the type is still Melody and the index in the
    // box equals the stored number.
    QCOMPARE(uint(number->currentIndex()), storedNumber);
    takeParameterWrites(*instrument_);
    TraceLines traces;

    tone.child<QComboBox>(typeBox)->setCurrentText(QStringLiteral("Drum"));
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // The number is written even when it stays the same, as with 3 in the first two rows, and it
    // follows the type: writes[0] is the type with 2 for Drum, writes[1] the number that is valid
    // for the new list.
    QCOMPARE(writes.size(), 2);
    QCOMPARE(uint(writes[0].psId), typeId);
    QCOMPARE(writes[0].value, 2);
    QCOMPARE(uint(writes[1].psId), numberId);
    QCOMPARE(uint(writes[1].value), writtenNumber);
    QCOMPARE(tone.container->value(numberId, {}, 0), writtenNumber);
    QCOMPARE(uint(number->currentIndex()), writtenNumber);
    QCOMPARE(number->currentText(), tone.container->valueString(numberId, {}, 0));
    QCOMPARE(tone.page.undoBuffer()->items().size(), 2); // the null item and this change

    tone.page.undoCurrentData();
    // One undo step is enough: type and number were recorded as one entry, and nothing is left to
    // undo after it. Two entries would leave the new type with the old number halfway.
    QVERIFY(!tone.page.canUndo());
    QCOMPARE(tone.container->valueString(typeId, {}, 0), QStringLiteral("Melody"));
    QCOMPARE(tone.container->value(numberId, {}, 0), storedNumber);
    QCOMPARE(uint(number->currentIndex()), storedNumber);
    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 2);
    // Undo also sends the type before the number. In the "beyond" rows the restored number has an
    // item only in the Melody list, so the box can show it again only once the type is back.
    QCOMPARE(uint(writes[1].value), storedNumber);

    tone.page.redoCurrentData();
    QCOMPARE(tone.container->valueString(typeId, {}, 0), QStringLiteral("Drum"));
    QCOMPARE(uint(number->currentIndex()), writtenNumber);
    QCOMPARE(number->category, int(PS::Drum));
    // Looks at the whole sequence of change, undo and redo: at no step may the number box be given
    // a value that its current list lacks.
    QCOMPARE(TraceLines::lines().filter(QStringLiteral("Failed to Set Value")), QStringList());
}

void TestToneEditor::lineSelectAnnounced()
{
    TonePage tone(PS::Work, kArea, false);
    // Stored before the spies exist, so the "0" below is a real change and the only one they see.
    tone.container->setValueString(QStringLiteral("1"), 40, {}, 0, false);
    QSignalSpy line(&tone.page, SIGNAL(dspLineSelectChanged(bool)));
    QSignalSpy others(&tone.page, SIGNAL(parameterChanged(uint,QString)));

    // Parameter 40 has a signal of its own with a bool. It must not be announced through
    // parameterChanged as well, or a listener to both would handle it twice.
    tone.container->setValueString(QStringLiteral("0"), 40, {}, 0, false);
    QCOMPARE(line.size(), 1);
    QCOMPARE(line[0][0].toBool(), false);
    QCOMPARE(others.size(), 0);

    // Another category's change is not announced.
    emit tone.container->changed(PS::Patch, 41, {}, 0);
    QCOMPARE(others.size(), 0);
}

// Goes through the eight buttons one at a time. Each must be enabled, open a window, stay disabled
// while it is open, and be enabled again once it is closed.
void TestToneEditor::envelopeWindowButtons()
{
    TonePage tone(PS::Work, kArea, false);
    tone.page.show();
    for (const char *name : {"kffEnvButton", "tvaEnvButton", "pitchEnvButton", "tvfEnvButton", "keyOffKffEnvButton",
                             "keyOffTvaEnvButton", "keyOffPitchEnvButton", "keyOffTvfEnvButton"}) {
        auto *button = tone.child<QPushButton>(name);
        QVERIFY2(button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(!button->isEnabled(), name);
        // The first eight child editors are the windows. The ninth is the sub-page, which is
        // visible along with the page and would otherwise be taken for an open window.
        const QList<EditorWidgetBase *> windows = tone.page.childEditors().mid(0, 8);
        // The buttons are listed in another order than the windows, so the opened window is found
        // by its visibility and not by its index. This works because each pass ends with all
        // windows closed.
        auto open = std::find_if(windows.cbegin(), windows.cend(), [](QWidget *w) { return w->isVisible(); });
        QVERIFY2(open != windows.cend(), name);
        (*open)->close();
        QVERIFY2(button->isEnabled(), name);
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return w->isVisible(); }));
    }
}

// Copies the tone, changes one parameter on the page and one on the sub-page, and pastes the copy
// back. Along the way it undoes and redoes the first change. The tone is read from the instrument
// so that the states before and after can be compared with what it holds.
void TestToneEditor::undoAndAllToneGroup()
{
    TonePage tone(PS::Work, kArea, true);
    auto *box = tone.child<QCheckBox>("sysFxOverride");
    const bool before = box->isChecked();

    // Copied through the hidden group, changed, pasted back.
    QAction *shared = tone.page.addContextAction({}, nullptr, nullptr);
    QCOMPARE(shared->property("CopyDataKey").toString(), QStringLiteral("All Tone"));
    QVERIFY(connect(shared, SIGNAL(triggered()), &tone.page, SLOT(copyData())));
    shared->trigger();
    disconnect(shared, nullptr, &tone.page, nullptr);

    box->click();
    takeParameterWrites(*instrument_);
    bool ok = false;
    auto *communicator = kub::ted::data::keyboardCommunicatorTed();
    QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_SYS_FX_SEND_OVERRIDE, 0, kArea, {}, PS::Work, &ok),
             int(!before));

    tone.page.undoCurrentData();
    QCOMPARE(box->isChecked(), before);
    QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_SYS_FX_SEND_OVERRIDE, 0, kArea, {}, PS::Work, &ok),
             int(before));

    tone.page.redoCurrentData();
    QCOMPARE(box->isChecked(), !before);
    // The group holds the sub-page's parameters too.
    auto *level = tone.child<EditorPartsDial2>("level");
    const int levelBefore = level->value();
    // One key press raises the level by 1. The paste thus has two changes to take back, and the
    // second belongs to a part of the sub-page.
    QTest::keyClick(level, Qt::Key_Up);
    QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_LEVEL, 0, kArea, {}, PS::Work, &ok),
             levelBefore + 1);

    // The paste has to restore both widgets and also send both old values to the instrument, which
    // is why each is checked in both places.
    tone.page.pasteByKey(QStringLiteral("All Tone"));
    QCOMPARE(box->isChecked(), before);
    QCOMPARE(level->value(), levelBefore);
    QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_SYS_FX_SEND_OVERRIDE, 0, kArea, {}, PS::Work, &ok),
             int(before));
    QCOMPARE(communicator->requestParameterValue(PS::Tone, TONE_TONE_LEVEL, 0, kArea, {}, PS::Work, &ok), levelBefore);
}

// The class with Q_OBJECT is defined in a source file and not in a header, so the moc output is
// included at the end, after the class; without it the meta-object would be undefined at link
// time.
TONALIS_TEST_MAIN(TestToneEditor)
#include "tst_toneeditor.moc"
