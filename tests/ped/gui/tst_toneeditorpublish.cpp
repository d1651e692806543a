// The zone tone page of the parameter edit mode against the simulated instrument: the scales its
// envelope and filter dials show (and write, with every block a Decay or Release dial covers),
// the points it hands its envelope graphs, the graph holders of the tone and drum pages, its DSP
// page, its build (ids, titles, portamento by model, companion layout), the tone's changed mark
// after a reload, and the stage setting's effect sends that it mirrors without sending.

#include <tests/support/ParameterWrites.h>
#include <tests/support/PsDataBroadcaster.h>
#include <tests/support/TestMain.h>

#include <ped/gui/publish/DrumEnvGraphWidgetSubs.h>
#include <ped/gui/publish/ToneDspEditorWidgetForPublish.h>
#include <ped/gui/publish/ToneEditorWidgetForPublish.h>
#include <ped/gui/publish/ToneEnvGraphWidgetSubs.h>
#include <ped/gui/publish/ToneEnvelopeValues.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/editors/dsp/DspParameterUnitWidgets.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>
#include <ted/gui/framework/controls/EditorPartsDial2.h>
#include <ted/gui/framework/converters/HalvedDialConverter.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Tone::Id;
using enum kub::skpr::sysex::PsParam::Patch::Id;

namespace {

// The envelope parameters keep one value per block, so a psId from here is used together with a
// block number: block 1 for the attack, 2 to 4 for a filter or amp decay.
constexpr uint kFilterRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE;
constexpr uint kAmpRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE;
constexpr uint kPitchRate = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE;
constexpr uint kFilterLevel = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL;
constexpr uint kCutoff = TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF;

// A zone's tone page as the tone zone tab builds it: a Work tone container of the zone, lists,
// set-up, the tone read from the instrument and shown.
struct ZonePage {
    // Declared before the page, so it is destroyed after it: the page works on the raw pointer
    // handed over in the constructor and must not outlive the container.
    std::unique_ptr<PsDataContainer> container = std::make_unique<PsDataContainer>(PS::Tone);
    ToneEditorWidgetForPublish page;

    // With read false the container keeps the values it starts with, the neutral tone that
    // dialRanges and graphPoints count on. With read true it holds what the simulated instrument
    // has for the zone, including what earlier tests left there.
    explicit ZonePage(int zone, bool read = true)
    {
        container->setLocation(PS::Work, zone);
        page.setPsDataContainer(container.get());
        page.reloadListsRecursively();
        page.setupEditor();
        // The container leaves its busy state once the page is set up and before values arrive.
        // Keep this order, with the reload last, so that the dials are filled from the values just
        // received.
        container->endBusy();
        if (read)
            kub::ted::data::PsReceiveAllParameters(container.get(), PS::Work, zone);
        page.reloadAllParts();
    }
    // Looks the widget up by object name through the whole page. findChild gives null when the
    // name or the type T does not match, so a renamed widget shows up as a null pointer in the
    // tests that use this.
    template <typename T = QWidget> T *child(const char *name) { return page.findChild<T *>(QLatin1String(name)); }
    EditorPartsDial2 *dial(const char *name) { return child<EditorPartsDial2>(name); }
    kub::skpr::gui::DetachableTabWidget *tabs() { return child<kub::skpr::gui::DetachableTabWidget>("tabWidget"); }
    // Reads the page's own container, not the instrument; instrumentValue below asks the other
    // side.
    QString stored(uint psId, quint16 block) { return container->valueString(psId, {block}, 0); }
};

// An owner that answers every point from a table and counts the questions.
class PointOwner : public EditorWidgetBase {
public:
    explicit PointOwner(int category) : category_(category) {}
    int category() const override { return category_; }
    // The answers encode the question, so a holder that asks for the wrong point or kind is
    // caught. Kind 1, point 3 gives level 10 * 1 + 3 = 13 and time 20 + 3 = 23.
    uint envelopePointPart(uint point, uint kind, bool level) override
    {
        // Level and time questions both count, so drawing one point adds two.
        ++asked;
        return level ? 10 * kind + point : 20 + point;
    }
    int asked = 0;

private:
    int category_;
};

// Asks the simulated instrument directly, past any page or container, which proves that an edit
// really arrived. A failed request gives -1, so callers first check that the value they start from
// is not negative.
int instrumentValue(uint psId, int zone, const kub::skpr::sysex::BlockNumber &block)
{
    bool ok = false;
    const int v = kub::ted::data::keyboardCommunicatorTed()->requestParameterValue(PS::Tone, int(psId), 0, zone, block,
                                                                                  PS::Work, &ok);
    return ok ? v : -1;
}

} // namespace

