// The data operations of the parameter edit tabs against the simulated instrument: selection and
// the instrument's current area, reloads both ways, the edited mark and the page's one undo
// history, reset, and the root's wiring between the tabs. The tabs are the root's own, given
// small fixture pages (one bound slider per editor).

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <ped/gui/selector/EditDataSelector.h>

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AreaSwitchInfo.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/EditorPartsSlider.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/MessageTokens.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/TraceLines.h>

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace kub::ped::gui;
using namespace fixture;
using kub::skpr::gui::MessageDialog;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace PsParam = kub::skpr::sysex::PsParam;
using kub::skpr::sysex::BlockNumber;

namespace {

// The block number passed with these parameters differs: kZoneVolume takes the zone counted from 0
// ({0} or {1}), kOscReverb an oscillator ({0}), and kToneLevel an empty block. Reading one back
// needs the same block it was bound with.
constexpr uint kZoneVolume = PsParam::Patch::PATCH_PART_VOLUME;
constexpr uint kToneLevel = PsParam::Tone::TONE_TONE_LEVEL;
constexpr uint kOscReverb = PsParam::LayerTone::LAYERTONE_LAYERTONE_OSC_REVERB_SEND;

// An editor of one category with one slider bound to one parameter; it notes every change the
// root hands it.
class SliderEditor : public EditorWidgetBase
{
    Q_OBJECT

public:
    // The slider is declared last in the class, behind the private fields, so the members are
    // initialised in the order this list gives them. Moving its declaration up would change that
    // order.
    SliderEditor(int category, uint psId, const BlockNumber &block = {})
        : category_(category), psId_(psId), block_(block), slider(new kub::ted::gui::EditorPartsSlider(this))
    {
    }

    int category() const override { return category_; }
    // Binds the slider to parameter, block and index 0, the same triple stored() reads. The two
    // must stay alike, or the tests would compare the slider with another value.
    void setupEditor() override { registerParts(slider, psId_, block_, 0); }
    // Notes the key before handing the change on, whether or not this editor binds that parameter.
    // So a test can tell that a change reached an editor that shows something else.
    void applyPsDataChanged(PsDataContainer *changed, const QString &key) override
    {
        applied << key;
        appliedValues << changed->valueStringByKey(key);
        EditorWidgetBase::applyPsDataChanged(changed, key);
    }
    // Reads the data behind the page and not the slider. Tests compare it with slider->value() to
    // see that the page shows its data, and with the instrument to see that both hold the same.
    int stored() { return int(psDataContainer()->value(psId_, block_, 0)); }

    // The two lists run in parallel: appliedValues[i] is the value seen with applied[i]. A test
    // that looks values up by a key's position must clear both together.
    QStringList applied;
    QStringList appliedValues;

private:
    int category_;
    uint psId_;
    BlockNumber block_;

public:
    kub::ted::gui::EditorPartsSlider *slider;
};

// The root after its start-up, without the real page builders: the tests give its tabs pages.
class StartedRoot : public ParameterEditorRootWidget
{
    Q_OBJECT

public:
    StartedRoot() { initialized = true; }

    // findChild gives null for an unknown name and the callers use the result at once, so a tab
    // renamed in the root crashes the test here instead of failing a comparison.
    ParameterEditorWidget *tab(const char *name) { return findChild<ParameterEditorWidget *>(QLatin1String(name)); }
};

// Plays the user of the data selector: notes how it opened, then picks a row of the list.
class ScriptedSelector : public kub::ted::gui::EditorFormDialogs
{
public:
    // Stands in for the dialog's modal run without showing it, inside the click that opened the
    // selector. The notes are taken first, so they are valid for a cancelled choice too. The
    // result is the one the dialog sets when its own OK button is clicked.
    int exec(QDialog *dialog) override
    {
        ++opened;
        openedOnUser = dialog->findChild<QRadioButton *>(QStringLiteral("user"))->isChecked();
        // The dialog itself is never shown here, so isVisible() would be false for each child.
        // isVisibleTo() asks whether the button would appear once the dialog does.
        presetHidden = !dialog->findChild<QRadioButton *>(QStringLiteral("preset"))->isVisibleTo(dialog);
        if (row < 0)
            return QDialog::Rejected;
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("dataList"));
        list->setCurrentItem(list->topLevelItem(row));
        dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        return dialog->result();
    }

    // Row of the list counted from 0; a negative one cancels the dialog. It has to be set before
    // the click that opens the selector, as exec() runs within that click.
    int row = 0;
    int opened = 0;
    bool openedOnUser = false;
    bool presetHidden = false;
};

// The expected text comes from the keyboard info in force at the time of the call. A test that
// replaces currentKeyboardInfo must do so before asking for labels.
QString label(int category, int memType, int area)
{
    return kub::skpr::data::currentKeyboardInfo->dataNumberText(category, memType, area);
}

// The text of the selection button carries the whole state the tests look at: the name of the
// data, a leading "!" once it is edited, or "Not Selected".
QString dataLabel(QWidget *tab)
{
    return button(tab, "dataSelect")->text();
}

// The areas the bulk receives read: each is asked for its size once.
int areasReceived(const QStringList &traffic)
{
    // count() compares whole tokens, so a longer token that merely begins with this text is not
    // counted.
    return int(traffic.count(QStringLiteral("R0:176")));
}

} // namespace

// Qt Test runs initTestCase once, then init, the test and cleanup for each test function and each
// row of its _data function, and cleanupTestCase at the end. All tests share one simulated
// instrument and one communicator, so whatever a test changes there must be put back by init or
// cleanup.
class TestParameterEditData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Selection.
    void stageSettingSelectionTraffic();
    void failedSwitchNamesOnlyDataRead_data();
    void failedSwitchNamesOnlyDataRead();
    void zoneToneSelectionShowsOnTheStageSetting();
    void reselectingKeepsItsEdits();
    void systemSettingSwitchesNothing();
    void categoryWithoutPageFailsQuietly();

    // Reload.
    void reloadOnceAndOnlyChangesAnnounced();
    void reloadMenuActionsMoveTheData();
    void oldStageSettingIsCompletedUnsent();
    void reloadTakesTheInstrumentsMark_data();
    void reloadTakesTheInstrumentsMark();
    void sendingWithoutSelectionTakesAreaZero();
    void layerToneCompletionCopiesKeyFollow();

    // Marks and undo.
    void firstChangeReadsTheZonesTone();
    void pageUndoFollowsTheEditsInOrder();
    void editAfterUndoEndsRedoEverywhere();
    void broadcastReachesEveryTabRecordingNothing();
    void stageSettingChangeReloadsToneTabs_data();
    void stageSettingChangeReloadsToneTabs();
    void stageSettingEditLandsAndUndoes();

    // Reset.
    void resetRecallsWithTheFilterOff_data();
    void resetRecallsWithTheFilterOff();

    // Connections.
    void laterConnectionReloadsTheStageSetting();

