// The Inst page on an Inst container filled from the simulated instrument's Work area: its
// bindings, the key-and-cent pitch on two faders, the resonance, its four windows, the wave's
// "Open Editor", the copy groups, and edits that reach the instrument and are undone there.

#include <tests/support/TestMain.h>
#include "ui_InstEditorWidget.h"

#include <ted/gui/editors/envelope/InstEnvelopeEditorWidgets.h>
#include <ted/gui/editors/tone/InstEditorWidget.h>

#include <ted/gui/framework/controls/PsLookupComboBox.h>
#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/converters/KeyCentConverter.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <tests/support/ParameterWrites.h>
#include <tests/ted/gui/editors/tone/TonePageChecks.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::Inst::Id;

constexpr int kArea = 3; // the Work area the containers and the instrument share

// Inst parameter ids the tests read.
constexpr uint kPitch = INST_PITCH_KEYCENT_PITCH_KEY_CENT;
constexpr uint kResonance = INST_TVF_RESONANCE;
constexpr uint kVolume = INST_VOLUME;
// One semitone is 512 steps, so 0x0405 = 2 * 512 + 5 = 1029. The faders show it as 64 + 2 = 66 and
// 512 + 5 = 517, both away from their centres, so a page that showed pitch 0 instead would be
// noticed.
constexpr int kStoredPitch = 0x0405; // +2 semitones and 5/512

// The loaded page that the tests work on. They pass either set_ or what withValue() makes of it
// for one changed parameter.
struct Page : tonepage::LoadedPage<InstEditorWidget> {
    explicit Page(const QMap<QString, QString> &values) : LoadedPage(PS::Inst, kArea, values) {}
};

using tonepage::shownText;

} // namespace

// Qt Test runs these slots in the order declared, with init() before each test and before each of
// its data rows. The tests share one simulated instrument and one received set, so a test that
// leaves another value in the instrument puts the old one back at its end. The class sits in a
// .cpp file, so Q_OBJECT needs the .moc include at the end.
class TestInstEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void bindings_data();
    void bindings();
    void itemListsAndOpenEditor();
    void pitchShown_data();
    void pitchShown();
    void faderPairFollowsUndo_data();
    void faderPairFollowsUndo();
    void pitchWritten_data();
    void pitchWritten();
    void coarseNeverBelowOne();
    void resonance_data();
    void resonance();
    void windows();
    void newContainerReachesTheWindowsFirst();
    void copyGroups_data();
    void copyGroups();
    void editsReachTheInstrumentAndUndo();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Container keys mapped to values as decimal text. It is filled once, in initTestCase(), and
    // the last test holds an edited and undone container against it.
    QMap<QString, QString> set_; // the Work area's values as a container received them
};

// Sets the instrument's values first and only then reads the area back, so that set_ carries the
// three chosen numbers along with the rest of the area. A check that fails here keeps Qt Test from
// running the test functions, which build their pages from set_.
void TestInstEditor::initTestCase()
{
    // The instrument comes before the check for a connection, because it is what the communicator
    // has to be connected to.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();

    auto &sim = *instrument_;
    sim.setValue(PS::Inst, PS::Work, kArea, kPitch, {}, 0, kStoredPitch);
    sim.setValue(PS::Inst, PS::Work, kArea, kResonance, {}, 0, 1000);
    sim.setValue(PS::Inst, PS::Work, kArea, kVolume, {}, 0, 80);

    set_ = tonepage::receivedSet(PS::Inst, kArea);
    // Proves that the transfer took place before any test relies on it: the pitch set as a number
    // has to arrive under its container key as the text "1029".
    QCOMPARE(set_.value(PsDataContainer::makeKey(PS::Inst, kPitch, {}, 0)), QString::number(kStoredPitch));
}

void TestInstEditor::init()
{
    // Discards writes recorded before this test, so that the counts taken later cover its own
    // edits only.
    takeParameterWrites(*instrument_);
}