class TestToneEditorPublish : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared, with init before each data row. One
    // instrument serves the whole run, so values written by one test are still there for the next;
    // tests that depend on a starting value read it first.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void timeTable();
    void rateOffsets_data();
    void rateOffsets();
    void everyTimeComesBack();
    void levelsAndHalves_data();
    void levelsAndHalves();
    void pointBlocks_data();
    void pointBlocks();

    void holders_data();
    void holders();
    void anyChangeRedrawsEveryHolder();

    void dspPage();
    void pageIdentity_data();
    void pageIdentity();
    void portamentoByModel_data();
    void portamentoByModel();
    void dialRanges();
    void companionLayout();
    void reloadMarksToneChangedUnsent();

    void envelopeDialShows_data();
    void envelopeDialShows();
    void envelopeDialWritesEveryBlock_data();
    void envelopeDialWritesEveryBlock();
    void halvedDialWrites_data();
    void halvedDialWrites();
    void graphPoints_data();
    void graphPoints();
    void toneDialLandsAndUndoes();

    void effectSendMirror_data();
    void effectSendMirror();

private:
    // Created in initTestCase and shared by the tests. It has to exist before the communicator is
    // asked for and stay until the communicator is deleted.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestToneEditorPublish::initTestCase()
{
    // The instrument comes first, because the communicator is expected to be connected to it as
    // soon as its instance is fetched. If the check fails here, Qt Test skips the test functions.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    // This global decides which model the pages are built for. portamentoByModel swaps it for a
    // moment and puts this same value back.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::Vk451Info::instance();
}

void TestToneEditorPublish::init()
{
    // Taking the writes also empties the record, so a test that counts writes sees its own and
    // none from the row before.
    takeParameterWrites(*instrument_);
}

void TestToneEditorPublish::cleanupTestCase()
{
    // Set-up in reverse: the communicator goes while the instrument it is connected to still
    // exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Conversions ---------------------------------------------------------------------------------

void TestToneEditorPublish::timeTable()
{
    // The table is indexed by time and holds rates, so longer times have smaller numbers: 1023 at
    // time 0, 928 at time 1, down to 39 at time 127.
    const auto &t = envelopeTimeTable();
    const QList<int> first{1023, 928, 864, 800, 736, 704, 672, 640, 608, 592};
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(int(t[std::size_t(i)]), first[i]);
    const QList<int> last{48, 45, 42, 39};
    // Index 124 + i reaches 127, the last time checked, where the rate is 39.
    for (int i = 0; i < last.size(); ++i)
        QCOMPARE(int(t[std::size_t(124 + i)]), last[i]);
    // The table must fall strictly. Two equal neighbours would give two times the same rate, and a
    // rate could no longer be turned back into one time.
    for (std::size_t i = 1; i < t.size(); ++i)
        QVERIFY2(t[i] < t[i - 1], qPrintable(QString::number(i)));
}

void TestToneEditorPublish::rateOffsets_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("stored");
    // Time and rate run in opposite directions around the neutral 512: one step longer stores 491,
    // which is 21 less, and one step shorter stores 533, which is 21 more. Each row is checked
    // both ways.
    QTest::newRow("0") << 0 << 512;
    QTest::newRow("1") << 1 << 491;
    QTest::newRow("63") << 63 << 80;
    QTest::newRow("-1") << -1 << 533;
    QTest::newRow("-64") << -64 << 1023;
}

void TestToneEditorPublish::rateOffsets()
{
    QFETCH(int, time);
    QFETCH(int, stored);
    QCOMPARE(rateOffsetFromTime(time), stored);
    QCOMPARE(timeFromRateOffset(stored), time);
}

void TestToneEditorPublish::everyTimeComesBack()
{
    // Covers the dial's full range of 128 positions. Without an exact return, a dial would move by
    // itself when the page is reloaded after an edit.
    for (int c = -64; c <= 63; ++c)
        QCOMPARE(timeFromRateOffset(rateOffsetFromTime(c)), c);
    // Around the neutral middle, and the offsets too short for the dial's range.
    QCOMPARE(timeFromRateOffset(511), 0);
    // 511 and 512 both read as 0, though 0 is written as 512. A tone holding 511 therefore shows a
    // centred dial without its stored value being changed.
    QCOMPARE(timeFromRateOffset(512), 0);
    QCOMPARE(timeFromRateOffset(513), -1);
    // The conversion itself does not clamp: 0 and 47 give 64, one past the dial's maximum of 63.
    // The dial does the limiting, as the row "rate 0 clamps" of envelopeDialShows checks.
    QCOMPARE(timeFromRateOffset(0), 64);
    QCOMPARE(timeFromRateOffset(47), 64);
    QCOMPARE(timeFromRateOffset(1023), -64);
}

