// The envelope windows on a container filled from the simulated instrument: what each concrete
// window answers and shows, how its steps are addressed, the shifted faders, the all-level
// shift, the pitch window's coarse and fine faders, the level/time windows, the forms, and what
// reaches the instrument.

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/editors/envelope/DrumPitchEnvelopeEditorWidget.h>
#include <ted/gui/editors/envelope/EnvelopeStepTiming.h>
#include <ted/gui/editors/envelope/EnvelopeStepUnitWidget.h>
#include <ted/gui/editors/envelope/InstEnvelopeEditorWidgets.h>
#include <ted/gui/editors/envelope/LayerToneEnvelopeEditorWidgets.h>
#include <ted/gui/editors/envelope/LevelTimeEnvelopeStepUnitWidget.h>
#include <ted/gui/editors/envelope/PitchEnvelopeGraph.h>
#include <ted/gui/editors/envelope/PitchEnvelopeStepUnitWidget.h>
#include <ted/gui/editors/envelope/SplitEnvelopeEditorWidgets.h>
#include <ted/gui/editors/envelope/ToneEnvelopeEditorWidgets.h>
#include <ted/gui/editors/envelope/TvaEnvelopeGraph.h>
#include <tests/support/TestMain.h>


#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using kub::skpr::sysex::BlockNumber;

using Points = QList<QPair<uint, uint>>;

namespace {

using enum kub::skpr::sysex::PsParam::Inst::Id;
using enum kub::skpr::sysex::PsParam::Split::Id;
using enum kub::skpr::sysex::PsParam::Tone::Id;

constexpr int kArea = 0; // the Work area the containers and the instrument share

// A page that adopts one window, as the tone-editor pages do.
class Host : public EditorWidgetBase {
public:
    // The page borrows the window and does not delete it. Fixture makes the page its Qt parent,
    // and that is what ties the window's lifetime to the page.
    Host(int category, EditorWidgetBase *window) : category_(category), window_(window) {}
    int category() const override { return category_; }
    // Adoption waits until setupEditor() is called, so Fixture can hand the page its container
    // before the window is attached.
    void setupEditor() override { addChildEditor(window_); }

private:
    int category_;
    EditorWidgetBase *window_;
};

// A container of the window's category, filled from the instrument's Work area, with the window
// adopted by a host as an editor form would do it.
struct Fixture {
    // Declared before host on purpose: members are destroyed in reverse order, so the page and the
    // window it owns go first, while the container they point to still exists.
    std::unique_ptr<PsDataContainer> container;
    std::unique_ptr<Host> host;

    // Takes over the window: once it has the host as parent, the raw window pointer a test keeps
    // stays valid just as long as the fixture. With receive set to false nothing is read from the
    // instrument, which suits tests that look at structure or addressing, or that start from the
    // container's own values.
    Fixture(int category, EditorWidgetBase *window, bool receive = true)
    {
        container = std::make_unique<PsDataContainer>(category); // busy until set up
        container->setLocation(PS::Work, kArea);
        host = std::make_unique<Host>(category, window);
        // From here the host deletes the window, so no test deletes it itself.
        window->setParent(host.get());
        // The container goes in before the lists are reloaded and the window is adopted, because
        // both steps run on a page that already has its data source.
        host->setPsDataContainer(container.get());
        host->reloadListsRecursively();
        host->setupEditor();
        // Ends the busy state the container was created in, ahead of the receive, so that the
        // values from the instrument arrive in a container in normal operation.
        container->endBusy();
        if (receive)
            QCOMPARE_EQ(int(kub::ted::data::PsReceiveAllParameters(container.get(), PS::Work, kArea)), 0);
        // Brings the faders and graphs in line with the container after the values were filled in.
        // Tests can then read the widgets straight after building the fixture.
        host->reloadAllParts();
    }
};

using Factory = std::function<EditorWidgetBase *()>;

// Returns a function that builds the window instead of a window. Data rows are set up before their
// test runs, so each row gets a fresh window at the moment its test body calls the factory, and
// that body passes it on to a Fixture.
template <class W>
Factory make()
{
    return [] { return new W; };
}

// Opens the window on its own, as its button does, and names the first caption it cuts short.
QString clippedCaption(QWidget *window)
{
    // The window normally has the host as parent. The flag turns it into a top-level window in
    // spite of that, and because changing the flags hides a widget, show() has to follow.
    window->setWindowFlags(Qt::Window);
    window->show();
    // The text returned here is not empty, so the callers, which compare the result with an empty
    // string, fail instead of passing without having measured anything.
    if (!QTest::qWaitForWindowExposed(window))
        return QStringLiteral("(not shown)");
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        // Hidden labels are passed over, such as the level and rate captions of the steps after
        // the first. They take no room in the layout, so their width says nothing about a caption
        // being cut.
        if (label->isVisible() && label->width() < label->sizeHint().width())
            return label->text();
    }
    return {};
}

// Flattens the blocks in step order, and within a step in the order of its parts. A step with a
// level and a rate part gives two entries in a row, so a test can compare the whole window with
// one list.
QList<BlockNumber> stepBlocks(const QList<EnvelopeStepUnitWidget *> &units)
{
    QList<BlockNumber> blocks;
    for (auto *unit : units)
        for (EditorPartsMixin *part : unit->parts())
            blocks.append(part->psBlock());
    return blocks;
}

} // namespace

// Lets a std::function travel through QTest's data table, which stores each cell as a QVariant.
// addColumn<Factory>() and QFETCH(Factory, ...) depend on it.
Q_DECLARE_METATYPE(Factory)

class TestEnvelopeEditors : public QObject {
    Q_OBJECT

private slots:
    // QTest calls these three by name: initTestCase() once at the start, init() ahead of each data
    // row of each test, and cleanupTestCase() once at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void rateLevelWindows_data();
    void rateLevelWindows();
    void stepAddressing_data();
    void stepAddressing();
    void shiftedFaders_data();
    void shiftedFaders();
    void graphFollowsTheContainer();
    void allLevelShift_data();
    void allLevelShift();
    void undoAfterSwitching_data();
    void undoAfterSwitching();

    void pitchLevels_data();
    void pitchLevels();
    void pitchWrites_data();
    void pitchWrites();
    void pitchGraph_data();
    void pitchGraph();

    void levelTimeWindows_data();
    void levelTimeWindows();
    void levelTimeWithoutOscillator();
    void rateFromTime_data();
    void rateFromTime();

    void forms_data();
    void forms();