private:
    void resetInstrument();
    // A page of the tab with the editors, each prepared for the area; the first page added is
    // shown.
    ParameterEditorPage *addPage(ParameterEditorWidget *tab, PS::Category category,
                                 kub::skpr::data::AreaSwitchInfo *areaSwitch, const QList<SliderEditor *> &editors,
                                 int area);
    SliderEditor *stagePage(StartedRoot &root);
    SliderEditor *tonePage(StartedRoot &root, int zone);
    QStringList boxes();

    // Lives for the whole run and must outlive communicator_, which is connected to its ports. The
    // communicator is a plain pointer to the singleton that cleanupTestCase deletes.
    std::unique_ptr<SimulatedInstrument> instrument_;
    kub::skpr::comm::KeyboardCommunicator *communicator_ = nullptr;
    // The presenter and the selector are made anew before each test, so boxes, answers and the
    // chosen row of one test don't reach the next.
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::shared_ptr<ScriptedSelector> selector_;
};

void TestParameterEditData::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = kub::skpr::comm::KeyboardCommunicator::instance();
    // The simulator offers one port name, used here for both directions. It must exist before this
    // call, which is why the instrument is created first.
    QVERIFY(communicator_->reconnectByNames(instrument_->portName(), instrument_->portName()));
    MessageDialog::createInstance();
    MessageDialog::setEnabledGlobally(true);
    kub::skpr::gui::WaitingNotifierWindow::setSuppressed(true);
}

void TestParameterEditData::init()
{
    QString model = QStringLiteral("QN-4T");
    // Set again before each test because reloadTakesTheInstrumentsMark replaces the global info
    // with that of another revision.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QVERIFY(kub::skpr::data::currentKeyboardInfo);
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    selector_ = std::make_shared<ScriptedSelector>();
    kub::ted::gui::EditorFormDialogs::set(selector_);
    resetInstrument();
}

// The faults are cleared here and not only in the tests, because a failing QVERIFY or QCOMPARE
// returns from the test at once and skips its own restoring lines. Otherwise one failure would
// leave the instrument silent for the tests that follow.
void TestParameterEditData::cleanup()
{
    kub::ted::gui::EditorFormDialogs::set(nullptr);
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    instrument_->setBulkSessionEnabled(true);
    instrument_->setUimModeStuck(false);
    if (!instrument_->isAttached())
        instrument_->attachPorts();
}

void TestParameterEditData::cleanupTestCase()
{
    // The communicator goes first, while the ports it is connected to still exist.
    delete communicator_;
    instrument_.reset();
}

void TestParameterEditData::resetInstrument()
{
    answerAgain(*instrument_);
    refillDemoMemory(*instrument_);
    // Stage settings of the current firmware's data version; the completion of older ones is
    // tested on its own.
    const int stages = int(kub::skpr::sysex::PsGetCategoryInfo(PS::Patch).user.count);
    // User areas are numbered from 0, so the loop covers 0 to stages - 1. The failed switch test
    // uses the same count as the first area that does not exist.
    for (int area = 0; area < stages; ++area)
        instrument_->setValue(PS::Patch, PS::User, area, PsParam::Patch::PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0, 1);
    // The Work area holds its own copy of the data and a reload reads that one, so raising the
    // version of the User areas alone would still have a reload complete the data.
    instrument_->setValue(PS::Patch, PS::Work, 0, PsParam::Patch::PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0, 1);
}

QStringList TestParameterEditData::boxes()
{
    // Lets pending events run first, so that a box raised from the event loop is in the list too.
    // The list holds the boxes since init() unless a test clears it, so a test that expects a box
    // and goes on must clear or skip it.
    QCoreApplication::processEvents();
    return presenter_->texts();
}

// The page becomes the parent of the editors and of the area switch, so they are deleted along
// with it and a test needs to free nothing. The area is the Work area the editors stand for: 0 for
// stage and system settings, the zone for tones.
ParameterEditorPage *TestParameterEditData::addPage(ParameterEditorWidget *tab, PS::Category category,
                                                    kub::skpr::data::AreaSwitchInfo *areaSwitch,
                                                    const QList<SliderEditor *> &editors, int area)
{
    auto *page = new ParameterEditorPage(tab);
    for (SliderEditor *editor : editors) {
        editor->setParent(page);
        tab->prepareEditor(editor, area);
        page->editors << editor;
    }
    areaSwitch->setParent(page);
    page->setCategory(category, areaSwitch);
    // The two lists belong together by position: the page and the category it is shown for.
    tab->setupPages({page}, {category});
    // Without the menu a click on the reload button reloads directly, which the tests of that
    // button need. The menu test sets it up again for itself.
    tab->removeReloadMenu();
    return page;
}

SliderEditor *TestParameterEditData::stagePage(StartedRoot &root)
{
    auto *editor = new SliderEditor(PS::Patch, kZoneVolume, {0});
    addPage(root.tab("tabPatch"), PS::Patch, new kub::skpr::data::PerformanceAreaSwitchInfo, {editor}, 0);
    return editor;
}

SliderEditor *TestParameterEditData::tonePage(StartedRoot &root, int zone)
{
    // The zone counts from 0 and serves as position in the root's list, zone index, area switch
    // and Work area alike. With zone 1 the tab edits Work tone 1, which belongs to the second
    // zone. The zone index is set before the editors are prepared.
    ParameterEditorWidget *tab = root.toneEditorWidgets().at(zone);
    tab->setZoneIndex(zone);
    auto *editor = new SliderEditor(PS::Tone, kToneLevel);
    addPage(tab, PS::Tone, new kub::skpr::data::ToneAreaSwitchInfo(PS::Tone, zone), {editor}, zone);
    return editor;
}

// Selection ------------------------------------------------------------------------------------

