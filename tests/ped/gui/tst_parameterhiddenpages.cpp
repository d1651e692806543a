// The inner pages of the tone tabs that start hidden (a tone's DSP page, the layer-tone page's
// oscillators), on the parameter edit page as the program builds it against the simulated
// instrument's demo memory: values that reach them before they first show (a tone chosen on the
// tab, a stage setting chosen on its tab, a reload of instrument values changed meanwhile, an undo
// while hidden) show once they do, as a reload of them shows them; an edit on them afterwards
// reaches the instrument and marks the tab.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <ped/gui/publish/LayerToneEditorWidgetForPublish.h>
#include <ped/gui/publish/ToneDspEditorWidgetForPublish.h>

#include <simulator/SimulatedInstrument.h>
#include <simulator/ToneNumbers.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/editors/dsp/DspAlgorithm.h>
#include <ted/gui/editors/dsp/DspParameterType.h>
#include <ted/gui/editors/dsp/DspParameterUnitWidgets.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <tests/support/parameterroot/ScriptedRootSession.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/support/parameterroot/ParameterRoot.h>
#include <tests/support/parameterroot/ZoneValues.h>

#include <QTabWidget>
#include <QToolButton>

using namespace kub::ped::gui;
using namespace fixture;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorPartsMixin;
using kub::ted::gui::EditorWidgetBase;
using platform::instrument::SimulatedInstrument;
using platform::instrument::userToneArea;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Tone::Id;
using enum kub::skpr::sysex::PsParam::LayerTone::Id;
using enum kub::skpr::sysex::PsParam::Patch::Id;

namespace {

constexpr int kDspUnits = 12;
constexpr int kOscillators = 6;
constexpr int kUserMelody = 50;
constexpr int kUserLayerTone = 1;
// The demo's stage setting with the user layer tone on zone 2 ("Strings Duo").
constexpr int kLayerToneStage = 8;

// A DSP algorithm with twelve 7-bit rows, units 0 and 3 plain dials; values apart from its
// defaults on its dials, the default on a row with items.
const QString kAlgorithm = QStringLiteral("Delay");
const kub::ted::data::DspAlgorithm *algorithm()
{
    static const QList<kub::ted::data::DspAlgorithm> catalogue = [] {
        QList<kub::ted::data::DspAlgorithm> all;
        kub::ted::data::dspAlgorithmCatalogue(all);
        return all;
    }();
    return kub::ted::data::dspAlgorithmByName(catalogue, kAlgorithm);
}
int dspValue(int unit)
{
    const kub::ted::data::DspParameterDefinition &row = algorithm()->parameters7.at(unit);
    return row.type && row.type->hasItems() ? row.defaultValue : 20 + 5 * unit;
}
int oscillatorSend(int osc)
{
    return 11 + 7 * osc;
}

const char *zoneTab(int zone)
{
    static const char *const names[] = {"tabTone1", "tabTone2", "tabTone3", "tabTone4"};
    return names[zone];
}

// The text every bound control of the units shows, in order.
QStringList shownTexts(const QList<EditorWidgetBase *> &units)
{
    QStringList texts;
    for (EditorWidgetBase *unit : units)
        for (EditorPartsMixin *part : unit->allParts())
            texts << part->valueString();
    return texts;
}

// The units' texts as they are and as a reload of them shows them.
QPair<QStringList, QStringList> shownAndReloaded(EditorWidgetBase *page, const QList<EditorWidgetBase *> &units)
{
    const QStringList shown = shownTexts(units);
    page->reloadAllParts();
    return {shown, shownTexts(units)};
}

} // namespace

class TestParameterHiddenPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void hiddenPageShowsWhatReachedIt_data();
    void hiddenPageShowsWhatReachedIt();

private:
    // The Work data of the zone, or the user tone the tab will choose, made distinct.
    void writeDistinctValues(PS::MemType memType, int toneArea, int layerToneArea, bool layerTone);
    // Shows the root on the zone's tab and, within its shown page, the inner tab that holds
    // widget.
    static void showWithin(ParameterEditorRootWidget &root, int zone, QWidget *widget);

    ScriptedRootSession session_;
};

