// The check box and combo box parts: value texts both ways, steps and distances, the one report
// that a variant set always makes, item lists that keep the selection, low/high pairs kept in
// order, and both controls bound to Tone parameters on a page: what a click sends to the
// simulated instrument and what a reload does with a text a combo box cannot show.

#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <ted/gui/framework/controls/EditorPartsCheckBox.h>
#include <ted/gui/framework/controls/EditorPartsComboBox.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace kub::ted::gui;
using kub::ted::data::PsDataContainer;
using kub::ted::data::PsItemStringTable;
namespace PS = kub::skpr::sysex::PS;
using enum kub::skpr::sysex::PsParam::Tone::Id;
using platform::instrument::SimulatedInstrument;

// Drives the two controls in two ways. Most tests build a box alone, push a text, variant or step
// count through it, and compare its state, the returned value and the signals it sent with a table
// row. The last two bind a page to a data container, so that a change runs from the widget through
// the container to the simulated instrument. That instrument and the communicator connected to it
// are set up once and shared, so a page test must drain the writes left by its own setup before it
// counts any.
Q_DECLARE_METATYPE(Qt::CheckState)

namespace {

// Indexes 0 to 2 of this list are the numbers used in the combo box tables, so "Auto" is 2 and "3"
// is the first index past the end. Changing the list means changing those rows too.
const QStringList kOffOnAuto{"Off", "On", "Auto"};

// Tone parameters: on/off switches and enumerated ones with built-in item names.
constexpr uint kPortamento = TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF; // default 0
constexpr uint kLegato = TONE_TONE_ADDITIONAL_LEGATO_ONOFF; // default 0
constexpr uint kVelocitySelect = TONE_TONE_KEYOFF_VELOCITY_SELECTOR; // "Key Off", "Key On", "Both"
constexpr uint kDspPan = TONE_TONE_DSPPAN; // "Pre DSP", "Post DSP"; default 1
constexpr uint kStretchTuning = TONE_TONE_STRETCH_TUNING; // "OFF", "Piano1", ...

// A Tone page with two check boxes and three combo boxes.
class ToneCheckComboPage : public EditorWidgetBase {
public:
    explicit ToneCheckComboPage(QWidget *parent = nullptr) : EditorWidgetBase(parent) {}
    int category() const override { return PS::Tone; }
    // Creates the widgets and then registers them, in that order, because the members are null
    // until the two loops have run. The page is the parent of each box and deletes it.
    void setupEditor() override
    {
        auto *layout = new QVBoxLayout(this);
        // The loop runs over the addresses of the members, so the assignment through the pointer
        // fills the member itself. A loop over the pointers would only fill copies.
        for (auto *box : {&portamento, &legato})
            layout->addWidget(*box = new EditorPartsCheckBox(this));
        for (auto *box : {&velocitySelect, &dspPan, &stretchTuning})
            layout->addWidget(*box = new EditorPartsComboBox(this));
        // The empty index and the 0 after the parameter are the same ones the page tests pass to
        // the container's key and valueString. They have to agree for a test to look at the value
        // this box is bound to.
        registerParts(portamento, kPortamento, {}, 0);
        registerParts(legato, kLegato, {}, 0);
        registerParts(velocitySelect, kVelocitySelect, {}, 0);
        registerParts(dspPan, kDspPan, {}, 0);
        registerParts(stretchTuning, kStretchTuning, {}, 0);
    }

    EditorPartsCheckBox *portamento = nullptr;
    EditorPartsCheckBox *legato = nullptr;
    EditorPartsComboBox *velocitySelect = nullptr;
    EditorPartsComboBox *dspPan = nullptr;
    EditorPartsComboBox *stretchTuning = nullptr;
};

} // namespace

// Qt Test runs the slots in the order they are declared, after initTestCase, and calls a slot once
// for each row added by the slot of the same name ending in _data. A renamed test must take its
// data slot along.
class TestCheckCombo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void checkBoxTexts_data();
    void checkBoxTexts();
    void checkBoxSteps_data();
    void checkBoxSteps();
    void checkBoxDistances_data();
    void checkBoxDistances();
    void checkBoxVariantReportsOnce_data();
    void checkBoxVariantReportsOnce();

    void comboTexts_data();
    void comboTexts();
    void comboNumericItemsMatchTextFirst();
    void comboSteps_data();
    void comboSteps();
    void comboDistances_data();
    void comboDistances();
    void comboVariantReportsOnce_data();
    void comboVariantReportsOnce();
    void comboTypingDoesNotReport();
    void comboItemList_data();
    void comboItemList();
    void keepRangeOrder_data();
    void keepRangeOrder();

    void pageClicksSendTheParameter();
    void pageReloadTracesUnshowableText();