void TestParameterEditData::stageSettingSelectionTraffic()
{
    StartedRoot root;
    SliderEditor *editor = stagePage(root);
    ParameterEditorWidget *tab = root.tab("tabPatch");
    QSignalSpy switched(tab, SIGNAL(keyboardCurrentAreaChanged(kub::skpr::sysex::PS::Category,
                                                               kub::skpr::sysex::PS::MemType, int)));
    QSignalSpy resets(tab, SIGNAL(resetWidgetTabPosition()));
    // The third row stands for User area 2, as the rows follow the areas from 0. The signal's
    // third argument and the label below are checked against the same number.
    selector_->row = 2;

    button(tab, "dataSelect")->click();

    QVERIFY(selector_->openedOnUser);
    QVERIFY(selector_->presetHidden);
    QCOMPARE(dataLabel(tab), label(PS::Patch, PS::User, 2));
    QCOMPARE(switched.size(), 1);
    QCOMPARE(switched.at(0).at(2).toInt(), 2);
    QCOMPARE(resets.size(), 1);
    // The Work stage setting is stage setting 2, and the page shows it.
    QCOMPARE(editor->stored(), instrument_->value(PS::Patch, PS::User, 2, kZoneVolume, {0}, 0));
    QCOMPARE(editor->slider->value(), editor->stored());
    // Loading data is no edit: had the receive been recorded, the user could undo the selection's
    // values into those of the data shown before.
    QVERIFY(!button(tab, "undo")->isEnabled());
    // A token is R or W for a read or a write, the category, a colon and the parameter, with
    // "=value" after a write. Taking the messages also empties the record, so a later call sees
    // only what came after.
    const QStringList traffic = tokens(takeReceivedMessages(*instrument_));
    QString missing;
    const auto spec = [](int id) { return QStringLiteral("R42:%1").arg(id); };
    // Parameter 72 is read, set to 0 before the CC messages and written back after them. The value
    // of the last write depends on the demo data, so it is taken from the instrument and not
    // spelled out.
    QVERIFY2(inOrder(traffic,
                     {"R0:183", "W0:196=0", "R0:195", spec(48), spec(53), spec(72), "W42:72=0", "CC",
                      QStringLiteral("W42:72=%1").arg(instrument_->value(PS::Spec, PS::Work, 0, 72, {}, 0)), spec(0),
                      "R0:176", "BULK"},
                     &missing),
             qPrintable(missing + " in " + traffic.join(' ')));
    // The choice asks once whether bulk sessions are on, for its dialog and its switch alike (the
    // bulk receive asks once more for itself).
    QCOMPARE(traffic.mid(0, traffic.indexOf(QStringLiteral("W0:196=0"))).count(QStringLiteral("R0:183")), 1);
    // (The selector read user names before.)
    QVERIFY2(areasReceived(traffic.mid(traffic.indexOf(spec(0)))) == 1, qPrintable(traffic.join(' ')));
    QVERIFY(boxes().isEmpty());
}

void TestParameterEditData::failedSwitchNamesOnlyDataRead_data()
{
    QTest::addColumn<bool>("bulkEnabled");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("announced");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("switched"); // the switch went out: the tab reads nothing it could name

    // Refused before anything is switched: no announcement, and the tab goes on naming User area
    // 2, whose data it still shows.
    QTest::newRow("bulk disabled") << false << 4 << 0 << "Bulk Dump is Disabled" << false;
    // The instrument has no such user stage setting and stays on its own: the read-back differs.
    QTest::newRow("read-back differs") << true << int(kub::skpr::sysex::PsGetCategoryInfo(PS::Patch).user.count) << 1
                                       << "Communication Error" << true;
}

void TestParameterEditData::failedSwitchNamesOnlyDataRead()
{
    QFETCH(bool, bulkEnabled);
    QFETCH(int, area);
    QFETCH(int, announced);
    QFETCH(QString, box);
    QFETCH(bool, switched);
    StartedRoot root;
    stagePage(root);
    ParameterEditorWidget *tab = root.tab("tabPatch");
    // A good selection has to come first: it gives the tab a name to keep or to lose. Bulk
    // sessions are turned off only afterwards, since this selection needs one, and the spy is set
    // up later still so that it counts the failing call alone.
    QVERIFY(selectData(tab, PS::Patch, PS::User, 2));
    instrument_->setBulkSessionEnabled(bulkEnabled);
    QSignalSpy announcements(tab, SIGNAL(keyboardCurrentAreaChanged(kub::skpr::sysex::PS::Category,
                                                                    kub::skpr::sysex::PS::MemType, int)));

    QVERIFY(!selectData(tab, PS::Patch, PS::User, area));

    QCOMPARE(announcements.size(), announced);
    QCOMPARE(boxes(), QStringList{box});
    QCOMPARE(dataLabel(tab), switched ? QStringLiteral("Not Selected") : label(PS::Patch, PS::User, 2));
}

void TestParameterEditData::zoneToneSelectionShowsOnTheStageSetting()
{
    StartedRoot root;
    // Block {1} is the second zone, the one whose tone tab makes the selection below. The slider
    // is bound to the zone's tone number, which that selection changes.
    auto *zoneTones = new SliderEditor(PS::Patch, PsParam::Patch::PATCH_PART_TONE_NUM, {1});
    addPage(root.tab("tabPatch"), PS::Patch, new kub::skpr::data::PerformanceAreaSwitchInfo, {zoneTones}, 0);
    QVERIFY(selectData(root.tab("tabPatch"), PS::Patch, PS::User, 0));
    SliderEditor *tone = tonePage(root, 1);
    takeReceivedMessages(*instrument_);
    // Reading the stage setting has already handed the editor changes. Both lists are emptied so
    // that the count of 1 below concerns the tone selection alone and positions still match.
    zoneTones->applied.clear();
    zoneTones->appliedValues.clear();

    // The tone is chosen as PS::Melody while the tab's only page is for PS::Tone. The selection
    // still finds that page, and the label then names the data as a PS::Tone area.
    QVERIFY(selectData(root.toneEditorWidgets().at(1), PS::Melody, PS::User, 4));

    // Taken from the instrument after the switch, as the instrument enters the zone's new tone
    // into its own Work stage setting. The page must arrive at the same number.
    const int toneNumber = instrument_->value(PS::Patch, PS::Work, 0, PsParam::Patch::PATCH_PART_TONE_NUM, {1}, 0);
    const QString zoneKey = zoneTones->psDataContainer()->key(PsParam::Patch::PATCH_PART_TONE_NUM, {1}, 0);
    QCOMPARE(zoneTones->applied.count(zoneKey), 1);
    QCOMPARE(zoneTones->appliedValues.at(zoneTones->applied.indexOf(zoneKey)), QString::number(toneNumber));
    QCOMPARE(tone->stored(), instrument_->value(PS::Tone, PS::Work, 1, kToneLevel, {}, 0));
    QCOMPARE(dataLabel(root.toneEditorWidgets().at(1)), label(PS::Tone, PS::User, 4));
    // The zone's tone reached the stage setting's page without a message of its own.
    const QStringList traffic = tokens(takeReceivedMessages(*instrument_));
    // filter() matches part of a token, so the write is found whatever value it carries. One match
    // is the selection's own switch; a second would mean that updating the stage setting's page
    // had sent the number again.
    QCOMPARE(traffic.filter(QStringLiteral("W2:225")).size(), 1);
}

