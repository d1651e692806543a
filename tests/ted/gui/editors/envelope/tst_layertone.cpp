// The layer-tone page and its oscillator units against a LayerTone container of a Work area and
// the simulated instrument: the two forms, the bindings, the split list, the Init By Wave switch,
// the envelope panels, the value conversions and range ordering, oscillator copies, the
// initialisation from split data with its undo, and the two split tables in the resources.

#include <ted/gui/editors/envelope/LayerToneEditorWidget.h>
#include <ted/gui/editors/envelope/LayerToneOscUnitWidget.h>
#include <ted/gui/editors/envelope/LayerTonePartsSynchronizer.h>
#include <tests/support/TestMain.h>
#include "ui_LayerToneEditorWidget.h"
#include "ui_LayerToneOscUnitWidget.h"

#include <tests/support/ParameterWrites.h>

#include <ted/gui/editors/envelope/LayerToneEnvGraphWidgetSubs.h>
#include <ted/gui/editors/envelope/LayerToneOscUnitWidgetForPublish.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>
#include <ted/data/PsWholeSet.h>
#include <ted/data/layertone/LayerToneSplitConversion.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/widgets/IlluminatedSwitchButton.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSet>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using kub::ted::data::RateToTime;
using kub::ted::data::layerTonePitchLevel;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::LayerTone::Id;
using enum kub::skpr::sysex::PsParam::Spec::Id;

constexpr uint kSplitUiNumber = LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER;
constexpr uint kPitchLevel = LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL;
constexpr uint kPitchTime = LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME;
constexpr uint kFilterLevel = LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL;
constexpr uint kFilterTime = LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME;
constexpr uint kAmpLevel = LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL;
constexpr uint kAmpTime = LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME;

// The page as its editor form hosts it: on a live container of Work area 0.
struct Page {
    Page() : container(PS::LayerTone)
    {
        container.setLocation(PS::Work, 0);
        page.setPsDataContainer(&container);
        page.reloadListsRecursively();
        page.setupEditor();
        page.reloadAllParts();
        container.endBusy();
    }
    LayerToneOscUnitWidget *unit(int i) const { return qobject_cast<LayerToneOscUnitWidget *>(page.editorUnits().at(i)); }
    template <typename T> T *find(const char *name, int unitIndex = -1) const
    {
        return unitIndex < 0 ? page.findChild<T *>(QLatin1String(name)) : unit(unitIndex)->findChild<T *>(QLatin1String(name));
    }
    QString text(uint psId, const BlockNumber &blocks, uint index = 0) { return container.valueString(psId, blocks, index); }

    PsDataContainer container;
    LayerToneEditorWidget page;
};

BlockNumber blocks(std::initializer_list<int> numbers)
{
    BlockNumber b;
    for (const int n : numbers)
        b << quint16(n);
    return b;
}

QList<QByteArray> resourceLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<int> initByWaveRow(int row)
{
    const QList<QByteArray> lines = resourceLines(QStringLiteral(":/451/InitByWave.csv"));
    QList<int> values;
    for (const QByteArray &field : lines.value(row).trimmed().split(','))
        if (!field.isEmpty())
            values << field.toInt();
    return values;
}

// A Split set filled from a row of the wave table, field by field.
void fillSplit(PsDataContainer &split, const QList<int> &row)
{
    const uint scalars[] = {15, 14, 13, 0, 1};
    for (int i = 0; i < 5; ++i)
        split.setValue(uint(row[i]), scalars[i], {}, 0, false);
    for (int i = 0; i < 3; ++i) {
        split.setValue(uint(row[5 + i]), 4, blocks({i}), 0, false);
        split.setValue(uint(row[8 + i]), 3, blocks({i}), 0, false);
    }
    const uint envelopes[] = {46, 45, 48, 47};
    for (int e = 0; e < 4; ++e)
        for (int s = 0; s < 7; ++s)
            split.setValue(uint(row[11 + 7 * e + s]), envelopes[e], blocks({0, s}), 0, false);
}

std::unique_ptr<PsDataContainer> splitFromRow(const QList<int> &row)
{
    auto split = std::make_unique<PsDataContainer>(PS::Split);
    split->setLocation(PS::Work, 0);
    split->endBusy();
    fillSplit(*split, row);
    return split;
}

// A unit that fills its oscillator from row 2 of the wave table whenever its split changes, as
// the parameter edit mode's unit does with the row the instrument names.
class InitializingUnit : public LayerToneOscUnitWidget
{
    Q_OBJECT

public:
    using LayerToneOscUnitWidget::LayerToneOscUnitWidget;
    void setPsDataValue(QWidget *partWidget, const QString &value) override
    {
        LayerToneOscUnitWidget::setPsDataValue(partWidget, value);
        if (partPsId(partWidget) == kSplitUiNumber)
            initializeFromSplitData(splitFromRow(initByWaveRow(2)).get());
    }
};

// The dials and boxes of a unit in binding order, with parameter and blocks (-1: the point).
struct Binding {
    const char *name;
    uint psId;
    int point;
};