private:
    // Lives as long as the test object, because the connection made in initTestCase has to last
    // until the page tests read the writes it received.
    std::unique_ptr<SimulatedInstrument> instrument_;
    static std::unique_ptr<EditorPartsComboBox> comboWith(const QStringList &items, int current);
};

// If a check fails here, Qt Test does not run the other tests, so the page tests never start
// without a connection.
void TestCheckCombo::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    auto *communicator = kub::skpr::comm::KeyboardCommunicator::instance();
    // The instrument's one port name is given for both directions, so what the page sends arrives
    // at the same object the tests read from.
    QVERIFY(communicator->reconnectByNames(instrument_->portName(), instrument_->portName()));
    // Done before a page exists, since the page tests expect names such as "Post DSP" in boxes to
    // which they add no items themselves.
    PsItemStringTable::instance().addBuiltInItems();
}

// Adding items to an empty combo box makes Qt select the first one, so the index is set
// afterwards, and -1 really leaves nothing selected. Callers attach their signal spies to the
// returned box, so nothing sent during this setup is counted.
std::unique_ptr<EditorPartsComboBox> TestCheckCombo::comboWith(const QStringList &items, int current)
{
    auto box = std::make_unique<EditorPartsComboBox>();
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

// Check box ----------------------------------------------------------------------------------

void TestCheckCombo::checkBoxTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // These words switch the box off whatever their case, as "NO", "nG" and "False" show, and so
    // does the empty text.
    for (const char *off : {"0", "NO", "Unchecked", "ng", "x", "", "False", "nG"})
        QTest::newRow(qPrintable(QStringLiteral("off '%1'").arg(off))) << QString(off) << "0";
    // Text that is not one of the off words counts as on. That includes "off" itself and " 0",
    // whose leading blank is not trimmed, unlike in a combo box.
    for (const char *on : {"1", "2", "on", "True", "yes", "off", " 0", "garbage"})
        QTest::newRow(qPrintable(QStringLiteral("on '%1'").arg(on))) << QString(on) << "1";
}

// Each text is given once to a checked and once to an unchecked box, so it really sets the state.
void TestCheckCombo::checkBoxTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    for (const bool checkedBefore : {false, true}) {
        EditorPartsCheckBox box;
        box.setChecked(checkedBefore);
        box.setValue(text);
        QCOMPARE(box.valueString(), shown);
        QCOMPARE(box.isChecked(), shown == "1");
        // The static conversion has to agree with what setValue did to the box, so the same row
        // checks both.
        QCOMPARE(EditorPartsCheckBox::checkStateFromText(text), shown == "1" ? Qt::Checked : Qt::Unchecked);
    }
}

void TestCheckCombo::checkBoxSteps_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("stepped");

    // A step result is held between 0 and 1: 0 by +3 ends at "1" and 0 by -2 at "0".
    QTest::newRow("0 by +3") << "0" << 3 << "1";
    QTest::newRow("1 by -1") << "1" << -1 << "0";
    QTest::newRow("1 by +1 stays on") << "1" << 1 << "1";
    QTest::newRow("0 by -2 stays off") << "0" << -2 << "0";
    // With no steps the text comes back untouched. "Maybe" would otherwise count as on and turn
    // into "1", and the empty text into "0".
    QTest::newRow("any text by 0") << "Maybe" << 0 << "Maybe";
    QTest::newRow("empty by 0") << "" << 0 << "";
}

void TestCheckCombo::checkBoxSteps()
{
    QFETCH(QString, value);
    QFETCH(int, steps);
    QFETCH(QString, stepped);
    // The starting value is the text passed in, not the state of the box, so a fresh box is
    // enough.
    QCOMPARE(EditorPartsCheckBox().steppedValue(value, steps), stepped);
}

void TestCheckCombo::checkBoxDistances_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("distance");

    // The distance is the target minus the start after both are read as on or off: "1" to "no" is
    // 0 - 1 = -1, and "x" to the empty text is 0 - 0 = 0.
    QTest::newRow("0 to 1") << "0" << "1" << 1;
    QTest::newRow("1 to yes") << "1" << "yes" << 0;
    QTest::newRow("1 to no") << "1" << "no" << -1;
    QTest::newRow("FALSE to True") << "FALSE" << "True" << 1;
    QTest::newRow("x to empty") << "x" << "" << 0;
}