void TestToneEditorPublish::levelsAndHalves_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    // A level is stored as (level + 64) * 2, so 0 gives 128 and 63 gives 254; the odd numbers are
    // never written by these rows but can be read from a tone.
    QTest::newRow("level -64 stores 0") << "store level" << -64 << 0;
    QTest::newRow("level 63 stores 254") << "store level" << 63 << 254;
    QTest::newRow("level 0 stores 128") << "store level" << 0 << 128;
    // Reading back rounds an odd number up: 127 becomes 64 and shows 0, and 1 becomes 1 and shows
    // -63. 255 would round to 64, so it is held at the top, 63.
    QTest::newRow("stored 255 shows 63") << "show level" << 255 << 63;
    QTest::newRow("stored 127 shows 0") << "show level" << 127 << 0;
    QTest::newRow("stored 1 shows -63") << "show level" << 1 << -63;
    QTest::newRow("stored 0 shows -64") << "show level" << 0 << -64;
    // A halved dial stores twice its position, except that the top position 127 stores 255 instead
    // of 254, so that the full stored range can be reached. Reading halves downwards, which brings
    // both 254 and 255 back to 127.
    QTest::newRow("cutoff 127 stores 255") << "store halved" << 127 << 255;
    QTest::newRow("cutoff 126 stores 252") << "store halved" << 126 << 252;
    QTest::newRow("cutoff 0 stores 0") << "store halved" << 0 << 0;
    QTest::newRow("stored 255 at 127") << "show halved" << 255 << 127;
    QTest::newRow("stored 254 at 127") << "show halved" << 254 << 127;
    QTest::newRow("neutral 128 at 64") << "show halved" << 128 << 64;
}

void TestToneEditorPublish::levelsAndHalves()
{
    QFETCH(QString, rule);
    QFETCH(int, in);
    QFETCH(int, out);
    // The row's rule picks the function under test. The final branch takes whatever is left, so a
    // new rule needs its own branch above it or it would be tested as "show halved".
    if (rule == "store level")
        QCOMPARE(storedLevelFromLevel(in), out);
    else if (rule == "show level")
        QCOMPARE(levelFromStoredLevel(in), out);
    else if (rule == "store halved")
        QCOMPARE(int(HalvedDialConverter::toStored(in, 127, 255)), out);
    else
        QCOMPARE(HalvedDialConverter::toPosition(uint(in)), out);
}

void TestToneEditorPublish::pointBlocks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<quint16>>("blocks");
    // The blocks follow from the dial's name alone. Filter and amp spread a decay over blocks 2 to
    // 4 and a release over 5 and 6, while the pitch release sits in block 2.
    QTest::newRow("pitch init") << "pitchInitLevel" << QList<quint16>{0};
    QTest::newRow("pitch attack") << "pitchAttackTime" << QList<quint16>{1};
    QTest::newRow("pitch release") << "pitchReleaseLevel" << QList<quint16>{2};
    QTest::newRow("filter attack") << "filterAttackLevel" << QList<quint16>{1};
    QTest::newRow("filter decay") << "filterDecayTime" << QList<quint16>{2, 3, 4};
    QTest::newRow("amp decay") << "ampDecayLevel" << QList<quint16>{2, 3, 4};
    QTest::newRow("filter release") << "filterReleaseTime" << QList<quint16>{5, 6};
    QTest::newRow("amp release") << "ampReleaseTime" << QList<quint16>{5, 6};
    QTest::newRow("case counts") << "PitchDecay" << QList<quint16>{2, 3, 4};
    // A name without an envelope point gives an empty list, which keeps the plain level dial apart
    // from the envelope dials.
    QTest::newRow("no point") << "level" << QList<quint16>{};
}

void TestToneEditorPublish::pointBlocks()
{
    QFETCH(QString, name);
    QFETCH(QList<quint16>, blocks);
    QCOMPARE(envelopePointBlocks(name), blocks);
}

// Holders -------------------------------------------------------------------------------------

void TestToneEditorPublish::holders_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("category");
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("points");
    QTest::addColumn<uint>("hold");
    // In the tone rows the hold step is the index of the last point, 2 of three or 3 of four. The
    // drum rows expect 255, which is no index of their two or four points.
    QTest::newRow("tone pitch") << "TonePitch" << int(PS::Tone) << 0u << 3 << 2u;
    QTest::newRow("tone filter") << "ToneFilter" << int(PS::Tone) << 1u << 4 << 3u;
    QTest::newRow("tone amp") << "ToneAmp" << int(PS::Tone) << 2u << 4 << 3u;
    QTest::newRow("drum pitch") << "DrumPitch" << int(PS::Drum) << 0u << 2 << 255u;
    QTest::newRow("drum filter") << "DrumFilter" << int(PS::Drum) << 1u << 4 << 255u;
    QTest::newRow("drum amp") << "DrumAmp" << int(PS::Drum) << 2u << 4 << 255u;
}

namespace {

// Builds the holder named in a data row. An unknown name falls through to the drum amp holder, so
// a misspelt row fails on its kind, category or points and not on a null pointer.
ToneEnvGraphWidgetSub *makeHolder(const QString &name, EditorWidgetBase *owner)
{
    if (name == "TonePitch")
        return new TonePitchEnvGraphWidgetSub(owner);
    if (name == "ToneFilter")
        return new ToneFilterEnvGraphWidgetSub(owner);
    if (name == "ToneAmp")
        return new ToneAmpEnvGraphWidgetSub(owner);
    if (name == "DrumPitch")
        return new DrumPitchEnvGraphWidgetSub(owner);
    if (name == "DrumFilter")
        return new DrumFilterEnvGraphWidgetSub(owner);
    return new DrumAmpEnvGraphWidgetSub(owner);
}

} // namespace

