// The Split page on a Split container filled from the simulated instrument's Work area: its
// bindings, the fine pitch and resonance conversions, its five windows and their buttons, the
// copy groups, and edits that reach the instrument and are undone there.

#include <tests/support/TestMain.h>
#include "ui_SplitEditorWidget.h"

#include <ted/gui/editors/envelope/SplitEnvelopeEditorWidgets.h>
#include <ted/gui/editors/tone/SplitEditorWidget.h>
#include <ted/gui/editors/tone/WaveSplitEditorWidget.h>
#include <ted/gui/editors/tone/WaveSplitUnitWidget.h>

#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <tests/support/ParameterWrites.h>
#include <tests/ted/gui/editors/tone/TonePageChecks.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

using enum kub::skpr::sysex::PsParam::Split::Id;

constexpr int kArea = 2; // the Work area the containers and the instrument share

// Split parameter ids the tests read.
constexpr uint kCent = SPLIT_PITCH_KEYCENT_PITCH_CENT;
// Stored resonance counts 128 to one fader step, so the 640 set in initTestCase appears as 5 on
// the page.
constexpr uint kResonance = SPLIT_TVF_RESONANCE;
constexpr uint kVolume = SPLIT_VOLUME;
// The two key range ids are named so that Page can leave their writes out of loadWrites. kKeyHigh
// is also used to seed the wave splits in the instrument.
constexpr uint kKeyLow = SPLIT_WAVE_SPLITS_KEY_LOW;
constexpr uint kKeyHigh = SPLIT_WAVE_SPLITS_KEY_HIGH;

// The page on the set. The wave split window's reload keeps the key ranges consecutive and writes
// them: loadWrites holds what else the page wrote meanwhile.
struct Page : tonepage::LoadedPage<SplitEditorWidget> {
    // Empty after a load that only displayed values. The Shown tests rely on this to prove that a
    // clamped or rounded fader position is not written back.
    QList<ParameterWrite> loadWrites;
    QMap<QString, QString> loaded; // the container's values after the load

    // The base class loads the page first, so the body sees the writes the load caused. Taking
    // them here also empties the instrument's record, which lets a test count only the writes of
    // its own edits.
    Page(SimulatedInstrument &instrument, const QMap<QString, QString> &values)
        : LoadedPage(PS::Split, kArea, values)
    {
        for (const ParameterWrite &w : takeParameterWrites(instrument))
            if (w.psId != int(kKeyLow) && w.psId != int(kKeyHigh))
                loadWrites << w;
        // Taken after the load and not copied from values, because the wave split window may
        // already have adjusted key ranges. The undo test compares against this snapshot.
        loaded = container->data();
    }
};

using tonepage::shownText;

} // namespace

// All tests share one simulated instrument, while each builds its own Page from the values saved
// in set_. A test that changes the instrument puts the old value back before it ends, so the tests
// don't depend on their order.
class TestSplitEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void form();
    void bindings_data();
    void bindings();
    void itemLists();
    void finePitchShown_data();
    void finePitchShown();
    void finePitchWritten_data();
    void finePitchWritten();
    void resonanceShown_data();
    void resonanceShown();
    void resonanceWritten_data();
    void resonanceWritten();
    void windowsAdopted();
    void windowButtons_data();
    void windowButtons();
    void newContainerReachesTheWindowsFirst();
    void copyGroups_data();
    void copyGroups();
    void editsReachTheInstrumentAndUndo();

private:
    // Created in initTestCase and released in cleanupTestCase, after the communicator has been
    // deleted.
    std::unique_ptr<SimulatedInstrument> instrument_;
    QMap<QString, QString> set_; // the Work area's values as a container received them
};

