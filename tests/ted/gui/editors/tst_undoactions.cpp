// One user action is one undo step that restores all it wrote, across the pages whose actions
// write more than one value: a range the ordering rule sets back, a pedal selector and the hidden
// filter bit it drives, the bend ranges a zone's and a part's derive from each other, the
// resonator's Sync All over keys and noise blocks, the LM piano's region paste, the drum page's
// synced keys, a split picked with Init By Wave on (the instrument fills the oscillator itself),
// an algorithm that sets the tone's Dynamic Panning, an envelope dial dragged over the blocks it
// writes, a typed wave pitch, and a zone's tone chosen on the parameter edit page; the DSP page's
// algorithm over the user's Dynamic Panning, its Default and its "Enable" bypass, an algorithm
// that leaves item-named values unreset (Equalizer to Through, Delay to Chorus), a split picked on
// linked oscillators, and a split list's "Default" (alone or linked, also on the default already,
// which brings the linked oscillator there). After the action, its undo
// and its redo the page shows what a reload of it shows and the set and the simulated instrument
// hold the same values (where a row asks, the whole set, byte for byte); after the undo they are
// those from before the action, and so are the page's switches beside its values, after the redo
// those from after it. The tabs an action reaches beyond its page (the tone tabs of a zone's tone,
// every other tab of the parameter edit page) show what the instrument holds after each step. A
// zone's tone tab keeps its edits through every road of the user's that takes the zone away and
// back, and through no read. Init By Wave, which a layer-tone page writes and the System Setting
// tab holds, leaves no undo once a read replaced it, and a split pick that reads it is one step
// that leaves it as the panel set it, and ends a click of it the panel has changed since. Run in
// three parts (UNDO_ACTIONS_PART 1: the actions, an undone zone tone choice; 2: the roads back to a
// zone's tone; 3: Init By Wave read), so that each stays well inside a minute.

#include <tests/support/TestMain.h>

#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <ped/gui/publish/DrumEditorUnitWidgetForPublish.h>
#include <ped/gui/publish/LayerToneSpecEditorWidget.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>
#include <ted/gui/editors/dsp/DspParameterUnitWidgets.h>
#include <ted/gui/editors/dsp/ToneDspEditorWidget.h>
#include <ted/gui/editors/envelope/LayerToneOscUnitWidgetForPublish.h>
#include <ted/gui/editors/patch/MixerEditorWidget.h>
#include <ted/gui/editors/patch/MixerPartUnitWidget.h>
#include <ted/gui/editors/patch/PatchEditorWidget.h>
#include <ted/gui/editors/patch/SpecEditorWidget.h>
#include <ted/gui/editors/table/LMPianoEditorWidget.h>
#include <ted/gui/editors/table/LMPianoLayerWidget.h>
#include <ted/gui/editors/table/ResonatorEditorWidget.h>
#include <ted/gui/editors/table/WaveParamEditorWidget.h>
#include <ted/gui/editors/zone/PatchZoneUnitWidget.h>
#include <ted/gui/editors/zone/PatchZoneWidget.h>
#include <ted/gui/editors/zone/ZoneTones.h>

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/layertone/LayerToneSplitConversion.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/PartsSyncButton.h>

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/PsDataBroadcaster.h>
#include <tests/support/drum/DrumZone.h>
#include <tests/support/layertone/LayerToneZone.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/RootState.h>
#include <tests/support/parameterroot/ScriptedChoices.h>
#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/support/parameterroot/ZoneValues.h>
#include <tests/support/systemsetting/SystemSettingPage.h>
#include <tests/ted/gui/editors/tone/FilledPage.h>
#include <tests/ted/gui/editors/zone/ZonePage.h>

#include <QAbstractButton>
#include <QAction>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

// The part this run takes, which its ctest entry gives.
#define UNDO_ACTIONS_PART kub::test::part()

using namespace kub::ted::gui;
using kub::skpr::sysex::BlockNumber;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
namespace Param = kub::skpr::sysex::PsParam;

namespace {

struct Element {
    uint psId;
    BlockNumber block;
    uint index = 0;
};

// One action on a page: the tree's root page (it undoes, redoes and reloads), its container, the
// elements the action writes, and the action. The fixture that holds the page lives as long.
// Where the action reaches other tabs, `apart` tells after each step where they differ from the
// instrument, one line each (after an undo or a redo, also what the step did twice).
struct Scenario {
    std::shared_ptr<void> fixture;
    EditorWidgetBase *root = nullptr;
    PsDataContainer *container = nullptr;
    QList<Element> elements;
    std::function<void()> act;
    std::function<QStringList(bool undoOrRedo)> apart = {};
    // The container's whole set is compared with the instrument's Work area, not the elements only.
    bool wholeSet = false;
    // What the page shows beside its values (a button's state), compared like them.
    std::function<QStringList()> look = {};
};

struct State {
    QStringList shown;
    QList<int> stored;
    QList<int> atInstrument;
    QByteArray storedSet;
    QByteArray setAtInstrument;
    QStringList look;
};

template <typename T>
T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

void chooseRadio(QWidget *group, const QString &text)
{
    for (auto *button : group->findChildren<QRadioButton *>())
        if (button->text() == text)
            return button->click();
    qFatal("no item %s", qPrintable(text));
}

QMap<QString, QString> valuesAt(SimulatedInstrument &instrument, int category, const QList<Element> &elements)
{
    QMap<QString, QString> set;
    for (const Element &e : elements) {
        const int value = instrument.value(PS::Category(category), PS::Work, 0, int(e.psId), e.block, e.index);
        set.insert(PsDataContainer::makeKey(category, e.psId, e.block, e.index), QString::number(value));
    }
    return set;
}

QList<Element> elementsOf(uint psId, const QList<BlockNumber> &blocks)
{
    QList<Element> elements;
    for (const BlockNumber &block : blocks)
        elements << Element{psId, block};
    return elements;
}

QList<BlockNumber> blocksOf(int count)
{
    QList<BlockNumber> blocks;
    for (int b = 0; b < count; ++b)
        blocks << BlockNumber{quint16(b)};
    return blocks;
}

// Every element of a parameter without blocks.
QList<Element> indexesOf(int category, uint psId)
{
    QList<Element> elements;
    const int count = kub::skpr::sysex::PsGetParameterAttrib(PS::Category(category), psId).count;
    for (int i = 0; i < count; ++i)
        elements << Element{psId, {}, uint(i)};
    return elements;
}

// Zone 1's tone page with the given values, whose changes reach its controls as the parameter
// edit mode passes them on (a value the DSP page writes shows on the tone page).
struct ToneZonePage {
    FilledPage<ToneEditorWidgetForPublish> filled;
    fixture::PsDataBroadcaster broadcaster;

    explicit ToneZonePage(const QMap<QString, QString> &values) : filled(PS::Tone, 0, values)
    {
        broadcaster.addPage(filled.page.get());
    }
    ToneEditorWidgetForPublish *page() const { return filled.page.get(); }
    PsDataContainer *container() const { return filled.container.get(); }
};

// The page's set as the instrument's Work area holds it, taken as a receive takes it: nothing sent.
void readWholeSet(EditorWidgetBase *page, PsDataContainer *set, SimulatedInstrument &instrument)
{
    set->setLoading(true);
    kub::ted::data::PsApplyByteImage(set, instrument.areaData(PS::Category(set->category()), PS::Work, set->number));
    set->setLoading(false);
    page->reloadAllParts();
}

// Runs the part's "Default" action, as its context menu does.
void triggerDefault(QWidget *partWidget)
{
    auto *part = dynamic_cast<EditorPartsMixin *>(partWidget);
    if (!part)
        qFatal("no part");
    for (QAction *action : part->partsMenu.actions())
        if (action->text() == QLatin1String("Default"))
            return action->trigger();
    qFatal("no Default action");
}

// Tone Z1's DSP elements and Dynamic Panning.
QList<Element> dspElements()
{
    using enum Param::Tone::Id;
    QList<Element> elements{{TONE_TONE_DSP_ALGORITHM, {}}, {TONE_TONE_DYNAMIC_PANNING, {}}};
    elements << indexesOf(PS::Tone, TONE_TONE_DSP_NAME) << indexesOf(PS::Tone, TONE_TONE_DSP_PARAMETER7)
             << indexesOf(PS::Tone, TONE_TONE_DSP_PARAMETER16);
    return elements;
}

// The DSP page of a tone page read whole from the instrument, on Delay chosen by the user with its
// 7-bit parameters [0] and [3] set to 33 and 34; no undo history.
void editDelay(EditorWidgetBase *page, PsDataContainer *tone, SimulatedInstrument &instrument)
{
    readWholeSet(page, tone, instrument);
    auto *dsp = qobject_cast<DspEditorWidget *>(page);
    if (!dsp)
        dsp = page->findChild<DspEditorWidget *>();
    if (!dsp)
        qFatal("no DSP page");
    auto *algorithm = child<QComboBox>(dsp, "dspAlgorithm");
    algorithm->setCurrentIndex(algorithm->findText(QStringLiteral("Delay")));
    dsp->parameter7Units().value(0)->dialPart()->setValue(QVariant(33));
    dsp->parameter7Units().value(3)->dialPart()->setValue(QVariant(34));
    if (tone->value(Param::Tone::TONE_TONE_DSP_PARAMETER7, {}, 3) != 34)
        qFatal("the Delay's parameters are not set");
    page->clearUndoBuffer();
}

// What the page shows: each part's text, nothing for a control its editor hides (a DSP unit's
// controls off the algorithm's rows keep whatever they showed last).
QStringList shownValues(EditorWidgetBase *root)
{
    QStringList shown;
    for (EditorPartsMixin *part : root->allParts()) {
        QWidget *editor = part->owner ? part->owner : root;
        shown << (part->widget()->isVisibleTo(editor) ? part->valueString() : QString());
    }
    return shown;
}

// Presses a dial, moves the pointer up by each distance in turn and lets go, as a user drags it.
void dragUp(QWidget *dial, const QList<int> &distances)
{
    QPoint at(dial->width() / 2, dial->height() / 2);
    const auto send = [dial](QEvent::Type type, QPoint pos) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), dial->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(dial, &event);
    };
    send(QEvent::MouseButtonPress, at);
    for (int distance : distances) {
        at.ry() -= distance;
        send(QEvent::MouseMove, at);
    }
    send(QEvent::MouseButtonRelease, at);
}