    void stepTiming_data();
    void stepTiming();

private:
    // One simulated instrument serves the whole run, so values seeded or written by one row are
    // still there for the next. A test that depends on a stored value therefore seeds it before
    // its fixture receives.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestEnvelopeEditors::initTestCase()
{
    qRegisterMetaType<Factory>();
    instrument_ = std::make_unique<SimulatedInstrument>();
    // A failure here ends the run before the tests: QTest skips the test functions when
    // initTestCase() fails. The simulator is created first, so it exists when the communicator is
    // asked for its connection.
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
}

void TestEnvelopeEditors::init()
{
    // The writes of the test before are queued ahead of this read: once it is answered they have
    // reached the instrument, and the values a test seeds there stay as seeded.
    bool ok = false;
    // The name that comes back is of no interest and is dropped. The answer alone matters, as it
    // marks the point where the queue ahead of it has been worked off.
    kub::ted::data::keyboardCommunicatorTed()->requestParameterValue(PS::Tone, TONE_TONE_NAME, 0, kArea, {}, PS::Work,
                                                                     &ok);
    QVERIFY(ok);
}

void TestEnvelopeEditors::cleanupTestCase()
{
    // Taken down in the reverse order of initTestCase(): the communicator goes while the simulated
    // instrument it talks to is still alive.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Rate/level windows -----------------------------------------------------------------------

void TestEnvelopeEditors::rateLevelWindows_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("envelopes"); // empty: no selector
    QTest::addColumn<bool>("loop");
    // The fader's top is the stored maximum shifted down to fader units: 12287 >> 6 is 191 for the
    // kff windows and 16383 >> 7 is 127 for tva and tvf. The tone and drum windows do not shift,
    // so both columns hold 255.
    QTest::addColumn<int>("levelTop");
    QTest::addColumn<int>("rateTop");
    QTest::addColumn<uint>("levelMaximum");
    QTest::addColumn<bool>("centreLine");
    // For seven steps, 5 is the index of Release 1, the first release step. The three-step windows
    // expect 255, an index that none of their steps has.
    QTest::addColumn<uint>("hold");

    const QStringList four{"0", "1", "2", "3"};
    QTest::newRow("inst kff") << make<InstKffEnvelopeEditorWidget>() << "InstKffEnvelopeEditor" << 7
                              << QStringList() << true << 191 << 1023 << 12287u << false << 5u;
    QTest::newRow("inst tva") << make<InstTvaEnvelopeEditorWidget>() << "InstTvaEnvelopeEditor" << 7
                              << QStringList() << true << 127 << 1023 << 16383u << false << 5u;
    QTest::newRow("inst tvf") << make<InstTvfEnvelopeEditorWidget>() << "InstTvfEnvelopeEditor" << 7
                              << QStringList() << true << 127 << 1023 << 16383u << false << 5u;
    // The split windows differ from the inst windows in the selector: four envelopes, listed as 0
    // to 3, with one shown at a time.
    QTest::newRow("split kff") << make<SplitKffEnvelopeEditorWidget>() << "SplitKffEnvelopeEditor" << 7 << four
                               << true << 191 << 1023 << 12287u << false << 5u;
    QTest::newRow("split tva") << make<SplitTvaEnvelopeEditorWidget>() << "SplitTvaEnvelopeEditor" << 7 << four
                               << true << 127 << 1023 << 16383u << false << 5u;
    QTest::newRow("split tvf") << make<SplitTvfEnvelopeEditorWidget>() << "SplitTvfEnvelopeEditor" << 7 << four
                               << true << 127 << 1023 << 16383u << false << 5u;
    // The eight tone windows share their remaining columns, so this table holds just what differs.
    // The loop below adds the common values.
    const struct {
        const char *row;
        Factory factory;
        const char *title;
        int steps;
    } tone[] = {
        {"tone kff", make<ToneKffEnvelopeEditorWidget>(), "ToneKffEnvelopeEditor", 7},
        {"tone tva", make<ToneTvaEnvelopeEditorWidget>(), "ToneTvaEnvelopeEditor", 7},
        {"tone tvf", make<ToneTvfEnvelopeEditorWidget>(), "ToneTvfEnvelopeEditor", 7},
        {"tone pitch", make<TonePitchEnvelopeEditorWidget>(), "TonePitchEnvelopeEditor", 3},
        {"tone key-off kff", make<ToneKeyOffKffEnvelopeEditorWidget>(), "ToneKeyOffKffEnvelopeEditor", 7},
        {"tone key-off tva", make<ToneKeyOffTvaEnvelopeEditorWidget>(), "ToneKeyOffTvaEnvelopeEditor", 7},
        {"tone key-off tvf", make<ToneKeyOffTvfEnvelopeEditorWidget>(), "ToneKeyOffTvfEnvelopeEditor", 7},
        {"tone key-off pitch", make<ToneKeyOffPitchEnvelopeEditorWidget>(), "ToneKeyOffPitchEnvelopeEditor", 3},
    };
    // The step count also decides the hold column: both pitch windows have three steps and get
    // 255, the seven-step windows get 5.
    for (const auto &t : tone)
        QTest::newRow(t.row) << t.factory << t.title << t.steps << QStringList() << false << 255 << 1023 << 255u
                             << true << (t.steps == 3 ? 255u : 5u);
    QTest::newRow("drum pitch") << make<DrumPitchEnvelopeEditorWidget>() << "DrumPitchEnvelopeEditor" << 3
                                << QStringList() << false << 255 << 1023 << 255u << true << 255u;
}

void TestEnvelopeEditors::rateLevelWindows()
{
    QFETCH(Factory, factory);
    QFETCH(QString, title);
    QFETCH(int, steps);
    QFETCH(QStringList, envelopes);
    QFETCH(bool, loop);
    QFETCH(int, levelTop);
    QFETCH(int, rateTop);
    QFETCH(uint, levelMaximum);
    QFETCH(bool, centreLine);
    QFETCH(uint, hold);

    // The factory returns the common editor base. The cast is unchecked, so a row in this table
    // must name a window derived from EnvelopeEditorWidget.
    auto *window = static_cast<EnvelopeEditorWidget *>(factory());
    // Nothing is received, because the checks below concern captions, ranges and visibility and
    // not stored values.
    Fixture f(window->category(), window, false);

    QCOMPARE(window->windowTitle(), title);
    // The meta object reports the shared base for each row, as Qt does for a subclass that does
    // not declare Q_OBJECT. Code that looks at className() cannot tell these windows apart; the
    // title can.
    QCOMPARE(QString(window->metaObject()->className()), QString("kub::ted::gui::EnvelopeEditorWidget"));
    auto *selector = window->findChild<QComboBox *>("envelopeNumber");
    // isHidden() tells whether the widget itself was hidden, so it gives a usable answer before
    // the window has been shown. isVisible() would still be false for each child here.
    QCOMPARE(selector->isHidden(), envelopes.isEmpty());
    QCOMPARE(window->findChild<QLabel *>("envelopeNumberLabel")->isHidden(), envelopes.isEmpty());
    if (!envelopes.isEmpty()) {
        QStringList items;
        for (int i = 0; i < selector->count(); ++i)
            items << selector->itemText(i);
        QCOMPARE(items, envelopes);
    }
    QCOMPARE(window->findChild<SimpleFader *>("loopEnvelopeControl")->isHidden(), !loop);
    QCOMPARE(window->findChild<QLabel *>("loopEnvelopeControlLabel")->isHidden(), !loop);
    // The loop fader is the one part the window itself owns up to. The faders of the steps are
    // listed by their step units, which is why stepAddressing() collects the two separately.
    QCOMPARE(window->parts().size(), loop ? 1 : 0);

    const auto units = window->stepUnits();
    QCOMPARE(units.size(), steps);
    // The step count picks the captions: three steps have a single attack and release, seven add
    // three decays and a second release.
    const QStringList names = steps == 3 ? QStringList{"Initial", "Attack", "Release"}
                                         : QStringList{"Initial", "Attack", "Decay 1", "Decay 2", "Decay 3",
                                                       "Release 1", "Release 2"};
    for (int i = 0; i < steps; ++i) {
        QCOMPARE(units[i]->findChild<QLabel *>("label")->text(), names[i]);
        // The first step carries the captions for the whole row of steps, including the rate
        // caption, although its own rate fader is hidden. The later steps hide both captions and
        // show both faders.
        QCOMPARE(units[i]->findChild<QLabel *>("levelLabel")->isHidden(), i != 0);
        QCOMPARE(units[i]->findChild<QLabel *>("rateLabel")->isHidden(), i != 0);
        QCOMPARE(units[i]->rateFader()->isHidden(), i == 0);
        QCOMPARE(units[i]->levelFader()->maximum(), quint64(levelTop));
        QCOMPARE(units[i]->rateFader()->maximum(), quint64(rateTop));
    }
    QCOMPARE(window->graph()->drawCenterLine, centreLine);
    QCOMPARE(window->graph()->holdStep(), hold);
    QCOMPARE(window->graph()->levelMaximum(), levelMaximum);
    QCOMPARE(window->graph()->points().size(), steps);
    // Comes last because it turns the window into a top-level one and shows it. An empty string
    // means that no visible caption is cut short.
    QCOMPARE(clippedCaption(window), QString());
}

void TestEnvelopeEditors::stepAddressing_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<int>("select"); // the envelope chosen, or the drum instrument
    QTest::addColumn<QList<BlockNumber>>("steps");
    QTest::addColumn<QList<BlockNumber>>("loop");