QList<Binding> unitBindings()
{
    QList<Binding> rows{{"pitchKey", 15, -1},       {"pitchCent", 16, -1},          {"pitchLFODepth", 12, -1},
                        {"filterLFODepth", 13, -1}, {"ampLFODepth", 14, -1},        {"onoff", 0, -1},
                        {"splitUiNumber", 2, -1},   {"pan", 33, -1},                {"volume", 32, -1},
                        {"reverbSend", 9, -1},      {"chorusSend", 10, -1},         {"delaySend", 11, -1},
                        {"keyRangeLow", 4, -1},     {"keyRangeHigh", 5, -1},        {"velocityRangeLow", 6, -1},
                        {"velocityRangeHigh", 7, -1}, {"pronounciationKeyOff", 3, -1}, {"pitchOctaveShift", 17, -1},
                        {"pitchSplitShift", 22, -1}, {"pitchKeyFollowBase", 19, -1}, {"pitchKeyFollow", 18, -1},
                        {"filterType", 23, -1},     {"filterCutoff", 24, -1},       {"filterResonance", 25, -1},
                        {"filterTouchSense", 26, -1}, {"filterEnvelopeDepth", 29, -1}, {"filterKeyFollowBase", 28, -1},
                        {"filterKeyFollow", 27, -1}, {"ampTouchSense", 34, -1},     {"ampKeyFollowBase", 36, -1},
                        {"ampKeyFollow", 35, -1},   {"dspButton", 8, -1},           {"pitchInitLevel", 20, 0},
                        {"pitchAttackTime", 21, 1}, {"pitchAttackLevel", 20, 1},    {"pitchDecayTime", 21, 2},
                        {"pitchDecayLevel", 20, 2}, {"pitchReleaseTime", 21, 3},    {"pitchReleaseLevel", 20, 3},
                        {"filterHighKeyFollowBase", 40, -1}, {"filterHighKeyFollow", 39, -1},
                        {"ampHighKeyFollowBase", 42, -1}, {"ampHighKeyFollow", 41, -1}};
    static const char *const filterNames[] = {"filterInitLevel",    "filterAttackTime",   "filterAttackLevel",
                                              "filterDecay1Time",   "filterDecay1Level",  "filterDecay2Time",
                                              "filterDecay2Level",  "filterDecay3Time",   "filterDecay3Level",
                                              "filterRelease1Time", "filterRelease1Level", "filterRelease2Time",
                                              "filterRelease2Level"};
    static const char *const ampNames[] = {"ampInitLevel",   "ampAttackTime",    "ampAttackLevel",  "ampDecay1Time",
                                           "ampDecay1Level", "ampDecay2Time",    "ampDecay2Level",  "ampDecay3Time",
                                           "ampDecay3Level", "ampRelease1Time",  "ampRelease1Level", "ampRelease2Time"};
    for (int i = 0; i < 13; ++i)
        rows << Binding{filterNames[i], i % 2 == 0 ? kFilterLevel : kFilterTime, (i + 1) / 2};
    for (int i = 0; i < 12; ++i)
        rows << Binding{ampNames[i], i % 2 == 0 ? kAmpLevel : kAmpTime, (i + 1) / 2};
    return rows;
}

} // namespace

class TestLayerTone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pageForm();
    void unitForm();
    void pageBindings();
    void unitBindings();

    void splitListReadOnceRegisteredAlways();
    void syncKey_data();
    void syncKey();
    void linkedUnitsFollowSameStep();
    void initByWaveSwitch();
    void envelopePanelsOpenTogether();
    void oscillatorRowHooks();
    void unitNavigation_data();
    void unitNavigation();
    void graphsFollowTheContainer();

    void centConversion_data();
    void centConversion();
    void lfoDepthConversion_data();
    void lfoDepthConversion();
    void keyRangeStaysOrdered();
    void firstFirmwareHidesHighKeyFollow();
    void envelopePointPart_data();
    void envelopePointPart();
    void copyOscillatorOneToFour();

    void rateToTime_data();
    void rateToTime();
    void pitchLevel_data();
    void pitchLevel();
    void initializeFromRows_data();
    void initializeFromRows();
    void pointTwoWhenPitchMoves();
    void initializationWritesInOrder();
    void undoOfSplitChangeRestoresAll();

    void splitListResource();
    void initByWaveResource();
    void initByWaveTableReading();
    void instrumentFollowsASplitChoice_data();
    void instrumentFollowsASplitChoice();
    void instrumentKeepsLayerToneSpecAndFirmware();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestLayerTone::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestLayerTone::init()
{
    takeParameterWrites(*instrument_);
}

// Forms ---------------------------------------------------------------------------------------

void TestLayerTone::pageForm()
{
    LayerToneEditorWidget page;
    auto *tabs = page.findChild<kub::skpr::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral(" LayerTone "));
    QCOMPARE(tabs->tabText(1), QStringLiteral(" DSP "));
    QCOMPARE(tabs->tabText(2), QStringLiteral(" LFO "));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->property("ID").toString(), QStringLiteral("LayerToneEdit"));

    const QList<EditorPartsDial2 *> dials = page.findChildren<EditorPartsDial2 *>();
    QCOMPARE(dials.size(), 19);
    for (EditorPartsDial2 *dial : dials) {
        QCOMPARE(dial->minimumSize(), QSize(35, 35));
        QCOMPARE(dial->maximumSize(), QSize(35, 35));
    }
    const QList<EditorPartsIlluminatedSwitchButton *> switches = page.findChildren<EditorPartsIlluminatedSwitchButton *>();
    QCOMPARE(switches.size(), 4);
    for (EditorPartsIlluminatedSwitchButton *s : switches) {
        QCOMPARE(s->maximumSize(), QSize(40, 15));
        QVERIFY(s->text().isEmpty());
    }
    for (const char *placeholder : {"toneBase", "portamentoWidget", "dspEditorWidgetForPublish", "testWidget"})
        QVERIFY(page.findChild<QWidget *>(QLatin1String(placeholder))->children().isEmpty());
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("Init By Wave"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label_33"))->text(), QStringLiteral("Mod.\nDepth"));
}

void TestLayerTone::unitForm()
{
    LayerToneEditorWidget page;
    LayerToneOscUnitWidget unit(0, &page);
    int controls = 0;
    for (QWidget *w : unit.findChildren<QWidget *>())
        controls += dynamic_cast<EditorPartsMixin *>(w) ? 1 : 0;
    QCOMPARE(controls, 69);
    const QList<EditorPartsDial2 *> dials = unit.findChildren<EditorPartsDial2 *>();
    QCOMPARE(dials.size(), 56);
    for (EditorPartsDial2 *dial : dials)
        QCOMPARE(dial->maximumSize(), QSize(35, 35));
    // The amplifier's last step has a time only; the pitch envelope ends at step 3.
    QVERIFY(unit.findChild<QWidget *>(QStringLiteral("ampRelease2Time")));
    QVERIFY(!unit.findChild<QWidget *>(QStringLiteral("ampRelease2Level")));
    QVERIFY(unit.findChild<QWidget *>(QStringLiteral("filterRelease2Level")));
    QCOMPARE(unit.findChild<QGroupBox *>(QStringLiteral("oscBase"))->title(), QStringLiteral("OSC"));
    for (const char *button : {"pitchEnvelopeButton", "filterEnvelopeButton", "ampEnvelopeButton"}) {
        auto *b = unit.findChild<kub::IlluminatedSwitchButton *>(QLatin1String(button));
        QCOMPARE(b->text(), QStringLiteral("  Envelope"));
        QVERIFY(b->isCheckable());
        QVERIFY(!b->isChecked());
    }
    QCOMPARE(unit.findChild<QLabel *>(QStringLiteral("filterKeyFollowBaseLabel"))->text(), QStringLiteral("Low Key\nFollow\nBase"));
}