void TestParameterHiddenPages::initTestCase()
{
    QVERIFY(session_.start());
}

void TestParameterHiddenPages::init()
{
    session_.begin();
}

void TestParameterHiddenPages::cleanup()
{
    QCOMPARE(session_.end(), QStringList());
}

void TestParameterHiddenPages::cleanupTestCase()
{
    session_.instrument.reset();
}

void TestParameterHiddenPages::writeDistinctValues(PS::MemType memType, int toneArea, int layerToneArea,
                                                   bool layerTone)
{
    SimulatedInstrument &instrument = *session_.instrument;
    QVERIFY(algorithm() && algorithm()->parameters7.size() >= kDspUnits);
    instrument.setValue(PS::Tone, memType, toneArea, TONE_TONE_DSP_ALGORITHM, {}, 0, algorithm()->id);
    for (int i = 0; i < kDspUnits; ++i)
        instrument.setValue(PS::Tone, memType, toneArea, TONE_TONE_DSP_PARAMETER7, {}, i, dspValue(i));
    if (!layerTone)
        return;
    for (int osc = 0; osc < kOscillators; ++osc)
        instrument.setValue(PS::LayerTone, memType, layerToneArea, LAYERTONE_LAYERTONE_OSC_REVERB_SEND,
                            {quint16(osc)}, 0, oscillatorSend(osc));
}

void TestParameterHiddenPages::showWithin(ParameterEditorRootWidget &root, int zone, QWidget *widget)
{
    root.show();
    root.tabWidget()->setCurrentWidget(tab(root, zoneTab(zone)));
    for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
}

void TestParameterHiddenPages::hiddenPageShowsWhatReachedIt_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("layerTone");
    QTest::addColumn<bool>("oscillators");
    QTest::addColumn<QString>("action");

    QTest::newRow("Tone Z3's DSP page, melody chosen on the tab") << 2 << false << false << "tone choice";
    QTest::newRow("Tone Z3's DSP page, reloaded after the instrument changed") << 2 << false << false << "reload";
    QTest::newRow("Tone Z3's DSP page, undone while hidden") << 2 << false << false << "undo";
    QTest::newRow("Tone Z2's layer-tone DSP page, layer tone chosen on the tab")
        << 1 << true << false << "tone choice";
    QTest::newRow("Tone Z2's oscillators, layer tone chosen on the tab") << 1 << true << true << "tone choice";
    QTest::newRow("Tone Z2's oscillators, stage setting chosen on its tab") << 1 << true << true << "stage choice";
    QTest::newRow("Tone Z2's oscillators, reloaded after the instrument changed") << 1 << true << true << "reload";
}