// Seeds the instrument with known values before reading the set once. Later assertions depend on
// these numbers: cent 10 is fader 266, resonance 640 is fader 5, volume is 90, and the high keys
// are 30, 45, 60 and 75.
void TestSplitEditor::initTestCase()
{
    // The instrument has to exist before the communicator is asked for, since the next check
    // expects a connection at once.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();

    auto &sim = *instrument_;
    sim.setValue(PS::Split, PS::Work, kArea, kCent, {}, 0, 10);
    sim.setValue(PS::Split, PS::Work, kArea, kResonance, {}, 0, 640);
    sim.setValue(PS::Split, PS::Work, kArea, kVolume, {}, 0, 90);
    for (int n = 0; n < 4; ++n) // the first four wave splits' high keys
        sim.setValue(PS::Split, PS::Work, kArea, kKeyHigh, {quint16(n)}, 0, 30 + 15 * n);

    set_ = tonepage::receivedSet(PS::Split, kArea);
    // Confirms that the seeded value really arrived in the set, as decimal text under the
    // container's key. Without this, a failed transfer would only show up later as odd fader
    // positions.
    QCOMPARE(set_.value(PsDataContainer::makeKey(PS::Split, kResonance, {}, 0)), QStringLiteral("640"));
}

void TestSplitEditor::init()
{
    // Drops writes left by the previous test, including those made when it restored a value, so
    // that no count includes them.
    takeParameterWrites(*instrument_);
}

void TestSplitEditor::cleanupTestCase()
{
    // The communicator goes first, while the instrument it is connected to still exists.
    delete kub::skpr::comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// Form -------------------------------------------------------------------------------------------

// The tables whose caption has a row of its own sit in the first column under it, the second
// column of their row left empty.
void TestSplitEditor::form()
{
    // Layout and captions come from the form alone, so this test needs neither a container nor the
    // instrument.
    SplitEditorWidget page;
    Ui::SplitEditorWidget *ui = page.form();
    // Qt draws a double ampersand in a group box title as a single one, while title() returns the
    // raw text with both.
    QCOMPARE(ui->ampTvaGroupBox->title(), QStringLiteral("Amp&&TVA"));
    QCOMPARE(ui->label_14->text(), QStringLiteral("TVA&&F Attack Rate Touch Table"));
    QCOMPARE(ui->waveSplitButton->text(), QStringLiteral("Split"));
    // Row 6 holds the caption across both columns and row 7 holds its table in the label column.
    // The field cell of row 7 has to stay empty, which the next check confirms.
    QCOMPARE(ui->formLayout->itemAt(7, QFormLayout::LabelRole)->widget(), ui->tvfDecayRateKsTable);
    QVERIFY(!ui->formLayout->itemAt(7, QFormLayout::FieldRole));
    QCOMPARE(ui->formLayout->itemAt(6, QFormLayout::SpanningRole)->widget(), ui->label_16);
    for (QWidget *table : {static_cast<QWidget *>(ui->kffGainKsTable), static_cast<QWidget *>(ui->kffDecayRateKsTable)}) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        ui->gridLayout_2->getItemPosition(ui->gridLayout_2->indexOf(table), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(column, 0);
        // itemAtPosition also finds an item that spans into the cell, so this fails if the table
        // is stretched over both columns as well as if another widget sits there.
        QVERIFY(!ui->gridLayout_2->itemAtPosition(row, 1));
    }
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    ui->gridLayout_5->getItemPosition(ui->gridLayout_5->indexOf(ui->ampTvaGroupBox), &row, &column, &rowSpan, &columnSpan);
    // The amp group starts in the top row of the third column and is two rows high and one column
    // wide.
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 2, 2, 1}));
}

// Bindings ---------------------------------------------------------------------------------------