    // Builds the expected list for windows addressed by two numbers: the envelope or drum
    // instrument, then the step. Each block appears twice, once for the level and once for the
    // rate. pairs(2, 7) gives {2, 0}, {2, 0}, {2, 1}, {2, 1} and so on, 14 entries in all.
    auto pairs = [](quint16 first, int count) {
        QList<BlockNumber> b;
        for (int i = 0; i < count; ++i)
            b << BlockNumber{first, quint16(i)} << BlockNumber{first, quint16(i)};
        return b;
    };
    // Tone windows have a single envelope, so the step number alone is the block. Here too it
    // appears once per fader.
    QList<BlockNumber> tone;
    for (quint16 i = 0; i < 7; ++i)
        tone << BlockNumber{i} << BlockNumber{i};
    // The loop fader belongs to the envelope and not to a step, so its block is the envelope
    // number on its own.
    QTest::newRow("split tva, envelope 2") << make<SplitTvaEnvelopeEditorWidget>() << 2 << pairs(2, 7)
                                           << QList<BlockNumber>{{2}};
    // The inst window has no selector but still uses two numbers per step, with the first fixed at
    // 0.
    QTest::newRow("inst tva") << make<InstTvaEnvelopeEditorWidget>() << 0 << pairs(0, 7) << QList<BlockNumber>{{0}};
    QTest::newRow("tone tva") << make<ToneTvaEnvelopeEditorWidget>() << 0 << tone << QList<BlockNumber>{};
    QTest::newRow("drum instrument 5") << make<DrumPitchEnvelopeEditorWidget>() << 5 << pairs(5, 3)
                                       << QList<BlockNumber>{};
}

void TestEnvelopeEditors::stepAddressing()
{
    QFETCH(Factory, factory);
    QFETCH(int, select);
    QFETCH(QList<BlockNumber>, steps);
    QFETCH(QList<BlockNumber>, loop);

    auto *window = static_cast<EnvelopeEditorWidget *>(factory());
    Fixture f(window->category(), window, false);
    // The drum window has no selector to operate. The instrument number is a plain member, so
    // setting it changes nothing on its own and the parts have to be reloaded explicitly. In the
    // other branch, changing the selector's index is enough.
    if (window->category() == PS::Drum) {
        window->drumInstrument = select;
        window->reloadAllParts();
    } else if (select) {
        window->findChild<QComboBox *>("envelopeNumber")->setCurrentIndex(select);
    }
    QCOMPARE(stepBlocks(window->stepUnits()), steps);
    QList<BlockNumber> loopBlocks;
    for (EditorPartsMixin *part : window->parts())
        loopBlocks << part->psBlock();
    QCOMPARE(loopBlocks, loop);
}

// Each row goes both ways: the stored value is shifted down for display, and the fader value is
// shifted up again when written.
void TestEnvelopeEditors::shiftedFaders_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<int>("envelope");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("faderValue");
    QTest::addColumn<int>("written");

    // 12287 >> 6 shows as 191, and writing 191 back gives 191 << 6 = 12224. The fader is set to
    // the value it already shows and the write is still expected, at the price of the low six
    // bits.
    QTest::newRow("split kff: shift 6") << make<SplitKffEnvelopeEditorWidget>() << 0 << 12287 << 191 << 191 << 12224;
    // A shift of 7 turns fader value 100 into 12800. The row uses envelope 2 so that the write
    // also has to land in the block the selector points to.
    QTest::newRow("split tva, envelope 2") << make<SplitTvaEnvelopeEditorWidget>() << 2 << 0 << 0 << 100 << 12800;
    QTest::newRow("inst tva: shift 7") << make<InstTvaEnvelopeEditorWidget>() << 0 << 16383 << 127 << 100 << 12800;
    // The fader's top does not reach the stored maximum: 127 << 7 is 16256, while the value seeded
    // is 16383.
    QTest::newRow("inst tva: top") << make<InstTvaEnvelopeEditorWidget>() << 0 << 16383 << 127 << 127 << 16256;
    QTest::newRow("tone tva: unshifted") << make<ToneTvaEnvelopeEditorWidget>() << 0 << 200 << 200 << 17 << 17;
}

void TestEnvelopeEditors::shiftedFaders()
{
    QFETCH(Factory, factory);
    QFETCH(int, envelope);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, faderValue);
    QFETCH(int, written);

    auto *window = static_cast<EnvelopeEditorWidget *>(factory());
    const auto category = PS::Category(window->category());
    // The window can name its blocks before it has a container. That allows the value to be seeded
    // in the instrument first, so that the fixture receives it.
    const BlockNumber block = window->stepBlock(uint(envelope), 3);
    instrument_->setValue(category, PS::Work, kArea, int(window->levelPsId()), block, 0, stored);
    Fixture f(category, window);
    if (envelope)
        window->findChild<QComboBox *>("envelopeNumber")->setCurrentIndex(envelope);

    SimpleFader *level = window->stepUnits().at(3)->levelFader();
    QCOMPARE(level->value(), quint64(shown));
    level->setValue(quint64(faderValue));
    // The container holds the new value as soon as setValue() returns. The instrument gets it
    // through the communicator's queue, so the next check polls instead of comparing once.
    QCOMPARE(f.container->numericValue(window->levelPsId(), block, 0), uint(written));
    QTRY_COMPARE(instrument_->value(category, PS::Work, kArea, int(window->levelPsId()), block, 0), written);
}