void TestInstEditor::cleanupTestCase()
{
    // The communicator goes first, while the instrument it is connected to still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Bindings ---------------------------------------------------------------------------------------

void TestInstEditor::bindings_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<uint>("psId");

    const QString fader = QStringLiteral("kub::ted::gui::SimpleFader");
    const QString combo = QStringLiteral("kub::ted::gui::EditorPartsComboBox");
    // Rows follow the order of the page's parts and not the ids, so the two cutoff faders (7 and
    // 13) come after the touch depth tables of their filters. Both pitch faders have id 0, since
    // they are two halves of one stored number.
    const std::tuple<const char *, QString, uint> rows[] = {
        {"dcoCoarse", fader, 0},
        {"dcoFine", fader, 0},
        {"waveNumber", QStringLiteral("kub::ted::gui::PsLookupComboBox"), 1},
        {"waveStartType", combo, 2},
        {"waveLoopType", combo, 3},
        {"kffFilterGain", fader, 8},
        {"kffFilterType", combo, 6},
        {"kffFilterTouchDepth", fader, 10},
        {"kffFilterTouchDepthTable", combo, 9},
        {"tvfFilterType", combo, 11},
        {"tvfFilterResonance", fader, 12},
        {"tvfFilterTouchDepth", fader, 15},
        {"tvfFilterTouchDepthTable", combo, 14},
        {"kffFilterCutoff", fader, 7},
        {"tvfFilterCutoff", fader, 13},
        {"ampVolume", fader, 19},
        {"ampTouchDepth", fader, 21},
        {"ampTouchTable", combo, 20},
        {"tvaTouchDepth", fader, 17},
        {"tvaTouchDepthTable", combo, 16},
        {"tvaAttackRateTouchTable", combo, 18},
    };
    int order = 0;
    for (const auto &[name, className, psId] : rows) {
        // Row titles count from 1, while the order passed to the test is an index from 0.
        QTest::addRow("%d %s", order + 1, name) << order << QString::fromLatin1(name) << className << psId;
        ++order;
    }
}

void TestInstEditor::bindings()
{
    QFETCH(int, order);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(uint, psId);

    Page p(set_);
    // 21 equals the number of rows above, so a control added to the page needs both a row there
    // and a new count here.
    tonepage::checkBinding(*p.page, 21, order, name, className, psId);
    QCOMPARE(p.page->category(), int(PS::Inst));
}

void TestInstEditor::itemListsAndOpenEditor()
{
    Page p(set_);
    auto &table = kub::ted::data::PsItemStringTable::instance();
    const QStringList tables = table.items(PS::Inst, 9);
    // Rules out five empty lists, which would also compare equal in the loop below.
    QVERIFY(!tables.isEmpty());
    // The ids of the five touch table combo boxes in bindings_data(); all of them have to offer
    // one and the same list.
    for (const uint psId : {9, 14, 18, 16, 20})
        QCOMPARE(table.items(PS::Inst, psId), tables);
    // The waves are the WaveParam sets' preset names.
    kub::ted::data::PsItemStringTable::instance().addPresetPsNames(PS::Split, 31, PS::WaveParam);
    QCOMPARE(table.items(PS::Inst, 1), table.items(PS::Split, 31));
    // Two equal lists could both be empty, so the combo box itself also has to hold entries.
    QVERIFY(p.ui()->waveNumber->count() > 0);

    QCOMPARE(p.ui()->waveNumber->category, int(PS::WaveParam));
    // The spy records only what is emitted after it is built, so it has to stand before the emit.
    // The combo box's signal is raised by hand, and the page must pass both arguments on through
    // its own signal, exactly once.
    QSignalSpy requests(p.page.get(), SIGNAL(otherEditorRequired(int,QString)));
    emit p.ui()->waveNumber->psFileSpecified(PS::WaveParam, QStringLiteral("Grand L"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0][0].toInt(), int(PS::WaveParam));
    QCOMPARE(requests[0][1].toString(), QStringLiteral("Grand L"));
}

// Pitch ----------------------------------------------------------------------------------------