void TestToneEditorPublish::holders()
{
    QFETCH(QString, holder);
    QFETCH(int, category);
    QFETCH(uint, kind);
    QFETCH(int, points);
    QFETCH(uint, hold);

    // The container is declared before the owner, so it outlives the editor that points to it.
    PsDataContainer container(category);
    PointOwner owner(category);
    owner.setPsDataContainer(&container);
    ToneEnvGraphWidgetSub *sub = makeHolder(holder, &owner);
    owner.addChildEditor(sub);
    container.endBusy();

    QCOMPARE(sub->category(), category);
    QCOMPARE(sub->envelopeKind(), kind);
    QVERIFY(sub->isBipolar());
    QVERIFY(sub->graph()->drawCenterLine);
    QCOMPARE(sub->graph()->holdStep(), hold);
    QCOMPARE(sub->graph()->levelMaximum(), 128u);
    const auto drawn = sub->graph()->points();
    QCOMPARE(drawn.size(), points);
    // The last point: its level from the owner, its time as a rate (128 - t) * 1023 / 128.
    const uint last = uint(points - 1);
    // The level is drawn as the owner gave it. For the tone filter, kind 1 with four points, that
    // is 10 + 3 = 13.
    QCOMPARE(drawn.last().first, 10 * kind + last);
    // The time is turned into a rate, so that a longer time draws as a smaller number. Point 3
    // answers 23, and (128 - 23) * 1023 / 128 is 839 in whole numbers.
    QCOMPARE(drawn.last().second, (128 - (20 + last)) * 1023 / 128);
}

void TestToneEditorPublish::anyChangeRedrawsEveryHolder()
{
    PsDataContainer container(PS::Tone);
    PointOwner owner(PS::Tone);
    owner.setPsDataContainer(&container);
    QList<ToneEnvGraphWidgetSub *> subs;
    for (const char *name : {"TonePitch", "ToneFilter", "ToneAmp", "DrumPitch", "DrumFilter", "DrumAmp"}) {
        subs << makeHolder(QLatin1String(name), &owner);
        owner.addChildEditor(subs.last());
    }
    container.endBusy();
    // Building the holders may already have asked for points, so the count starts again here and
    // covers the two changes below.
    owner.asked = 0;
    // A run of changes redraws each holder once, when the event loop runs: two questions per
    // point, 3 + 4 + 4 + 2 + 4 + 4 points.
    container.setValue(90, TONE_TONE_LEVEL, {}, 0, false);
    container.setValue(80, TONE_TONE_LEVEL, {}, 0, false);
    // Nothing is asked before the event loop runs, which shows that the redraw is put off. Drawing
    // at once would cost 42 questions for each of the two changes. The tone's level is no envelope
    // value, so any change counts.
    QCOMPARE(owner.asked, 0);
    QCoreApplication::processEvents();
    QCOMPARE(owner.asked, 2 * 21);
}

// The page's build ----------------------------------------------------------------------------

void TestToneEditorPublish::dspPage()
{
    ZonePage p(0, false);
    auto *dsp = p.page.findChild<ToneDspEditorWidgetForPublish *>();
    QVERIFY(dsp);
    QCOMPARE(dsp->parentWidget(), p.child("dspEditorWidgetForPublish"));
    QVERIFY(p.page.childEditors().contains(dsp));
    QCOMPARE(dsp->parameter7Units().size(), 12);
    // isHidden reads the widget's own flag, so it can be tested although the page itself is never
    // shown; isVisible would be false for everything here.
    QVERIFY(dsp->findChild<QGroupBox *>("groupBox16bit")->isHidden());
    QVERIFY(dsp->findChild<QPushButton *>("enableButton")->isHidden());
    auto *group = dsp->findChild<QGroupBox *>("groupBox7bit");
    QVERIFY(group->title().isEmpty());
    QCOMPARE(group->minimumHeight(), group->maximumHeight());
    QVERIFY(group->minimumHeight() > 0);

    // A Rotary read with the tone: its switch parameters offer their items.
    constexpr int kRotary = 11;
    // Sent before the second page is built, so that the algorithm comes in with the tone read and
    // not as a later change.
    kub::ted::data::keyboardCommunicatorTed()->sendParameterValue(PS::Tone, TONE_TONE_DSP_ALGORITHM, kRotary, 0, 3,
                                                                  {}, PS::Work);
    ZonePage rotary(3);
    auto *rotaryDsp = rotary.page.findChild<ToneDspEditorWidgetForPublish *>();
    // Asked for, the units are built (the page waits hidden on its inner tab).
    QCOMPARE(rotaryDsp->parameter7Units().size(), 12);
    group = rotaryDsp->findChild<QGroupBox *>("groupBox7bit");
    int boxes = 0;
    for (QComboBox *box : group->findChildren<QComboBox *>()) {
        // The page is not on screen, so the question is whether the box would show if its group
        // did. Boxes hidden inside the group are not in use by this algorithm's units and may be
        // empty.
        if (!box->isVisibleTo(group))
            continue;
        ++boxes;
        QVERIFY2(box->count() > 0, qPrintable(box->objectName()));
    }
    // Without this the loop could pass by finding no box at all.
    QVERIFY(boxes > 0);
}