// Types a number into a fader's field and presses Return.
void typeInto(SimpleFader *fader, int shown)
{
    auto *field = child<QLineEdit>(fader, "lineEdit");
    field->setText(QString::number(shown));
    QTest::keyClick(field, Qt::Key_Return);
}

// The road by which a zone's tone comes back to the one its tone tab keeps edits of: the user's
// (on the Stage Setting or Mixer tab), or a read of the tab after the panel chose it.
enum class ToneRoad { Selector, Default, Paste, LinkedZone, Undo, Redo, Reload, ReceiveAll };

} // namespace

Q_DECLARE_METATYPE(ToneRoad)

class TestUndoActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The first part.
    void actionIsOneUndoStep_data();
    void actionIsOneUndoStep();

    // Apart from the table above: the tone tabs' unsaved edits through an undone zone tone choice.
    void undoneToneChoiceBringsBackToneTabEdits_data();
    void undoneToneChoiceBringsBackToneTabEdits();

    // The second part: which roads back to a zone's tone bring its tone tab's kept edits back.
    void zoneToneRoadKeepsToneTabEdits_data();
    void zoneToneRoadKeepsToneTabEdits();

    // The third part: Init By Wave, one instrument setting that the layer-tone page writes and the
    // System Setting tab holds: a read of it leaves no undo of what it replaced, and a pick that
    // reads it is one step that leaves it alone.
    void initByWaveReadLeavesNoUndo_data();
    void initByWaveReadLeavesNoUndo();
    void splitPickAfterPanelInitByWave_data();
    void splitPickAfterPanelInitByWave();

private:
    // The actions' table's scenarios and checks.
    Scenario scenario(const QString &name);
    Scenario zoneRange(bool keys, bool moveLow, bool synced);
    Scenario pedal(int pedal, const QString &item);
    Scenario zoneBendRange(bool synced);
    Scenario mixerBendRange(bool dragged);
    Scenario mixerBendAfterStageBend();
    Scenario resonatorSync(bool noise);
    Scenario lmPianoPasteRegion();
    Scenario drumKeySync();
    Scenario initByWaveSplitChoice(bool linked, bool initByWave);
    Scenario splitDefault(bool linked, bool initByWave);
    Scenario linkedSplitDefaultAtDefault(bool initByWave);
    Scenario dspAlgorithmPanningOff();
    Scenario dspThroughPanningOn();
    Scenario dspDefaultAfterEdits();
    Scenario dspEnable(bool thenOff);
    Scenario equalizerPanningDefault(bool panningOnBefore, bool clickAfterDefault);
    Scenario delayTempoSyncShorterAlgorithm();
    Scenario envelopeDialDrag();
    Scenario wavePitchTyped(int key, int cent);
    Scenario zoneToneChoice(bool onMixer, bool linked);
    State state(const Scenario &s);
    void verifyAgrees(const Scenario &s, const State &now, const char *step);
    void verifyOtherTabs(const Scenario &s, const char *step, bool undoOrRedo);
    // The parameter edit page on the demo's "Grand Stage", whose zone 2 plays a layer tone, with
    // the instrument's Init By Wave as given; the read's file dialogs are cancelled.
    std::unique_ptr<kub::ped::gui::ParameterEditorRootWidget> grandStageRoot(bool initByWave);
    // Where the pages' Init By Wave differs from the instrument's: the System Setting tab's Spec
    // set, zone 2's layer-tone switch and the set behind it; one line each.
    QStringList initByWaveApart(kub::ped::gui::ParameterEditorRootWidget &root);

    fixture::ScriptedRootSession session_;
    SimulatedInstrument *instrument_ = nullptr;
    std::shared_ptr<ScriptedPresenter> presenter_;
};

void TestUndoActions::initTestCase()
{
    QVERIFY(session_.start());
    instrument_ = session_.instrument.get();
}

void TestUndoActions::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    takeParameterWrites(*instrument_);
}

void TestUndoActions::cleanup()
{
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0110Info::instance();
}

void TestUndoActions::cleanupTestCase()
{
    session_.instrument.reset();
}

// Zone 1 (and with sync, all four zones) from a range of 40 to 60, one of its ends moved past the
// other: the rule sets it back.
Scenario TestUndoActions::zoneRange(bool keys, bool moveLow, bool synced)
{
    using enum Param::Patch::Id;
    using Page = ZonePage<PatchEditorWidget>;
    const uint low = keys ? PATCH_ETC_ZONE_KEYRANGE_LOW : PATCH_ETC_ZONE_VELRANGE_LOW;
    const uint high = keys ? PATCH_ETC_ZONE_KEYRANGE_HI : PATCH_ETC_ZONE_VELRANGE_HI;
    const int zones = synced ? 4 : 1;
    QList<Element> elements = elementsOf(low, blocksOf(zones)) + elementsOf(high, blocksOf(zones));

    auto page = std::make_shared<Page>(kub::skpr::data::Vk451v0110Info::instance(),
                                       [] { return new PatchEditorWidget; });
    auto *zonePage = qobject_cast<PatchZoneWidget *>(page->page->childEditors().value(2));
    zonePage->setAllSyncButtonState(synced);
    QWidget *unit = zonePage->zoneUnits().first();
    const auto setEnd = [unit, keys](const char *name, int value) {
        if (keys)
            child<QComboBox>(unit, name)->setCurrentIndex(value);
        else
            child<QAbstractSlider>(unit, name)->setValue(value);
    };
    const char *lowName = keys ? "mixerKeyRangeLow" : "mixerVeloRangeLow";
    const char *highName = keys ? "mixerKeyRangeHi" : "mixerVeloRangeHi";
    setEnd(lowName, 0);
    setEnd(highName, 60);
    setEnd(lowName, 40);
    page->page->clearUndoBuffer();

    Scenario s{page, page->page.get(), page->container.get(), elements, {}};
    s.act = [=] { moveLow ? setEnd(lowName, 76) : setEnd(highName, 20); };
    return s;
}

// Zone 1's bend range (with sync, all four zones') from 2 down and 2 up, its up range raised: the
// part's range follows.
Scenario TestUndoActions::zoneBendRange(bool synced)
{
    using enum Param::Patch::Id;
    using Page = ZonePage<PatchEditorWidget>;
    auto page = std::make_shared<Page>(kub::skpr::data::Vk451v0110Info::instance(),
                                       [] { return new PatchEditorWidget; });
    auto *zonePage = qobject_cast<PatchZoneWidget *>(page->page->childEditors().value(2));
    zonePage->setAllSyncButtonState(false);
    const int zoneCount = synced ? 4 : 1;
    for (int zone = 0; zone < zoneCount; ++zone) {
        // Written, whatever the page showed.
        for (const char *name : {"mixerBendRangeDown", "mixerBendRangeUp"}) {
            child<QAbstractSlider>(zonePage->zoneUnits().value(zone), name)->setValue(3);
            child<QAbstractSlider>(zonePage->zoneUnits().value(zone), name)->setValue(2);
        }
    }
    zonePage->setAllSyncButtonState(synced);
    auto *up = child<QAbstractSlider>(zonePage->zoneUnits().first(), "mixerBendRangeUp");
    page->page->clearUndoBuffer();
    const QList<BlockNumber> zones = blocksOf(zoneCount);
    const QList<Element> elements = elementsOf(PATCH_ETC_ZONE_BENDRANGE_HI, zones)
                                    + elementsOf(PATCH_ETC_ZONE_BENDRANGE_LOW, zones)
                                    + elementsOf(PATCH_PART_BEND_RANGE, zones);
    Scenario s{page, page->page.get(), page->container.get(), elements, {}};
    s.act = [up] { up->setValue(12); };
    return s;
}

// The Mixer's part 2 from a bend range of 3, raised to 12 (or its dial dragged up): the zone's two
// ranges follow.
Scenario TestUndoActions::mixerBendRange(bool dragged)
{
    using enum Param::Patch::Id;
    using Page = ZonePage<MixerEditorWidget>;
    auto page = std::make_shared<Page>(kub::skpr::data::Vk451v0110Info::instance(),
                                       [] { return new MixerEditorWidget; });
    auto *bend = child<QAbstractSlider>(page->page->partUnits().value(1), "bendRange");
    bend->setValue(3);
    page->page->clearUndoBuffer();
    const QList<Element> elements{{PATCH_PART_BEND_RANGE, {1}}, {PATCH_ETC_ZONE_BENDRANGE_HI, {1}},
                                  {PATCH_ETC_ZONE_BENDRANGE_LOW, {1}}};
    Scenario s{page, page->page.get(), page->container.get(), elements, {}};
    s.act = [bend, dragged] { dragged ? dragUp(bend, {6, 6, 6, 6}) : bend->setValue(12); };
    return s;
}