void TestEnvelopeEditors::graphFollowsTheContainer()
{
    // Split TVA, envelope 2 seeded in the instrument; envelope 0 differs.
    auto *window = new SplitTvaEnvelopeEditorWidget;
    Points envelope2;
    for (quint16 i = 0; i < 7; ++i) {
        const int level = 1000 * (i + 1), rate = 100 * i;
        // Levels run from 1000 to 7000 and rates from 0 to 600, so each step has its own pair and
        // a mix-up of steps or of level and rate would show. Envelope 0 gets 16383 throughout to
        // stand apart from them.
        instrument_->setValue(PS::Split, PS::Work, kArea, SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL, {2, i}, 0, level);
        instrument_->setValue(PS::Split, PS::Work, kArea, SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE, {2, i}, 0, rate);
        instrument_->setValue(PS::Split, PS::Work, kArea, SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL, {0, i}, 0, 16383);
        envelope2.append({uint(level), uint(rate)});
    }
    Fixture f(PS::Split, window);
    QList<uint> levels;
    for (const auto &point : window->graph()->points())
        levels << point.first;
    // A freshly built window shows envelope 0.
    QCOMPARE(levels, QList<uint>(7, 16383));

    window->findChild<QComboBox *>("envelopeNumber")->setCurrentIndex(2);
    // The graph works on the stored values and not on fader units: it holds 7000 for the last
    // step, while the fader checked next holds 7000 >> 7 = 54.
    QCOMPARE(window->graph()->points(), envelope2);
    QCOMPARE(window->stepUnits().at(6)->levelFader()->value(), quint64(7000 >> 7));

    // A change of the window's rate in another envelope redraws it (unchanged); one of the
    // shown envelope changes the points.
    f.container->setValueString("5", 48, {1, 1}, 0, false);
    QCOMPARE(window->graph()->points(), envelope2);
    f.container->setValueString("7", 48, {2, 1}, 0, false);
    // Block {2, 1} is step 1 of the shown envelope, whose rate goes from 100 to 7. The comparison
    // follows at once, without polling, so the graph has to follow within the container's call.
    envelope2[1].second = 7;
    QCOMPARE(window->graph()->points(), envelope2);
}

void TestEnvelopeEditors::allLevelShift_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("shown"); // after one shift, from the levels 0, 0, 5, 127, 60, 1, 30

    // The shift stops at the ends for each step on its own: the two levels at 0 stay there while
    // the rest drop by one. Upwards, 127 stays in the same way.
    QTest::newRow("down") << "down" << QList<int>{0, 0, 4, 126, 59, 0, 29};
    QTest::newRow("up") << "up" << QList<int>{1, 1, 6, 127, 61, 2, 31};
    // The direction of the wheel decides, not the button under the pointer: turning down over the
    // up button lowers the levels. A purely sideways turn changes nothing.
    QTest::newRow("wheel towards the user over up") << "wheel down over up" << QList<int>{0, 0, 4, 126, 59, 0, 29};
    QTest::newRow("wheel away over down") << "wheel up over down" << QList<int>{1, 1, 6, 127, 61, 2, 31};
    QTest::newRow("sideways wheel over up") << "sideways over up" << QList<int>{0, 0, 5, 127, 60, 1, 30};
}

void TestEnvelopeEditors::allLevelShift()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, shown);

    const QList<int> start{0, 0, 5, 127, 60, 1, 30};
    // The start values are shifted up by 7 without any low bits, so the faders begin exactly at
    // the numbers in the list.
    for (quint16 i = 0; i < 7; ++i)
        instrument_->setValue(PS::Inst, PS::Work, kArea, INST_TVA_ENV_STEP_RATE_LEVEL_LEVEL, {0, i}, 0, start[i] << 7);
    auto *window = new InstTvaEnvelopeEditorWidget;
    Fixture f(PS::Inst, window);
    // The wheel is located by its position in the window, so the buttons need real geometry. That
    // takes a page that has been laid out and shown.
    f.host->resize(800, 500);
    f.host->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.host.get()));

    // Sends the event to the window and not to the button, with the button's centre given in
    // window coordinates. It is therefore the window that has to find out which button lies under
    // the pointer.
    auto wheelOver = [window](const char *button, QPoint delta) {
        auto *target = window->findChild<QToolButton *>(button);
        const QPointF pos = target->mapTo(window, target->rect().center());
        // The delta is passed as the angle delta, where 120 is one notch of an ordinary wheel, and
        // the pixel delta stays empty. A positive y means turning away from the user.
        QWheelEvent event(pos, window->mapToGlobal(pos), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent() delivers directly, so the faders can be read right after it.
        QCoreApplication::sendEvent(window, &event);
    };
    if (how == "down")
        window->findChild<QToolButton *>("allLevelDown")->click();
    else if (how == "up")
        window->findChild<QToolButton *>("allLevelUp")->click();
    else if (how == "wheel down over up")
        wheelOver("allLevelUp", {0, -120});
    else if (how == "sideways over up")
        wheelOver("allLevelUp", {120, 0});
    else
        wheelOver("allLevelDown", {0, 120});

    QList<int> faders, stored;
    for (quint16 i = 0; i < 7; ++i) {
        faders << int(window->stepUnits().at(i)->levelFader()->value());
        // The stored levels are brought back to fader units, so one expected list serves both
        // checks. Comparing the container as well shows that the shift was stored and not just
        // displayed.
        stored << int(f.container->numericValue(29, {0, i}, 0) >> 7);
    }
    QCOMPARE(faders, shown);
    QCOMPARE(stored, shown);
}

void TestEnvelopeEditors::undoAfterSwitching_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<int>("edited");   // envelope or drum instrument of the change
    QTest::addColumn<int>("switched"); // the one shown when undoing
    QTest::addColumn<bool>("receive");
    QTest::addColumn<int>("before"); // stored at the edited and the switched block before the change
    QTest::addColumn<int>("faderValue");
    QTest::addColumn<int>("written");

    // 5000 is not a multiple of 128. Undo has to bring back the stored 5000 itself: going through
    // the fader would give 39 << 7 = 4992.
    QTest::newRow("split tva, envelope 2 then 0") << make<SplitTvaEnvelopeEditorWidget>() << 2 << 0 << true
                                                  << 5000 << 100 << 12800;
    // Nothing is received for the drum window, so the value before the change is the one the
    // container starts with. The row expects that to be 128. Levels are not shifted here, hence
    // 200 is written as 200.
    QTest::newRow("drum pitch, instrument 5 then 0") << make<DrumPitchEnvelopeEditorWidget>() << 5 << 0 << false
                                                     << 128 << 200 << 200;
}