void TestInstEditor::pitchShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint64>("coarse");
    QTest::addColumn<quint64>("fine");
    QTest::addColumn<QString>("coarseShown");
    QTest::addColumn<QString>("fineShown");

    // The faders centre on 64 and 512, and the texts shown are the positions less those centres.
    // The stored text is an unsigned 16-bit number that is read as signed.
    QTest::newRow("zero") << "0" << quint64(64) << quint64(512) << "0" << "0";
    // 32768 reads as -32768, which is -64 semitones. The coarse fader ends at -63, so the fine one
    // supplies the rest: -63 * 512 - 512 = -32768.
    QTest::newRow("semitone -64") << "32768" << quint64(1) << quint64(0) << "-63" << "-512";
    QTest::newRow("+2 and 5/512") << QString::number(kStoredPitch) << quint64(66) << quint64(517) << "2" << "5";
    // 511 is split as 1 * 512 - 1 and not as 0 * 512 + 511, so the coarse fader shows the key
    // nearest to the pitch.
    QTest::newRow("just below +1") << "511" << quint64(65) << quint64(511) << "1" << "-1";
    // The nearest key would be +64, beyond the coarse fader's end, so the pair is 63 * 512 + 511 =
    // 32767.
    QTest::newRow("highest") << "32767" << quint64(127) << quint64(1023) << "63" << "511";
    QTest::newRow("no number") << "x" << quint64(64) << quint64(512) << "0" << "0";
}