// The parameter edit page on "Grand Stage": zone 1's ranges set apart on the Stage Setting tab
// (Down 12, Up 2, which the part's range follows), then the Mixer's part 1 range lowered to 5,
// which sets both of the zone's. Undone, the zone's ranges are 12 and 2 again everywhere.
Scenario TestUndoActions::mixerBendAfterStageBend()
{
    using enum Param::Patch::Id;
    using kub::ped::gui::ParameterEditorRootWidget;
    session_.begin();
    std::shared_ptr<ParameterEditorRootWidget> root(session_.rootWithStageSetting(0).release(),
                                                    [this](ParameterEditorRootWidget *r) {
                                                        delete r;
                                                        session_.end();
                                                    });
    if (!root)
        qFatal("the parameter edit page was not built");
    PatchZoneUnitWidget *zone = fixture::zoneUnit(*root, 0);
    zone->setSyncButtonState(false);
    child<QAbstractSlider>(zone, "mixerBendRangeDown")->setValue(12);
    child<QAbstractSlider>(zone, "mixerBendRangeUp")->setValue(2);
    MixerPartUnitWidget *part = fixture::mixerUnit(*root, 0);
    auto *mixer = qobject_cast<EditorWidgetBase *>(part->parentEditor());
    mixer->clearUndoBuffer();
    auto *bend = child<QAbstractSlider>(part, "bendRange");
    const QList<Element> elements{{PATCH_PART_BEND_RANGE, {0}}, {PATCH_ETC_ZONE_BENDRANGE_HI, {0}},
                                  {PATCH_ETC_ZONE_BENDRANGE_LOW, {0}}};
    Scenario s{root, mixer, mixer->psDataContainer(), elements, {}};
    s.act = [bend] { bend->setValue(5); };
    s.apart = [this, r = root.get()](bool) { return fixture::valuesApartFromWork(*r, *instrument_); };
    return s;
}

// The System Setting page as read from the instrument, a pedal selector set to an item.
Scenario TestUndoActions::pedal(int pedal, const QString &item)
{
    using enum Param::Spec::Id;
    auto page = std::make_shared<fixture::SystemSettingPage>();
    page->readFromInstrument();
    page->spec->clearUndoBuffer();
    const uint psId = pedal == 1 ? SPEC_PEDAL1_FILTER : SPEC_PEDAL2_FILTER;
    QWidget *selector = child<QWidget>(page->spec.data(), pedal == 1 ? "ssfilterPedal1" : "ssfilterPedal2");
    Scenario s{page, page->spec.data(), page->specContainer(), {{psId, {}}, {SPEC_PATCH_FILTER, {}}}, {}};
    s.act = [selector, item] { chooseRadio(selector, item); };
    return s;
}

// Key C 4 of the damper resonance shown, each key and noise block holding a value of its own; a
// fader moved with its Sync All on.
Scenario TestUndoActions::resonatorSync(bool noise)
{
    using enum Param::Resonator::Id;
    constexpr int kKeyC4 = 39;
    const uint psId = noise ? RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE : RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE;
    const QList<Element> elements = elementsOf(psId, blocksOf(noise ? 4 : 88));
    for (const Element &e : elements)
        instrument_->setValue(PS::Resonator, PS::Work, 0, int(psId), e.block, 0, 1000 + 10 * e.block.first());
    auto page = std::make_shared<FilledPage<ResonatorEditorWidget>>(PS::Resonator, 0,
                                                                     valuesAt(*instrument_, PS::Resonator, elements));
    ResonatorEditorWidget *p = page->page.get();
    child<QComboBox>(p, "DR_AssignKeySelect")->setCurrentIndex(kKeyC4);
    child<QCheckBox>(p, noise ? "DamperNoiseSync" : "DamperResoSync")->setChecked(true);
    auto *fader = child<SimpleFader>(p, noise ? "DN_DE_DecayRate1" : "DR_RE_DecayRate");
    Scenario s{page, p, page->container.get(), elements, {}};
    s.act = [fader] { fader->setValue(quint64(5000)); };
    return s;
}

// Channel 1, on, its key 33 copied and pasted over keys 30 to 36, each key's slots holding values
// of their own.
Scenario TestUndoActions::lmPianoPasteRegion()
{
    using enum Param::LMPiano::Id;
    const QList<uint> ids{LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_LOW,
                          LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER,
                          LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL};
    QList<Element> elements;
    for (uint psId : ids)
        for (int key = 30; key <= 36; ++key)
            for (int slot = 0; slot < 8; ++slot)
                elements << Element{psId, {0, quint16(key), quint16(slot)}};
    for (const Element &e : elements)
        instrument_->setValue(PS::LMPiano, PS::Work, 0, int(e.psId), e.block, 0,
                              (e.block[1] * 5 + e.block[2] * 3 + int(e.psId)) % 100 + 1);
    instrument_->setValue(PS::LMPiano, PS::Work, 0, LMPIANO_PIANO_CHANNEL_ENABLE, {0}, 0, 1);
    elements << Element{LMPIANO_PIANO_CHANNEL_ENABLE, {0}};
    auto page = std::make_shared<FilledPage<LMPianoEditorWidget>>(PS::LMPiano, 0,
                                                                   valuesAt(*instrument_, PS::LMPiano, elements));
    LMPianoLayerWidget *channel = page->page->channels().value(0);
    child<QComboBox>(channel, "keySelectComboBox")->setCurrentIndex(33);
    child<QPushButton>(channel, "copyButton")->click();
    child<QComboBox>(channel, "regionHighKeySelectComboBox")->setCurrentIndex(36);
    child<QComboBox>(channel, "regionLowKeySelectComboBox")->setCurrentIndex(30);
    child<QComboBox>(channel, "keySelectComboBox")->setCurrentIndex(31); // a pasted key is shown
    Scenario s{page, page->page.get(), page->container.get(), elements, {}};
    s.act = [channel] { child<QPushButton>(channel, "pasteRegionButton")->click(); };
    return s;
}

// The drum page read from the instrument, units 1 and 2 synced, unit 1's pan moved.
Scenario TestUndoActions::drumKeySync()
{
    auto zone = std::make_shared<fixture::DrumZone>();
    zone->readFromInstrument();
    zone->unit(0)->syncControl()->setState(true);
    zone->unit(1)->syncControl()->setState(true);
    QList<Element> elements;
    for (DrumEditorUnitWidgetForPublish *unit : zone->page->units()) {
        auto *pan = child<QAbstractSlider>(unit, "pan");
        elements << Element{EditorWidgetBase::partPsId(pan), EditorWidgetBase::partPsBlock(pan),
                            EditorWidgetBase::partPsIndex(pan)};
    }
    auto *pan = child<QAbstractSlider>(zone->unit(0), "pan");
    const int moved = pan->value() == 20 ? 30 : 20;
    Scenario s{zone, zone->page, zone->drum(), elements, {}};
    s.act = [pan, moved] { pan->setValue(moved); };
    return s;
}

// Zone 2's oscillator 1 (with links, oscillators 1 and 2) with Init By Wave on or off as a load
// leaves it: a split picked, the split number and every value the wave would set 0, a pan of its
// own. Another split picked on oscillator 1: the instrument sets the split number and, with Init
// By Wave on, fills each picked oscillator from that split's wave, and the page its copy.
// Compared are every oscillator's split and wave values, and the whole layer tone.
Scenario TestUndoActions::initByWaveSplitChoice(bool linked, bool initByWave)
{
    using enum Param::LayerTone::Id;
    constexpr int kZone = 1;
    constexpr int kOscillators = 6;
    QList<Element> elements;
    for (int o = 0; o < kOscillators; ++o) {
        const BlockNumber osc{quint16(o)};
        elements << Element{LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER, osc} << Element{LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, osc};
        for (const kub::ted::data::OscillatorValue &v : kub::ted::data::oscillatorFromSplit({}, o))
            elements << Element{v.psId, v.blocks};
    }
    const QList<BlockNumber> picked = linked ? blocksOf(2) : blocksOf(1);
    for (const Element &e : elements) {
        if (!picked.contains(BlockNumber{e.block.first()}))
            continue;
        instrument_->setValue(PS::LayerTone, PS::Work, kZone, int(e.psId), e.block, 0, 0);
        if (e.psId == LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER)
            instrument_->setValue(PS::LayerTone, PS::Work, kZone, int(e.psId), e.block, 0, 4);
        if (e.psId == LAYERTONE_LAYERTONE_OSC_AMP_PAN)
            instrument_->setValue(PS::LayerTone, PS::Work, kZone, int(e.psId), e.block, 0, 20 + e.block.first());
    }
    instrument_->setValue(PS::Spec, PS::Work, 0, Param::Spec::SPEC_INIT_BY_WAVE, {}, 0, initByWave ? 1 : 0);
    auto zone = std::make_shared<fixture::LayerToneZone>(kZone);
    zone->readFromInstrument();
    const QList<EditorWidgetBase *> units = zone->page->editorUnits();
    for (int o = 0; o < units.size(); ++o)
        qobject_cast<LayerToneOscUnitWidget *>(units.at(o))->setSyncButtonState(linked && o < 2);
    zone->page->clearUndoBuffer();
    auto *pick = child<QComboBox>(units.first(), "splitUiNumber");
    Scenario s{zone, zone->page, zone->layerTone(), elements, {}};
    s.act = [pick] { pick->setCurrentIndex(5); };
    s.wholeSet = true;
    return s;
}