void TestLayerTone::pageBindings()
{
    Page p;
    const std::tuple<const char *, uint, uint> rows[] = {
        {"volume", 43, 0},           {"lfoVibRate", 47, 0},         {"lfoVibAutoDelay", 48, 0},
        {"lfoVibAutoRise", 49, 0},   {"lfoVibAutoDepth", 50, 0},    {"lfoVibModDepth", 51, 0},
        {"lfoVibAfterDepth", 52, 0}, {"lfoAmpRate", 54, 0},         {"lfoAmpAutoDelay", 60, 0},
        {"lfoAmpAutoRise", 61, 0},   {"lfoAmpAutoDepth", 62, 0},    {"lfoAmpModDepth", 63, 0},
        {"lfoAmpAfterDepth", 64, 0}, {"lfoFilterAutoDelay", 55, 0}, {"lfoFilterAutoRise", 56, 0},
        {"lfoFilterAutoDepth", 57, 0}, {"lfoFilterModDepth", 58, 0}, {"lfoFilterAfterDepth", 59, 0},
        {"pitch1and2Lock", 45, 0},   {"pitch3and4Lock", 45, 1},     {"pitch5and6Lock", 45, 2},
        {"detuneNumber", 44, 0},
    };
    const QList<EditorPartsMixin *> parts = p.page.parts();
    QCOMPARE(parts.size(), int(std::size(rows)));
    for (int i = 0; i < parts.size(); ++i) {
        const auto &[name, psId, index] = rows[i];
        QCOMPARE(parts[i]->widget()->objectName(), QLatin1String(name));
        QCOMPARE(EditorWidgetBase::partPsId(parts[i]->widget()), psId);
        QCOMPARE(EditorWidgetBase::partPsIndex(parts[i]->widget()), index);
        QVERIFY(EditorWidgetBase::partPsBlock(parts[i]->widget()).isEmpty());
    }
    QCOMPARE(p.page.editorUnits().size(), 6);
    QVERIFY(qobject_cast<LayerTonePartsSynchronizer *>(p.page.partsSynchronizer()));
    QCOMPARE(p.unit(0)->partsSynchronizer(), p.page.partsSynchronizer());
}

void TestLayerTone::unitBindings()
{
    Page p;
    LayerToneOscUnitWidget *unit = p.unit(2);
    QCOMPARE(unit->unitVariant(), 2);
    QVERIFY(qobject_cast<LayerToneOscUnitWidgetForPublish *>(unit));
    QCOMPARE(p.find<QGroupBox>("oscBase", 2)->title(), QStringLiteral("Osc 3"));
    QVERIFY(p.find<QLabel>("pronounciationKeyOffLabel", 2)->isHidden());
    QVERIFY(p.find<QWidget>("splitNumber_longStyle", 2)->isHidden());
    QCOMPARE(p.find<QGroupBox>("pronounciationKeyOff", 2)->title(), QStringLiteral("Start Trigger"));

    const QList<Binding> rows = ::unitBindings();
    const QList<EditorPartsMixin *> parts = unit->parts();
    QCOMPARE(parts.size(), 68);
    for (int i = 0; i < parts.size(); ++i) {
        QWidget *w = parts[i]->widget();
        QCOMPARE(w->objectName(), QLatin1String(rows[i].name));
        QCOMPARE(EditorWidgetBase::partPsId(w), rows[i].psId);
        QCOMPARE(EditorWidgetBase::partPsBlock(w), rows[i].point < 0 ? blocks({2}) : blocks({2, rows[i].point}));
    }
    // Ranges set between the bindings.
    const std::tuple<const char *, int, int> ranges[] = {{"pitchKey", 40, 88}, {"pitchCent", 0, 511}, {"ampLFODepth", 0, 127}};
    for (const auto &[name, low, high] : ranges) {
        auto *dial = p.find<EditorPartsDial2>(name, 2);
        QCOMPARE(dial->minimum(), low);
        QCOMPARE(dial->maximum(), high);
    }
    QCOMPARE(p.find<EditorPartsDial2>("pitchCent", 2)->centerValue(), 256);
    QVERIFY(kub::ted::data::PsIsPriorityParameter(PS::LayerTone, 1));
    // The graphs: pitch with a centre line and hold before step 3, the others at step 5.
    const auto *pitchGraph = unit->findChild<LayerTonePitchEnvGraphWidgetSub *>();
    const auto *ampGraph = unit->findChild<LayerToneAmpEnvGraphWidgetSub *>();
    QVERIFY(pitchGraph && ampGraph);
    QVERIFY(pitchGraph->graph()->drawCenterLine);
    QVERIFY(!ampGraph->graph()->drawCenterLine);
    QCOMPARE(pitchGraph->graph()->points().size(), 4);
    QCOMPARE(ampGraph->graph()->points().size(), 7);
    QCOMPARE(ampGraph->graph()->holdStep(), 5u);
    QCOMPARE(ampGraph->graph()->levelMaximum(), 128u);
}

// Page ----------------------------------------------------------------------------------------

void TestLayerTone::splitListReadOnceRegisteredAlways()
{
    Page first;
    Page second;
    QCOMPARE(LayerToneEditorWidget::splitListReadCount(), 1);
    auto &table = kub::ted::data::PsItemStringTable::instance();
    const QStringList items = table.items(PS::LayerTone, kSplitUiNumber);
    QCOMPARE(items.size(), 440);
    const QList<QByteArray> lines = resourceLines(QStringLiteral(":/451/LayerToneSplits.txt"));
    QCOMPARE(items.first(), QString::fromLatin1(lines.first().split('\t').value(1)));
    QCOMPARE(items.last(), QString::fromLatin1(lines.last().split('\t').value(1)));
    QCOMPARE(table.valueOf(PS::LayerTone, kSplitUiNumber, items.first()), 0u);
    QCOMPARE(table.valueOf(PS::LayerTone, kSplitUiNumber, items.last()), 439u);
    QCOMPARE(LayerToneEditorWidget::splitNumbers().size(), 440);
    QCOMPARE(first.find<LookupComboBox>("splitUiNumber", 5)->count(), 440);
    QCOMPARE(second.find<LookupComboBox>("splitUiNumber", 0)->count(), 440);
}