void TestParameterEditData::reselectingKeepsItsEdits()
{
    StartedRoot root;
    SliderEditor *tone = tonePage(root, 1);
    ParameterEditorWidget *tab = root.toneEditorWidgets().at(1);
    QVERIFY(selectData(tab, PS::Tone, PS::Preset, 3));
    tone->slider->setValue(17);
    const QString edited = QStringLiteral("!") + label(PS::Tone, PS::Preset, 3);
    QCOMPARE(dataLabel(tab), edited);
    QVERIFY(selectData(tab, PS::Tone, PS::Preset, 5));
    QCOMPARE(dataLabel(tab), label(PS::Tone, PS::Preset, 5));
    // Shows that the other preset's data really replaced the edited data. Without it the 17 found
    // after going back could simply never have left the page.
    QVERIFY(tone->stored() != 17);
    takeReceivedMessages(*instrument_);

    QVERIFY(selectData(tab, PS::Tone, PS::Preset, 3));

    QCOMPARE(dataLabel(tab), edited);
    QCOMPARE(tone->stored(), 17);
    QCOMPARE(tone->slider->value(), 17);
    // The kept edits went to the instrument's Work tone again.
    takeReceivedMessages(*instrument_);
    QCOMPARE(instrument_->value(PS::Tone, PS::Work, 1, kToneLevel, {}, 0), 17);
    // Choosing it again with its edits on screen stashes and restores them at once.
    QVERIFY(selectData(tab, PS::Tone, PS::Preset, 3));
    QCOMPARE(dataLabel(tab), edited);
    QCOMPARE(tone->stored(), 17);
    QVERIFY(boxes().isEmpty());
}

void TestParameterEditData::systemSettingSwitchesNothing()
{
    StartedRoot root;
    ParameterEditorWidget *tab = root.tab("tabSpec");
    auto *spec = new SliderEditor(PS::Spec, PsParam::Spec::SPEC_PATCH_FILTER);
    addPage(tab, PS::Spec, new kub::skpr::data::SettingAreaSwitchInfo, {spec}, 0);
    // The simulated instrument reports its Spec Work area as absent until it holds data.
    instrument_->setAreaData(PS::Spec, PS::Work, 0, instrument_->areaData(PS::Spec, PS::Work, 0));
    takeReceivedMessages(*instrument_);
    QSignalSpy switched(tab, SIGNAL(keyboardCurrentAreaChanged(kub::skpr::sysex::PS::Category,
                                                               kub::skpr::sysex::PS::MemType, int)));

    const bool selected = selectData(tab, PS::Spec, PS::Work, 0);

    QVERIFY2(selected, qPrintable(boxes().join(' ')));
    QCOMPARE(switched.size(), 0);
    // No switch and no bulk check of its own: the one receive is all.
    const QStringList traffic = tokens(takeReceivedMessages(*instrument_));
    QCOMPARE(traffic.count(QStringLiteral("R0:183")), 1);
    QCOMPARE(areasReceived(traffic), 1);
    // The pattern is anchored at the start and names categories 2 and 42 only. Reads and the
    // writes of category 0 that belong to a bulk session are allowed.
    QVERIFY2(traffic.filter(QRegularExpression("^W(2|42):")).isEmpty(), qPrintable(traffic.join(' ')));
}

// A drum reported on a zone whose tab has no drum page is no data the tab could show: the tab
// holds none of what the zone plays, and says so.
void TestParameterEditData::categoryWithoutPageFailsQuietly()
{
    StartedRoot root;
    tonePage(root, 2);
    ParameterEditorWidget *tab = root.toneEditorWidgets().at(2);
    QVERIFY(selectData(tab, PS::Tone, PS::Preset, 1));
    // This value makes the zone's current tone count as a drum, while the tab only has the page
    // from tonePage. It is set after the selection, so the tab first holds data it must then give
    // up.
    instrument_->setValue(PS::Tone, PS::Work, 2, PsParam::Tone::TONE_TONE_KEYON_TIMBRE_TYPE, {}, 0, 2);
    // Starts collecting only now, so that the two lines expected below are those of the two
    // refused calls, one from the reload and one from the selection.
    TraceLines traces;

    QVERIFY(!tab->reloadKeyboardToPc());
    QVERIFY(!selectData(tab, PS::Drum, PS::User, 0));

    QCOMPARE(traces.lines().filter(QStringLiteral("has no page")).size(), 2);
    QCOMPARE(dataLabel(tab), QStringLiteral("Not Selected"));
    QVERIFY(boxes().isEmpty());
}

// Reload ---------------------------------------------------------------------------------------

void TestParameterEditData::reloadOnceAndOnlyChangesAnnounced()
{
    StartedRoot root;
    SliderEditor *editor = stagePage(root);
    ParameterEditorWidget *tab = root.tab("tabPatch");
    QSignalSpy switched(tab, SIGNAL(keyboardCurrentAreaChanged(kub::skpr::sysex::PS::Category,
                                                               kub::skpr::sysex::PS::MemType, int)));
    // A second click while the reload runs (here: while it announces the new area) does nothing.
    int nested = 0;
    // The handler runs inside the reload, so its click enters the reload a second time before the
    // first has ended. The lambda refers to local variables, which holds only because the tab goes
    // away with the root at the end of the test.
    connect(tab, &ParameterEditorWidget::keyboardCurrentAreaChanged, this, [&] {
        ++nested;
        button(tab, "reloadData")->click();
    });

    button(tab, "reloadData")->click();

    QCOMPARE(switched.size(), 1);
    QCOMPARE(nested, 1);
    QCOMPARE(dataLabel(tab), label(PS::Patch, PS::User, 0));
    QCOMPARE(editor->stored(), instrument_->value(PS::Patch, PS::Work, 0, kZoneVolume, {0}, 0));
    // The label and the signal would look the same had the inner click read the area again. Only
    // the number of areas received shows that it did nothing.
    QCOMPARE(areasReceived(tokens(takeReceivedMessages(*instrument_))), 1);

    // The same area again: read, but not announced.
    button(tab, "reloadData")->click();
    QCOMPARE(switched.size(), 1);
    QVERIFY(boxes().isEmpty());
}