void TestSplitEditor::bindings_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<uint>("psId");

    const QString fader = QStringLiteral("kub::ted::gui::SimpleFader");
    const QString combo = QStringLiteral("kub::ted::gui::EditorPartsComboBox");
    // The row order matters, because each row's position is passed to checkBinding as the expected
    // order. Ids are plain numbers here, so the check does not depend on the constants used
    // elsewhere in the tests.
    const std::tuple<const char *, QString, uint> rows[] = {
        {"dcoFine", fader, 1},
        {"dcoCoarse", fader, 0},
        {"dcoCentPerKey", fader, 2},
        {"kffFilterType", combo, 5},
        {"kffFilterGain", fader, 8},
        {"kffFilterCutoff", fader, 6},
        {"kffFilterTouchDepth", fader, 11},
        {"kffFilterTouchDepthTable", combo, 10},
        {"kffFilterCutoffTable", combo, 7},
        {"kffDecayRateKsTable", combo, 12},
        {"kffGainKsTable", combo, 9},
        {"tvfFilterType", combo, 13},
        {"tvfFilterCutoff", fader, 15},
        {"tvfFilterCutoffTable", combo, 19},
        {"tvfFilterResonance", fader, 14},
        {"tvfFilterTouchDepth", fader, 17},
        {"tvfFilterTouchDepthTable", combo, 16},
        {"tvfDecayRateKsTable", combo, 18},
        {"ampVolume", fader, 24},
        {"ampPan", fader, 25},
        {"ampTouchDepth", fader, 27},
        {"ampTouchDepthTable", combo, 26},
        {"ampKsTable", combo, 28},
        {"tvaAttackRateTouchTable", combo, 23},
        {"tvaDecayRateKsTable", combo, 22},
    };
    int order = 0;
    for (const auto &[name, className, psId] : rows) {
        // The row name counts from 1 while order counts from 0, so the first row is "1 dcoFine"
        // with order 0.
        QTest::addRow("%d %s", order + 1, name) << order << QString::fromLatin1(name) << className << psId;
        ++order;
    }
}

void TestSplitEditor::bindings()
{
    QFETCH(int, order);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(uint, psId);

    Page p(*instrument_, set_);
    // 25 is the number of rows in bindings_data, so adding or removing a control means changing
    // both.
    tonepage::checkBinding(*p.page, 25, order, name, className, psId);
    QCOMPARE(p.page->category(), int(PS::Split));
}

// The eleven table boxes list the table list; the TVA touch table gets it without a control.
void TestSplitEditor::itemLists()
{
    Page p(*instrument_, set_);
    auto &table = kub::ted::data::PsItemStringTable::instance();
    // The list of id 28, the amp key scaling table, serves as the reference for the others. It
    // must not be empty, otherwise a comparison of empty lists would pass.
    const QStringList tables = table.items(PS::Split, 28);
    QVERIFY(!tables.isEmpty());
    for (const uint psId : {28, 26, 10, 7, 9, 12, 23, 18, 16, 19, 20, 22})
        QCOMPARE(table.items(PS::Split, psId), tables);
    // The box has exactly as many entries as the list, with no extra blank one.
    QCOMPARE(p.ui()->tvaDecayRateKsTable->count(), tables.size());
    QStringList filters;
    for (int i = 0; i < p.ui()->kffFilterType->count(); ++i)
        filters << p.ui()->kffFilterType->itemText(i);
    QCOMPARE(filters, (QStringList{"KFF 05 Type", "KFF 10 Type", "KFF Peak1 (4Q)", "KFF Peak2 (4Q)"}));
    QCOMPARE(p.ui()->tvfFilterType->count(), 5);
}

// Fine pitch and resonance ---------------------------------------------------------------------------

void TestSplitEditor::finePitchShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint64>("fader");
    QTest::addColumn<QString>("shown");

    // The stored value is read as a signed 16-bit number, 256 is added and the result is held
    // within 0 to 1023. Thus 65280 is -256 and gives 0, 65000 is -536 and is held at 0, and 800
    // would give 1056 and is held at 1023. Text that is no number counts as 0, which is fader 256.
    QTest::newRow("no detune") << "0" << quint64(256) << "0";
    QTest::newRow("+10") << "10" << quint64(266) << "10";
    QTest::newRow("lowest, -256") << "65280" << quint64(0) << "-256";
    QTest::newRow("highest, 767") << "767" << quint64(1023) << "767";
    QTest::newRow("below -256") << "65000" << quint64(0) << "-256";
    QTest::newRow("far below") << "32768" << quint64(0) << "-256";
    QTest::newRow("above 767") << "800" << quint64(1023) << "767";
    QTest::newRow("no number") << "x" << quint64(256) << "0";
}