void TestLayerTone::syncKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("amp level keeps its step") << "2:3|LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL|0"
                                              << "3|LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL|0";
    QTest::newRow("pitch time keeps its step") << "4:2|LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME|0"
                                               << "2|LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME|0";
    QTest::newRow("volume") << "4|LAYERTONE_LAYERTONE_OSC_AMP_VOLUME|0" << "LAYERTONE_LAYERTONE_OSC_AMP_VOLUME|0";
    QTest::newRow("envelope depth") << "4|LAYERTONE_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH|0"
                                    << "LAYERTONE_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH|0";
    QTest::newRow("envelope step without blocks") << "|X_ENVELOPE_LEVEL|0" << "|X_ENVELOPE_LEVEL|0";
}

void TestLayerTone::syncKey()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    PsDataContainer container(PS::LayerTone);
    LayerTonePartsSynchronizer synchronizer(&container);
    QCOMPARE(synchronizer.syncKey(key), expected);
    QVERIFY(!synchronizer.isSyncExcluded(nullptr, nullptr));
}

void TestLayerTone::linkedUnitsFollowSameStep()
{
    Page p;
    for (const int i : {0, 2})
        p.unit(i)->setSyncButtonState(true);
    p.find<EditorPartsDial2>("ampDecay2Level", 0)->setValue(33);
    p.find<EditorPartsDial2>("pan", 0)->setValue(10);
    for (const int i : {0, 2}) {
        QCOMPARE(p.text(kAmpLevel, blocks({i, 3})), QStringLiteral("33"));
        QCOMPARE(p.text(33, blocks({i})), QStringLiteral("10"));
        QCOMPARE(p.text(kAmpLevel, blocks({i, 2})), QStringLiteral("0"));
    }
    // An unlinked unit keeps its values.
    QCOMPARE(p.text(kAmpLevel, blocks({1, 3})), QStringLiteral("0"));
    QCOMPARE(p.text(33, blocks({1})), QStringLiteral("64"));
}

void TestLayerTone::initByWaveSwitch()
{
    Page p;
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    auto *toggle = p.find<EditorPartsIlluminatedSwitchButton>("overrideFromSplit");
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_INIT_BY_WAVE, {}, 0, 0);

    toggle->click();
    QVERIFY(p.page.initByWaveState());
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].category, int(PS::Spec));
    QCOMPARE(writes[0].memType, int(PS::Work));
    QCOMPARE(writes[0].psId, 58);
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, SPEC_INIT_BY_WAVE, {}, 0), 1);

    // Set by the program: shown, not sent.
    p.page.setInitByWaveState(false);
    QVERIFY(!p.page.initByWaveState());
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());

    // Hidden, as the parameter edit mode hides it: a click sends nothing.
    toggle->hide();
    toggle->click();
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, SPEC_INIT_BY_WAVE, {}, 0), 1);
}

void TestLayerTone::envelopePanelsOpenTogether()
{
    Page p;
    for (int i = 0; i < 6; ++i)
        QCOMPARE(p.find<QWidget>("ampEnvelopeWidget", i)->maximumHeight(), 0);
    p.find<kub::IlluminatedSwitchButton>("ampEnvelopeButton", 3)->click();
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(p.find<QWidget>("ampEnvelopeWidget", i)->minimumHeight(), 570);
        QVERIFY(p.find<kub::IlluminatedSwitchButton>("ampEnvelopeButton", i)->isChecked());
        QCOMPARE(p.find<QWidget>("filterEnvelopeWidget", i)->maximumHeight(), 0);
    }
    p.find<kub::IlluminatedSwitchButton>("ampEnvelopeButton", 0)->click();
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(p.find<QWidget>("ampEnvelopeWidget", i)->maximumHeight(), 0);
        QVERIFY(!p.find<kub::IlluminatedSwitchButton>("ampEnvelopeButton", i)->isChecked());
    }
    p.page.togglePitchEnvelopes();
    QCOMPARE(p.find<QWidget>("pitchEnvelopeWidget", 5)->minimumHeight(), 420);
    p.page.toggleFilterEnvelopes();
    QCOMPARE(p.find<QWidget>("filterEnvelopeWidget", 2)->minimumHeight(), 620);
}

void TestLayerTone::unitNavigation_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("to");
    QTest::newRow("0 to 1") << 0 << true << 1;
    QTest::newRow("nothing before 0") << 0 << false << 0;
    QTest::newRow("4 back to 3") << 4 << false << 3;
    QTest::newRow("nothing past 5") << 5 << true << 5;
}

void TestLayerTone::unitNavigation()
{
    QFETCH(int, from);
    QFETCH(bool, next);
    QFETCH(int, to);
    Page p;
    p.page.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.page));
    p.find<QWidget>("filterCutoff", from)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), p.find<QWidget>("filterCutoff", from));
    next ? p.page.setEditorUnitNext() : p.page.setEditorUnitPrev();
    QTRY_COMPARE(QApplication::focusWidget(), p.find<QWidget>("filterCutoff", to));
}

void TestLayerTone::graphsFollowTheContainer()
{
    Page p;
    const auto *graph = p.unit(1)->findChild<LayerToneFilterEnvGraphWidgetSub *>();
    p.container.setValue(96, kFilterTime, blocks({1, 2}), 0, false);
    p.container.setValue(100, kFilterLevel, blocks({1, 2}), 0, false);
    QTRY_COMPARE(graph->graph()->points().at(2), (QPair<uint, uint>(100, 255)));
    // Time 0 is a vertical edge, the longest time nearly a whole step.
    QCOMPARE(graph->graph()->points().at(0).second, 1023u);
    QCOMPARE(graph->rateFromTime(128), 0u);
    QCOMPARE(graph->rateFromTime(1), 1015u);
}

// Unit ----------------------------------------------------------------------------------------

void TestLayerTone::centConversion_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lowest") << 0 << "65280";
    QTest::newRow("centre") << 256 << "0";
    QTest::newRow("highest") << 511 << "255";
    QTest::newRow("one below centre") << 255 << "65535";
}

void TestLayerTone::centConversion()
{
    QFETCH(int, position);
    QFETCH(QString, stored);
    Page p;
    auto *cent = p.find<EditorPartsDial2>("pitchCent", 1);
    cent->setValue(position == 256 ? 300 : 256);
    cent->setValue(position);
    QCOMPARE(p.text(16, blocks({1})), stored);
    takeParameterWrites(*instrument_);
    QCOMPARE(instrument_->value(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT,
                                blocks({1}), 0),
             stored.toInt());
    // Shown back from the container, writing nothing.
    cent->setValue(100);
    takeParameterWrites(*instrument_);
    p.container.setValueString(stored, 16, blocks({1}), 0, false);
    p.page.reloadAllParts();
    QCOMPARE(cent->value(), position);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestLayerTone::lfoDepthConversion_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("top") << 127 << "255" << 127;
    QTest::newRow("one below") << 126 << "252" << 126;
    QTest::newRow("bottom") << 0 << "0" << 0;
}