void TestToneEditorPublish::pageIdentity_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("titles");
    // The id counts zones from 0 and the titles from 1, so zone 2 is "ToneEdit2" but "Tone Z3".
    QTest::newRow("zone 1") << 0 << "ToneEdit0" << QStringList{"Tone Z1 Tab", "Tone Z1 DSP Tab", "Tone Z1 LFO Tab"};
    QTest::newRow("zone 3") << 2 << "ToneEdit2" << QStringList{"Tone Z3 Tab", "Tone Z3 DSP Tab", "Tone Z3 LFO Tab"};
}

void TestToneEditorPublish::pageIdentity()
{
    QFETCH(int, zone);
    QFETCH(QString, id);
    QFETCH(QStringList, titles);

    ZonePage p(zone, false);
    auto *tabs = p.tabs();
    QCOMPARE(tabs->property("ID").toString(), id);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral(" Tone "));
    for (int i = 0; i < tabs->count(); ++i) {
        // The window title belongs to the tab's container, so each tab is detached to read it.
        tabs->detachTab(i, false);
        QCOMPARE(tabs->tabContainer(i)->windowTitle(), titles.at(i));
    }
    // Leaves the first tab so that the reset has something to undo; otherwise index 0 would prove
    // nothing.
    tabs->setCurrentIndex(2);
    p.page.resetWidgetTabPosition();
    QCOMPARE(tabs->currentIndex(), 0);

    // The tab's name field, bound and hidden; the companion's tabs go by "Dummy".
    QVERIFY(p.page.nameLineEdit());
    QVERIFY(p.page.nameLineEdit()->isHidden());
    QCOMPARE(EditorWidgetBase::partPsId(p.page.nameLineEdit()), uint(TONE_TONE_NAME));
    p.page.setDummyTabId();
    QCOMPARE(tabs->property("ID").toString(), QStringLiteral("Dummy"));
}

void TestToneEditorPublish::portamentoByModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1.00") << "1.00" << false;
    QTest::newRow("later") << "later" << true;
    QTest::newRow("1.10") << "1.10" << true;
}

void TestToneEditorPublish::portamentoByModel()
{
    QFETCH(QString, model);
    QFETCH(bool, shown);
    namespace data = kub::skpr::data;
    // The model has to be set before the page is built, since the build decides whether portamento
    // is shown. The cast gives the conditional one common pointer type.
    data::currentKeyboardInfo = model == "1.00"   ? static_cast<data::KeyboardInfo *>(data::Vk451v0100Info::instance())
                                : model == "1.10" ? data::Vk451v0110Info::instance()
                                                  : data::Vk451Info::instance();
    ZonePage p(1, false);
    // Put back before the first comparison: a failing QCOMPARE returns at once and would leave the
    // wrong model for the tests that follow.
    data::currentKeyboardInfo = data::Vk451Info::instance();
    QCOMPARE(!p.page.portamentoWidget()->isHidden(), shown);
    // Bound either way, so the tone keeps what it has.
    QCOMPARE(EditorWidgetBase::partPsId(p.child("portamentoTime")), uint(TONE_TONE_ADDITIONAL_PORTAMENTO_TIME));
}

void TestToneEditorPublish::dialRanges()
{
    ZonePage p(0, false);
    for (const char *name : {"tvfCutoff", "tvfResonance"}) {
        EditorPartsDial2 *d = p.dial(name);
        QCOMPARE(d->minimum(), 0);
        QCOMPARE(d->maximum(), 127);
        QCOMPARE(d->centerValue(), 64);
        QCOMPARE(d->value(), 64); // the neutral 128
    }
    const QStringList envelope{"pitchInitLevel",    "pitchAttackTime",   "pitchReleaseTime", "pitchReleaseLevel",
                               "filterInitLevel",   "filterAttackTime",  "filterAttackLevel", "filterDecayTime",
                               "filterDecayLevel",  "filterReleaseTime", "filterReleaseLevel", "ampInitLevel",
                               "ampAttackTime",     "ampAttackLevel",    "ampDecayTime",     "ampDecayLevel",
                               "ampReleaseTime"};
    for (const QString &name : envelope) {
        EditorPartsDial2 *d = p.page.findChild<EditorPartsDial2 *>(name);
        QVERIFY2(d, qPrintable(name));
        QCOMPARE(d->minimum(), -64);
        QCOMPARE(d->maximum(), 63);
        QCOMPARE(d->defaultValue(), 0);
        QCOMPARE(d->centerValue(), 0);
    }
    QVERIFY(p.child("keyOffVelocityModeGroup")->isHidden());
}