void TestSplitEditor::finePitchShown()
{
    QFETCH(QString, stored);
    QFETCH(quint64, fader);
    QFETCH(QString, shown);

    // Only the pitch differs from the common set. The text beside the fader is the signed pitch,
    // the fader value less 256.
    Page p(*instrument_, tonepage::withValue(set_, PS::Split, kCent, stored));
    QCOMPARE(p.ui()->dcoFine->value(), fader);
    QCOMPARE(shownText(p.ui()->dcoFine), shown);
    // Showing writes nothing back.
    QCOMPARE(p.container->valueString(kCent, {}, 0), stored);
    // Matters most for the out-of-range rows: stored 65000 appears as -256 but must stay 65000
    // until the user moves the fader.
    QVERIFY(p.loadWrites.isEmpty());
}

void TestSplitEditor::finePitchWritten_data()
{
    QTest::addColumn<quint64>("fader");
    QTest::addColumn<int>("stored");

    // The reverse conversion subtracts 256 and stores a negative result as unsigned 16-bit. Fader
    // 255 is -1 and is stored as 65535, and fader 0 is -256 and is stored as 65280.
    QTest::newRow("lowest") << quint64(0) << 65280;
    QTest::newRow("highest") << quint64(1023) << 767;
    QTest::newRow("centre") << quint64(256) << 0;
    QTest::newRow("-1") << quint64(255) << 65535;
}

void TestSplitEditor::finePitchWritten()
{
    QFETCH(quint64, fader);
    QFETCH(int, stored);

    Page p(*instrument_, set_);
    p.ui()->dcoFine->setValue(fader);
    QCOMPARE(p.container->valueString(kCent, {}, 0), QString::number(stored));
    const auto writes = takeParameterWrites(*instrument_);
    // One move of the fader makes one write. A second one would mean that the changed value came
    // back to the control and was sent again.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(kCent));
    QCOMPARE(instrument_->value(PS::Split, PS::Work, kArea, kCent, {}, 0), stored);
    // Reads the control again from the container, so the stored number must convert back to the
    // same fader position.
    p.page->reloadAllParts();
    QCOMPARE(p.ui()->dcoFine->value(), fader);
    // Returns the shared instrument to the value seeded in initTestCase.
    instrument_->setValue(PS::Split, PS::Work, kArea, kCent, {}, 0, 10);
}

void TestSplitEditor::resonanceShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint64>("fader");

    // The fader shows the stored value divided by 128 with the remainder dropped: 16383 gives 127,
    // 200 gives 1 and 127 gives 0. Text that is no number gives 0.
    QTest::newRow("top") << "16383" << quint64(127);
    QTest::newRow("below one step") << "127" << quint64(0);
    QTest::newRow("one step") << "128" << quint64(1);
    QTest::newRow("200") << "200" << quint64(1);
    QTest::newRow("no number") << "x" << quint64(0);
}

void TestSplitEditor::resonanceShown()
{
    QFETCH(QString, stored);
    QFETCH(quint64, fader);

    Page p(*instrument_, tonepage::withValue(set_, PS::Split, kResonance, stored));
    QCOMPARE(p.ui()->tvfFilterResonance->maximum(), quint64(127));
    QCOMPARE(p.ui()->tvfFilterResonance->value(), fader);
    // The dropped remainder survives in the container: 200 appears as step 1 but is not replaced
    // by 128.
    QCOMPARE(p.container->valueString(kResonance, {}, 0), stored);
    QVERIFY(p.loadWrites.isEmpty());
}