void TestLayerTone::lfoDepthConversion()
{
    QFETCH(int, position);
    QFETCH(QString, stored);
    QFETCH(int, shown);
    Page p;
    auto *depth = p.find<EditorPartsDial2>("filterLFODepth", 0);
    depth->setValue(50);
    depth->setValue(position);
    QCOMPARE(p.text(13, blocks({0})), stored);
    p.page.reloadAllParts();
    QCOMPARE(depth->value(), shown);
    // Odd stored values show at the position below.
    for (const auto &[text, at] : {std::pair{"254", 127}, std::pair{"1", 0}, std::pair{"x", 0}}) {
        p.container.setValueString(QLatin1String(text), 13, blocks({0}), 0, false);
        p.page.reloadAllParts();
        QCOMPARE(depth->value(), at);
    }
}

void TestLayerTone::keyRangeStaysOrdered()
{
    Page p;
    auto *low = p.find<LookupComboBox>("keyRangeLow", 0);
    auto *high = p.find<LookupComboBox>("keyRangeHigh", 0);
    instrument_->setValue(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW, blocks({0}), 0, 48);
    instrument_->setValue(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_KEY_RANGE_HIGH, blocks({0}), 0, 60);
    p.container.receiveValue(4, PS::Work, 0, blocks({0}), 0);
    p.container.receiveValue(5, PS::Work, 0, blocks({0}), 0);
    p.page.reloadAllParts();
    QCOMPARE(low->currentIndex(), 48);
    QCOMPARE(high->currentIndex(), 60);
    takeParameterWrites(*instrument_);

    low->setCurrentIndex(61);
    QCOMPARE(low->currentIndex(), 60);
    p.page.reloadAllParts();
    QCOMPARE(low->currentIndex(), 48);
    high->setCurrentIndex(40);
    QCOMPARE(high->currentIndex(), 48);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    QCOMPARE(p.container.value(4, blocks({0}), 0), 48u);

    p.page.reloadAllParts();
    low->setCurrentIndex(60);
    QCOMPARE(p.container.value(4, blocks({0}), 0), 60u);
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1);

    // The velocity dials alike.
    auto *velocityLow = p.find<EditorPartsDial2>("velocityRangeLow", 0);
    auto *velocityHigh = p.find<EditorPartsDial2>("velocityRangeHigh", 0);
    velocityHigh->setValue(90);
    velocityLow->setValue(100);
    QCOMPARE(velocityLow->value(), 90);
    QCOMPARE(p.container.value(6, blocks({0}), 0), 0u);
}

void TestLayerTone::firstFirmwareHidesHighKeyFollow()
{
    auto *before = static_cast<kub::skpr::data::KeyboardInfo *>(kub::skpr::data::currentKeyboardInfo);
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0100Info::instance();
    {
        Page p;
        for (const char *row : {"filterHighKeyFollowWidget", "filterHighKeyFollowBaseWidget", "ampHighKeyFollowWidget",
                                "ampHighKeyFollowBaseWidget"})
            QVERIFY(p.find<QWidget>(row, 4)->isHidden());
        QCOMPARE(p.find<QLabel>("filterKeyFollowLabel", 4)->text(), QStringLiteral("Key Follow"));
        QCOMPARE(p.find<QLabel>("ampKeyFollowBaseLabel", 4)->text(), QStringLiteral("KeyFollow\nBase"));
        // The bases are not kept in order then.
        auto *high = p.find<LookupComboBox>("ampHighKeyFollowBase", 4);
        high->setCurrentIndex(10);
        QCOMPARE(high->currentIndex(), 10);
    }
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451v0110Info::instance();
    {
        Page p;
        QVERIFY(!p.find<QWidget>("ampHighKeyFollowWidget", 4)->isHidden());
        QCOMPARE(p.find<QLabel>("ampKeyFollowLabel", 4)->text(), QStringLiteral("Low\nKeyFollow"));
        auto *high = p.find<LookupComboBox>("ampHighKeyFollowBase", 4);
        high->setCurrentIndex(10);
        QCOMPARE(high->currentIndex(), 60);
    }
    kub::skpr::data::currentKeyboardInfo = before;
}

void TestLayerTone::envelopePointPart_data()
{
    QTest::addColumn<uint>("point");
    QTest::addColumn<uint>("kind");
    QTest::addColumn<bool>("level");
    QTest::addColumn<uint>("psId");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<uint>("expected");
    QTest::newRow("pitch level a quarter") << 0u << 0u << true << kPitchLevel << "256" << 64u;
    QTest::newRow("pitch time as stored") << 3u << 0u << false << kPitchTime << "90" << 90u;
    QTest::newRow("filter time of point 0") << 0u << 1u << false << kFilterTime << "50" << 0u;
    QTest::newRow("filter level") << 4u << 1u << true << kFilterLevel << "77" << 77u;
    QTest::newRow("amplifier level of point 6") << 6u << 2u << true << kAmpLevel << "120" << 0u;
    QTest::newRow("amplifier time of point 6") << 6u << 2u << false << kAmpTime << "33" << 33u;
    QTest::newRow("no such kind") << 1u << 3u << true << kAmpLevel << "120" << 0u;
}

void TestLayerTone::envelopePointPart()
{
    QFETCH(uint, point);
    QFETCH(uint, kind);
    QFETCH(bool, level);
    QFETCH(uint, psId);
    QFETCH(QString, stored);
    QFETCH(uint, expected);
    Page p;
    p.container.setValueString(stored, psId, blocks({3, int(point)}), 0, false);
    QCOMPARE(p.unit(3)->envelopePointPart(point, kind, level), expected);
}

void TestLayerTone::copyOscillatorOneToFour()
{
    Page p;
    const std::tuple<uint, BlockNumber, uint> values[] = {
        {33, blocks({1}), 20},       {32, blocks({1}), 90},         {2, blocks({1}), 17},
        {24, blocks({1}), 33},       {kPitchLevel, blocks({1, 3}), 300}, {kPitchTime, blocks({1, 2}), 44},
        {kFilterLevel, blocks({1, 6}), 55}, {kAmpTime, blocks({1, 6}), 66}, {kAmpLevel, blocks({1, 0}), 77}};
    for (const auto &[psId, b, v] : values)
        p.container.setValue(v, psId, b, 0, false);
    p.page.setInitByWaveState(true);
    QVERIFY(QMetaObject::invokeMethod(p.unit(1), "copyOscBlock"));
    QVERIFY(QMetaObject::invokeMethod(p.unit(4), "pasteOscBlock"));
    for (const auto &[psId, b, v] : values) {
        BlockNumber target = b;
        target[0] = 4;
        QCOMPARE(p.container.value(psId, target, 0), v);
    }
    QVERIFY(p.page.initByWaveState());
    QCOMPARE(p.find<EditorPartsDial2>("pan", 4)->value(), 20);
    // The oscillator copied from is unchanged.
    QCOMPARE(p.container.value(33, blocks({1}), 0), 20u);
}