void TestCheckCombo::checkBoxDistances()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, distance);
    QCOMPARE(EditorPartsCheckBox().valueDistance(from, to), distance);
}

void TestCheckCombo::checkBoxVariantReportsOnce_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("reported");

    QTest::newRow("true on checked") << true << QVariant(true) << "1";
    QTest::newRow("true on unchecked") << false << QVariant(true) << "1";
    QTest::newRow("false on unchecked") << false << QVariant(false) << "0";
    // An int is read as a Qt::CheckState rather than as on or off: 2 is Qt::Checked and reports
    // "1", while 1 is Qt::PartiallyChecked and reports "0" two rows below.
    QTest::newRow("int 2") << false << QVariant(2) << "1";
    QTest::newRow("uint 0") << true << QVariant(0u) << "0";
    QTest::newRow("int 1 is partly checked, reported off") << true << QVariant(1) << "0";
    QTest::newRow("int 5 shows and reports checked") << false << QVariant(5) << "1";
    QTest::newRow("text no") << true << QVariant(QStringLiteral("no")) << "0";
    QTest::newRow("text on same state") << true << QVariant(QStringLiteral("on")) << "1";
    // A type the box does not take leaves the state alone, but one report with the current value
    // is still expected.
    QTest::newRow("double: no change") << true << QVariant(0.0) << "1";
    QTest::newRow("invalid: no change") << false << QVariant() << "0";
}

// Qt emits stateChanged only when the state changes, so rows such as "true on checked" need the
// box to send the signal itself. Rows that do change the state must not end up with two. Exactly
// one of each signal is the rule in both cases.
void TestCheckCombo::checkBoxVariantReportsOnce()
{
    QFETCH(bool, checkedBefore);
    QFETCH(QVariant, value);
    QFETCH(QString, reported);

    EditorPartsCheckBox box;
    box.setChecked(checkedBefore);
    // Both spies start after setChecked, so the change that prepares the box is not counted.
    QSignalSpy states(&box, SIGNAL(stateChanged(int)));
    QSignalSpy reports(&box, SIGNAL(psDataChangeRequired(QString)));
    box.setValue(value);
    QCOMPARE(states.size(), 1);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), reported);
    QCOMPARE(box.valueString(), reported);
    // lastValue has to follow the report even in rows where the state stayed as it was.
    QCOMPARE(box.lastValue, reported);
}

// Combo box ----------------------------------------------------------------------------------

void TestCheckCombo::comboTexts_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("thrown"); // null: nothing thrown

    QTest::newRow("exact") << 0 << "Auto" << 2 << QString();
    QTest::newRow("blanks around") << 0 << " On " << 1 << QString();
    QTest::newRow("tab and line break") << 1 << "\tAuto\n" << 2 << QString();
    QTest::newRow("index") << 0 << "2" << 2 << QString();
    QTest::newRow("index with blanks") << 0 << " 1 " << 1 << QString();
    // The empty text and "-1" both clear the selection without throwing, which sets them apart
    // from a text that matches nothing.
    QTest::newRow("empty: no item") << 1 << "" << -1 << QString();
    QTest::newRow("-1: no item") << 1 << "-1" << -1 << QString();
    // Item texts are compared with case. A text that is neither an item nor a usable index is
    // thrown after trimming, and the selection stays at its old index.
    QTest::newRow("lower case is no item") << 1 << "on" << 1 << "on";
    QTest::newRow("thrown trimmed") << 2 << "  on " << 2 << "on";
    QTest::newRow("index past the end") << 0 << "3" << 0 << "3";
    QTest::newRow("hex is no index") << 0 << "0x1" << 0 << "0x1";
    // The expected text here is empty but not null, so a throw is expected. Blanks are trimmed to
    // nothing and thrown, whereas the truly empty text above selects no item.
    QTest::newRow("blanks only") << 2 << "   " << 2 << "";
}