void TestParameterHiddenPages::hiddenPageShowsWhatReachedIt()
{
    QFETCH(int, zone);
    QFETCH(bool, layerTone);
    QFETCH(bool, oscillators);
    QFETCH(QString, action);
    SimulatedInstrument &instrument = *session_.instrument;
    const auto root = session_.rootWithStageSetting(0);
    QVERIFY(root);
    ParameterEditorWidget *zoneTab_ = tab(*root, zoneTab(zone));
    const PS::Category category = layerTone ? PS::LayerTone : PS::Tone;
    const int userArea = layerTone ? kUserLayerTone : kUserMelody;

    if (action == QLatin1String("tone choice")) {
        // The tone area of a user layer tone is its own; the instrument copies both to Work.
        writeDistinctValues(PS::User, layerTone ? userToneArea(PS::LayerTone, userArea) : userArea,
                            userArea, layerTone);
        QVERIFY(selectData(zoneTab_, category, PS::User, userArea));
    } else if (action == QLatin1String("stage choice")) {
        writeDistinctValues(PS::User, userToneArea(PS::LayerTone, kUserLayerTone), kUserLayerTone,
                            true);
        QVERIFY(selectData(tab(*root, "tabPatch"), PS::Patch, PS::User, kLayerToneStage));
    } else {
        QVERIFY(selectData(zoneTab_, category, PS::User, userArea));
        if (action == QLatin1String("reload")) {
            writeDistinctValues(PS::Work, zone, zone, layerTone);
            QVERIFY(zoneTab_->reloadKeyboardToPc());
        }
    }
    ParameterEditorPage *page = shownPage(zoneTab_);
    QCOMPARE(int(page->category), int(category));
    auto *dsp = page->findChild<kub::ted::gui::ToneDspEditorWidgetForPublish *>();
    auto *layerPage = qobject_cast<kub::ted::gui::LayerToneEditorWidgetForPublish *>(page->editors.first());
    QVERIFY(dsp);
    QVERIFY(!layerTone || layerPage);

    if (action == QLatin1String("undo")) {
        // Built and edited once, then undone while another inner tab shows.
        showWithin(*root, zone, dsp);
        dsp->parameter7Units().at(0)->dialPart()->setValue(QVariant(dspValue(0) + 1));
        auto *inner = page->editors.first()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        inner->setCurrentIndex(0);
        QVERIFY(!dsp->isVisible());
        button(zoneTab_, "undo")->click();
    } else {
        // Nothing made yet: the values wait in the containers.
        QVERIFY(oscillators ? !layerPage->oscillatorsBuilt() : !dsp->unitsBuilt());
    }

    showWithin(*root, zone, oscillators ? static_cast<QWidget *>(layerPage) : dsp);
    QList<EditorWidgetBase *> units;
    EditorWidgetBase *owner = nullptr;
    if (oscillators) {
        QVERIFY(layerPage->oscillatorsBuilt());
        units = layerPage->editorUnits();
        owner = layerPage;
        QCOMPARE(units.size(), kOscillators);
        for (int osc = 0; osc < kOscillators; ++osc)
            QCOMPARE(controlValue(units.at(osc), LAYERTONE_LAYERTONE_OSC_REVERB_SEND), oscillatorSend(osc));
    } else {
        QVERIFY(dsp->unitsBuilt());
        for (auto *unit : dsp->parameter7Units())
            units << unit;
        owner = dsp;
        QCOMPARE(units.size(), kDspUnits);
        PsDataContainer *container = dsp->psDataContainer();
        QCOMPARE(container->valueString(TONE_TONE_DSP_ALGORITHM, {}, 0), kAlgorithm);
        takeReceivedMessages(instrument);
        for (int i = 0; i < kDspUnits; ++i) {
            QCOMPARE(int(container->value(TONE_TONE_DSP_PARAMETER7, {}, uint(i))), dspValue(i));
            QCOMPARE(instrument.value(PS::Tone, PS::Work, zone, TONE_TONE_DSP_PARAMETER7, {}, i), dspValue(i));
        }
    }
    const auto [shown, reloaded] = shownAndReloaded(owner, units);
    QCOMPARE(shown, reloaded);
    QCOMPARE(valuesApartFromWork(*root, instrument), QStringList());
    if (action != QLatin1String("undo"))
        QVERIFY(!button(zoneTab_, "dataSelect")->text().startsWith(u'!'));

    // An edit on a built unit is written, sent and marks the tab.
    takeReceivedMessages(instrument);
    const int edited = oscillators ? 99 : dspValue(3) + 1;
    if (oscillators) {
        QVERIFY(turnControl(units.at(2), LAYERTONE_LAYERTONE_OSC_REVERB_SEND, edited));
        takeReceivedMessages(instrument);
        QCOMPARE(instrument.value(PS::LayerTone, PS::Work, zone, LAYERTONE_LAYERTONE_OSC_REVERB_SEND, {2}, 0),
                 edited);
    } else {
        dsp->parameter7Units().at(3)->dialPart()->setValue(QVariant(edited));
        takeReceivedMessages(instrument);
        QCOMPARE(instrument.value(PS::Tone, PS::Work, zone, TONE_TONE_DSP_PARAMETER7, {}, 3), edited);
    }
    QVERIFY(button(zoneTab_, "dataSelect")->text().startsWith(u'!'));
}

TONALIS_TEST_MAIN(TestParameterHiddenPages)
#include "tst_parameterhiddenpages.moc"