// The building blocks a page that lays out its oscillators itself takes; setupEditor uses none.
void TestLayerTone::oscillatorRowHooks()
{
    LayerToneEditorWidget page;
    QWidget row;
    QHBoxLayout *layout = page.createOscLayout(&row);
    QCOMPARE(row.layout(), layout);
    std::unique_ptr<LayerToneOscUnitWidget> unit(page.createOscUnit(3));
    QVERIFY(!qobject_cast<LayerToneOscUnitWidgetForPublish *>(unit.get()));
    QCOMPARE(unit->oscillatorIndex(), 3);
    QCOMPARE(unit->parentWidget(), &page);
    page.addOscUnitToLayout(layout, unit.get(), 2);
    QCOMPARE(layout->indexOf(unit.get()), 0);
    QCOMPARE(layout->stretch(0), 2);
    // Only a horizontal row takes a unit.
    QWidget column;
    auto *vertical = new QVBoxLayout(&column);
    QWidget other;
    page.addOscUnitToLayout(vertical, &other, 0);
    QCOMPARE(vertical->count(), 0);
    unit.reset();

    Page p;
    for (EditorWidgetBase *u : p.page.editorUnits())
        QVERIFY(qobject_cast<LayerToneOscUnitWidgetForPublish *>(u));
}

// Initialisation ------------------------------------------------------------------------------

void TestLayerTone::rateToTime_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("time");
    const std::pair<int, int> rows[] = {{-5, 127},  {0, 127},  {41, 127}, {42, 126}, {95, 109}, {96, 108},
                                        {100, 107}, {400, 32}, {447, 21}, {448, 20}, {479, 17}, {480, 16},
                                        {500, 15},  {512, 14}, {607, 9},  {608, 8},  {700, 6},  {735, 5},
                                        {736, 4},   {864, 2},  {865, 1},  {928, 1},  {929, 0},  {1000, 0},
                                        {1023, 0}};
    for (const auto &[rate, time] : rows)
        QTest::addRow("%d", rate) << rate << time;
}

void TestLayerTone::rateToTime()
{
    QFETCH(int, rate);
    QFETCH(int, time);
    QCOMPARE(RateToTime(rate), time);
    // Never rises as the rate rises.
    QVERIFY(RateToTime(rate + 1) <= RateToTime(rate));
}

void TestLayerTone::pitchLevel_data()
{
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("level");
    const std::pair<int, int> rows[] = {{8192, 256}, {8208, 257}, {6656, 160}, {4112, 1}, {4111, 0},
                                        {0, 0},      {12271, 510}, {12272, 511}, {16383, 511}};
    for (const auto &[split, level] : rows)
        QTest::addRow("%d", split) << split << level;
}

void TestLayerTone::pitchLevel()
{
    QFETCH(int, split);
    QFETCH(int, level);
    QCOMPARE(layerTonePitchLevel(split), level);
}

void TestLayerTone::initializeFromRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("pitchTimes");
    QTest::addColumn<QList<int>>("pitchLevels");
    QTest::addColumn<QList<int>>("ampTimes");
    QTest::addColumn<QList<int>>("ampLevels");
    QTest::newRow("row 1") << 1 << QList<int>{14, 14, 14, 14} << QList<int>{256, 256, 256, 256}
                           << QList<int>{127, 32, 32, 32, 32, 6, 15} << QList<int>{127, 127, 127, 127, 127, 0, 0};
    QTest::newRow("row 2") << 2 << QList<int>{127, 127, 127, 127} << QList<int>{0, 511, 511, 511}
                           << QList<int>{127, 32, 32, 32, 32, 6, 15} << QList<int>{127, 127, 127, 127, 127, 0, 0};
}

void TestLayerTone::initializeFromRows()
{
    QFETCH(int, row);
    QFETCH(QList<int>, pitchTimes);
    QFETCH(QList<int>, pitchLevels);
    QFETCH(QList<int>, ampTimes);
    QFETCH(QList<int>, ampLevels);
    Page p;
    p.container.setValue(10, 33, blocks({2}), 0, false);
    p.container.setValue(0, 24, blocks({2}), 0, false);
    p.unit(2)->initializeFromSplitData(splitFromRow(initByWaveRow(row)).get());

    const std::pair<uint, QString> scalars[] = {{24, "127"}, {25, "0"}, {23, "LPF3"}, {15, "64"},
                                                {16, "0"},   {33, "64"}, {32, "100"}};
    for (const auto &[psId, text] : scalars)
        QCOMPARE(p.text(psId, blocks({2})), text);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.text(kPitchTime, blocks({2, i})).toInt(), pitchTimes[i]);
        QCOMPARE(p.text(kPitchLevel, blocks({2, i})).toInt(), pitchLevels[i]);
    }
    for (int s = 0; s < 7; ++s) {
        QCOMPARE(p.text(kFilterTime, blocks({2, s})).toInt(), 14);
        QCOMPARE(p.text(kFilterLevel, blocks({2, s})).toInt(), 0);
        QCOMPARE(p.text(kAmpTime, blocks({2, s})).toInt(), ampTimes[s]);
        QCOMPARE(p.text(kAmpLevel, blocks({2, s})).toInt(), ampLevels[s]);
    }
    // Shown at once, the split selection kept.
    QCOMPARE(p.find<EditorPartsDial2>("pan", 2)->value(), 64);
    QCOMPARE(p.find<EditorPartsDial2>("filterCutoff", 2)->value(), 127);
    QCOMPARE(p.find<EditorPartsDial2>("pitchReleaseLevel", 2)->value(), pitchLevels[3]);
    QCOMPARE(p.find<LookupComboBox>("splitUiNumber", 2)->currentIndex(), 0);
}