void TestSplitEditor::resonanceWritten_data()
{
    QTest::addColumn<quint64>("fader");
    QTest::addColumn<int>("stored");

    // Writing multiplies by 128, so the top position stores 127 * 128 = 16256 and not the 16383
    // that is also shown as 127.
    QTest::newRow("top") << quint64(127) << 16256;
    QTest::newRow("one step") << quint64(1) << 128;
    QTest::newRow("off") << quint64(0) << 0;
}

void TestSplitEditor::resonanceWritten()
{
    QFETCH(quint64, fader);
    QFETCH(int, stored);

    Page p(*instrument_, set_);
    p.ui()->tvfFilterResonance->setValue(fader);
    QCOMPARE(p.container->valueString(kResonance, {}, 0), QString::number(stored));
    const auto writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(instrument_->value(PS::Split, PS::Work, kArea, kResonance, {}, 0), stored);
    // Returns the shared instrument to its seeded 640, which is fader 5.
    instrument_->setValue(PS::Split, PS::Work, kArea, kResonance, {}, 0, 640);
}

// Windows ----------------------------------------------------------------------------------------

void TestSplitEditor::windowsAdopted()
{
    Page p(*instrument_, set_);
    // The order of this list is fixed and other tests depend on it: windowButtons picks a button's
    // window by its index here.
    const QList<EditorWidgetBase *> windows = p.page->windows();
    QCOMPARE(windows.size(), 5);
    QVERIFY(qobject_cast<WaveSplitEditorWidget *>(windows[0]));
    // dynamic_cast uses C++ type information, so it also works for a class without its own
    // Q_OBJECT, which qobject_cast cannot tell apart from its base.
    QVERIFY(dynamic_cast<SplitKffEnvelopeEditorWidget *>(windows[1]));
    QVERIFY(dynamic_cast<SplitTvaEnvelopeEditorWidget *>(windows[2]));
    QVERIFY(dynamic_cast<SplitTvfEnvelopeEditorWidget *>(windows[3]));
    QVERIFY(dynamic_cast<SplitPitchEnvelopeEditorWidget *>(windows[4]));
    QCOMPARE(p.page->childEditors(), windows);
    for (EditorWidgetBase *window : windows) {
        // The windows are top-level although they have the page as their parent. The parent makes
        // Qt delete them together with the page.
        QVERIFY(window->isWindow());
        QVERIFY(!window->isVisible());
        // The same container object and not a copy, so an edit in a window and an edit on the page
        // act on the same values.
        QCOMPARE(window->psDataContainer(), p.container.get());
        QCOMPARE(window->parent(), p.page.get());
    }
    // The wave split window shows the set: split 4's high key from the instrument.
    auto *waveSplit = qobject_cast<WaveSplitEditorWidget *>(windows[0]);
    QCOMPARE(waveSplit->units().size(), 4);
    // Unit 3 was seeded with 30 + 15 * 3 = 75, and the range adjustment during the load leaves
    // that key unchanged.
    QCOMPARE(waveSplit->units()[3]->findChild<SimpleFader *>("keyRangeHigh")->value(), quint64(75));
}

void TestSplitEditor::windowButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("window");

    // The number is the index both in the page's window list and in the button list of
    // windowButtons.
    QTest::newRow("wave split") << "waveSplitButton" << 0;
    QTest::newRow("KFF") << "kffEnvButton" << 1;
    QTest::newRow("TVA") << "tvaEnvButton" << 2;
    QTest::newRow("TVF") << "tvfEnvButton" << 3;
    QTest::newRow("pitch") << "dcoPitchEnvButton" << 4;
}