void TestParameterEditData::reloadMenuActionsMoveTheData()
{
    StartedRoot root;
    SliderEditor *editor = stagePage(root);
    ParameterEditorWidget *tab = root.tab("tabPatch");
    auto *menu = tab->findChild<QMenu *>();
    QVERIFY(menu);
    // Called by name through the meta-object. It undoes the removeReloadMenu() of addPage, so the
    // actions can only be fetched after it.
    QMetaObject::invokeMethod(tab, "setupReloadMenu");
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 2);

    // Changes the instrument behind the tab's back. The label can then name area 2 only because
    // the receive action asked the instrument where it is.
    instrument_->selectStageSetting(2);
    actions.at(1)->trigger(); // "Receive from QN-4T"
    QCOMPARE(dataLabel(tab), label(PS::Patch, PS::User, 2));
    QCOMPARE(editor->stored(), instrument_->value(PS::Patch, PS::User, 2, kZoneVolume, {0}, 0));

    {
        // The scope keeps the change from being sent and ends with the braces, before the send
        // action runs. So the 44 found in the instrument later must have come from that action.
        const PsDataContainer::SendLevelScope unsent(editor->psDataContainer());
        editor->psDataContainer()->setValue(44, kZoneVolume, {0}, 0, true);
    }
    actions.at(0)->trigger(); // "Send to QN-4T"
    takeReceivedMessages(*instrument_);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, kZoneVolume, {0}, 0), 44);
    QVERIFY(boxes().isEmpty());
}

void TestParameterEditData::oldStageSettingIsCompletedUnsent()
{
    using namespace PsParam::Patch;
    StartedRoot root;
    SliderEditor *editor = stagePage(root);
    // Version 0 marks the data as older than the additional parameters. The noise volume gets a 3
    // that such data cannot have meant, and completion must replace it by the default.
    instrument_->setValue(PS::Patch, PS::Work, 0, PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0, 0);
    instrument_->setValue(PS::Patch, PS::Work, 0, PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME, {}, 0, 3);

    QVERIFY(root.tab("tabPatch")->reloadKeyboardToPc());

    PsDataContainer *patch = editor->psDataContainer();
    QCOMPARE(patch->value(PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0), 1u);
    const QString noise = patch->key(PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME, {}, 0);
    QCOMPARE(patch->value(PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME, {}, 0), patch->defaultValue(noise));
    // Guards the comparison above: if the default were 3 itself, it would hold even when nothing
    // had been completed.
    QVERIFY(patch->defaultValue(noise) != 3);
    // Completion changes the page's data only. The instrument gets no write of category 2, and its
    // Work area keeps version 0 until the user sends the data.
    QVERIFY(tokens(takeReceivedMessages(*instrument_)).filter(QRegularExpression("^W2:")).isEmpty());
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, PATCH_ETC_ADDITIONAL_DATA_VERSION, {}, 0), 0);
}

void TestParameterEditData::reloadTakesTheInstrumentsMark_data()
{
    QTest::addColumn<int>("revision");
    QTest::addColumn<bool>("marked");

    QTest::newRow("1.10") << int(SimulatedInstrument::kRevision) << true;
    QTest::newRow("1.00") << int(SimulatedInstrument::kRevisionFirmware100) << false;
}

void TestParameterEditData::reloadTakesTheInstrumentsMark()
{
    QFETCH(int, revision);
    QFETCH(bool, marked);
    QString model = QStringLiteral("QN-4T");
    // Set before the root is built, so that the tabs work with this revision from the start.
    // init() puts the usual info back before the next row.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::find(model, uint(revision));
    StartedRoot root;
    stagePage(root);
    instrument_->editOnPanel(PS::Patch);

    QVERIFY(root.tab("tabPatch")->reloadKeyboardToPc());

    const QString plain = label(PS::Patch, PS::User, 0);
    QCOMPARE(dataLabel(root.tab("tabPatch")), marked ? QStringLiteral("!") + plain : plain);
    // The instrument is asked for its edit mark by R0:205 only where the revision knows it. For
    // the older one the label stays plain although the panel edit did happen.
    QCOMPARE(tokens(takeReceivedMessages(*instrument_)).contains(QStringLiteral("R0:205")), marked);
}

void TestParameterEditData::sendingWithoutSelectionTakesAreaZero()
{
    StartedRoot root;
    SliderEditor *editor = stagePage(root);
    ParameterEditorWidget *tab = root.tab("tabPatch");
    // The instrument stands on area 2 while the tab has no selection. The send must therefore move
    // it to area 0 first, which the Spec value checked below confirms.
    instrument_->selectStageSetting(2);
    // The page's own value, which the instrument's Work stage setting gets.
    {
        const PsDataContainer::SendLevelScope unsent(editor->psDataContainer());
        editor->psDataContainer()->setValue(33, kZoneVolume, {0}, 0, true);
    }
    takeReceivedMessages(*instrument_);

    QVERIFY(tab->reloadPcToKeyboard());

    QCOMPARE(dataLabel(tab).remove('!'), label(PS::Patch, PS::User, 0));
    takeReceivedMessages(*instrument_);
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, PsParam::Spec::SPEC_PATCH_NUMBER, {}, 0), 0);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, kZoneVolume, {0}, 0), 33);
    // The data sent differs from what User area 0 stores, so the instrument itself must now regard
    // its Work stage setting as edited.
    QCOMPARE(instrument_->systemValue(PsParam::System::SYSTEM_UIM_PATCH_EDIT_FLAG), 1);
}