void TestEnvelopeEditors::undoAfterSwitching()
{
    QFETCH(Factory, factory);
    QFETCH(int, edited);
    QFETCH(int, switched);
    QFETCH(bool, receive);
    QFETCH(int, before);
    QFETCH(int, faderValue);
    QFETCH(int, written);

    auto *window = static_cast<EnvelopeEditorWidget *>(factory());
    const auto category = PS::Category(window->category());
    const uint level = window->levelPsId();
    const int step = 1;
    // Brings up an envelope or a drum instrument in the way its window needs: by member and reload
    // for drums, by selector for the others.
    auto select = [window](int number) {
        if (window->category() == PS::Drum) {
            window->drumInstrument = number;
            window->reloadAllParts();
        } else {
            window->findChild<QComboBox *>("envelopeNumber")->setCurrentIndex(number);
        }
    };
    // The number is given both as the member and as the argument of stepBlock(), so the same lines
    // yield the right block for the drum row and for the envelope row.
    window->drumInstrument = edited; // the block the seeded values are placed at
    const BlockNumber editedBlock = window->stepBlock(uint(edited), step);
    window->drumInstrument = switched;
    const BlockNumber switchedBlock = window->stepBlock(uint(switched), step);
    // Both blocks start from the same value, so a single expected number covers the restored block
    // and the one that must stay untouched.
    for (const BlockNumber &block : {editedBlock, switchedBlock})
        instrument_->setValue(category, PS::Work, kArea, int(level), block, 0, before);
    Fixture f(category, window, receive);

    select(edited);
    window->stepUnits().at(step)->levelFader()->setValue(quint64(faderValue));
    QCOMPARE(f.container->numericValue(level, editedBlock, 0), uint(written));
    select(switched);
    // Read after switching, as the picture that undo and its reload must leave alone.
    const quint64 shownBefore = window->stepUnits().at(step)->levelFader()->value();

    // Undo is called on the page, which holds the adopted window, at a time when the window shows
    // another block than the one that was changed.
    f.host->undoCurrentData();
    QCOMPARE(f.container->numericValue(level, editedBlock, 0), uint(before));
    QCOMPARE(f.container->numericValue(level, switchedBlock, 0), uint(before));
    QCOMPARE(window->stepUnits().at(step)->levelFader()->value(), shownBefore);
    // Undo has to write to the block of the change without leaving the step's faders pointed at
    // it. Otherwise the next move of a fader would alter an envelope that is not on screen.
    QCOMPARE(stepBlocks({window->stepUnits().at(step)}).first(), switchedBlock);
    QTRY_COMPARE(instrument_->value(category, PS::Work, kArea, int(level), editedBlock, 0), before);
    QCOMPARE(instrument_->value(category, PS::Work, kArea, int(level), switchedBlock, 0), before);

    // Redo is tried with the other block still on screen, so it too must use the address of the
    // change and not that of the display.
    f.host->redoCurrentData();
    QCOMPARE(f.container->numericValue(level, editedBlock, 0), uint(written));
    QTRY_COMPARE(instrument_->value(category, PS::Work, kArea, int(level), editedBlock, 0), written);
}

// Pitch windows ----------------------------------------------------------------------------

void TestEnvelopeEditors::pitchLevels_data()
{
    // The stored level is centred on 8192, with 128 units to a coarse step. The coarse fader takes
    // the nearest step and the fine fader the remainder.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("coarse"); // fader values; shown = coarse - 64, fine - 128
    QTest::addColumn<int>("fine");

    QTest::newRow("centre") << 8192 << 64 << 128;
    // 8293 lies 101 above the centre. That is nearer to one step of 128 than to none, so coarse is
    // +1 (fader 65) and fine is 101 - 128 = -27 (fader 101).
    QTest::newRow("a semitone up, 27 fine steps down") << 8293 << 65 << 101;
    // Exactly half a step is not rounded up: coarse stays at 0 and fine shows +64, which is fader
    // value 192.
    QTest::newRow("half a semitone stays below") << 8192 + 64 << 64 << 192;
    // 0 lies 64 steps below the centre with no remainder. Coarse is limited to -63 afterwards, and
    // fine keeps the remainder from before the limit, so it shows 0 and not -128.
    QTest::newRow("lowest: coarse clamped to -63") << 0 << 1 << 128;
    // 16383 is 8191 above the centre, which is 64 steps less 1. Coarse is limited to +63 and fine
    // shows -1, fader value 127.
    QTest::newRow("highest: coarse clamped to +63") << 16383 << 127 << 127;
}

void TestEnvelopeEditors::pitchLevels()
{
    QFETCH(int, stored);
    QFETCH(int, coarse);
    QFETCH(int, fine);

    instrument_->setValue(PS::Split, PS::Work, kArea, SPLIT_PITCH_ENV_LEVEL, {1}, 0, stored);
    auto *window = new SplitPitchEnvelopeEditorWidget;
    Fixture f(PS::Split, window);
    PitchEnvelopeStepUnitWidget *unit = window->stepUnits().at(1);
    QCOMPARE(unit->coarseFader()->value(), quint64(coarse));
    QCOMPARE(unit->fineFader()->value(), quint64(fine));
    QCOMPARE(clippedCaption(window), QString());
}

void TestEnvelopeEditors::pitchWrites_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("coarse"); // fader values set in this order; -1 leaves the fader alone
    QTest::addColumn<int>("fine");
    QTest::addColumn<int>("written");

    // The two faders are put together as 8192 + 128 * coarse + fine, here 8192 - 128 = 8064.
    QTest::newRow("fine -128 at coarse 0") << 8192 << -1 << 0 << 8064;
    // 8192 + 63 * 128 + 127 = 16383, so the two faders at their tops reach exactly the highest
    // stored level. The next row reaches 0 in the same way: 8192 - 8064 - 128.
    QTest::newRow("coarse +63, fine +127") << 8192 << 127 << 255 << 16383;
    QTest::newRow("coarse -63, fine -128") << 8192 << 1 << 0 << 0;
    // A stored 0 shows as coarse -63, and the write starts from what is shown: 8192 - 8064 + 22 =
    // 150, where 22 is fader value 150 less its centre of 128.
    QTest::newRow("from 0, touching fine stores it") << 0 << -1 << 150 << 150;
}

void TestEnvelopeEditors::pitchWrites()
{
    QFETCH(int, stored);
    QFETCH(int, coarse);
    QFETCH(int, fine);
    QFETCH(int, written);

    instrument_->setValue(PS::Inst, PS::Work, kArea, INST_PITCH_ENV_LEVEL, {2}, 0, stored);
    auto *window = new InstPitchEnvelopeEditorWidget;
    Fixture f(PS::Inst, window);
    PitchEnvelopeStepUnitWidget *unit = window->stepUnits().at(2);
    if (coarse >= 0)
        unit->coarseFader()->setValue(quint64(coarse));
    if (fine >= 0)
        unit->fineFader()->setValue(quint64(fine));
    QCOMPARE(f.container->numericValue(4, {2}, 0), uint(written));
    QTRY_COMPARE(instrument_->value(PS::Inst, PS::Work, kArea, INST_PITCH_ENV_LEVEL, {2}, 0), written);
}