void TestCheckCombo::comboTexts()
{
    QFETCH(int, before);
    QFETCH(QString, text);
    QFETCH(int, after);
    QFETCH(QString, thrown);

    const auto box = comboWith(kOffOnAuto, before);
    QString caught;
    bool threw = false;
    // Qt Test fails a test whose ignored message never arrives, so this also demands the trace. It
    // must be set up before setValue, which prints it.
    if (!thrown.isNull())
        QTest::ignoreMessage(QtDebugMsg, "throw from EditorPartsComboBox::setValueFromString");
    try {
        box->setValue(text);
    } catch (const QString &e) {
        threw = true;
        caught = e;
    }
    QCOMPARE(threw, !thrown.isNull());
    if (threw)
        QCOMPARE(caught, thrown);
    QCOMPARE(box->currentIndex(), after);
    // For index -1 itemText gives an empty text, so the same comparison covers the rows that end
    // with no item.
    QCOMPARE(box->valueString(), box->itemText(after));
}

// Item text wins over index. With the items "2", "0", "1", the text "1" selects index 2, where
// that text stands, and not index 1, which holds "0". The text "3" is neither an item nor an index
// below the count of 3, so it throws.
void TestCheckCombo::comboNumericItemsMatchTextFirst()
{
    const auto box = comboWith({"2", "0", "1"}, 0);
    box->setValue(QStringLiteral("1"));
    QCOMPARE(box->currentIndex(), 2);
    box->setValue(QStringLiteral("0"));
    QCOMPARE(box->currentIndex(), 1);
    QTest::ignoreMessage(QtDebugMsg, "throw from EditorPartsComboBox::setValueFromString");
    QVERIFY_THROWS_EXCEPTION(QString, box->setValue(QStringLiteral("3")));
}

void TestCheckCombo::comboSteps_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("stepped");

    // Steps move the index and stop at the ends: "On" is 1, so +5 gives 6, held at 2, "Auto", and
    // -5 gives -4, held at 0, "Off".
    QTest::newRow("On +5") << "On" << 5 << "Auto";
    QTest::newRow("On -5") << "On" << -5 << "Off";
    QTest::newRow("Off +1") << "Off" << 1 << "On";
    QTest::newRow("Auto 0") << "Auto" << 0 << "Auto";
    // A text that is not in the list has no index to step from and comes back as it is, even with
    // a step of 1.
    QTest::newRow("no item") << "Loud" << 1 << "Loud";
    QTest::newRow("case matters") << "on" << 1 << "on";
    // 1 plus the largest int does not fit in an int, so a plain sum would overflow before it could
    // be held at the last item.
    QTest::newRow("huge step") << "On" << std::numeric_limits<int>::max() << "Auto";
}

void TestCheckCombo::comboSteps()
{
    QFETCH(QString, value);
    QFETCH(int, steps);
    QFETCH(QString, stepped);
    QCOMPARE(comboWith(kOffOnAuto, 0)->steppedValue(value, steps), stepped);
}

void TestCheckCombo::comboDistances_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("distance");

    // Index of the target minus index of the start, here 2 - 0. If either text is not in the list
    // the distance is 0, the same as for two equal items.
    QTest::newRow("Off to Auto") << "Off" << "Auto" << 2;
    QTest::newRow("Auto to Off") << "Auto" << "Off" << -2;
    QTest::newRow("Off to no item") << "Off" << "Loud" << 0;
    QTest::newRow("no item to On") << "Loud" << "On" << 0;
}

void TestCheckCombo::comboDistances()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, distance);
    QCOMPARE(comboWith(kOffOnAuto, 0)->valueDistance(from, to), distance);
}

void TestCheckCombo::comboVariantReportsOnce_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("after");

    QTest::newRow("int to another item") << 0 << QVariant(2) << 2;
    QTest::newRow("int to the same item") << 1 << QVariant(1) << 1;
    QTest::newRow("uint") << 0 << QVariant(1u) << 1;
    QTest::newRow("text") << 0 << QVariant(QStringLiteral("Auto")) << 2;
    // The text is trimmed and names the current item, so Qt sees no change of index, yet one
    // report is still expected.
    QTest::newRow("text of the same item") << 2 << QVariant(QStringLiteral(" Auto")) << 2;
    // A bool is not taken as index 0 or 1. The index stays, and the current item is reported once.
    QTest::newRow("bool: no change") << 1 << QVariant(true) << 1;
    // A negative int clears the selection, and the one report then carries an empty text.
    QTest::newRow("negative: no item") << 1 << QVariant(-1) << -1;
}

// Covers both paths to a report: a new index, where Qt's own change signal must not lead to a
// second one, and an unchanged index, where Qt sends nothing.
void TestCheckCombo::comboVariantReportsOnce()
{
    QFETCH(int, before);
    QFETCH(QVariant, value);
    QFETCH(int, after);

    const auto box = comboWith(kOffOnAuto, before);
    QSignalSpy reports(box.get(), SIGNAL(psDataChangeRequired(QString)));
    box->setValue(value);
    QCOMPARE(box->currentIndex(), after);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), box->itemText(after));
    QCOMPARE(box->lastValue, box->itemText(after));
}