// The split choice above made, its history cleared; then "Default" on oscillator 1's split list,
// which picks the default split as the list itself would.
Scenario TestUndoActions::splitDefault(bool linked, bool initByWave)
{
    Scenario s = initByWaveSplitChoice(linked, initByWave);
    s.act();
    s.root->clearUndoBuffer();
    auto *list = child<QComboBox>(s.root->editorUnits().first(), "splitUiNumber");
    s.act = [list] { triggerDefault(list); };
    return s;
}

// The split choice above on linked oscillators 1 and 2, then, unlinked, "Default" on oscillator
// 1's split list and split 5 picked on oscillator 2, linked again, history cleared; then
// "Default" on oscillator 1's list, which shows the default already: oscillator 2 follows it
// there as a pick, oscillator 1 keeps what it holds.
Scenario TestUndoActions::linkedSplitDefaultAtDefault(bool initByWave)
{
    Scenario s = initByWaveSplitChoice(true, initByWave);
    const QList<EditorWidgetBase *> units = s.root->editorUnits();
    const auto link = [&units](bool on) {
        for (int o = 0; o < 2; ++o)
            qobject_cast<LayerToneOscUnitWidget *>(units.at(o))->setSyncButtonState(on);
    };
    auto *first = child<QComboBox>(units.at(0), "splitUiNumber");
    auto *second = child<QComboBox>(units.at(1), "splitUiNumber");
    link(false);
    triggerDefault(first);
    second->setCurrentIndex(5);
    link(true);
    if (first->currentIndex() == second->currentIndex())
        qFatal("the oscillators' splits are alike");
    s.root->clearUndoBuffer();
    s.act = [first] { triggerDefault(first); };
    return s;
}

// Tone Z1 with an algorithm chosen and then the user's Dynamic Panning switched off; another
// algorithm chosen, which resets the parameters and sets Dynamic Panning.
Scenario TestUndoActions::dspAlgorithmPanningOff()
{
    using enum Param::Tone::Id;
    QList<Element> elements{{TONE_TONE_DSP_ALGORITHM, {}}, {TONE_TONE_DYNAMIC_PANNING, {}}};
    elements << indexesOf(PS::Tone, TONE_TONE_DSP_PARAMETER7) << indexesOf(PS::Tone, TONE_TONE_DSP_PARAMETER16);
    auto page = std::make_shared<ToneZonePage>(valuesAt(*instrument_, PS::Tone, elements));
    ToneEditorWidgetForPublish *p = page->page();
    auto *algorithm = child<QComboBox>(p, "dspAlgorithm");
    algorithm->setCurrentIndex(3);
    child<QAbstractButton>(p, "dynamicPanning")->click();
    if (page->container()->value(TONE_TONE_DYNAMIC_PANNING, {}, 0) != 0)
        qFatal("Dynamic Panning is not off");
    p->clearUndoBuffer();
    Scenario s{page, p, page->container(), elements, {}};
    s.act = [algorithm] { algorithm->setCurrentIndex(5); };
    return s;
}

// Tone Z1 on Delay with edited parameters, Through chosen and then the user's Dynamic Panning
// switched on; Compressor chosen, which keeps it on.
Scenario TestUndoActions::dspThroughPanningOn()
{
    auto page = std::make_shared<ToneZonePage>(QMap<QString, QString>());
    ToneEditorWidgetForPublish *p = page->page();
    editDelay(p, page->container(), *instrument_);
    auto *algorithm = child<QComboBox>(p, "dspAlgorithm");
    algorithm->setCurrentIndex(algorithm->findText(QStringLiteral("Through")));
    child<QAbstractButton>(p, "dynamicPanning")->click();
    if (page->container()->value(Param::Tone::TONE_TONE_DYNAMIC_PANNING, {}, 0) != 1)
        qFatal("Dynamic Panning is not on");
    p->clearUndoBuffer();
    Scenario s{page, p, page->container(), dspElements(), {}};
    s.act = [algorithm] { algorithm->setCurrentIndex(algorithm->findText(QStringLiteral("Compressor"))); };
    s.wholeSet = true;
    return s;
}

// Tone Z1 on Delay with edited parameters; the selector's Default: Through, Dynamic Panning off,
// the parameters left as they are.
Scenario TestUndoActions::dspDefaultAfterEdits()
{
    auto page = std::make_shared<ToneZonePage>(QMap<QString, QString>());
    ToneEditorWidgetForPublish *p = page->page();
    editDelay(p, page->container(), *instrument_);
    QWidget *algorithm = child<QComboBox>(p, "dspAlgorithm");
    Scenario s{page, p, page->container(), dspElements(), {}};
    s.act = [algorithm] { triggerDefault(algorithm); };
    s.wholeSet = true;
    return s;
}

// The tone editor's DSP page on Delay with edited parameters: "Enable" switched on (Through, the
// selector locked), or, switched on already, off again (Delay and its parameters back).
Scenario TestUndoActions::dspEnable(bool thenOff)
{
    auto page = std::make_shared<FilledPage<ToneDspEditorWidget>>(PS::Tone, 0, QMap<QString, QString>());
    ToneDspEditorWidget *p = page->page.get();
    editDelay(p, page->container.get(), *instrument_);
    auto *enable = child<QPushButton>(p, "enableButton");
    auto *algorithm = child<QComboBox>(p, "dspAlgorithm");
    if (thenOff) {
        enable->click();
        p->clearUndoBuffer();
    }
    Scenario s{page, p, page->container.get(), dspElements(), {}};
    s.act = [enable] { enable->click(); };
    s.wholeSet = true;
    s.look = [enable, algorithm] {
        return QStringList{enable->isChecked() ? QStringLiteral("bypassed") : QStringLiteral("running"),
                           algorithm->isEnabled() ? QStringLiteral("selector enabled")
                                                  : QStringLiteral("selector locked")};
    };
    return s;
}

// Tone Z1 read whole, Equalizer chosen (its frequency rows hold item texts) and the user's Dynamic
// Panning clicked from on to off, or from off to on; the selector's Default: Through, whose lack
// of rows keeps the values the instrument holds. Or, with that Default made already, Dynamic
// Panning clicked on.
Scenario TestUndoActions::equalizerPanningDefault(bool panningOnBefore, bool clickAfterDefault)
{
    auto page = std::make_shared<ToneZonePage>(QMap<QString, QString>());
    ToneEditorWidgetForPublish *p = page->page();
    readWholeSet(p, page->container(), *instrument_);
    auto *algorithm = child<QComboBox>(p, "dspAlgorithm");
    algorithm->setCurrentIndex(algorithm->findText(QStringLiteral("Equalizer")));
    auto *panning = child<QAbstractButton>(p, "dynamicPanning");
    if (!panningOnBefore)
        panning->click();
    panning->click();
    if (clickAfterDefault)
        triggerDefault(algorithm);
    p->clearUndoBuffer();
    Scenario s{page, p, page->container(), dspElements(), {}};
    if (clickAfterDefault)
        s.act = [panning] { panning->click(); };
    else
        s.act = [algorithm] { triggerDefault(algorithm); };
    s.wholeSet = true;
    return s;
}

// Tone Z1 on Delay with its Tempo Sync (element 8) set to "1"; Chorus chosen, whose eight rows
// leave element 8 as the instrument holds it.
Scenario TestUndoActions::delayTempoSyncShorterAlgorithm()
{
    auto page = std::make_shared<ToneZonePage>(QMap<QString, QString>());
    ToneEditorWidgetForPublish *p = page->page();
    editDelay(p, page->container(), *instrument_);
    auto *dsp = p->findChild<DspEditorWidget *>();
    dsp->parameter7Units().value(8)->itemBoxPart()->setValue(QStringLiteral("1"));
    if (page->container()->value(Param::Tone::TONE_TONE_DSP_PARAMETER7, {}, 8) != 7)
        qFatal("Tempo Sync is not 1");
    p->clearUndoBuffer();
    auto *algorithm = child<QComboBox>(p, "dspAlgorithm");
    Scenario s{page, p, page->container(), dspElements(), {}};
    s.act = [algorithm] { algorithm->setCurrentIndex(algorithm->findText(QStringLiteral("Chorus"))); };
    s.wholeSet = true;
    return s;
}

// Tone Z1, each filter envelope block at a rate of its own; the Decay Time dial, which writes the
// three decay blocks, dragged up in four moves.
Scenario TestUndoActions::envelopeDialDrag()
{
    constexpr uint kRate = Param::Tone::TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE;
    const QList<Element> elements = elementsOf(kRate, blocksOf(7));
    for (const Element &e : elements)
        instrument_->setValue(PS::Tone, PS::Work, 0, int(kRate), e.block, 0, 440 + 10 * e.block.first());
    auto page = std::make_shared<ToneZonePage>(valuesAt(*instrument_, PS::Tone, elements));
    ToneEditorWidgetForPublish *p = page->page();
    p->clearUndoBuffer();
    auto *dial = child<QWidget>(p, "filterDecayTime");
    Scenario s{page, p, page->container(), elements, {}};
    s.act = [dial] { dragUp(dial, {8, 8, 8, 8}); };
    return s;
}

// The wave parameter page's pitch: the cent typed, then the key, which joins them.
Scenario TestUndoActions::wavePitchTyped(int key, int cent)
{
    constexpr uint kPitch = Param::WaveParam::WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT;
    const QList<Element> elements{{kPitch, {}}};
    instrument_->setValue(PS::WaveParam, PS::Work, 0, int(kPitch), {}, 0, 0);
    auto page = std::make_shared<FilledPage<WaveParamEditorWidget>>(PS::WaveParam, 0,
                                                                     valuesAt(*instrument_, PS::WaveParam, elements));
    WaveParamEditorWidget *p = page->page.get();
    auto *coarse = child<SimpleFader>(p, "coarseWidget");
    typeInto(child<SimpleFader>(p, "fineWidget"), cent);
    p->clearUndoBuffer();
    Scenario s{page, p, page->container.get(), elements, {}};
    s.act = [coarse, key] { typeInto(coarse, key); };
    return s;
}