void TestEnvelopeEditors::pitchGraph_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<QList<double>>("xs"); // per point, in thirds of the width

    // A point's rate sets the width of the segment leading up to it. Rate 0 takes a full third of
    // the graph and the highest rate no width at all, which makes the line vertical.
    QTest::newRow("all rates 0") << 0 << QList<double>{0, 1, 2, 3};
    // The attack and the release collapse, while the sustain keeps its third: points 0 and 1 share
    // the left edge, and points 2 and 3 share one third of the width.
    QTest::newRow("all rates at the top: only the sustain has width") << 1023 << QList<double>{0, 0, 1, 1};
}

void TestEnvelopeEditors::pitchGraph()
{
    QFETCH(int, rate);
    QFETCH(QList<double>, xs);

    for (quint16 i = 0; i < 3; ++i) {
        instrument_->setValue(PS::Split, PS::Work, kArea, SPLIT_PITCH_ENV_LEVEL, {i}, 0, 8192 + 1000 * i);
        instrument_->setValue(PS::Split, PS::Work, kArea, SPLIT_PITCH_ENV_RATE, {i}, 0, rate);
    }
    auto *window = new SplitPitchEnvelopeEditorWidget;
    Fixture f(PS::Split, window);
    PitchEnvelopeGraph *graph = window->graph();
    // Three steps make four points. The attack level 9192 is repeated with rate 0, which forms the
    // level sustain segment, and its width is therefore a full third whatever the stored rates
    // are.
    const QList<QPair<double, double>> points{{8192, rate}, {9192, rate}, {9192, 0}, {10192, rate}};
    QCOMPARE(graph->points, points);
    // With a width of 300 each third is 100 wide, so the columns in thirds turn into positions by
    // a factor of 100.
    const auto positions = PitchEnvelopeGraph::positions(points, 16383, 1023, 300, 100);
    QCOMPARE(positions.size(), xs.size());
    for (qsizetype i = 0; i < xs.size(); ++i)
        QVERIFY2(std::abs(positions[i].x() - 100 * xs[i]) < 1e-9, qPrintable(QString::number(positions[i].x())));
    // With a highest rate of 0 there is nothing to scale the widths by, and the result is an empty
    // list.
    QVERIFY(PitchEnvelopeGraph::positions(points, 16383, 0, 300, 100).isEmpty());

    // Painted: white, the sustain segment red.
    const QImage image = graph->grab().toImage();
    // grab() gives an image in device pixels. Equal sizes mean that positions worked out from the
    // widget's size can be used as pixel coordinates below.
    QCOMPARE(image.size(), graph->size());
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
    const auto painted = PitchEnvelopeGraph::positions(points, 16383, 1023, graph->width(), graph->height());
    // Both ends of the sustain have the same level, so the segment is horizontal and its midpoint
    // lies on the painted line, clear of the joints with the neighbouring segments.
    const QPointF sustain = (painted[1] + painted[2]) / 2;
    QCOMPARE(image.pixelColor(sustain.toPoint()), QColor(Qt::red));
}

// Level/time windows -----------------------------------------------------------------------

void TestEnvelopeEditors::levelTimeWindows_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    // The oscillator counts from 0 in the block numbers and from 1 in the title: oscillator 2 is
    // titled OSC3.
    QTest::addColumn<quint16>("oscillator");
    QTest::addColumn<uint>("levelPsId");
    QTest::addColumn<uint>("timePsId");
    QTest::addColumn<int>("levelTop");
    QTest::addColumn<bool>("centreLine");
    // The index of the first release step, as in the rate/level windows: 5 with seven steps, 3
    // with the four steps of the pitch envelope.
    QTest::addColumn<uint>("hold");

    const QStringList seven{"Initial", "Attack", "Decay 1", "Decay 2", "Decay 3", "Release 1", "Release 2"};
    QTest::newRow("amp, oscillator 2")
        << Factory([] { return new LayerToneAmpEnvelopeEditorWidget(2); })
        << "kub::ted::gui::LayerToneAmpEnvelopeEditorWidget" << "OSC3 Amp Envelope" << seven << quint16(2) << 37u
        << 38u << 127 << false << 5u;
    QTest::newRow("filter, oscillator 5")
        << Factory([] { return new LayerToneFilterEnvelopeEditorWidget(5); })
        << "kub::ted::gui::LayerToneFilterEnvelopeEditorWidget" << "OSC6 Filter Envelope" << seven << quint16(5)
        << 30u << 31u << 127 << false << 5u;
    QTest::newRow("pitch, oscillator 0")
        << Factory([] { return new LayerTonePitchEnvelopeEditorWidget(0); })
        << "kub::ted::gui::LayerTonePitchEnvelopeEditorWidget" << "OSC1 Pitch Envelope"
        << QStringList{"Initial", "Attack", "Decay", "Release"} << quint16(0) << 20u << 21u << 511 << true << 3u;
}