// An editable box changes its text with every key; only a change of item is a value.
void TestCheckCombo::comboTypingDoesNotReport()
{
    const auto box = comboWith(kOffOnAuto, 0);
    // The line edit exists only while the box is editable, so this comes before the keys are sent
    // to it.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    QSignalSpy reports(box.get(), SIGNAL(psDataChangeRequired(QString)));
    QTest::keyClicks(box->lineEdit(), QStringLiteral("Aut"));
    QCOMPARE(reports.size(), 0);
    // The index is set directly and not through setValue, so the report has to come from the
    // change of index itself.
    box->setCurrentIndex(2);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), QStringLiteral("Auto"));
}

void TestCheckCombo::comboItemList_data()
{
    QTest::addColumn<QStringList>("oldItems");
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<QStringList>("newItems");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("index");

    // A box without a selection stays at -1 after the new list is in, although Qt selects the
    // first item when items are added to an empty box.
    QTest::newRow("trimmed, nothing was current")
        << QStringList() << -1 << QStringList{" A", "B "} << QStringList{"A", "B"} << -1;
    QTest::newRow("same index, same text") << QStringList{"A", "B", "C"} << 1 << QStringList{"X", "B", "Y"}
                                           << QStringList{"X", "B", "Y"} << 1;
    // The selection follows the text, not the position: "B" was at 1 and is now at 0.
    QTest::newRow("text moved") << QStringList{"A", "B"} << 1 << QStringList{"B", "C"} << QStringList{"B", "C"} << 0;
    QTest::newRow("text moved, found trimmed")
        << QStringList{"A", "B"} << 1 << QStringList{"C", " B "} << QStringList{"C", "B"} << 1;
    // When the old text is gone nothing is selected. Falling back to the first item would show a
    // value nobody chose.
    QTest::newRow("text gone") << QStringList{"A", "B"} << 1 << QStringList{"C", "D"} << QStringList{"C", "D"} << -1;
    QTest::newRow("case matters") << QStringList{"On"} << 0 << QStringList{"ON", "on"} << QStringList{"ON", "on"}
                                  << -1;
    QTest::newRow("emptied") << QStringList{"A"} << 0 << QStringList() << QStringList() << -1;
}

void TestCheckCombo::comboItemList()
{
    QFETCH(QStringList, oldItems);
    QFETCH(int, oldIndex);
    QFETCH(QStringList, newItems);
    QFETCH(QStringList, items);
    QFETCH(int, index);

    const auto box = comboWith(oldItems, oldIndex);
    box->setItemList(newItems);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(box->currentIndex(), index);
}

void TestCheckCombo::keepRangeOrder_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<bool>("allowEqual");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("lowAfter");
    QTest::addColumn<int>("highAfter");

    // The box named as sender is the one corrected, while its partner stays. With low 5 and high
    // 3, a moved low goes to 3 - 1 = 2, and a moved high goes to 5 + 1 = 6. If equal values are
    // allowed the sender stops at its partner's index, 3 or 5.
    QTest::newRow("5/3, low moved") << 5 << 3 << false << "low" << true << 2 << 3;
    QTest::newRow("5/3, high moved") << 5 << 3 << false << "high" << true << 5 << 6;
    QTest::newRow("5/3 equal allowed, low moved") << 5 << 3 << true << "low" << true << 3 << 3;
    QTest::newRow("5/3 equal allowed, high moved") << 5 << 3 << true << "high" << true << 5 << 5;
    QTest::newRow("4/4 equal allowed") << 4 << 4 << true << "low" << false << 4 << 4;
    QTest::newRow("4/4, low moved") << 4 << 4 << false << "low" << true << 3 << 4;
    QTest::newRow("in order") << 2 << 6 << false << "high" << false << 2 << 6;
    // A sender that is neither of the pair changes nothing and returns false, even though the pair
    // is out of order.
    QTest::newRow("5/3, another box") << 5 << 3 << false << "other" << false << 5 << 3;
}