// A button shows its window and stays disabled until the window closes; the others stay as they were.
void TestSplitEditor::windowButtons()
{
    QFETCH(QString, button);
    QFETCH(int, window);

    Page p(*instrument_, set_);
    // Listed in the same order as the page's windows, so that one index picks a button and its
    // window.
    const QList<QPushButton *> buttons{p.ui()->waveSplitButton, p.ui()->kffEnvButton, p.ui()->tvaEnvButton,
                                       p.ui()->tvfEnvButton, p.ui()->dcoPitchEnvButton};
    for (QPushButton *b : buttons)
        QVERIFY(b->isEnabled());
    QPushButton *b = buttons[window];
    // Guards against a mismatch between the data row and the list, which would otherwise test the
    // wrong pair.
    QCOMPARE(b->objectName(), button);
    EditorWidgetBase *w = p.page->windows()[window];
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(w->isVisible());
    QVERIFY(!b->isEnabled());
    for (QPushButton *other : buttons)
        QCOMPARE(other->isEnabled(), other != b);
    // Exactly one window is open, the one belonging to the clicked button.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(p.page->windows()[i]->isVisible(), i == window);
    // The button is checked straight after the call, with no wait for events, so the close itself
    // has to enable it again.
    w->close();
    QVERIFY(!w->isVisible());
    QVERIFY(b->isEnabled());
    // Opening and closing a window only displays values and sends nothing to the instrument.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

// Each window holds the new container by the time the page's first control is reloaded.
void TestSplitEditor::newContainerReachesTheWindowsFirst()
{
    // The page first loads the common set, then gets a second container whose pitch differs, so a
    // control still showing the old one would be noticed.
    Page p(*instrument_, set_);
    PsDataContainer other(PS::Split);
    other.setLocation(PS::Work, kArea);
    other.endBusy();
    // 300 was chosen to differ from the seeded 10. The fader has to show 300 + 256 = 556 after the
    // switch, where the old container would give 266.
    other.setValue(300, kCent, {}, 0, false);

    // The expected list is five pointers to the new container, one for each window. A window still
    // on the old one at that moment would show up as a different pointer.
    QCOMPARE(tonepage::windowContainersAtFirstReload(*p.page, p.page->windows(), p.ui()->dcoFine, &other),
             QList<PsDataContainer *>(5, &other));
    QCOMPARE(p.ui()->dcoFine->value(), quint64(556));
    // Handing over a container must not open a window.
    for (EditorWidgetBase *window : p.page->windows())
        QVERIFY(!window->isVisible());
}

// Copy groups --------------------------------------------------------------------------------------

void TestSplitEditor::copyGroups_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<uint>>("ids");

    QList<uint> waveSplits;
    for (uint id = 29; id <= 39; ++id)
        waveSplits << id;
    // Each pattern is a regular expression of alternatives that is matched against parameter
    // names, while the expected result is given as ids. The group also takes in ids 3 and 4, which
    // have no control in bindings_data, so a copy group is wider than the visible controls.
    QTest::newRow("Dco") << "(SPLIT_PITCH)|(SPLIT_CENT_PER_KEY)" << QList<uint>{0, 1, 2, 3, 4};
    QTest::newRow("Filter") << "(SPLIT_KFF_GAIN)|(SPLIT_TVF_CUTOFF)|(SPLIT_TVF_TOUCHDEPTH)|(SPLIT_TVF_TOUCH_TBL)|"
                               "(SPLIT_TVF_FILTER_TBL)|(SPLIT_TVF_ENV_)|(SPLIT_LOOP_ENV_CONTROL_TVF)"
                            << QList<uint>{8, 9, 15, 16, 17, 19, 41, 45, 46};
    QTest::newRow("WaveSplit") << "SPLIT_WAVE_SPLITS_" << waveSplits;
    QTest::newRow("Amp&&Tva") << "(SPLIT_VOLUME)|(SPLIT_PAN)|(SPLIT_AMP_)|(SPLIT_TVF_TVA_)|(SPLIT_TVA_)|"
                                 "(SPLIT_LOOP_ENV_CONTROL_TVA_)"
                              << QList<uint>{20, 21, 22, 23, 24, 25, 26, 27, 28, 42, 47, 48};
}