void TestLayerTone::pointTwoWhenPitchMoves()
{
    Page p;
    QList<int> row = initByWaveRow(1);
    row[8] = 8192;
    row[9] = 8192;
    row[10] = 9728;
    row[1] = 9984;
    p.unit(0)->initializeFromSplitData(splitFromRow(row).get());
    QCOMPARE(p.text(kPitchLevel, blocks({0, 2})), QStringLiteral("256"));
    QCOMPARE(p.text(kPitchTime, blocks({0, 2})), QStringLiteral("0"));
    QCOMPARE(p.text(kPitchLevel, blocks({0, 3})), QStringLiteral("352"));
    QCOMPARE(p.text(25, blocks({0})), QStringLiteral("78"));
}

void TestLayerTone::initializationWritesInOrder()
{
    Page p;
    takeParameterWrites(*instrument_);
    p.unit(5)->initializeFromSplitData(splitFromRow(initByWaveRow(3)).get());
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);

    QList<std::pair<int, BlockNumber>> expected{{24, blocks({5})}, {25, blocks({5})}, {23, blocks({5})},
                                                {15, blocks({5})}, {16, blocks({5})}, {33, blocks({5})},
                                                {32, blocks({5})}};
    for (const int point : {0, 1, 3})
        expected << std::pair{int(kPitchTime), blocks({5, point})} << std::pair{int(kPitchLevel), blocks({5, point})};
    expected << std::pair{int(kPitchLevel), blocks({5, 2})} << std::pair{int(kPitchTime), blocks({5, 2})};
    for (int s = 0; s < 7; ++s)
        for (const uint psId : {kFilterTime, kFilterLevel, kAmpTime, kAmpLevel})
            expected << std::pair{int(psId), blocks({5, s})};
    QCOMPARE(expected.size(), 43);
    QCOMPARE(writes.size(), 43);
    for (int i = 0; i < writes.size(); ++i) {
        QCOMPARE(writes[i].category, int(PS::LayerTone));
        QCOMPARE(writes[i].psId, expected[i].first);
        QCOMPARE(writes[i].blocks.mid(0, expected[i].second.size()), expected[i].second);
    }
    // Row 3 is tuned 403 cent down.
    QCOMPARE(writes[4].value, 65133);
}

void TestLayerTone::undoOfSplitChangeRestoresAll()
{
    Page p;
    auto *unit = new InitializingUnit(0, &p.page);
    p.page.addChildEditor(unit);
    p.page.reloadAllParts();
    const QList<EditorPartsMixin *> related = unit->relatedParts(unit->parts().at(6));
    QCOMPARE(related.size(), 40);
    p.container.setValue(20, 33, blocks({0}), 0, false);
    p.container.setValue(90, 32, blocks({0}), 0, false);
    p.container.setValue(300, kPitchLevel, blocks({0, 3}), 0, false);
    p.page.reloadAllParts();
    QHash<QString, QString> before;
    for (EditorPartsMixin *part : related)
        before.insert(part->psDataKey(&p.container), part->currentPsDataValue());

    unit->findChild<LookupComboBox *>(QStringLiteral("splitUiNumber"))->setCurrentIndex(12);
    QCOMPARE(p.text(33, blocks({0})), QStringLiteral("64"));
    QCOMPARE(p.text(kPitchLevel, blocks({0, 3})), QStringLiteral("511"));

    p.page.undoCurrentData();
    for (EditorPartsMixin *part : related)
        QCOMPARE(p.container.valueStringByKey(part->psDataKey(&p.container)), before.value(part->psDataKey(&p.container)));
    QCOMPARE(unit->findChild<EditorPartsDial2 *>(QStringLiteral("pan"))->value(), 20);
}

// Resources and instrument --------------------------------------------------------------------

void TestLayerTone::splitListResource()
{
    QFile file(QStringLiteral(":/451/LayerToneSplits.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    QCOMPARE(all.count("\r\n"), 440);
    QCOMPARE(all.count('\n'), 440);
    const QList<QByteArray> lines = resourceLines(file.fileName());
    QSet<uint> numbers;
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY(lines[i].endsWith('\r'));
        const QList<QByteArray> fields = lines[i].chopped(1).split('\t');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0].toInt(), i);
        QVERIFY(!fields[1].isEmpty() && fields[1].size() <= 12);
        for (const char c : fields[1])
            QVERIFY(c >= 0x20 && c < 0x7F);
        const uint number = fields[2].toUInt();
        QVERIFY(number >= 4 && number <= 707);
        numbers.insert(number);
        QCOMPARE(fields[3], QByteArray("0"));
        QCOMPARE(fields[4], QByteArray("0"));
    }
    QCOMPARE(numbers.size(), 440);
}

void TestLayerTone::initByWaveResource()
{
    const QList<QByteArray> lines = resourceLines(QStringLiteral(":/451/InitByWave.csv"));
    QCOMPARE(lines.size(), 800);
    for (int r = 0; r < lines.size(); ++r) {
        QVERIFY(lines[r].endsWith(",\r"));
        const QList<int> v = initByWaveRow(r);
        QCOMPARE(v.size(), 39);
        QVERIFY(v[0] >= 0 && v[0] <= 127);
        QVERIFY(v[1] >= 0 && v[1] <= 9984 && v[1] % 128 == 0);
        QVERIFY(v[2] == 0 || v[2] == 1 || v[2] == 4);
        QVERIFY(v[3] >= 44 && v[3] <= 98);
        const int cent = qint16(quint16(v[4]));
        QVERIFY(v[4] >= 0 && v[4] <= 65535 && cent >= -403 && cent <= 150);
        for (const int i : {5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 25, 26, 27, 28, 29, 30, 31})
            QVERIFY(v[i] >= 0 && v[i] <= 1023);
        for (const int i : {8, 9, 10, 18, 19, 20, 21, 22, 23, 24, 32, 33, 34, 35, 36, 37, 38})
            QVERIFY(v[i] >= 0 && v[i] <= 16256);
        QCOMPARE(v[38], 0);
    }
    const QList<int> flatPitch{512, 512, 512, 8192, 8192, 8192};
    const QList<int> filter{512, 512, 512, 512, 512, 512, 512, 0, 0, 0, 0, 0, 0, 0};
    const QList<int> sustained{0, 400, 400, 400, 400, 700, 500, 16256, 16256, 16256, 16256, 16256, 0, 0};
    const QList<int> plain{127, 0, 0, 64, 0};
    const QList<int> silent{0, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0};
    const QList<int> swoop{127, 0, 0, 64, 0, 0, 25, 25, 2048, 16256, 16256};
    QCOMPARE(initByWaveRow(0), plain + flatPitch + filter + silent);
    QCOMPARE(initByWaveRow(1), plain + flatPitch + filter + sustained);
    QCOMPARE(initByWaveRow(2), swoop + filter + sustained);
}