void TestEnvelopeEditors::levelTimeWindows()
{
    QFETCH(Factory, factory);
    QFETCH(QString, className);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    QFETCH(quint16, oscillator);
    QFETCH(uint, levelPsId);
    QFETCH(uint, timePsId);
    QFETCH(int, levelTop);
    QFETCH(bool, centreLine);
    QFETCH(uint, hold);

    // Step 1 at the longest time (a full step width), step 2 at time 0 (vertical).
    instrument_->setValue(PS::LayerTone, PS::Work, kArea, int(timePsId), {oscillator, 1}, 0, 127);
    instrument_->setValue(PS::LayerTone, PS::Work, kArea, int(timePsId), {oscillator, 2}, 0, 0);
    instrument_->setValue(PS::LayerTone, PS::Work, kArea, int(levelPsId), {oscillator, 1}, 0, 99);
    auto *window = static_cast<LevelTimeEnvelopeEditorWidget *>(factory());
    Fixture f(PS::LayerTone, window);

    // Unlike the rate/level windows, these report their own class names.
    QCOMPARE(QString(window->metaObject()->className()), className);
    QCOMPARE(window->windowTitle(), title);
    const auto units = window->stepUnits();
    QCOMPARE(units.size(), names.size());
    QList<BlockNumber> blocks, expected;
    for (int i = 0; i < units.size(); ++i) {
        QCOMPARE(units[i]->findChild<QLabel *>("label")->text(), names[i]);
        QCOMPARE(units[i]->findChild<QLabel *>("levelLabel")->isHidden(), i != 0);
        QCOMPARE(units[i]->findChild<QLabel *>("timeLabel")->isHidden(), i != 0);
        QCOMPARE(units[i]->timeFader()->isHidden(), i == 0);
        QCOMPARE(units[i]->levelFader()->maximum(), quint64(levelTop));
        QCOMPARE(units[i]->timeFader()->maximum(), quint64(127));
        // The level and the time of a step share one block, made of the oscillator and the step,
        // so the expected list holds each block twice.
        for (EditorPartsMixin *part : units[i]->parts())
            blocks << part->psBlock();
        expected << BlockNumber{oscillator, quint16(i)} << BlockNumber{oscillator, quint16(i)};
    }
    QCOMPARE(blocks, expected);
    // Here the window lists the parts of its steps as its own. In the rate/level windows the same
    // call returns no more than the loop fader.
    QCOMPARE(window->parts().size(), 2 * units.size());
    QCOMPARE(units[1]->levelFader()->value(), quint64(99));

    TvaEnvelopeGraph *graph = window->graph();
    QCOMPARE(graph->drawCenterLine, centreLine);
    QCOMPARE(graph->holdStep(), hold);
    QCOMPARE(graph->levelMaximum(), uint(levelTop));
    QCOMPARE(graph->points().size(), names.size());
    // The graph works with rates, so times are converted on the way in: time 127 at step 1 becomes
    // rate 0, and time 0 at step 2 becomes 1023. Levels go in as stored.
    QCOMPARE(graph->points().at(1), qMakePair(99u, 0u));
    QCOMPARE(graph->points().at(2).second, 1023u);

    // A level change by the fader redraws; so does a change of another oscillator (unchanged).
    units[2]->levelFader()->setValue(7);
    QCOMPARE(graph->points().at(2).first, 7u);
    QTRY_COMPARE(instrument_->value(PS::LayerTone, PS::Work, kArea, int(levelPsId), {oscillator, 2}, 0), 7);

    // The level of step 0 is not seeded, so the check is relative to whatever was received. It
    // needs that value to lie below the fader's maximum.
    const quint64 first = units[0]->levelFader()->value();
    units[2]->decreaseLevel();
    units[0]->increaseLevel();
    QCOMPARE(units[2]->levelFader()->value(), quint64(6));
    QCOMPARE(units[0]->levelFader()->value(), first + 1);
    QCOMPARE(f.container->numericValue(levelPsId, {oscillator, 0}, 0), uint(first + 1));
    QCOMPARE(clippedCaption(window), QString());

    // This call is expected to hide the embedded graph and to take away the layout's margins,
    // leaving the window and its faders in place.
    window->hidePopupWindows();
    QVERIFY(graph->isHidden());
    QCOMPARE(window->layout()->contentsMargins(), QMargins());
}

// An oscillator of -1 stands for none: the title goes without a number and the window has no
// steps, parts or points.
void TestEnvelopeEditors::levelTimeWithoutOscillator()
{
    auto *window = new LayerToneAmpEnvelopeEditorWidget(-1);
    Fixture f(PS::LayerTone, window, false);
    QCOMPARE(window->windowTitle(), QString("OSC Amp Envelope"));
    QVERIFY(window->stepUnits().isEmpty());
    QVERIFY(window->parts().isEmpty());
    QVERIFY(window->graph()->points().isEmpty());
    // Parameter 37 is the level this window shows for its oscillator. With none chosen, a change
    // of it must pass without adding points to the graph.
    f.container->setValueString("5", 37, {0, 0}, 0, false);
    QVERIFY(window->graph()->points().isEmpty());
}

void TestEnvelopeEditors::rateFromTime_data()
{
    QTest::addColumn<uint>("time");
    QTest::addColumn<uint>("rate");

    QTest::newRow("0: vertical") << 0u << 1023u;
    QTest::newRow("longest: a full step") << 127u << 0u;
    QTest::newRow("half way, truncated") << 64u << 507u; // 63 * 1023 / 127 = 507.47
    // The remaining time is held at 0. Unsigned, 127 - 200 would wrap round to a huge value and
    // give a meaningless rate.
    QTest::newRow("beyond the longest: no wrap") << 200u << 0u;
}

void TestEnvelopeEditors::rateFromTime()
{
    QFETCH(uint, time);
    QFETCH(uint, rate);
    // The conversions need neither a container nor an adopted window, so a plain local object will
    // do.
    LayerToneAmpEnvelopeEditorWidget window(0);
    QCOMPARE(window.rateFromTime(time), rate);
    // The fixed-layout graph's level of the amp level's top and middle.
    QCOMPARE(window.simpleGraphLevel(127), 12287u);
    QCOMPARE(window.simpleGraphLevel(64), 6191u); // 64 * 12287 / 127 = 6191.7
}

// Forms ------------------------------------------------------------------------------------

namespace {

// A form's root built on its own, before any adoption resizes it.
QWidget *buildForm(const QString &form, PsDataContainer *container)
{
    if (form == "EnvelopeEditorWidget")
        return new SplitTvaEnvelopeEditorWidget;
    if (form == "PitchEnvelopeEditorWidget")
        return new SplitPitchEnvelopeEditorWidget;
    if (form == "LevelTimeEnvelopeEditorWidget")
        return new LayerToneAmpEnvelopeEditorWidget(0);
    if (form == "EnvelopeStepUnitWidget") {
        // A step unit needs a window as parent, and that window gets its container before the unit
        // is built. The unit is returned, but it is the window that has to be deleted; the caller
        // reaches it through window().
        auto *window = new SplitTvaEnvelopeEditorWidget;
        window->setPsDataContainer(container);
        return new EnvelopeStepUnitWidget(0, window);
    }
    if (form == "PitchEnvelopeStepUnitWidget") {
        auto *window = new SplitPitchEnvelopeEditorWidget;
        window->setPsDataContainer(container);
        return new PitchEnvelopeStepUnitWidget(0, window);
    }
    // The last form name falls through to here, without a test of its own. An unknown name would
    // end here as well and be caught by the check of the object name.
    auto *window = new LayerToneAmpEnvelopeEditorWidget(0);
    window->setPsDataContainer(container);
    return new LevelTimeEnvelopeStepUnitWidget(0, 0, window);
}

QString textOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *box = qobject_cast<QGroupBox *>(w))
        return box->title();
    // Widgets of other classes give an empty text, which matches the empty third field in their
    // rows.
    return {};
}

// Row, column, row span, column span in the grid the widget sits in; empty outside a grid.
QList<int> cellOf(QWidget *w)
{
    // Looks just at the layout of the direct parent. A widget placed in a layout nested inside
    // that one is not found by indexOf() and counts as being outside a grid.
    auto *grid = w->parentWidget() ? qobject_cast<QGridLayout *>(w->parentWidget()->layout()) : nullptr;
    const int index = grid ? grid->indexOf(w) : -1;
    if (index < 0)
        return {};
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return {row, column, rowSpan, columnSpan};
}

} // namespace