void TestToneEditorPublish::companionLayout()
{
    ZonePage p(1, false);
    QWidget *stretch = p.child("stretchTuningWidget");
    QWidget *etc = p.child("keyOffVelocityModeGroup");
    // Turns a normal zone page into the companion's: the group that dialRanges finds hidden
    // appears, and the stretch tuning widget moves into it as the last item of its layout.
    p.page.arrangeForLayerTone();
    QVERIFY(!etc->isHidden());
    QCOMPARE(stretch->parentWidget(), etc);
    QCOMPARE(etc->layout()->indexOf(stretch), etc->layout()->count() - 1);
    QCOMPARE(p.page.toneBaseWidget()->minimumHeight(), 105);
    QCOMPARE(p.page.toneBaseWidget()->maximumHeight(), 105);
    // At most 80 px, unless the switch and the Time dial need more: the dial is never cut off.
    const int portamentoHeight = p.page.portamentoWidget()->maximumHeight();
    QCOMPARE(portamentoHeight, qMax(80, p.page.portamentoWidget()->minimumSizeHint().height()));
    QCOMPARE(p.child("keyOffVelocityMode")->minimumWidth(), 100);
    QCOMPARE(p.page.dspWidget(), p.child("dspEditorWidgetForPublish"));
}

void TestToneEditorPublish::reloadMarksToneChangedUnsent()
{
    ZonePage p(3);
    // The constructor ends with a reload, so the mark is set already. It is cleared by hand next
    // to show that a further reload sets it again.
    QCOMPARE(p.container->valueString(TONE_TONE_CHANGED, {}, 0), QStringLiteral("1"));
    p.container->setValue(0, TONE_TONE_CHANGED, {}, 0, false);
    p.page.reloadAllParts();
    QCOMPARE(p.container->valueString(TONE_TONE_CHANGED, {}, 0), QStringLiteral("1"));
    // The record was last emptied in init, so this covers the page's build and both reloads.
    // Marking the tone as changed must stay within the container.
    for (const ParameterWrite &w : takeParameterWrites(*instrument_))
        QVERIFY(w.category != PS::Tone || w.psId != int(TONE_TONE_CHANGED));
}

// Values --------------------------------------------------------------------------------------

void TestToneEditorPublish::envelopeDialShows_data()
{
    QTest::addColumn<QString>("dial");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // Block 1 is the attack point. Rate 0 converts to 64, and the dial stops it at 63.
    QTest::newRow("rate 511") << "filterAttackTime" << 511 << 0;
    QTest::newRow("rate 513") << "filterAttackTime" << 513 << -1;
    QTest::newRow("rate 0 clamps") << "filterAttackTime" << 0 << 63;
    QTest::newRow("rate 1023") << "filterAttackTime" << 1023 << -64;
    QTest::newRow("level 255") << "filterAttackLevel" << 255 << 63;
    QTest::newRow("level 127") << "filterAttackLevel" << 127 << 0;
}

void TestToneEditorPublish::envelopeDialShows()
{
    QFETCH(QString, dial);
    QFETCH(int, stored);
    QFETCH(int, shown);
    ZonePage p(0, false);
    const uint psId = dial.contains("Level") ? kFilterLevel : kFilterRate;
    p.container->setValue(uint(stored), psId, {1}, 0, false);
    p.page.reloadAllParts();
    QCOMPARE(p.page.findChild<EditorPartsDial2 *>(dial)->value(), shown);
}

void TestToneEditorPublish::envelopeDialWritesEveryBlock_data()
{
    QTest::addColumn<QString>("dial");
    QTest::addColumn<uint>("psId");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<quint16>>("blocks");
    QTest::addColumn<int>("stored");
    // One dial move must give one write per covered block: 1 on the filter decay time stores 491
    // in blocks 2, 3 and 4.
    QTest::newRow("filter decay time") << "filterDecayTime" << kFilterRate << 1 << QList<quint16>{2, 3, 4} << 491;
    QTest::newRow("filter release level")
        << "filterReleaseLevel" << kFilterLevel << -64 << QList<quint16>{5, 6} << 0;
    QTest::newRow("amp release time") << "ampReleaseTime" << kAmpRate << -1 << QList<quint16>{5, 6} << 533;
    QTest::newRow("pitch release time") << "pitchReleaseTime" << kPitchRate << 1 << QList<quint16>{2} << 491;
}