void TestLayerTone::initByWaveTableReading()
{
    QFile file(QStringLiteral(":/451/InitByWave.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<kub::ted::data::SplitSound> table = kub::ted::data::parseInitByWaveTable(file.readAll());
    QCOMPARE(table.size(), 800);
    const kub::ted::data::SplitSound &third = table.at(3);
    QCOMPARE(third.cent, 65133);
    QCOMPARE(third.pitchLevels, (QList<int>{8192, 8192, 8192}));
    QCOMPARE(third.ampRates, (QList<int>{0, 400, 400, 400, 400, 700, 500}));
    QCOMPARE(third.ampLevels, (QList<int>{16256, 16256, 16256, 16256, 16256, 0, 0}));

    // A word that is no number and the columns a short line lacks count as 0; an empty line ends it.
    const auto garbled = kub::ted::data::parseInitByWaveTable("90,x,4,\r\n\r\n1,2,3,\r\n");
    QCOMPARE(garbled.size(), 1);
    QCOMPARE(garbled[0].cutoff, 90);
    QCOMPARE(garbled[0].resonance, 0);
    QCOMPARE(garbled[0].filterType, 4);
    QCOMPARE(garbled[0].key, 0);
    QCOMPARE(garbled[0].ampLevels, QList<int>(7, 0));
    // Such a line initialises nothing; the shipped lines all can.
    QVERIFY(!garbled[0].complete);
    QVERIFY(std::all_of(table.cbegin(), table.cend(), [](const auto &row) { return row.complete; }));
}

void TestLayerTone::instrumentFollowsASplitChoice_data()
{
    QTest::addColumn<int>("initByWave");
    QTest::newRow("init by wave off: the split number only") << 0;
    QTest::newRow("init by wave on: the split's sound, as the editor converts it") << 1;
}

void TestLayerTone::instrumentFollowsASplitChoice()
{
    QFETCH(int, initByWave);
    instrument_->setValue(PS::Spec, PS::Work, 0, SPEC_INIT_BY_WAVE, {}, 0, initByWave);
    instrument_->setValue(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, {2}, 0, 33);
    for (const uint psId : {LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER})
        instrument_->setValue(PS::LayerTone, PS::Work, 0, int(psId), {2}, 0, 0);
    Page p;
    QCOMPARE(int(kub::ted::data::PsReceiveAllParameters(&p.container, PS::Work, 0)), 0);
    p.page.reloadAllParts();

    constexpr int place = 12;
    const int split = int(LayerToneEditorWidget::splitNumbers().value(place));
    p.find<LookupComboBox>("splitUiNumber", 2)->setCurrentIndex(place);
    QTRY_COMPARE(instrument_->value(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER, {2}, 0), split);

    const QList<kub::ted::data::OscillatorValue> converted =
        kub::ted::data::oscillatorFromSplit(kub::ted::data::parseInitByWaveTable(
                                                resourceLines(QStringLiteral(":/451/InitByWave.csv")).join('\n')).at(split),
                                            2);
    QCOMPARE(converted.size(), 43);
    if (!initByWave) {
        QCOMPARE(instrument_->value(PS::LayerTone, PS::Work, 0, LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, {2}, 0), 33);
        QCOMPARE(p.container.value(LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF, {2}, 0), 33u);
        return;
    }
    // The editor window's units follow the pick as the instrument does, without a reload.
    for (const auto &v : converted)
        QCOMPARE(p.container.value(v.psId, v.blocks, 0), v.value);
    // What a reload reads from the instrument is what the editor makes of the same row.
    QCOMPARE(int(kub::ted::data::PsReceiveAllParameters(&p.container, PS::Work, 0)), 0);
    QHash<QString, QString> reloaded;
    for (const auto &v : converted)
        reloaded.insert(p.container.key(v.psId, v.blocks, 0), p.text(v.psId, v.blocks));
    p.unit(2)->initializeFromSplitData(splitFromRow(initByWaveRow(split)).get());
    for (const auto &v : converted)
        QCOMPARE(reloaded.value(p.container.key(v.psId, v.blocks, 0)), p.text(v.psId, v.blocks));
    QCOMPARE(p.find<EditorPartsDial2>("filterCutoff", 2)->value(), initByWaveRow(split).at(0));
}

void TestLayerTone::instrumentKeepsLayerToneSpecAndFirmware()
{
    PsDataContainer container(PS::LayerTone);
    container.setLocation(PS::Work, 3);
    container.endBusy();
    container.setValue(77, kAmpLevel, blocks({4, 5}), 0, true);
    container.setValue(1, 45, {}, 2, true);
    kub::ted::comm::KeyboardCommunicatorTed::instance()->sendParameterValue(PS::Spec, SPEC_INIT_BY_WAVE, 0, 0, 0, {},
                                                                            PS::Work);
    takeParameterWrites(*instrument_);
    QCOMPARE(instrument_->value(PS::LayerTone, PS::Work, 3, kAmpLevel, blocks({4, 5}), 0), 77);
    QCOMPARE(instrument_->value(PS::LayerTone, PS::Work, 3, LAYERTONE_LAYERTONE_PITCH_LOCK, {}, 2), 1);
    QCOMPARE(instrument_->value(PS::Spec, PS::Work, 0, SPEC_INIT_BY_WAVE, {}, 0), 0);
    // Read back as written.
    container.setValue(0, kAmpLevel, blocks({4, 5}), 0, false);
    container.receiveValue(kAmpLevel, PS::Work, 3, blocks({4, 5}), 0);
    QCOMPARE(container.value(kAmpLevel, blocks({4, 5}), 0), 77u);

    // Firmware 1.00: the description without the high key follow.
    instrument_->setRevision(SimulatedInstrument::kRevisionFirmware100);
    QString model = QStringLiteral("QN-4T");
    auto *info = kub::skpr::data::KeyboardInfo::find(model, uint(SimulatedInstrument::kRevisionFirmware100));
    QCOMPARE(info, static_cast<kub::skpr::data::KeyboardInfo *>(kub::skpr::data::Vk451v0100Info::instance()));
    QVERIFY(!info->hasHighKeyFollow());
    instrument_->setRevision(SimulatedInstrument::kRevision);
}

TONALIS_TEST_MAIN(TestLayerTone)
#include "tst_layertone.moc"