void TestCheckCombo::keepRangeOrder()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(bool, allowEqual);
    QFETCH(QString, sender);
    QFETCH(bool, moved);
    QFETCH(int, lowAfter);
    QFETCH(int, highAfter);

    QStringList items;
    // The texts go up in tens, so a correction by one means one item: from index 3, "30", down to
    // index 2, "20".
    for (int i = 0; i < 10; ++i)
        items << QString::number(i * 10);
    const auto lowBox = comboWith(items, low);
    const auto highBox = comboWith(items, high);
    const auto otherBox = comboWith(items, 0);
    QComboBox *from = sender == "low" ? lowBox.get() : sender == "high" ? highBox.get() : otherBox.get();
    QCOMPARE(EditorPartsComboBox::keepRangeOrder(from, lowBox.get(), highBox.get(), allowEqual), moved);
    QCOMPARE(lowBox->currentIndex(), lowAfter);
    QCOMPARE(highBox->currentIndex(), highAfter);
}

// On a page --------------------------------------------------------------------------------

void TestCheckCombo::pageClicksSendTheParameter()
{
    PsDataContainer container(PS::Tone);
    // The memory type and number set here are expected again in each write the clicks cause.
    container.setLocation(PS::Work, 882);
    ToneCheckComboPage page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    page.reloadAllParts();
    container.endBusy();
    // Drops whatever the setup sent, so the next call returns only the writes of the three changes
    // below.
    takeParameterWrites(*instrument_);

    QCOMPARE(page.dspPan->count(), 2);
    // The stored default is 1, so the second item shows. It also means that choosing index 0 below
    // is a real change.
    QCOMPARE(page.dspPan->currentText(), QStringLiteral("Post DSP"));
    QCOMPARE(page.velocitySelect->currentText(), QStringLiteral("Key Off"));
    page.portamento->click();
    page.dspPan->setCurrentIndex(0);
    page.velocitySelect->setCurrentIndex(2);

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 3);
    // Listed in the order of the three changes, since writes are compared by position. For a combo
    // box the instrument gets the item's index.
    const QList<QPair<int, int>> expected{{int(kPortamento), 1}, {int(kDspPan), 0}, {int(kVelocitySelect), 2}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(writes[i].category, int(PS::Tone));
        QCOMPARE(writes[i].memType, int(PS::Work));
        QCOMPARE(writes[i].number, 882);
        QCOMPARE(writes[i].psId, expected[i].first);
        QCOMPARE(writes[i].value, expected[i].second);
    }
    // The container keeps the item's text while the instrument was sent its number, so both forms
    // are checked for the same change.
    QCOMPARE(container.valueString(kDspPan, {}, 0), QStringLiteral("Pre DSP"));
    QCOMPARE(container.valueString(kVelocitySelect, {}, 0), QStringLiteral("Both"));
}

void TestCheckCombo::pageReloadTracesUnshowableText()
{
    PsDataContainer container(PS::Tone);
    ToneCheckComboPage page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    container.endBusy();

    // Stored as a file load stores them, without sending; two texts no combo box can show.
    container.setValues({{container.key(kVelocitySelect, {}, 0), QStringLiteral("Sideways")},
                         {container.key(kPortamento, {}, 0), QStringLiteral("1")},
                         {container.key(kDspPan, {}, 0), QStringLiteral("Pre DSP")},
                         {container.key(kStretchTuning, {}, 0), QStringLiteral("Piano9")},
                         {container.key(kLegato, {}, 0), QStringLiteral("1")}});
    // Empties the list of writes before the reload, so the last check speaks for the reload alone.
    takeParameterWrites(*instrument_);

    // Created after the setup, so it counts only what the reload traces.
    const fixture::TraceCatcher traces;
    page.reloadAllParts();
    QCOMPARE(traces.linesWith("Failed to Set Value: Sideways").size(), 1);
    QCOMPARE(traces.linesWith("Failed to Set Value: Piano9").size(), 1);
    // The two texts above account for both lines, so the three values that can be shown must not
    // leave a trace.
    QCOMPARE(traces.linesWith("Failed to Set Value: ").size(), 2);
    QVERIFY(page.portamento->isChecked());
    QVERIFY(page.legato->isChecked());
    // The default of this parameter is "Post DSP", so this text proves that the stored value was
    // loaded although other boxes on the page failed.
    QCOMPARE(page.dspPan->currentText(), QStringLiteral("Pre DSP"));
    QVERIFY(!container.isBusy());
    // A reload only shows stored values. If it sent them back, opening a page would write to the
    // instrument.
    QVERIFY(takeParameterWrites(*instrument_).isEmpty());
}

TONALIS_TEST_MAIN(TestCheckCombo)
#include "tst_checkcombo.moc"