void TestToneEditorPublish::envelopeDialWritesEveryBlock()
{
    QFETCH(QString, dial);
    QFETCH(uint, psId);
    QFETCH(int, value);
    QFETCH(QList<quint16>, blocks);
    QFETCH(int, stored);

    constexpr int kZone = 1;
    ZonePage p(kZone);
    // The writes are emptied after the page is built, so that the count below holds the dial's own
    // writes and nothing from the set-up.
    takeParameterWrites(*instrument_);
    QMap<quint16, QString> before;
    // Blocks 0 to 6 are all remembered, not just the covered ones, so the check after the undo
    // also catches a change in a neighbouring block.
    for (quint16 b = 0; b < 7; ++b)
        before[b] = p.stored(psId, b);

    p.page.findChild<EditorPartsDial2 *>(dial)->setValue(value);
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // The exact count rules out doubled writes, and the loop expects them in the order of the
    // blocks.
    QCOMPARE(writes.size(), blocks.size());
    for (int i = 0; i < blocks.size(); ++i) {
        QCOMPARE(writes[i].category, int(PS::Tone));
        QCOMPARE(writes[i].number, kZone);
        QCOMPARE(writes[i].psId, int(psId));
        QCOMPARE(writes[i].blocks.value(0), blocks[i]);
        QCOMPARE(writes[i].value, stored);
        QCOMPARE(p.stored(psId, blocks[i]), QString::number(stored));
    }

    // One undo gives every block written back, to the page and to the instrument.
    p.page.undoCurrentData();
    for (quint16 b = 0; b < 7; ++b)
        QCOMPARE(p.stored(psId, b), before[b]);
    writes = takeParameterWrites(*instrument_);
    for (quint16 b : blocks) {
        // The undo is checked more loosely than the edit: each covered block must have been sent
        // its old value, in any order and with other writes allowed between them.
        const bool resent = std::any_of(writes.cbegin(), writes.cend(), [&](const ParameterWrite &w) {
            return w.psId == int(psId) && w.blocks.value(0) == b &&
                   QString::number(w.value) == before[b];
        });
        QVERIFY2(resent, qPrintable(QString::number(b)));
    }
    // A dial that covers several blocks shows the first of them. Their old values may differ from
    // one another, so the undo has to restore each block separately and cannot just set the dial
    // back.
    QCOMPARE(p.page.findChild<EditorPartsDial2 *>(dial)->value(),
             dial.contains("Level") ? levelFromStoredLevel(before[blocks[0]].toInt())
                                    : timeFromRateOffset(before[blocks[0]].toInt()));
    // The redo is a single step as well and must fill every covered block again.
    p.page.redoCurrentData();
    for (quint16 b : blocks)
        QCOMPARE(p.stored(psId, b), QString::number(stored));
}

void TestToneEditorPublish::halvedDialWrites_data()
{
    QTest::addColumn<QString>("dial");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("stored");
    QTest::newRow("cutoff top") << "tvfCutoff" << 127 << 255;
    QTest::newRow("cutoff 126") << "tvfCutoff" << 126 << 252;
    QTest::newRow("resonance 10") << "tvfResonance" << 10 << 20;
}

void TestToneEditorPublish::halvedDialWrites()
{
    QFETCH(QString, dial);
    QFETCH(int, position);
    QFETCH(int, stored);
    ZonePage p(2);
    takeParameterWrites(*instrument_);
    EditorPartsDial2 *d = p.page.findChild<EditorPartsDial2 *>(dial);
    d->setValue(position);
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // A halved dial covers one value without blocks, so a move is a single write.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(EditorWidgetBase::partPsId(d)));
    QCOMPARE(writes[0].value, stored);
    QCOMPARE(p.container->value(EditorWidgetBase::partPsId(d), {}, 0), uint(stored));
    // Shows the stored number again from scratch: 255 returns to 127, 252 to 126 and 20 to 10, so
    // the dial stays where it was put.
    p.page.reloadAllParts();
    QCOMPARE(d->value(), position);
}

void TestToneEditorPublish::graphPoints_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<uint>("point");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("time");
    // The neutral tone.
    QTest::newRow("pitch 0") << 0u << 0u << 64 << 0;
    // Levels and times are handed over from 0 upwards, with the neutral middle at 64; the starting
    // point has time 0.
    QTest::newRow("pitch 1") << 0u << 1u << 64 << 64;
    QTest::newRow("pitch 2") << 0u << 2u << 64 << 64;
    // Past the last point the unsigned answer is the largest uint, which the cast in graphPoints
    // turns into -1. Pitch ends after point 2, filter and amp after point 3. An unknown kind
    // answers 0 instead.
    QTest::newRow("pitch 3") << 0u << 3u << -1 << -1;
    QTest::newRow("amp 0") << 2u << 0u << 64 << 0;
    QTest::newRow("amp 1") << 2u << 1u << 64 << 64;
    QTest::newRow("amp 2") << 2u << 2u << 64 << 64;
    QTest::newRow("amp 3") << 2u << 3u << 64 << 64;
    QTest::newRow("filter 3") << 1u << 3u << 64 << 64;
    QTest::newRow("filter 4") << 1u << 4u << -1 << -1;
    QTest::newRow("kind 3") << 3u << 0u << 0 << 0;
}