void TestInstEditor::pitchShown()
{
    QFETCH(QString, stored);
    QFETCH(quint64, coarse);
    QFETCH(quint64, fine);
    QFETCH(QString, coarseShown);
    QFETCH(QString, fineShown);

    Page p(tonepage::withValue(set_, PS::Inst, kPitch, stored));
    QCOMPARE(p.ui()->dcoCoarse->value(), coarse);
    QCOMPARE(p.ui()->dcoFine->value(), fine);
    QCOMPARE(shownText(p.ui()->dcoCoarse), coarseShown);
    QCOMPARE(shownText(p.ui()->dcoFine), fineShown);
    // Showing a value must not rewrite it: even the text "x", which the faders show as 0, stays in
    // the container as it was, and nothing is sent.
    QCOMPARE(p.container->valueString(kPitch, {}, 0), stored);
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

void TestInstEditor::faderPairFollowsUndo_data()
{
    QTest::addColumn<quint64>("fine");
    QTest::addColumn<quint64>("coarse");

    // Titles give the distances from the centres. Joined, this row stores 6 * 512 + 388 = 3460.
    QTest::newRow("fine +388, coarse +6") << quint64(900) << quint64(70);
    QTest::newRow("fine +255, coarse 0") << quint64(767) << quint64(64);
    QTest::newRow("fine -256, coarse +36") << quint64(256) << quint64(100);
    QTest::newRow("fine -212, coarse -4") << quint64(300) << quint64(60);
    QTest::newRow("fine +511, coarse -63") << quint64(1023) << quint64(1);
}

// Fine, then coarse, then undo twice and redo twice: after every undo and redo both faders show
// the key and cent of the stored value, so the next step of either joins the right pitch.
void TestInstEditor::faderPairFollowsUndo()
{
    QFETCH(quint64, fine);
    QFETCH(quint64, coarse);

    Page p(tonepage::withValue(set_, PS::Inst, kPitch, QStringLiteral("0")));
    auto *ui = p.ui();
    // The expected pair comes from splitting the stored number again and not from the positions
    // set below, because one number can have two pairs: 64 with 1023 joins to 511, which is shown
    // as 65 with 511.
    const auto faderPairMatchesStore = [&] {
        qint64 key = 0, cent = 0;
        KeyCentConverter().toKeyAndCent(p.container->value(kPitch, {}, 0), key, cent);
        return ui->dcoCoarse->value() == quint64(key) && ui->dcoFine->value() == quint64(cent);
    };
    ui->dcoFine->setValue(fine);
    ui->dcoCoarse->setValue(coarse);
    // Kept before the undos, because the second redo has to bring back exactly this text.
    const QString edited = p.container->valueString(kPitch, {}, 0);
    p.page->undoCurrentData();
    QVERIFY(faderPairMatchesStore());
    p.page->undoCurrentData();
    QCOMPARE(p.container->valueString(kPitch, {}, 0), QStringLiteral("0"));
    QVERIFY(faderPairMatchesStore());
    p.page->redoCurrentData();
    QVERIFY(faderPairMatchesStore());
    p.page->redoCurrentData();
    QCOMPARE(p.container->valueString(kPitch, {}, 0), edited);
    QVERIFY(faderPairMatchesStore());
    takeParameterWrites(*instrument_);
    // The redos leave the edited pitch in the instrument, so the number that set_ was read with
    // goes back in.
    instrument_->setValue(PS::Inst, PS::Work, kArea, kPitch, {}, 0, kStoredPitch);
}

void TestInstEditor::pitchWritten_data()
{
    QTest::addColumn<bool>("moveFine"); // else the key fader moves
    QTest::addColumn<quint64>("coarse");
    QTest::addColumn<quint64>("fine");
    QTest::addColumn<int>("stored");

    // The stored number is (coarse - 64) * 512 + (fine - 512) in 16 bits. Coarse 67 alone gives 3
    // * 512 = 0x0600, and fine 511 alone gives -1, which is stored as 0xFFFF.
    QTest::newRow("fine at its top") << true << quint64(64) << quint64(1023) << 0x01FF;
    QTest::newRow("fine -1") << true << quint64(64) << quint64(511) << 0xFFFF;
    QTest::newRow("coarse +3") << false << quint64(67) << quint64(512) << 0x0600;
    QTest::newRow("lowest") << false << quint64(1) << quint64(0) << 0x8000;
    QTest::newRow("highest") << false << quint64(127) << quint64(1023) << 0x7FFF;
}

// Either fader writes both joined, once, through the key fader's binding.
void TestInstEditor::pitchWritten()
{
    QFETCH(bool, moveFine);
    QFETCH(quint64, coarse);
    QFETCH(quint64, fine);
    QFETCH(int, stored);

    Page p(tonepage::withValue(set_, PS::Inst, kPitch, QStringLiteral("0")));
    auto *ui = p.ui();
    // The other fader first, while the page is busy: only the last move is a user's change.
    p.container->beginBusy();
    (moveFine ? ui->dcoCoarse : ui->dcoFine)->setValue(moveFine ? coarse : fine);
    // The busy phase has to end before the second move, or that move would not count as an edit
    // either.
    p.container->endBusy();
    (moveFine ? ui->dcoFine : ui->dcoCoarse)->setValue(moveFine ? fine : coarse);

    QCOMPARE(p.container->valueString(kPitch, {}, 0), QString::number(stored));
    const auto writes = takeParameterWrites(*instrument_);
    // A single write shows two things: the move made while busy sent nothing, and the two halves
    // are not sent separately.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(kPitch));
    QCOMPARE(instrument_->value(PS::Inst, PS::Work, kArea, kPitch, {}, 0), stored);
    instrument_->setValue(PS::Inst, PS::Work, kArea, kPitch, {}, 0, kStoredPitch);
}

void TestInstEditor::coarseNeverBelowOne()
{
    Page p(set_);
    QCOMPARE(p.ui()->dcoCoarse->minimum(), quint64(1));
    QCOMPARE(p.ui()->dcoCoarse->maximum(), quint64(127));
    QCOMPARE(p.ui()->dcoFine->maximum(), quint64(1023));
    // With the fine fader at its centre the result is whole semitones: the request for 0 is held
    // at 1, giving -63 * 512 = -32256, or 0x8200. A coarse position of 0 with fine 0 would mean
    // -64 * 512 - 512 = -33280, which no signed 16-bit number can hold.
    p.ui()->dcoFine->setValue(quint64(512));
    p.ui()->dcoCoarse->setValue(quint64(0));
    QCOMPARE(p.ui()->dcoCoarse->value(), quint64(1));
    QCOMPARE(shownText(p.ui()->dcoCoarse), QStringLiteral("-63"));
    QCOMPARE(p.container->valueString(kPitch, {}, 0), QString::number(0x8200));
    takeParameterWrites(*instrument_);
    instrument_->setValue(PS::Inst, PS::Work, kArea, kPitch, {}, 0, kStoredPitch);
}

// Resonance ------------------------------------------------------------------------------------

void TestInstEditor::resonance_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint64>("shown");
    QTest::addColumn<quint64>("moved");
    QTest::addColumn<int>("written");

    // One fader step is 128 stored units. Reading drops the remainder, so 200 shows as 1, 16383 as
    // 127 and 127 as 0. Writing multiplies, so position 127 becomes 127 * 128 = 16256.
    QTest::newRow("200") << "200" << quint64(1) << quint64(127) << 16256;
    QTest::newRow("top") << "16383" << quint64(127) << quint64(1) << 128;
    QTest::newRow("below one step") << "127" << quint64(0) << quint64(64) << 8192;
}