// The parameter edit page on the demo's "Grand Stage" (zones: a drum, a layer tone, "Bright
// Grand", "Vibraphone"), a user melody chosen for zone 3 on the Stage Setting tab or the Mixer,
// or for zone 1 with every zone linked. The instrument gives the part the sends of its new tone;
// an undo or redo sends the part's sends after the tone, and the instrument copies those into the
// tone. The tone tabs of the zones an undo or redo changed read their tones once, and no tone
// tab is marked: a zone's tone is the stage setting's.
Scenario TestUndoActions::zoneToneChoice(bool onMixer, bool linked)
{
    using enum Param::Patch::Id;
    constexpr int kGrandStage = 0;
    const int zone = linked ? 0 : 2;
    const int melody = linked ? 5 : 2; // "Nylon Guitar", "Jazz Organ"
    static const char *const toneTabs[] = {"tabTone1", "tabTone2", "tabTone3", "tabTone4"};

    struct Page {
        std::unique_ptr<kub::ped::gui::ParameterEditorRootWidget> root;
        QList<std::shared_ptr<QSignalSpy>> reads; // per tone tab
    };
    auto page = std::make_shared<Page>();
    platform::instrument::fillDemoMemory(*instrument_);
    instrument_->setBulkSessionEnabled(true);
    if (!fixture::connectParameterRoot(*instrument_) || !fixture::useDescription(SimulatedInstrument::kRevision))
        qFatal("no parameter edit page on the instrument");
    page->root = fixture::startedRoot();
    kub::ped::gui::ParameterEditorRootWidget &root = *page->root;
    if (!fixture::selectData(fixture::tab(root, "tabPatch"), PS::Patch, PS::User, kGrandStage))
        qFatal("Grand Stage not selected");
    for (const char *name : toneTabs)
        page->reads << std::make_shared<QSignalSpy>(fixture::tab(root, name),
                                                    &kub::ped::gui::ParameterEditorWidget::pcCurrentAreaChanged);
    fixture::zoneUnit(root, 0)->setAllSyncButtonState(linked);
    EditorWidgetBase *mixer = fixture::editorOf(fixture::shownPage(fixture::tab(root, "tabMixer")), PS::Patch);
    mixer->setAllSyncButtonState(false);

    const QList<BlockNumber> zones = linked ? blocksOf(4) : QList<BlockNumber>{{quint16(zone)}};
    QList<Element> elements;
    for (uint psId : {PATCH_PART_TONE_NUM, PATCH_PART_CHO_SEND, PATCH_PART_REV_SEND, PATCH_PART_DEL_SEND})
        elements << elementsOf(psId, zones);
    EditorWidgetBase *editor = onMixer ? mixer : fixture::stageEditor(root);
    auto *toneNum = onMixer ? child<QComboBox>(fixture::mixerUnit(root, zone), "tone")
                            : child<QComboBox>(fixture::zoneUnit(root, zone), "toneNum");
    const int chosen = kub::ted::gui::toneNumberOfSelection(false, PS::Melody, melody, zone);
    Scenario s{page, editor, editor->psDataContainer(), elements, {}, {}};
    s.act = [toneNum, chosen] { toneNum->setCurrentIndex(chosen); };
    s.apart = [this, page = page.get(), zones](bool undoOrRedo) {
        QStringList apart = fixture::valuesApartFromWork(*page->root, *instrument_);
        for (int t = 0; t < 4; ++t) {
            const QString name = QLatin1String(toneTabs[t]);
            const int reads = int(page->reads.at(t)->count());
            page->reads.at(t)->clear();
            if (undoOrRedo && reads != (zones.contains(BlockNumber{quint16(t)}) ? 1 : 0))
                apart << QStringLiteral("%1 read its tone %2 times").arg(name).arg(reads);
            for (EditorWidgetBase *editor : fixture::shownPage(fixture::tab(*page->root, toneTabs[t]))->editors) {
                // The layer-tone page's spec editor holds a few System Setting values only.
                PsDataContainer *set = editor->psDataContainer();
                if (set->category() != PS::Spec
                    && kub::ted::data::PsToByteImage(set)
                    != instrument_->areaData(PS::Category(set->category()), PS::Work, set->number))
                    apart << QStringLiteral("%1 holds other data of category %2 than Work")
                                 .arg(name)
                                 .arg(set->category());
            }
        }
        for (const QString &marked : fixture::markedTabs(*page->root))
            if (marked != QLatin1String("tabPatch"))
                apart << marked + QStringLiteral(" marked");
        return apart;
    };
    return s;
}

Scenario TestUndoActions::scenario(const QString &name)
{
    if (name == "key range: low above high")
        return zoneRange(true, true, false);
    if (name == "key range: high below low")
        return zoneRange(true, false, false);
    if (name == "key range: low above high, zones synced")
        return zoneRange(true, true, true);
    if (name == "velocity range: low above high")
        return zoneRange(false, true, false);
    if (name == "velocity range: high below low")
        return zoneRange(false, false, false);
    if (name == "pedal 1 Stage Inc")
        return pedal(1, QStringLiteral("Stage Inc"));
    if (name == "pedal 2 Stage Dec")
        return pedal(2, QStringLiteral("Stage Dec"));
    if (name == "zone bend range")
        return zoneBendRange(false);
    if (name == "zone bend range, zones synced")
        return zoneBendRange(true);
    if (name == "Mixer part bend range")
        return mixerBendRange(false);
    if (name == "Mixer part bend range dragged")
        return mixerBendRange(true);
    if (name == "Mixer bend after a Stage bend")
        return mixerBendAfterStageBend();
    if (name == "resonator Sync All")
        return resonatorSync(false);
    if (name == "damper noise Sync All")
        return resonatorSync(true);
    if (name == "LM piano Paste Region")
        return lmPianoPasteRegion();
    if (name == "drum key sync")
        return drumKeySync();
    if (name == "Init By Wave split choice")
        return initByWaveSplitChoice(false, true);
    if (name == "DSP algorithm, Dynamic Panning off")
        return dspAlgorithmPanningOff();
    if (name == "DSP Through with Dynamic Panning on, Compressor")
        return dspThroughPanningOn();
    if (name == "DSP Default after edits")
        return dspDefaultAfterEdits();
    if (name == "DSP Enable on")
        return dspEnable(false);
    if (name == "DSP Enable on, then off")
        return dspEnable(true);
    if (name == "split choice, oscillators linked, Init By Wave on")
        return initByWaveSplitChoice(true, true);
    if (name == "split choice, oscillators linked, Init By Wave off")
        return initByWaveSplitChoice(true, false);
    if (name == "split Default, Init By Wave on")
        return splitDefault(false, true);
    if (name == "split Default, Init By Wave off")
        return splitDefault(false, false);
    if (name == "split Default, oscillators linked, Init By Wave on")
        return splitDefault(true, true);
    if (name == "split Default, oscillators linked, Init By Wave off")
        return splitDefault(true, false);
    if (name == "linked split Default at the default, Init By Wave on")
        return linkedSplitDefaultAtDefault(true);
    if (name == "linked split Default at the default, Init By Wave off")
        return linkedSplitDefaultAtDefault(false);
    if (name == "Equalizer, Dynamic Panning clicked off, Default")
        return equalizerPanningDefault(true, false);
    if (name == "Equalizer, Dynamic Panning clicked on, Default")
        return equalizerPanningDefault(false, false);
    if (name == "Equalizer, Default, Dynamic Panning clicked on")
        return equalizerPanningDefault(true, true);
    if (name == "Delay Tempo Sync 1, Chorus")
        return delayTempoSyncShorterAlgorithm();
    if (name == "envelope dial drag")
        return envelopeDialDrag();
    if (name == "wave pitch typed -64/0")
        return wavePitchTyped(-64, 0);
    if (name == "wave pitch typed -65/0")
        return wavePitchTyped(-65, 0);
    if (name == "wave pitch typed 0/600")
        return wavePitchTyped(0, 600);
    if (name == "zone tone choice")
        return zoneToneChoice(false, false);
    if (name == "zone tone choice, zones linked")
        return zoneToneChoice(false, true);
    if (name == "Mixer part tone choice")
        return zoneToneChoice(true, false);
    qFatal("no scenario %s", qPrintable(name));
}

State TestUndoActions::state(const Scenario &s)
{
    State now;
    now.shown = shownValues(s.root);
    takeParameterWrites(*instrument_); // everything sent has arrived
    for (const Element &e : s.elements) {
        now.stored << int(s.container->value(e.psId, e.block, e.index));
        now.atInstrument << instrument_->value(PS::Category(s.container->category()), s.container->memType,
                                               s.container->number, int(e.psId), e.block, e.index);
    }
    if (s.wholeSet) {
        now.storedSet = kub::ted::data::PsToByteImage(s.container);
        now.setAtInstrument =
            instrument_->areaData(PS::Category(s.container->category()), s.container->memType, s.container->number);
    }
    if (s.look)
        now.look = s.look();
    return now;
}

// The page shows what a reload shows, and the set and the instrument hold the same values.
void TestUndoActions::verifyAgrees(const Scenario &s, const State &now, const char *step)
{
    s.root->reloadAllParts();
    QVERIFY2(now.shown == shownValues(s.root), step);
    QVERIFY2(now.stored == now.atInstrument, step);
    QVERIFY2(now.storedSet == now.setAtInstrument, step);
}