void TestParameterEditData::layerToneCompletionCopiesKeyFollow()
{
    using namespace PsParam::LayerTone;
    StartedRoot root;
    ParameterEditorWidget *tab = root.toneEditorWidgets().at(1);
    tab->setZoneIndex(1);
    auto *layer = new SliderEditor(PS::LayerTone, kOscReverb, {0});
    // A layer tone page also carries an editor for the tone data. The version that decides about
    // completion is a tone parameter, so it is this editor's data that shows the new version.
    auto *companion = new SliderEditor(PS::Tone, kToneLevel);
    addPage(tab, PS::LayerTone, new kub::skpr::data::ToneAreaSwitchInfo(PS::LayerTone, 1), {layer, companion}, 1);
    // Zone 2 of the demo's first stage setting plays a layer tone; its data predates the
    // additional high key follow.
    instrument_->setValue(PS::Tone, PS::Work, 1, PsParam::Tone::TONE_TONE_ADDITIONAL_DATA_VERSION, {}, 0, 0);
    // read[i] and written[i] belong together: the value of each key follow parameter is to be
    // copied to its high key follow counterpart. Reordering one list means reordering the other.
    const uint read[] = {LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW, LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE,
                         LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW, LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE};
    const uint written[] = {LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW,
                            LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE,
                            LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW,
                            LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE};
    for (quint16 osc = 0; osc < 6; ++osc) {
        // Gives each of the 24 parameters its own value, from 10 for oscillator 0, i = 0 up to 10
        // + 5 * 4 + 3 = 33. A copy from the wrong oscillator or the wrong parameter then shows up
        // as a wrong number.
        for (int i = 0; i < 4; ++i)
            instrument_->setValue(PS::LayerTone, PS::Work, 1, read[i], {osc}, 0, 10 + osc * 4 + i);
    }
    takeReceivedMessages(*instrument_);

    QVERIFY(tab->reloadKeyboardToPc());

    PsDataContainer *layerData = layer->psDataContainer();
    for (quint16 osc = 0; osc < 6; ++osc) {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(layerData->value(written[i], {osc}, 0), uint(10 + osc * 4 + i));
    }
    QCOMPARE(companion->psDataContainer()->value(PsParam::Tone::TONE_TONE_ADDITIONAL_DATA_VERSION, {}, 0), 1u);
    const QStringList traffic = tokens(takeReceivedMessages(*instrument_));
    // The copied values and the new version stay in the page: neither tone data nor layer tone
    // data is written back to the instrument by a mere reload.
    QVERIFY2(traffic.filter(QRegularExpression("^W(3|9):")).isEmpty(), qPrintable(traffic.join(' ')));
}

// Marks and undo -------------------------------------------------------------------------------

// A tone tab that shows no tone reads its zone's before the first change: the change lands on
// the tone it then names, marked, and its Undo puts back what was read. Where the read gets no
// answer the change is refused with one box and nothing is written; while the instrument is not
// heard, at once and without a box, until it answers again.
void TestParameterEditData::firstChangeReadsTheZonesTone()
{
    StartedRoot root;
    SliderEditor *tone = tonePage(root, 3);
    ParameterEditorWidget *tab = root.toneEditorWidgets().at(3);
    const int held = instrument_->value(PS::Tone, PS::Work, 3, kToneLevel, {}, 0);
    // Picks a value that differs from the one held: 22 if the zone's tone has 21, else 21. An
    // equal value would leave the instrument's level unable to tell a refused change from one that
    // landed.
    const int other = held == 21 ? 22 : 21;
    // One refused change and all it must leave as it was: label, slider, traffic and the
    // instrument's value. A failing check returns from the lambda only, so the test is marked as
    // failed but runs on.
    const auto refused = [&](const QStringList &expectedBoxes) {
        tone->slider->setValue(other);
        QCOMPARE(boxes(), expectedBoxes);
        // Emptied after the comparison, so that the next refusal is measured by its own boxes and
        // not by those of the earlier ones.
        presenter_->boxes.clear();
        QCOMPARE(dataLabel(tab), QStringLiteral("Not Selected"));
        // The slider has already moved when the change is refused. It must go back to the page's
        // stored value, or it would show a value that exists nowhere.
        QCOMPARE(tone->slider->value(), int(tone->psDataContainer()->value(kToneLevel, {}, 0)));
        QCOMPARE(tokens(takeReceivedMessages(*instrument_)).filter(QRegularExpression("^W3:")), QStringList());
        QCOMPARE(instrument_->value(PS::Tone, PS::Work, 3, kToneLevel, {}, 0), held);
    };

    instrument_->failReplies(1);
    refused({QStringLiteral("Communication Error")});
    // One failed reply is enough for the instrument to count as not heard for a while. Waiting
    // here makes the next refusal start from an answering instrument, so that it gives its box.
    QTRY_VERIFY(kub::ted::comm::KeyboardCommunicatorTed::isAnswering());
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    // The first change into the silence has to find out that nobody answers, and reports it. The
    // second already knows and is refused without a box, so dragging a slider does not raise one
    // box after another.
    refused({QStringLiteral("Communication Error")});
    refused({});
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    // Asked in passing by a change refused while it is not heard, the instrument is heard again.
    if (!kub::ted::comm::KeyboardCommunicatorTed::isAnswering())
        refused({});
    QTRY_VERIFY(kub::ted::comm::KeyboardCommunicatorTed::isAnswering());

    tone->slider->setValue(other);
    QVERIFY(boxes().isEmpty());
    QVERIFY(dataLabel(tab).startsWith(u'!'));
    // The "!" alone would not prove that the tone was read; the mark has to stand before the name
    // of real data.
    QVERIFY(dataLabel(tab) != QStringLiteral("!Not Selected"));
    // Once what the change queued has reached the instrument.
    takeReceivedMessages(*instrument_);
    QCOMPARE(instrument_->value(PS::Tone, PS::Work, 3, kToneLevel, {}, 0), other);
    QCOMPARE(instrument_->systemValue(PsParam::System::SYSTEM_UIM_TONE_EDIT_FLAG, 3), 1);
    button(tab, "undo")->click();
    // Undo returns to the level read from the instrument, and not to what the empty page held
    // before the read. The read must therefore take place before the change is recorded.
    QCOMPARE(tone->slider->value(), held);
    takeReceivedMessages(*instrument_);
    QCOMPARE(instrument_->value(PS::Tone, PS::Work, 3, kToneLevel, {}, 0), held);
}

void TestParameterEditData::pageUndoFollowsTheEditsInOrder()
{
    StartedRoot root;
    ParameterEditorWidget *tab = root.toneEditorWidgets().at(0);
    auto *a = new SliderEditor(PS::LayerTone, kOscReverb, {0});
    auto *b = new SliderEditor(PS::Tone, kToneLevel);
    addPage(tab, PS::LayerTone, new kub::skpr::data::ToneAreaSwitchInfo(PS::LayerTone, 0), {a, b}, 0);
    QVERIFY(selectData(tab, PS::LayerTone, PS::Preset, 0));
    QVERIFY(!button(tab, "undo")->isEnabled());
    // Read after the selection, so these are the preset's own values, the state the last undo has
    // to reach.
    const int a0 = instrument_->value(PS::LayerTone, PS::Work, 0, kOscReverb, {0}, 0);
    const int b0 = instrument_->value(PS::Tone, PS::Work, 0, kToneLevel, {}, 0);

    // Within one millisecond as likely as not.
    a->slider->setValue(11);
    b->slider->setValue(22);
    a->slider->setValue(33);
    QVERIFY(button(tab, "undo")->isEnabled());
    QVERIFY(!button(tab, "redo")->isEnabled());

    // The edits lead from (a0, b0) through (11, b0) and (11, 22) to (33, 22). Each undo takes back
    // one step of one editor: first a from 33 to 11, then b from 22 to b0, then a from 11 to a0.
    const QList<QPair<int, int>> undone = {{11, 22}, {11, b0}, {a0, b0}};
    for (const auto &[av, bv] : undone) {
        button(tab, "undo")->click();
        QCOMPARE(a->slider->value(), av);
        QCOMPARE(b->slider->value(), bv);
    }
    QVERIFY(!button(tab, "undo")->isEnabled());
    // The same states forwards. Redo has to alternate between the editors just as the edits did,
    // although each of them keeps its own steps.
    const QList<QPair<int, int>> redone = {{11, b0}, {11, 22}, {33, 22}};
    for (const auto &[av, bv] : redone) {
        button(tab, "redo")->click();
        QCOMPARE(a->slider->value(), av);
        QCOMPARE(b->slider->value(), bv);
    }
    QVERIFY(!button(tab, "redo")->isEnabled());
}