void TestInstEditor::resonance()
{
    QFETCH(QString, stored);
    QFETCH(quint64, shown);
    QFETCH(quint64, moved);
    QFETCH(int, written);

    Page p(tonepage::withValue(set_, PS::Inst, kResonance, stored));
    QCOMPARE(p.ui()->tvfFilterResonance->maximum(), quint64(127));
    QCOMPARE(p.ui()->tvfFilterResonance->value(), shown);
    // The remainder is lost on the fader only: loading 200 as position 1 must not send 128 back.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
    p.ui()->tvfFilterResonance->setValue(moved);
    QCOMPARE(p.container->valueString(kResonance, {}, 0), QString::number(written));
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1);
    QCOMPARE(instrument_->value(PS::Inst, PS::Work, kArea, kResonance, {}, 0), written);
    instrument_->setValue(PS::Inst, PS::Work, kArea, kResonance, {}, 0, 1000);
}

// Windows ----------------------------------------------------------------------------------------

// Hidden top-level windows; a button only shows its window and stays enabled.
void TestInstEditor::windows()
{
    Page p(set_);
    const QList<EditorWidgetBase *> windows = p.page->windows();
    QCOMPARE(p.page->childEditors(), windows);
    // Pins the order of windows() by type, because the click loop below pairs each window with the
    // button name at the same index.
    QVERIFY(dynamic_cast<InstKffEnvelopeEditorWidget *>(windows[0]));
    QVERIFY(dynamic_cast<InstTvaEnvelopeEditorWidget *>(windows[1]));
    QVERIFY(dynamic_cast<InstTvfEnvelopeEditorWidget *>(windows[2]));
    QVERIFY(dynamic_cast<InstPitchEnvelopeEditorWidget *>(windows[3]));
    for (EditorWidgetBase *window : windows) {
        QVERIFY(window->isWindow());
        QVERIFY(!window->isVisible());
        QCOMPARE(window->psDataContainer(), p.container.get());
    }
    const char *buttons[] = {"kffEnvButton", "tvaEnvButton", "tvfEnvButton", "pitchEnvButton"};
    for (int i = 0; i < 4; ++i) {
        auto *button = p.page->findChild<QPushButton *>(QLatin1String(buttons[i]));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(windows[i]->isVisible());
        QVERIFY(button->isEnabled());
        // The second click tells showing from toggling: a toggle would hide the window here.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(windows[i]->isVisible());
        windows[i]->close();
        // The window is asked for its state after the close, so closing may hide it but must not
        // delete it.
        QVERIFY(!windows[i]->isVisible());
        QVERIFY(button->isEnabled());
    }
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

// Each window holds the new container by the time the page's first control is reloaded.
void TestInstEditor::newContainerReachesTheWindowsFirst()
{
    Page p(set_);
    PsDataContainer other(PS::Inst);
    other.setLocation(PS::Work, kArea);
    other.endBusy();
    // 0x8000 shows as 1 and 0, while the page's first set shows as 66 and 517, so the two fader
    // checks at the end cannot pass on positions left from the old container.
    other.setValue(0x8000, kPitch, {}, 0, false);

    QCOMPARE(tonepage::windowContainersAtFirstReload(*p.page, p.page->windows(), p.ui()->dcoCoarse, &other),
             QList<PsDataContainer *>(4, &other));
    QCOMPARE(p.ui()->dcoCoarse->value(), quint64(1));
    QCOMPARE(p.ui()->dcoFine->value(), quint64(0));
}

// Copy groups --------------------------------------------------------------------------------------

void TestInstEditor::copyGroups_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<uint>>("ids");

    QTest::newRow("DCO") << "INST_PITCH_" << QList<uint>{0, 4, 5};
    // Id 12, the resonance, is not in this list: after TVF_ the pattern accepts only TOUCH,
    // FILTER, CUTOFF and ENV, and INST_TVF_RESONANCE continues with none of them.
    QTest::newRow("Filter") << "INST_((KFF)|(LOOP_ENV_CONTROL_TVF)|(TVF_((TOUCH)|(FILTER)|(CUTOFF)|(ENV))))"
                            << QList<uint>{6, 7, 8, 9, 10, 11, 13, 14, 15, 23, 25, 26, 27, 28};
    QTest::newRow("Wave") << "INST_WAVE_" << QList<uint>{1, 2, 3};
    // Names that start with INST_TVF_TVA belong here and not to the filter group, whose TVF
    // alternatives do not include TVA.
    QTest::newRow("Amp&&TVA") << "INST_((VOLUME)|(AMP)|(TVF_TVA)|(TVA)|(LOOP_ENV_CONTROL_TVA))"
                              << QList<uint>{16, 17, 18, 19, 20, 21, 24, 29, 30};
}