void TestUndoActions::verifyOtherTabs(const Scenario &s, const char *step, bool undoOrRedo)
{
    if (!s.apart)
        return;
    const QStringList apart = s.apart(undoOrRedo);
    const QString failure = QLatin1String(step) + QStringLiteral(": ") + apart.join(QStringLiteral("; "));
    QVERIFY2(apart.isEmpty(), qPrintable(failure));
}

void TestUndoActions::actionIsOneUndoStep_data()
{
    if (UNDO_ACTIONS_PART != 1)
        QSKIP("run by the first part");
    QTest::addColumn<QString>("action");
    for (const char *name :
         {"key range: low above high", "key range: high below low", "key range: low above high, zones synced",
          "velocity range: low above high", "velocity range: high below low", "pedal 1 Stage Inc",
          "pedal 2 Stage Dec", "zone bend range", "zone bend range, zones synced", "Mixer part bend range",
          "Mixer part bend range dragged", "Mixer bend after a Stage bend", "resonator Sync All", "damper noise Sync All", "LM piano Paste Region",
          "drum key sync", "Init By Wave split choice", "DSP algorithm, Dynamic Panning off", "envelope dial drag",
          "wave pitch typed -64/0", "wave pitch typed -65/0", "wave pitch typed 0/600"})
        QTest::newRow(name) << QString::fromLatin1(name);
    for (const char *name : {"zone tone choice", "zone tone choice, zones linked", "Mixer part tone choice"})
        QTest::newRow(name) << QString::fromLatin1(name);
    for (const char *name : {"DSP Through with Dynamic Panning on, Compressor", "DSP Default after edits", "DSP Enable on",
                             "DSP Enable on, then off", "split choice, oscillators linked, Init By Wave on",
                             "split choice, oscillators linked, Init By Wave off",
                             "Equalizer, Dynamic Panning clicked off, Default",
                             "Equalizer, Dynamic Panning clicked on, Default",
                             "Equalizer, Default, Dynamic Panning clicked on", "Delay Tempo Sync 1, Chorus"})
        QTest::newRow(name) << QString::fromLatin1(name);
    for (const char *name : {"split Default, Init By Wave on", "split Default, Init By Wave off",
                             "split Default, oscillators linked, Init By Wave on",
                             "split Default, oscillators linked, Init By Wave off"})
        QTest::newRow(name) << QString::fromLatin1(name);
    for (const char *name : {"linked split Default at the default, Init By Wave on",
                             "linked split Default at the default, Init By Wave off"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestUndoActions::actionIsOneUndoStep()
{
    QFETCH(QString, action);
    const Scenario s = scenario(action);
    const State before = state(s);
    verifyAgrees(s, before, "before");
    QVERIFY(!s.root->canUndo());

    s.act();
    const State after = state(s);
    verifyAgrees(s, after, "after the action");
    verifyOtherTabs(s, "after the action", false);
    QVERIFY(after.stored != before.stored);

    s.root->undoCurrentData();
    QVERIFY(!s.root->canUndo()); // one step
    const State undone = state(s);
    verifyAgrees(s, undone, "after undo");
    verifyOtherTabs(s, "after undo", true);
    QCOMPARE(undone.stored, before.stored);
    QCOMPARE(undone.shown, before.shown);
    QVERIFY(undone.storedSet == before.storedSet);
    QCOMPARE(undone.look, before.look);

    s.root->redoCurrentData();
    const State redone = state(s);
    verifyAgrees(s, redone, "after redo");
    verifyOtherTabs(s, "after redo", true);
    QCOMPARE(redone.stored, after.stored);
    QCOMPARE(redone.shown, after.shown);
    QVERIFY(redone.storedSet == after.storedSet);
    QCOMPARE(redone.look, after.look);
}

void TestUndoActions::undoneToneChoiceBringsBackToneTabEdits_data()
{
    if (UNDO_ACTIONS_PART != 1)
        QSKIP("run by the first part");
    QTest::addColumn<bool>("onMixer");
    QTest::addColumn<QList<int>>("zones"); // the zone chosen for first, then those linked to it
    QTest::newRow("Stage zone 3") << false << QList<int>{2};
    QTest::newRow("Stage zone 1, zones linked") << false << QList<int>{0, 1, 2, 3};
    QTest::newRow("Mixer part 3") << true << QList<int>{2};
    QTest::newRow("Mixer part 1, linked to parts 3 and 4") << true << QList<int>{0, 2, 3};
}

// "Warm Pad Split" with the volume of every melody tone of the zones edited on its tone tab, then
// another tone chosen for a zone (and the zones linked to it) on the Stage Setting or Mixer tab:
// its Undo brings back every tab and the instrument as they were before the choice, the edits and
// their marks included, and its Redo as they were after it.
void TestUndoActions::undoneToneChoiceBringsBackToneTabEdits()
{
    QFETCH(bool, onMixer);
    QFETCH(QList<int>, zones);
    constexpr int kWarmPadSplit = 2;
    constexpr int kUserMelody = 5;
    static const char *const toneTabs[] = {"tabTone1", "tabTone2", "tabTone3", "tabTone4"};
    platform::instrument::fillDemoMemory(*instrument_);
    instrument_->setBulkSessionEnabled(true);
    QVERIFY(fixture::connectParameterRoot(*instrument_) && fixture::useDescription(SimulatedInstrument::kRevision));
    const auto root = fixture::startedRoot();
    QVERIFY(fixture::selectData(fixture::tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
    fixture::zoneUnit(*root, 0)->setAllSyncButtonState(!onMixer && zones.size() > 1);
    EditorWidgetBase *mixer = fixture::editorOf(fixture::shownPage(fixture::tab(*root, "tabMixer")), PS::Patch);
    mixer->setAllSyncButtonState(false);
    if (onMixer && zones.size() > 1) {
        for (int part : zones)
            fixture::mixerUnit(*root, part)->setSyncButtonState(true);
    }
    for (int zone : zones) {
        kub::ped::gui::ParameterEditorWidget *toneTab = fixture::tab(*root, toneTabs[zone]);
        if (fixture::shownPage(toneTab)->category != PS::Tone)
            continue;
        EditorWidgetBase *tone = fixture::editorOf(fixture::shownPage(toneTab), PS::Tone);
        const int volume = fixture::partValue(tone, Param::Tone::TONE_TONE_LEVEL);
        QVERIFY(fixture::turnPart(tone, Param::Tone::TONE_TONE_LEVEL, volume - 14));
    }
    const auto sorted = [](QStringList marks) {
        marks.sort();
        return marks;
    };
    const fixture::RootState before = fixture::rootState(*root, *instrument_);
    QVERIFY(before.marks.contains(QLatin1String(toneTabs[zones.first()])));

    auto *choice = onMixer ? child<QComboBox>(fixture::mixerUnit(*root, zones.first()), "tone")
                           : child<QComboBox>(fixture::zoneUnit(*root, zones.first()), "toneNum");
    choice->setCurrentIndex(kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kUserMelody, zones.first()));
    const fixture::RootState chosen = fixture::rootState(*root, *instrument_);
    for (int zone : zones)
        QCOMPARE(instrument_->value(PS::Patch, PS::Work, 0, Param::Patch::PATCH_PART_TONE_NUM, {quint16(zone)}, 0),
                 kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kUserMelody, zone));
    QVERIFY(!chosen.marks.contains(QLatin1String(toneTabs[zones.first()])));
    // The choice is the stage setting's edit, and stays one when undone.
    QStringList stageMarked = before.marks;
    stageMarked << QStringLiteral("tabPatch") << QStringLiteral("instrument Patch");

    QToolButton *undo = fixture::button(fixture::tab(*root, onMixer ? "tabMixer" : "tabPatch"), "undo");
    QToolButton *redo = fixture::button(fixture::tab(*root, onMixer ? "tabMixer" : "tabPatch"), "redo");
    for (int round = 0; round < 2; ++round) {
        QVERIFY(undo->isEnabled());
        undo->click();
        const fixture::RootState undone = fixture::rootState(*root, *instrument_);
        QCOMPARE(fixture::differences(before, undone), QStringList());
        QCOMPARE(sorted(undone.marks), sorted(stageMarked));

        QVERIFY(redo->isEnabled());
        redo->click();
        const fixture::RootState redone = fixture::rootState(*root, *instrument_);
        QCOMPARE(fixture::differences(chosen, redone), QStringList());
        QCOMPARE(sorted(redone.marks), sorted(chosen.marks));
    }
    QCOMPARE(presenter_->texts(), QStringList());
}

void TestUndoActions::zoneToneRoadKeepsToneTabEdits_data()
{
    if (UNDO_ACTIONS_PART != 2)
        QSKIP("run by the second part");
    QTest::addColumn<bool>("onMixer");
    QTest::addColumn<ToneRoad>("road");
    QTest::addColumn<bool>("kept"); // the edits come back
    for (const bool onMixer : {false, true}) {
        const char *page = onMixer ? "Mixer" : "Stage";
        const auto row = [&](const char *road, ToneRoad r, bool kept) {
            QTest::addRow("%s %s", page, road) << onMixer << r << kept;
        };
        row("selector", ToneRoad::Selector, true);
        row("Default", ToneRoad::Default, true);
        if (!onMixer)
            row("paste", ToneRoad::Paste, true);
        row("linked zone", ToneRoad::LinkedZone, true);
        row("Undo", ToneRoad::Undo, true);
        row("Redo", ToneRoad::Redo, true);
        row("Reload", ToneRoad::Reload, false);
        row("Receive All", ToneRoad::ReceiveAll, false);
    }
}

// "Warm Pad Split" with zone 3's tone (for Default, the part's default tone) edited on its tone
// tab, then another tone chosen for the zone on the Stage Setting or Mixer tab: the tone tab keeps
// its edits under the tone it left. A road of the user's that brings that tone back (its selector,
// Default, a paste of the zone's part copied before, the zone linked to one chosen it, an undo or
// a redo) brings the edits back, marked, and the instrument plays them. A read of the tab (Reload,
// Receive All) that finds the zone on that tone again, chosen on the panel, shows what the
// instrument holds and changes nothing there.
void TestUndoActions::zoneToneRoadKeepsToneTabEdits()
{
    QFETCH(bool, onMixer);
    QFETCH(ToneRoad, road);
    QFETCH(bool, kept);
    constexpr int kWarmPadSplit = 2;
    constexpr int kUserMelody = 5;
    constexpr int kZone = 2;
    constexpr int kLinkedZone = 3;
    using Param::Tone::TONE_TONE_LEVEL;
    platform::instrument::fillDemoMemory(*instrument_);
    instrument_->setBulkSessionEnabled(true);
    QVERIFY(fixture::connectParameterRoot(*instrument_) && fixture::useDescription(SimulatedInstrument::kRevision));
    // A read's file dialogs are cancelled.
    kub::ted::gui::EditorFormDialogs::set(std::make_shared<fixture::ScriptedChoices>());
    const auto dialogs = qScopeGuard([] { kub::ted::gui::EditorFormDialogs::set(nullptr); });
    const auto root = fixture::startedRoot();
    QVERIFY(fixture::selectData(fixture::tab(*root, "tabPatch"), PS::Patch, PS::User, kWarmPadSplit));
    kub::ped::gui::ParameterEditorWidget *pageTab = fixture::tab(*root, onMixer ? "tabMixer" : "tabPatch");
    EditorWidgetBase *mixer = fixture::editorOf(fixture::shownPage(fixture::tab(*root, "tabMixer")), PS::Patch);
    fixture::zoneUnit(*root, 0)->setAllSyncButtonState(false);
    mixer->setAllSyncButtonState(false);
    const auto toneChoice = [&](int zone) {
        return onMixer ? child<QComboBox>(fixture::mixerUnit(*root, zone), "tone")
                       : child<QComboBox>(fixture::zoneUnit(*root, zone), "toneNum");
    };
    QComboBox *choice = toneChoice(kZone);
    const auto playedTone = [&] {
        return instrument_->value(PS::Patch, PS::Work, 0, Param::Patch::PATCH_PART_TONE_NUM, {kZone}, 0);
    };

    int home = playedTone();
    if (road == ToneRoad::Default) {
        PsDataContainer *patch = fixture::editorOf(fixture::shownPage(pageTab), PS::Patch)->psDataContainer();
        home = int(patch->defaultValue(patch->key(Param::Patch::PATCH_PART_TONE_NUM, {kZone}, 0)));
        choice->setCurrentIndex(home);
        QCOMPARE(playedTone(), home);
    }
    kub::ped::gui::ParameterEditorWidget *toneTab = fixture::tab(*root, "tabTone3");
    QCOMPARE(fixture::shownPage(toneTab)->category, PS::Tone);
    EditorWidgetBase *tone = fixture::editorOf(fixture::shownPage(toneTab), PS::Tone);
    PsDataContainer *toneSet = tone->psDataContainer();
    const int storedLevel = int(toneSet->value(TONE_TONE_LEVEL, {}, 0));
    QVERIFY(fixture::turnPart(tone, TONE_TONE_LEVEL, fixture::partValue(tone, TONE_TONE_LEVEL) - 14));
    const int editedLevel = int(toneSet->value(TONE_TONE_LEVEL, {}, 0));
    QVERIFY(editedLevel != storedLevel);
    const QString editedLabel = fixture::button(toneTab, "dataSelect")->text();
    QVERIFY(editedLabel.startsWith(u'!'));
    if (road == ToneRoad::Paste)
        QVERIFY(QMetaObject::invokeMethod(fixture::zoneUnit(*root, kZone), "copyCurrentPart"));

    // Away: the tab shows the other tone, unmarked.
    choice->setCurrentIndex(kub::ted::gui::toneNumberOfSelection(false, PS::Melody, kUserMelody, kZone));
    QVERIFY(playedTone() != home);
    QVERIFY(!fixture::button(toneTab, "dataSelect")->text().startsWith(u'!'));

    QToolButton *undo = fixture::button(pageTab, "undo");
    QToolButton *redo = fixture::button(pageTab, "redo");
    fixture::RootState beforeRead;
    switch (road) {
    case ToneRoad::Selector:
        choice->setCurrentIndex(home);
        break;
    case ToneRoad::Default:
        triggerDefault(choice);
        break;
    case ToneRoad::Paste:
        QVERIFY(QMetaObject::invokeMethod(fixture::zoneUnit(*root, kZone), "pasteCurrentPart"));
        break;
    case ToneRoad::LinkedZone:
        if (onMixer) {
            fixture::mixerUnit(*root, kZone)->setSyncButtonState(true);
            fixture::mixerUnit(*root, kLinkedZone)->setSyncButtonState(true);
        } else {
            fixture::zoneUnit(*root, kZone)->setSyncButtonState(true);
            fixture::zoneUnit(*root, kLinkedZone)->setSyncButtonState(true);
        }
        toneChoice(kLinkedZone)->setCurrentIndex(home);
        break;
    case ToneRoad::Undo:
        QVERIFY(undo->isEnabled());
        undo->click();
        break;
    case ToneRoad::Redo:
        // Back by the selector, that choice undone (away again), then redone.
        choice->setCurrentIndex(home);
        QVERIFY(undo->isEnabled());
        undo->click();
        QVERIFY(playedTone() != home);
        QVERIFY(redo->isEnabled());
        redo->click();
        break;
    case ToneRoad::Reload:
    case ToneRoad::ReceiveAll:
        instrument_->selectZoneTone(kZone, home);
        takeParameterWrites(*instrument_);
        beforeRead = fixture::rootState(*root, *instrument_);
        if (road == ToneRoad::Reload)
            QVERIFY(pageTab->reloadKeyboardToPc());
        else
            pageTab->on_receiveAll_clicked();
        break;
    }

    QCOMPARE(playedTone(), home);
    const int playedLevel = instrument_->value(PS::Tone, PS::Work, kZone, TONE_TONE_LEVEL, {}, 0);
    const QString label = fixture::button(toneTab, "dataSelect")->text();
    if (kept) {
        QCOMPARE(label, editedLabel);
        QCOMPARE(int(toneSet->value(TONE_TONE_LEVEL, {}, 0)), editedLevel);
        QCOMPARE(playedLevel, editedLevel);
    } else {
        // A read: nothing but reads reached the instrument, so its Work data and marks are as the
        // panel left them (the zone's tone unmarked); the tone tab shows the tone as stored, and
        // no tab but the one read took a mark.
        QCOMPARE(writesBesideReads(*instrument_).join(QLatin1String("; ")), QString());
        QCOMPARE(label, editedLabel.mid(1));
        QCOMPARE(int(toneSet->value(TONE_TONE_LEVEL, {}, 0)), storedLevel);
        QCOMPARE(playedLevel, storedLevel);
        const fixture::RootState afterRead = fixture::rootState(*root, *instrument_);
        QStringList written = fixture::differences(beforeRead, afterRead);
        written.removeIf([](const QString &line) { return !line.startsWith(QLatin1String("Work ")); });
        QCOMPARE(written, QStringList());
        const auto otherMarks = [pageTab](QStringList marks) {
            marks.removeAll(pageTab->objectName());
            return marks;
        };
        QCOMPARE(otherMarks(afterRead.marks), otherMarks(beforeRead.marks));
        fixture::compareWithInstrument(fixture::zoneValues(*root, *instrument_));
    }
    QCOMPARE(presenter_->texts(), QStringList());
}

std::unique_ptr<kub::ped::gui::ParameterEditorRootWidget> TestUndoActions::grandStageRoot(bool initByWave)
{
    constexpr int kGrandStage = 0;
    platform::instrument::fillDemoMemory(*instrument_);
    instrument_->setBulkSessionEnabled(true);
    instrument_->setValue(PS::Spec, PS::Work, 0, Param::Spec::SPEC_INIT_BY_WAVE, {}, 0, initByWave ? 1 : 0);
    if (!fixture::connectParameterRoot(*instrument_) || !fixture::useDescription(SimulatedInstrument::kRevision))
        qFatal("no parameter edit page on the instrument");
    kub::ted::gui::EditorFormDialogs::set(std::make_shared<fixture::ScriptedChoices>());
    auto root = fixture::startedRoot();
    if (!fixture::selectData(fixture::tab(*root, "tabPatch"), PS::Patch, PS::User, kGrandStage)
        || fixture::shownPage(fixture::tab(*root, "tabTone2"))->category != PS::LayerTone)
        qFatal("Grand Stage not selected");
    takeParameterWrites(*instrument_);
    return root;
}

QStringList TestUndoActions::initByWaveApart(kub::ped::gui::ParameterEditorRootWidget &root)
{
    using Param::Spec::SPEC_INIT_BY_WAVE;
    takeParameterWrites(*instrument_);
    const int work = instrument_->value(PS::Spec, PS::Work, 0, SPEC_INIT_BY_WAVE, {}, 0);
    auto *spec = qobject_cast<LayerToneSpecEditorWidget *>(
        fixture::editorOf(fixture::shownPage(fixture::tab(root, "tabTone2")), PS::Spec));
    if (!spec)
        qFatal("no layer-tone Spec editor");
    const QList<std::pair<QString, int>> shown{
        {QStringLiteral("System Setting set"),
         int(fixture::editorOf(fixture::shownPage(fixture::tab(root, "tabSpec")), PS::Spec)
                 ->psDataContainer()
                 ->value(SPEC_INIT_BY_WAVE, {}, 0))},
        {QStringLiteral("layer-tone set"), int(spec->psDataContainer()->value(SPEC_INIT_BY_WAVE, {}, 0))},
        {QStringLiteral("layer-tone switch"), spec->initByWaveSwitch()->state() ? 1 : 0}};
    QStringList apart;
    for (const auto &[where, value] : shown)
        if (value != work)
            apart << QStringLiteral("%1 %2, Work %3").arg(where).arg(value).arg(work);
    return apart;
}

void TestUndoActions::initByWaveReadLeavesNoUndo_data()
{
    if (UNDO_ACTIONS_PART != 3)
        QSKIP("run by the third part");
    QTest::addColumn<QString>("read");
    QTest::newRow("clicked, undone, redone") << QString();
    QTest::newRow("clicked, System Setting reloaded after the panel") << QStringLiteral("System Setting reload");
    QTest::newRow("clicked, System Setting Receive All after the panel")
        << QStringLiteral("System Setting Receive All");
    QTest::newRow("clicked, Tone Z2 reloaded after the panel") << QStringLiteral("Tone Z2 reload");
    QTest::newRow("clicked, Tone Z2 Receive All after the panel") << QStringLiteral("Tone Z2 Receive All");
}

// "Grand Stage" with Init By Wave off; the layer-tone page's switch clicked on: the instrument and
// the System Setting tab hold it, and an undo and a redo take it back and forth on both. Or the
// panel switches it off again and a tab reads it: the layer-tone page has nothing left to undo
// or redo, and its undo and redo change no value of any tab or of the instrument.
void TestUndoActions::initByWaveReadLeavesNoUndo()
{
    QFETCH(QString, read);
    const auto root = grandStageRoot(false);
    const auto dialogs = qScopeGuard([] { kub::ted::gui::EditorFormDialogs::set(nullptr); });
    kub::ped::gui::ParameterEditorWidget *toneTab = fixture::tab(*root, "tabTone2");
    auto *spec = qobject_cast<LayerToneSpecEditorWidget *>(fixture::editorOf(fixture::shownPage(toneTab), PS::Spec));
    QVERIFY(spec);
    const auto initByWave = [this] {
        takeParameterWrites(*instrument_);
        return instrument_->value(PS::Spec, PS::Work, 0, Param::Spec::SPEC_INIT_BY_WAVE, {}, 0);
    };
    QCOMPARE(initByWaveApart(*root), QStringList());
    const fixture::RootState before = fixture::rootState(*root, *instrument_);
    QTest::mouseClick(spec->initByWaveSwitch(), Qt::LeftButton);
    QCOMPARE(initByWave(), 1);
    QCOMPARE(initByWaveApart(*root), QStringList());
    const fixture::RootState clicked = fixture::rootState(*root, *instrument_);

    if (read.isEmpty()) {
        QVERIFY(QMetaObject::invokeMethod(toneTab, "on_undo_clicked"));
        QCOMPARE(initByWave(), 0);
        QCOMPARE(initByWaveApart(*root), QStringList());
        QCOMPARE(fixture::differences(before, fixture::rootState(*root, *instrument_)), QStringList());
        QVERIFY(QMetaObject::invokeMethod(toneTab, "on_redo_clicked"));
        QCOMPARE(initByWave(), 1);
        QCOMPARE(initByWaveApart(*root), QStringList());
        QCOMPARE(fixture::differences(clicked, fixture::rootState(*root, *instrument_)), QStringList());
        return;
    }

    instrument_->switchInitByWave(false);
    if (read == QLatin1String("System Setting reload"))
        QVERIFY(fixture::tab(*root, "tabSpec")->reloadKeyboardToPc());
    else if (read == QLatin1String("System Setting Receive All"))
        fixture::tab(*root, "tabSpec")->on_receiveAll_clicked();
    else if (read == QLatin1String("Tone Z2 reload"))
        QVERIFY(toneTab->reloadKeyboardToPc());
    else
        toneTab->on_receiveAll_clicked();
    QCOMPARE(initByWave(), 0);
    QCOMPARE(initByWaveApart(*root), QStringList());
    QVERIFY(!fixture::button(toneTab, "undo")->isEnabled());
    QVERIFY(!fixture::button(toneTab, "redo")->isEnabled());

    // As the buttons would run them.
    const fixture::RootState wasRead = fixture::rootState(*root, *instrument_);
    QVERIFY(QMetaObject::invokeMethod(toneTab, "on_undo_clicked"));
    QVERIFY(QMetaObject::invokeMethod(toneTab, "on_redo_clicked"));
    const fixture::RootState after = fixture::rootState(*root, *instrument_);
    QCOMPARE(fixture::differences(wasRead, after), QStringList());
    QCOMPARE(after.marks, wasRead.marks);
    QCOMPARE(presenter_->texts(), QStringList());
}

void TestUndoActions::splitPickAfterPanelInitByWave_data()
{
    if (UNDO_ACTIONS_PART != 3)
        QSKIP("run by the third part");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("clicked"); // the page's switch clicked before the panel's
    QTest::newRow("Init By Wave switched on on the panel") << true << false;
    QTest::newRow("Init By Wave switched off on the panel") << false << false;
    QTest::newRow("Init By Wave clicked on, switched off on the panel") << false << true;
}

// "Grand Stage", Init By Wave switched on the panel after the page read it (or after the page's
// switch was clicked the other way), so that zone 2's layer-tone switch is out of date; another
// split picked on oscillator 1. The pick reads Init By Wave, which every page then shows, and is
// the page's one undo step: a click before it set a value the panel has changed since, and is
// over. Its undo brings every value back but the Init By Wave the panel set, which stays on the
// instrument and on the pages, and leaves nothing to undo; its redo is the pick again, and
// nothing is left to redo over the panel's setting.
void TestUndoActions::splitPickAfterPanelInitByWave()
{
    QFETCH(bool, panel);
    QFETCH(bool, clicked);
    const auto root = grandStageRoot(clicked ? panel : !panel);
    const auto dialogs = qScopeGuard([] { kub::ted::gui::EditorFormDialogs::set(nullptr); });
    kub::ped::gui::ParameterEditorWidget *toneTab = fixture::tab(*root, "tabTone2");
    EditorWidgetBase *page = fixture::editorOf(fixture::shownPage(toneTab), PS::LayerTone);
    QVERIFY(page);
    auto *list = child<QComboBox>(page->editorUnits().first(), "splitUiNumber");
    if (clicked) {
        auto *spec = qobject_cast<LayerToneSpecEditorWidget *>(fixture::editorOf(fixture::shownPage(toneTab), PS::Spec));
        QVERIFY(spec);
        QTest::mouseClick(spec->initByWaveSwitch(), Qt::LeftButton);
        QCOMPARE(initByWaveApart(*root), QStringList());
        QVERIFY(fixture::button(toneTab, "undo")->isEnabled());
    }
    instrument_->switchInitByWave(panel);
    const fixture::RootState before = fixture::rootState(*root, *instrument_);
    QCOMPARE(initByWaveApart(*root).size(), 3);

    list->setCurrentIndex(list->currentIndex() == 5 ? 6 : 5);
    // Read, Init By Wave is not sent back.
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QVERIFY(std::none_of(writes.cbegin(), writes.cend(), [](const ParameterWrite &w) { return w.category == PS::Spec; }));
    QCOMPARE(initByWaveApart(*root), QStringList());
    const fixture::RootState picked = fixture::rootState(*root, *instrument_);

    QVERIFY(QMetaObject::invokeMethod(toneTab, "on_undo_clicked"));
    QVERIFY(!fixture::button(toneTab, "undo")->isEnabled()); // one step
    QCOMPARE(initByWaveApart(*root), QStringList());
    const QString key = PsDataContainer::makeKey(PS::Spec, Param::Spec::SPEC_INIT_BY_WAVE, {}, 0);
    const auto read = [&](const char *name) {
        return QStringLiteral("%1 Spec 0 %2: %3 -> %4").arg(QLatin1String(name), key).arg(!panel).arg(panel);
    };
    QCOMPARE(fixture::differences(before, fixture::rootState(*root, *instrument_)),
             (QStringList{read("tabSpec"), read("tabTone2")}));

    // Nothing more to undo: the button's run changes nothing.
    QVERIFY(QMetaObject::invokeMethod(toneTab, "on_undo_clicked"));
    QCOMPARE(fixture::differences(before, fixture::rootState(*root, *instrument_)),
             (QStringList{read("tabSpec"), read("tabTone2")}));

    QVERIFY(QMetaObject::invokeMethod(toneTab, "on_redo_clicked"));
    QCOMPARE(fixture::differences(picked, fixture::rootState(*root, *instrument_)), QStringList());
    QCOMPARE(initByWaveApart(*root), QStringList());
    QVERIFY(!fixture::button(toneTab, "redo")->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(toneTab, "on_redo_clicked"));
    QCOMPARE(fixture::differences(picked, fixture::rootState(*root, *instrument_)), QStringList());
    QCOMPARE(presenter_->texts(), QStringList());
}

TONALIS_TEST_MAIN(TestUndoActions)
#include "tst_undoactions.moc"