void TestParameterEditData::editAfterUndoEndsRedoEverywhere()
{
    StartedRoot root;
    ParameterEditorWidget *tab = root.toneEditorWidgets().at(0);
    auto *a = new SliderEditor(PS::LayerTone, kOscReverb, {0});
    auto *b = new SliderEditor(PS::Tone, kToneLevel);
    addPage(tab, PS::LayerTone, new kub::skpr::data::ToneAreaSwitchInfo(PS::LayerTone, 0), {a, b}, 0);
    QVERIFY(selectData(tab, PS::LayerTone, PS::Preset, 0));
    a->slider->setValue(11);
    b->slider->setValue(22);
    button(tab, "undo")->click();
    button(tab, "undo")->click();
    QVERIFY(a->canRedo() && b->canRedo());

    a->slider->setValue(44);

    QVERIFY(!a->canRedo());
    // Nothing was changed in b, yet its redo must end too. Otherwise a redo would bring back its
    // 22, a step that belongs to the history the new edit has replaced.
    QVERIFY(!b->canRedo());
    QVERIFY(!button(tab, "redo")->isEnabled());
    QVERIFY(button(tab, "undo")->isEnabled());
}

void TestParameterEditData::broadcastReachesEveryTabRecordingNothing()
{
    StartedRoot root;
    SliderEditor *stage = stagePage(root);
    QList<SliderEditor *> others;
    for (int zone = 0; zone < 4; ++zone)
        others << tonePage(root, zone);
    // Bound to the second zone, while the change below concerns the first. The editor must be
    // handed the key all the same, as it is for each editor to see whether it shows the parameter.
    auto *mixer = new SliderEditor(PS::Patch, kZoneVolume, {1});
    addPage(root.tab("tabMixer"), PS::Patch, new kub::skpr::data::PerformanceAreaSwitchInfo, {mixer}, 0);
    auto *spec = new SliderEditor(PS::Spec, PsParam::Spec::SPEC_PATCH_FILTER);
    addPage(root.tab("tabSpec"), PS::Spec, new kub::skpr::data::SettingAreaSwitchInfo, {spec}, 0);
    others << mixer << spec;
    // Read first, so that the change is all the tabs are handed.
    QVERIFY(selectData(root.tab("tabPatch"), PS::Patch, PS::User, 0));
    for (SliderEditor *editor : std::as_const(others) + QList<SliderEditor *>{stage})
        editor->applied.clear();

    stage->slider->setValue(57);

    const QString key = stage->psDataContainer()->key(kZoneVolume, {0}, 0);
    QCOMPARE(stage->applied, QStringList{key});
    for (SliderEditor *editor : others) {
        // The exact list is compared, so a change handed over twice fails as well as one that
        // never arrives.
        QCOMPARE(editor->applied, QStringList{key});
        QVERIFY(!editor->canUndo());
    }
    QVERIFY(stage->canUndo());
    // Taking over the broadcast must record nothing, but the suspension has to end with it. Left
    // on, it would keep later edits in all editors out of the undo history.
    QVERIFY(!kub::ted::gui::UndoBuffer::isAllSuspended());
}

void TestParameterEditData::stageSettingChangeReloadsToneTabs_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("reloads");

    QTest::newRow("stage setting") << int(PS::Patch) << 4;
    // The row is named by the category's number. None of these selections changes which tones the
    // zones play, so no tone tab needs to read again.
    for (PS::Category category : {PS::Tone, PS::Melody, PS::Drum, PS::LayerTone, PS::Spec})
        QTest::newRow(qPrintable(QString::number(category))) << int(category) << 0;
}

void TestParameterEditData::stageSettingChangeReloadsToneTabs()
{
    QFETCH(int, category);
    QFETCH(int, reloads);
    StartedRoot root;
    QStringList order;
    // The demo's stage setting plays a drum on zone 1 and a layer tone on zone 2.
    addPage(root.toneEditorWidgets().at(0), PS::Drum, new kub::skpr::data::ToneAreaSwitchInfo(PS::Drum, 0),
            {new SliderEditor(PS::Drum, PsParam::Drum::DRUM_DRUM_INSTRUMENTS_REVERB_SEND, {36})}, 0);
    addPage(root.toneEditorWidgets().at(1), PS::LayerTone, new kub::skpr::data::ToneAreaSwitchInfo(PS::LayerTone, 1),
            {new SliderEditor(PS::LayerTone, kOscReverb, {0})}, 1);
    for (int zone = 0; zone < 4; ++zone) {
        tonePage(root, zone);
        // The zone is captured by value, since the loop variable moves on, and the list by
        // reference, as it collects from all four tabs. It thus records the order as well as the
        // number of reloads.
        connect(root.toneEditorWidgets().at(zone), &ParameterEditorWidget::pcCurrentAreaChanged, this,
                [&order, zone] { order << QString::number(zone); });
    }

    // Only the announcement is made; the instrument is not switched. The tone tabs must therefore
    // take their areas from the instrument and not from the signal's arguments.
    emit root.tab("tabMixer")->keyboardCurrentAreaChanged(PS::Category(category), PS::User, 1);

    // mid(0, 4) is the full list in zone order, mid(0, 0) an empty one, so a single comparison
    // serves both kinds of row.
    QCOMPARE(order, QStringList({"0", "1", "2", "3"}).mid(0, reloads));
    if (reloads) {
        // Each zone tab shows its zone's tone.
        int memType = 0;
        int area = 0;
        // Asks the instrument for the last zone's current area through a separate area switch, so
        // the expected label does not depend on what the tab has found.
        kub::skpr::data::ToneAreaSwitchInfo(PS::Tone, 3).readCurrentArea(&memType, &area);
        QCOMPARE(dataLabel(root.toneEditorWidgets().at(3)), label(PS::Tone, memType, area));
    }
    QVERIFY(boxes().isEmpty());
}