void TestInstEditor::copyGroups()
{
    QFETCH(QString, pattern);
    QFETCH(QList<uint>, ids);

    Page p(set_);
    // Compared as sets, so the order of the ids is free, but one id missing or one too many fails.
    QCOMPARE(tonepage::selectedIds(*p.container, pattern), QSet<uint>(ids.begin(), ids.end()));
}

// Edits ------------------------------------------------------------------------------------------

void TestInstEditor::editsReachTheInstrumentAndUndo()
{
    Page p(set_);
    auto &sim = *instrument_;
    p.ui()->ampVolume->setValue(quint64(100));
    // The fine position 500 is 12 below its centre and joins the loaded coarse value of +2: 2 *
    // 512 - 12 = 1012 = 0x03F4.
    p.ui()->dcoFine->setValue(quint64(500));
    p.ui()->tvfFilterResonance->setValue(quint64(20));
    p.ui()->waveLoopType->setCurrentIndex(1);
    auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 4);
    for (const ParameterWrite &w : writes) {
        QCOMPARE(w.category, int(PS::Inst));
        QCOMPARE(w.memType, int(PS::Work));
        QCOMPARE(w.number, kArea);
    }
    QCOMPARE(sim.value(PS::Inst, PS::Work, kArea, kVolume, {}, 0), 100);
    QCOMPARE(sim.value(PS::Inst, PS::Work, kArea, kPitch, {}, 0), 0x03F4); // +2 semitones -12/512
    QCOMPARE(sim.value(PS::Inst, PS::Work, kArea, kResonance, {}, 0), 2560);
    QCOMPARE(sim.value(PS::Inst, PS::Work, kArea, INST_WAVE_LOOP_TYPE, {}, 0), 1);

    // One undo for each edit. Each undo sends the old value to the instrument as a write of its
    // own, which gives the four writes counted next.
    for (int i = 0; i < 4; ++i)
        p.page->undoCurrentData();
    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 4);
    QCOMPARE(sim.value(PS::Inst, PS::Work, kArea, kVolume, {}, 0), 80);
    QCOMPARE(sim.value(PS::Inst, PS::Work, kArea, kPitch, {}, 0), kStoredPitch);
    QCOMPARE(sim.value(PS::Inst, PS::Work, kArea, kResonance, {}, 0), 1000);
    QCOMPARE(sim.value(PS::Inst, PS::Work, kArea, INST_WAVE_LOOP_TYPE, {}, 0), 0);
    // Compares the whole set, so an undo that disturbed some other parameter would fail as well.
    QCOMPARE(p.container->data(), set_);
    QCOMPARE(p.ui()->dcoCoarse->value(), quint64(66));
    QCOMPARE(p.ui()->dcoFine->value(), quint64(517));
    // 1000 / 128 is 7.8 and shows as 7, yet the instrument is back at exactly 1000. Undo therefore
    // restores the stored number and not the fader's position, which would give 7 * 128 = 896.
    QCOMPARE(p.ui()->tvfFilterResonance->value(), quint64(7));
}

TONALIS_TEST_MAIN(TestInstEditor)
#include "tst_insteditor.moc"