void TestEnvelopeEditors::forms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("children"); // "name class text" with cells checked below
    QTest::addColumn<QList<QList<int>>>("cells");

    const QString fader = "kub::ted::gui::SimpleFader";
    // The empty cells say that none of these children sits directly in its parent's grid.
    QTest::newRow("envelope window")
        << "EnvelopeEditorWidget" << QSize(560, 339)
        << QStringList{"envelopeNumberLabel|QLabel|Envelope Number", "envelopeNumber|QComboBox|",
                       "loopEnvelopeControlLabel|QLabel|Loop Env Control", "loopEnvelopeControl|" + fader + "|",
                       "label_4|QLabel|All Level Shift", "allLevelUp|QToolButton|", "allLevelDown|QToolButton|",
                       "graphWidget|kub::ted::gui::TvaEnvelopeGraph|", "stepBase|QFrame|"}
        << QList<QList<int>>{{}, {}, {}, {}, {}, {}, {}, {}, {}};
    // A unit built by its constructor alone still reads TextLabel. The step names that
    // rateLevelWindows() finds are put in after that.
    QTest::newRow("envelope step")
        << "EnvelopeStepUnitWidget" << QSize(313, 312)
        << QStringList{"label|QLabel|TextLabel", "levelLabel|QLabel|Level", "level|" + fader + "|",
                       "rateLabel|QLabel|Rate", "rate|" + fader + "|"}
        << QList<QList<int>>{{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 2}, {2, 0, 1, 1}, {2, 1, 1, 2}};
    QTest::newRow("pitch window")
        << "PitchEnvelopeEditorWidget" << QSize(584, 408)
        << QStringList{"graphWidget|kub::ted::gui::PitchEnvelopeGraph|", "stepBase|QWidget|"}
        << QList<QList<int>>{{}, {}};
    QTest::newRow("pitch step")
        << "PitchEnvelopeStepUnitWidget" << QSize(400, 300)
        << QStringList{"label|QLabel|TextLabel", "coarseLabel|QLabel|Coarse", "coarse|" + fader + "|",
                       "fineLabel|QLabel|Fine", "fine|" + fader + "|", "rateLabel|QLabel|Rate", "rate|" + fader + "|"}
        << QList<QList<int>>{{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {2, 0, 1, 1},
                             {2, 1, 1, 1}, {3, 0, 1, 1}, {3, 1, 1, 1}};
    QTest::newRow("level/time window")
        << "LevelTimeEnvelopeEditorWidget" << QSize(432, 214)
        << QStringList{"controlGroupBox|QGroupBox|Envelope", "graphBase|QWidget|", "stepBase|QFrame|"}
        << QList<QList<int>>{{0, 0, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};
    QTest::newRow("level/time step")
        << "LevelTimeEnvelopeStepUnitWidget" << QSize(313, 312)
        << QStringList{"label|QLabel|TextLabel", "levelLabel|QLabel|Level", "level|" + fader + "|",
                       "timeLabel|QLabel|Time", "time|" + fader + "|"}
        << QList<QList<int>>{{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 2}, {2, 0, 1, 1}, {2, 1, 1, 2}};
}

void TestEnvelopeEditors::forms()
{
    QFETCH(QString, form);
    QFETCH(QSize, size);
    QFETCH(QStringList, children);
    QFETCH(QList<QList<int>>, cells);

    // Declared before the owner below, so the container outlives the windows that were given a
    // pointer to it. The same Split container serves each form, as no values are read.
    PsDataContainer container(PS::Split);
    QWidget *formRoot = buildForm(form, &container);
    // For a step unit, window() leads to the parent window built along with it, and deleting that
    // takes the unit along. For a form that is a window itself, it returns the form.
    std::unique_ptr<QWidget> owner(formRoot->window());
    QCOMPARE(formRoot->objectName(), form);
    QCOMPARE(formRoot->size(), size);
    for (qsizetype i = 0; i < children.size(); ++i) {
        // split() keeps empty fields, so an entry ending in a bar still gives three, the last
        // being the empty text.
        const QStringList spec = children[i].split('|');
        auto *child = formRoot->findChild<QWidget *>(spec[0]);
        // Stops the row with the child's name before the pointer is used below.
        QVERIFY2(child, qPrintable(spec[0]));
        QCOMPARE(QString(child->metaObject()->className()), spec[1]);
        QCOMPARE(textOf(child), spec[2]);
        QCOMPARE(cellOf(child), cells[i]);
    }
}

// Step timing ------------------------------------------------------------------------------

void TestEnvelopeEditors::stepTiming_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("seconds");

    // Rate 64: exponent 1, mantissa 0 (increment 16, fraction 64 / 2^21).
    QTest::newRow("rising, increment 16") << 0 << 16384 << 64 << 6.122142039748709;
    // Rate 196: exponent 3, mantissa 1: increment 4 * 17 + 4 - 1 = 71.
    QTest::newRow("rising, increment 71") << 0 << 1000 << 196 << 0.08420639909425492;
    // The distance is again 16384 and the rate again 64, yet the fall takes 8.49 s against 6.12 s
    // for the rise. Falling is not linear in the distance, so the two directions need their own
    // rows.
    QTest::newRow("falling to half") << 32767 << 16383 << 64 << 8.487456576400882;
    // A fall to 0 has to come out as a finite time.
    QTest::newRow("falling to 0") << 8 << 0 << 16 << 0.011958765690211435;
    // Equal levels take no time even at rate 0, so this case has to win over the one in the next
    // row.
    QTest::newRow("no change") << 500 << 500 << 0 << 0.0;
    QTest::newRow("rate 0 never rises") << 0 << 100 << 0 << qInf();
}

void TestEnvelopeEditors::stepTiming()
{
    QFETCH(int, start);
    QFETCH(int, target);
    QFETCH(int, rate);
    QFETCH(double, seconds);
    const double got = envelopeStepSeconds(start, target, rate);
    // Infinity is checked apart, because infinity minus infinity is not a number and the tolerance
    // check below would fail on it.
    if (std::isinf(seconds))
        QVERIFY(std::isinf(got));
    else
        QVERIFY2(std::abs(got - seconds) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
    // Level to amplitude: exponent and mantissa from the level's upper bits.
    QCOMPARE(envelopeLevelAmplitude(0), 0);
    // 2047 >> 7 is 15: exponent 0 and mantissa 15, taken as it is and shifted by 6.
    QCOMPARE(envelopeLevelAmplitude(2047), 15 << 6);
    // 2048 >> 7 is 16: exponent 1 and mantissa 0. From exponent 1 on, 16 is added to the mantissa,
    // still with a shift of 6 here, so the amplitude goes on from 15 << 6 to 16 << 6 without a
    // jump.
    QCOMPARE(envelopeLevelAmplitude(2048), 16 << 6);
    // 12287 >> 7 is 95 = 5 * 16 + 15, so exponent 5 and mantissa 15 give (16 + 15) << 10. Each
    // further exponent adds one to the shift.
    QCOMPARE(envelopeLevelAmplitude(12287), 31 << 10);
}

// The test class is declared in this source file with Q_OBJECT, so its moc output has to be
// included here, after the class definition.
TONALIS_TEST_MAIN(TestEnvelopeEditors)
#include "tst_envelopeeditors.moc"