void TestParameterEditData::stageSettingEditLandsAndUndoes()
{
    StartedRoot root;
    SliderEditor *editor = stagePage(root);
    ParameterEditorWidget *tab = root.tab("tabPatch");
    QVERIFY(tab->reloadKeyboardToPc());
    const int before = editor->stored();

    // Chosen relative to the value just read, so it is a real change whatever the demo data holds.
    editor->slider->setValue(before - 9);
    takeReceivedMessages(*instrument_);
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, kZoneVolume, {0}, 0), before - 9);
    QCOMPARE(instrument_->systemValue(PsParam::System::SYSTEM_UIM_PATCH_EDIT_FLAG), 1);
    QCOMPARE(dataLabel(tab), QStringLiteral("!") + label(PS::Patch, PS::User, 0));

    button(tab, "undo")->click();
    takeReceivedMessages(*instrument_);
    // Undo works on the instrument as well as on the page: the old value is sent again, and only
    // then do both agree.
    QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, kZoneVolume, {0}, 0), before);
    QCOMPARE(editor->slider->value(), before);
}

// Reset ----------------------------------------------------------------------------------------

void TestParameterEditData::resetRecallsWithTheFilterOff_data()
{
    QTest::addColumn<bool>("recalls");

    QTest::newRow("recalled") << true;
    QTest::newRow("recall fails") << false;
}

void TestParameterEditData::resetRecallsWithTheFilterOff()
{
    QFETCH(bool, recalls);
    StartedRoot root;
    SliderEditor *editor = stagePage(root);
    ParameterEditorWidget *tab = root.tab("tabPatch");
    QVERIFY(selectData(tab, PS::Patch, PS::User, 2));
    const int stored = editor->stored();
    editor->slider->setValue(stored - 5);
    QVERIFY(selectData(tab, PS::Patch, PS::User, 0));
    QVERIFY(selectData(tab, PS::Patch, PS::User, 2)); // the edits come back from the stash
    // Puts the tab in the state the reset has to deal with: edits that were stashed on leaving
    // area 2 and restored on coming back. If the stored value were 100, the page would now hold
    // 95.
    QCOMPARE(editor->stored(), stored - 5);
    // A filter value other than 0 is needed to see both writes: the 0 that turns the filter off
    // for the recall and the 3 that restores it.
    instrument_->setValue(PS::Spec, PS::Work, 0, PsParam::Spec::SPEC_PATCH_FILTER, {}, 0, 3);
    takeReceivedMessages(*instrument_);
    // Failing: the instrument falls silent after the bulk check and the filter read.
    if (!recalls)
        instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent, 2);
    // The reset asks before it discards the edits. Without a Yes from the presenter it would not
    // go on to the recall.
    presenter_->answer = [](const ScriptedPresenter::Content &, QObject *, const char *) { return QMessageBox::Yes; };

    button(tab, "reset")->click();

    const QStringList traffic = tokens(takeReceivedMessages(*instrument_));
    QString missing;
    // Expected in both rows: the filter is written back even when the recall fails. A reset that
    // stopped at the error would leave the instrument with its filter off.
    QVERIFY2(inOrder(traffic, {"R42:1", "W42:1=0", "W42:1=3"}, &missing), qPrintable(missing + " in " + traffic.join(' ')));
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, PsParam::Spec::SPEC_PATCH_FILTER, {}, 0), 3);
    const QString plain = label(PS::Patch, PS::User, 2);
    QCOMPARE(dataLabel(tab), recalls ? plain : QStringLiteral("!") + plain);
    if (recalls)
        QCOMPARE(editor->stored(), stored);
    presenter_->answer = nullptr;
    // mid(1) leaves out the first box, the question answered with Yes, so that only what the reset
    // reported afterwards is compared.
    QCOMPARE(boxes().mid(1), recalls ? QStringList() : QStringList{"Communication Error"});
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);

    // Away and back: the stash is gone after a reset, kept after a failed one.
    QVERIFY(selectData(tab, PS::Patch, PS::User, 0));
    QVERIFY(selectData(tab, PS::Patch, PS::User, 2));
    // With the 100 from above, a successful reset gives 100 here and a failed one 95. A failed
    // reset must not drop the stash, as the user's edits would be lost without the stored data
    // being back.
    QCOMPARE(editor->stored(), recalls ? stored : stored - 5);
}

// Connections ----------------------------------------------------------------------------------

void TestParameterEditData::laterConnectionReloadsTheStageSetting()
{
    StartedRoot root;
    stagePage(root);
    ParameterEditorWidget *tab = root.tab("tabPatch");

    // The first connection is not relayed; a relayed one without a selection does nothing.
    emit root.midiDeviceConnectionSucceeded();
    QCOMPARE(dataLabel(tab), QStringLiteral("Not Selected"));
    QVERIFY(tokens(takeReceivedMessages(*instrument_)).isEmpty());

    QVERIFY(selectData(tab, PS::Patch, PS::User, 0));
    // The instrument moves on without telling the tab, as it may while it is disconnected. The
    // reload must follow it to area 4 and not return to the area 0 chosen earlier.
    instrument_->selectStageSetting(4);
    takeReceivedMessages(*instrument_);
    emit root.midiDeviceConnectionSucceeded();
    QCOMPARE(dataLabel(tab), label(PS::Patch, PS::User, 4));
    QCOMPARE(areasReceived(tokens(takeReceivedMessages(*instrument_))), 1);

    // No instrument: traced, not boxed.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    TraceLines traces;
    emit root.midiDeviceConnectionSucceeded();
    // A failed reload on connection keeps the name and data of the last good one. Nobody asked for
    // this reload, so it leaves a trace line instead of a box.
    QCOMPARE(dataLabel(tab), label(PS::Patch, PS::User, 4));
    QVERIFY(!traces.lines().filter(QStringLiteral("failed")).isEmpty());
    QVERIFY(boxes().isEmpty());
}

// The .moc file is included below because the classes with Q_OBJECT are defined in this source
// file and not in a header; their meta-object code has to be compiled where the definitions are
// visible.
TONALIS_TEST_MAIN(TestParameterEditData)
#include "tst_parameteredit_data.moc"