void TestToneEditorPublish::graphPoints()
{
    QFETCH(uint, kind);
    QFETCH(uint, point);
    QFETCH(int, level);
    QFETCH(int, time);
    ZonePage p(0, false);
    QCOMPARE(int(p.page.envelopePointPart(point, kind, true)), level);
    QCOMPARE(int(p.page.envelopePointPart(point, kind, false)), time);
}

void TestToneEditorPublish::toneDialLandsAndUndoes()
{
    constexpr int kZone = 1;
    ZonePage p(kZone);
    const int before = instrumentValue(TONE_TONE_LEVEL, kZone, {});
    const int rateBefore = instrumentValue(kAmpRate, kZone, {6});
    QVERIFY(before >= 0 && rateBefore >= 0);
    // Takes a value that differs from the present one, since setting a dial to the value it has
    // would make no edit to undo.
    const int changed = before == 30 ? 31 : 30;
    p.dial("level")->setValue(changed);
    QCOMPARE(instrumentValue(TONE_TONE_LEVEL, kZone, {}), changed);

    // The amp graph follows the tone's amp rate: a stored 1023 draws point 3 at time 0.
    auto *amp = p.page.findChild<ToneAmpEnvGraphWidgetSub *>();
    p.dial("ampReleaseTime")->setValue(-64);
    // Block 6 is the second of the two release blocks, so this shows that the write went beyond
    // the first one.
    QCOMPARE(instrumentValue(kAmpRate, kZone, {6}), 1023);
    // The redraw waits for the event loop, so the comparison is retried until it has run. Time 0
    // draws as (128 - 0) * 1023 / 128 = 1023.
    QTRY_COMPARE(amp->graph()->points().at(3).second, 1023u);

    // Two edits need two undos, and they come back in reverse: first the release time with its two
    // blocks, then the level.
    p.page.undoCurrentData();
    p.page.undoCurrentData();
    QCOMPARE(instrumentValue(TONE_TONE_LEVEL, kZone, {}), before);
    QCOMPARE(p.dial("level")->value(), before);
    QCOMPARE(instrumentValue(kAmpRate, kZone, {6}), rateBefore);
}

// The stage setting's effect sends ------------------------------------------------------------

void TestToneEditorPublish::effectSendMirror_data()
{
    QTest::addColumn<uint>("patchPsId");
    QTest::addColumn<uint>("tonePsId");
    QTest::addColumn<QString>("dial");
    QTest::newRow("reverb") << uint(PATCH_PART_REV_SEND) << uint(TONE_TONE_SYS_FX_SEND_REV_SEND) << "reverbSend";
    QTest::newRow("chorus") << uint(PATCH_PART_CHO_SEND) << uint(TONE_TONE_SYS_FX_SEND_CHO_SEND) << "chorusSend";
    QTest::newRow("delay") << uint(PATCH_PART_DEL_SEND) << uint(TONE_TONE_SYS_FX_SEND_DEL_SEND) << "delaySend";
}

void TestToneEditorPublish::effectSendMirror()
{
    QFETCH(uint, patchPsId);
    QFETCH(uint, tonePsId);
    QFETCH(QString, dial);

    fixture::PsDataBroadcaster broadcaster;
    ZonePage zone1(0, false);
    ZonePage zone2(1, false);
    // Both pages hear the stage setting through the broadcaster, so each has to decide for itself
    // whether a change concerns its zone.
    broadcaster.addPage(&zone1.page);
    broadcaster.addPage(&zone2.page);
    PsDataContainer patch(PS::Patch);
    patch.setLocation(PS::Work, 0);
    patch.endBusy();
    broadcaster.addContainer(&patch);
    const uint zone1Before = zone1.container->value(tonePsId, {}, 0);
    takeParameterWrites(*instrument_);

    // Block 1 of the part parameters belongs to the page built with zone 1, here zone2; the page
    // of zone 0 must keep its send.
    patch.setValue(99, patchPsId, {1}, 0, false);
    QCOMPARE(zone2.container->value(tonePsId, {}, 0), 99u);
    QCOMPARE(zone2.page.findChild<EditorPartsDial2 *>(dial)->value(), 99);
    QCOMPARE(zone1.container->value(tonePsId, {}, 0), zone1Before);
    // Stored and shown only: the instrument follows its own stage setting.
    for (const ParameterWrite &w : takeParameterWrites(*instrument_))
        QVERIFY(w.category != PS::Tone);

    // Another part parameter of the zone changes nothing of the tone.
    const QMap<QString, QString> kept = zone2.container->data();
    patch.setValue(10, PATCH_PART_PAN, {1}, 0, false);
    QCOMPARE(zone2.container->data(), kept);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// .moc has to be included after it.
TONALIS_TEST_MAIN(TestToneEditorPublish)
#include "tst_toneeditorpublish.moc"