// The groups the page declares select these parameters of a full set; a paste of a group writes
// exactly them.
void TestSplitEditor::copyGroups()
{
    QFETCH(QString, pattern);
    QFETCH(QList<uint>, ids);

    Page p(*instrument_, set_);
    // Compared as sets, so the order doesn't matter, but an id too many fails just like a missing
    // one.
    QCOMPARE(tonepage::selectedIds(*p.container, pattern), QSet<uint>(ids.begin(), ids.end()));
}

// Edits ------------------------------------------------------------------------------------------

void TestSplitEditor::editsReachTheInstrumentAndUndo()
{
    // Makes four edits on different controls, undoes them all, then redoes and undoes the first.
    // Values are checked in the instrument, in the container and on the controls.
    Page p(*instrument_, set_);
    auto &sim = *instrument_;
    p.ui()->ampVolume->setValue(quint64(100));
    p.ui()->dcoFine->setValue(quint64(200));
    p.ui()->tvfFilterResonance->setValue(quint64(20));
    p.ui()->ampKsTable->setCurrentIndex(3);
    auto writes = takeParameterWrites(*instrument_);
    // One write for each edit, and the loop below checks that they all went to the Work area the
    // page was loaded from.
    QCOMPARE(writes.size(), 4);
    for (const ParameterWrite &w : writes) {
        QCOMPARE(w.category, int(PS::Split));
        QCOMPARE(w.memType, int(PS::Work));
        QCOMPARE(w.number, kArea);
    }
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, kVolume, {}, 0), 100);
    // Fader 200 is 200 - 256 = -56, stored as unsigned 16-bit 65480.
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, kCent, {}, 0), 65536 - 56);
    // Fader 20 is 20 * 128 = 2560.
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, kResonance, {}, 0), 2560);
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, SPLIT_AMP_KEYSCALING_TBL, {}, 0), 3);

    // One undo for each edit, the latest first. Four are enough to get back to the loaded state,
    // so the key range writes of the load are not among the steps.
    for (int i = 0; i < 4; ++i)
        p.page->undoCurrentData();
    writes = takeParameterWrites(*instrument_);
    // An undo is sent to the instrument like an edit, one write for each step.
    QCOMPARE(writes.size(), 4);
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, kVolume, {}, 0), 90);
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, kCent, {}, 0), 10);
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, kResonance, {}, 0), 640);
    // Unlike the other three values, this 2 is not seeded in initTestCase but comes from the
    // simulated instrument's own starting data.
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, SPLIT_AMP_KEYSCALING_TBL, {}, 0), 2);
    // Compares every value of the container and not only the four edited ones, so a side effect
    // that undo leaves behind is found too.
    QCOMPARE(p.container->data(), p.loaded);
    // The controls show the values put back.
    QCOMPARE(p.ui()->ampVolume->value(), quint64(90));
    // The restored 10 is fader 266, and the restored 640 is fader 5 in the next check.
    QCOMPARE(p.ui()->dcoFine->value(), quint64(266));
    QCOMPARE(p.ui()->tvfFilterResonance->value(), quint64(5));

    // Redo starts again from the first edit, the volume.
    p.page->redoCurrentData();
    // A single redo repeats a single edit, so only the volume changes, from 90 to 100. The undo
    // that follows puts the shared instrument back to 90.
    QCOMPARE(takeParameterWrites(*instrument_).size(), 1);
    QCOMPARE(sim.value(PS::Split, PS::Work, kArea, kVolume, {}, 0), 100);
    p.page->undoCurrentData();
    takeParameterWrites(*instrument_);
}

// The moc file included below is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
TONALIS_TEST_MAIN(TestSplitEditor)
#include "tst_spliteditor.moc"
