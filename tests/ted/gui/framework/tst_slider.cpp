// The slider and the slider mixin: the tooltip less the display offset, the set operations and
// steps, one wheel step whatever the single step, and a whole drag as one undo entry (the page
// writes and sends every step, records the drag at the release only when something changed),
// partners of a held part answering unsettled, and no capture outliving its drag.

#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/DragFixture.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <tests/ted/gui/framework/SendWheel.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace kub::ted::gui;
using platform::instrument::SimulatedInstrument;

namespace {

// What a mouse drag does to the slider: down, each value in turn, up.
void drag(QAbstractSlider *slider, const QList<int> &values)
{
    // Works through QAbstractSlider, so a QSlider and a QDial can both be dragged. An empty list
    // is a press and release without a move, and a value equal to the current one emits no change.
    slider->setSliderDown(true);
    for (int v : values)
        slider->setValue(v);
    slider->setSliderDown(false);
}

QList<int> steps(int from, int to)
{
    QList<int> values;
    // Leaves out the start and includes the end: steps(10, 13) gives 11, 12, 13 and steps(13, 10)
    // gives 12, 11, 10. Equal ends give an empty list.
    for (int v = from; v != to;)
        values << (v += from < to ? 1 : -1);
    return values;
}

} // namespace

class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tooltip_data();
    void tooltip();
    void setValueText_data();
    void setValueText();
    void variantsReportOnce_data();
    void variantsReportOnce();
    void linkingSteps_data();
    void linkingSteps();
    void wheelStepsByOne_data();
    void wheelStepsByOne();

    void dragIsOneUndoEntry_data();
    void dragIsOneUndoEntry();
    void everyChangeIsItsOwnStep_data();
    void everyChangeIsItsOwnStep();
    void noCaptureOutlivesItsDrag();
    void heldPartsPartnersAreUnsettled_data();
    void heldPartsPartnersAreUnsettled();
    void linkedDragIsOneEntry();
    void unownedSliderSettlesAtRelease();

private:
    // Shared by all tests of the class. Writes pile up in it until takeParameterWrites collects
    // them, so a test that counts writes empties it first.
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestSlider::initTestCase()
{
    // Created before the connection is checked. If this function fails, QtTest runs none of the
    // other tests.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

void TestSlider::tooltip_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // The tooltip shows the value less the offset: 70 - 64 = 6, and in the next row 10 - 64 = -54.
    QTest::newRow("offset 64, value 70") << 64 << 70 << "6";
    QTest::newRow("below the offset") << 64 << 10 << "-54";
    QTest::newRow("no offset") << 0 << 70 << "70";
}

void TestSlider::tooltip()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, text);
    EditorPartsSlider slider;
    slider.setRange(0, 127);
    slider.setDisplayOffset(offset);
    slider.show();

    // Every row's value differs from the initial 0, so this is a real change of a slider already
    // on screen.
    slider.setValue(value);

    QCOMPARE(QToolTip::text(), text);
    // The tooltip belongs to the application, not to this slider, so it is dismissed instead of
    // being left to the next row.
    QToolTip::hideText();
}

void TestSlider::setValueText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << "42" << 42;
    // Text that is no number sets 0 rather than being ignored; the slider stands at 64 before.
    QTest::newRow("letters give 0") << "abc" << 0;
    QTest::newRow("below the range") << "-5" << 0;
    QTest::newRow("above the range") << "200" << 127;
}

void TestSlider::setValueText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    EditorPartsSlider slider;
    slider.setRange(0, 127);
    // None of the rows expects 64, so a call that did nothing would show.
    slider.setValue(64);

    slider.setValue(text);

    QCOMPARE(slider.value(), value);
    QCOMPARE(slider.valueString(), QString::number(value));
    // The number, its text and lastValue must agree on the limited value: "200" leaves 127 in all
    // three, not the text passed in.
    QCOMPARE(slider.lastValue, QString::number(value));
}

void TestSlider::variantsReportOnce_data()
{
    QTest::addColumn<QVariant>("variant");
    QTest::addColumn<int>("value");
    QTest::newRow("int") << QVariant(70) << 70;
    QTest::newRow("unsigned") << QVariant(70u) << 70;
    QTest::newRow("text") << QVariant(QStringLiteral("70")) << 70;
    // A plain QSlider stays silent when set to the value it has. Here the report is still
    // expected.
    QTest::newRow("the current value") << QVariant(64) << 64;
    // The double is neither rounded nor cut: the value stays 64, and the one report carries "64".
    QTest::newRow("a double sets nothing") << QVariant(70.5) << 64;
}

void TestSlider::variantsReportOnce()
{
    QFETCH(QVariant, variant);
    QFETCH(int, value);
    EditorPartsSlider slider;
    slider.setRange(0, 127);
    slider.setValue(64);
    // Connected after the starting value is set, so only the call under test is counted.
    QSignalSpy reports(&slider, SIGNAL(psDataChangeRequired(QString)));

    slider.setValue(variant);

    QCOMPARE(slider.value(), value);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), QString::number(value));
}

void TestSlider::linkingSteps_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("stepped");
    // Distance is to less from: 30 - 10 = 20. Five steps up from 10 give 15.
    QTest::newRow("up") << "10" << "30" << 20 << 5 << "15";
    // 30 - 40 would be -10, so the range stops it at 0. In the next row 120 + 20 = 140 stops at
    // 127.
    QTest::newRow("down, limited to the minimum") << "30" << "10" << -20 << -40 << "0";
    QTest::newRow("limited to the maximum") << "120" << "127" << 7 << 20 << "127";
    // A start that is no number gives distance 0 and comes back unchanged from steppedValue. A
    // target that is no number counts as 0 instead, so the next row gives 0 - 10 = -10.
    QTest::newRow("from no number") << "abc" << "10" << 0 << 3 << "abc";
    QTest::newRow("to no number counts as 0") << "10" << "abc" << -10 << 0 << "10";
}

void TestSlider::linkingSteps()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, distance);
    QFETCH(int, steps);
    QFETCH(QString, stepped);
    EditorPartsSlider slider;
    slider.setRange(0, 127);

    // Both calls work from the texts passed in; the slider itself stays at 0 and lends its range.
    QCOMPARE(slider.valueDistance(from, to), distance);
    QCOMPARE(slider.steppedValue(from, steps), stepped);
}

void TestSlider::wheelStepsByOne_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("value");
    QTest::newRow("up") << 50 << 120 << 51;
    QTest::newRow("down") << 50 << -120 << 49;
    QTest::newRow("up at the maximum") << 127 << 120 << 127;
    // An ordinary wheel notch is 120, so 15 is an eighth of one. Only the direction counts, not
    // the size.
    QTest::newRow("a small turn is a whole step") << 50 << 15 << 51;
}

void TestSlider::wheelStepsByOne()
{
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, value);
    EditorPartsSlider slider;
    slider.setRange(0, 127);
    // Single and page step are both set away from 1, so a wheel that used either would miss the
    // expected value.
    slider.setSingleStep(5);
    slider.setPageStep(20);
    slider.setValue(start);

    sendWheel(&slider, delta);

    QCOMPARE(slider.value(), value);
}

void TestSlider::dragIsOneUndoEntry_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("writes");
    QTest::addColumn<bool>("recorded");
    // 20 steps up and 20 down make 40 writes. The value ends where it began, so nothing is
    // recorded.
    QTest::newRow("10 to 30 and back") << steps(10, 30) + steps(30, 10) << 40 << false;
    // 20 steps, but 21 writes: a drag that is recorded brings one write more than it has steps.
    QTest::newRow("10 to 30") << steps(10, 30) << 21 << true;
}

void TestSlider::dragIsOneUndoEntry()
{
    QFETCH(QList<int>, path);
    QFETCH(int, writes);
    QFETCH(bool, recorded);
    fixture::DragPage page;
    auto *slider = page.add<EditorPartsSlider>(fixture::kLevel);
    page.start();
    page.preset(fixture::kLevel, QStringLiteral("10"));
    // Empties the instrument's list, so the count below covers the drag alone.
    takeParameterWrites(*instrument_);

    drag(slider, path);

    const QList<ParameterWrite> sent = takeParameterWrites(*instrument_);
    QCOMPARE(sent.size(), writes);
    QCOMPARE(sent.last().value, path.last());
    const auto entries = fixture::undoEntries(page.page);
    QCOMPARE(entries.size(), recorded ? 1 : 0);
    // Without an entry there is nothing to undo, and entries[0] below would be out of range.
    if (!recorded)
        return;
    QCOMPARE(entries[0]->entries().size(), 1);
    // The old value is the one from before the press, not the 29 before the last step.
    QCOMPARE(entries[0]->entries()[0].oldValue, QStringLiteral("10"));
    QCOMPARE(entries[0]->entries()[0].newValue, QStringLiteral("30"));

    page.page.undoCurrentData();

    QCOMPARE(page.stored(fixture::kLevel), QStringLiteral("10"));
    QCOMPARE(slider->value(), 10);
    const QList<ParameterWrite> undone = takeParameterWrites(*instrument_);
    // Undo jumps straight back to 10 with a single write; it does not replay the 20 steps.
    QCOMPARE(undone.size(), 1);
    QCOMPARE(undone[0].value, 10);
}

void TestSlider::everyChangeIsItsOwnStep_data()
{
    QTest::addColumn<bool>("wheelFirst"); // the change before the drag: a wheel step, else a drag
    QTest::newRow("two drags") << false;
    QTest::newRow("a wheel step, then a drag") << true;
}

// A change of the slider, then a drag of it: two steps, and two Undos go back to the start on the
// page and on the instrument.
void TestSlider::everyChangeIsItsOwnStep()
{
    QFETCH(bool, wheelFirst);
    fixture::DragPage page;
    auto *slider = page.add<EditorPartsSlider>(fixture::kLevel);
    page.start();
    page.preset(fixture::kLevel, QStringLiteral("10"));

    if (wheelFirst)
        sendWheel(slider, 120);
    else
        drag(slider, steps(10, 20));
    // Read back instead of assumed, because it is 11 after the wheel step and 20 after the drag.
    // The checks below then serve both rows.
    const QString afterFirst = page.stored(fixture::kLevel);
    drag(slider, steps(afterFirst.toInt(), 40));
    QCOMPARE(page.stored(fixture::kLevel), QStringLiteral("40"));
    QCOMPARE(fixture::undoEntries(page.page).size(), 2);
    // Drops the writes of the two changes, so that only those of the two undos are compared.
    takeParameterWrites(*instrument_);

    page.page.undoCurrentData();
    QCOMPARE(page.stored(fixture::kLevel), afterFirst);
    page.page.undoCurrentData();
    QCOMPARE(page.stored(fixture::kLevel), QStringLiteral("10"));
    QCOMPARE(slider->value(), 10);
    // Nothing is left after two undos, so the preset to 10 made no undo step of its own.
    QVERIFY(!page.page.canUndo());
    const QList<ParameterWrite> undone = takeParameterWrites(*instrument_);
    QCOMPARE(undone.size(), 2);
    // The later change is undone first, so the instrument passes through the value between the two
    // changes before it gets back to 10.
    QCOMPARE(undone[0].value, afterFirst.toInt());
    QCOMPARE(undone[1].value, 10);
}

void TestSlider::noCaptureOutlivesItsDrag()
{
    // A press and release that change nothing leave no text behind for a later change.
    fixture::DragPage page;
    auto *slider = page.add<EditorPartsSlider>(fixture::kLevel);
    page.start();
    page.preset(fixture::kLevel, QStringLiteral("10"));
    // An empty path: the slider goes down and up without a new value.
    drag(slider, {});
    QCOMPARE(slider->capturedValue(), QString());
    // Moves the stored value on without a drag. Had the capture of 10 survived, it would turn up
    // as the old value of the wheel step below.
    page.preset(fixture::kLevel, QStringLiteral("20"));

    sendWheel(slider, 120);

    const auto entries = fixture::undoEntries(page.page);
    // The single entry is the wheel step's, so the press without a change recorded nothing.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0]->entries()[0].oldValue, QStringLiteral("20"));
    QCOMPARE(entries[0]->entries()[0].newValue, QStringLiteral("21"));
    takeParameterWrites(*instrument_);
}

void TestSlider::heldPartsPartnersAreUnsettled_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QList<bool>>("settled"); // unit 0 slider, unit 0 dial, unit 1 slider, unit 1 dial
    // Holding one part unsettles the same kind of part in both units: the sliders here, the dials
    // in the next row. The other kind still answers settled.
    QTest::newRow("slider") << "slider" << QList<bool>{false, true, false, true};
    QTest::newRow("dial") << "dial" << QList<bool>{true, false, true, false};
}

void TestSlider::heldPartsPartnersAreUnsettled()
{
    QFETCH(QString, held);
    QFETCH(QList<bool>, settled);
    fixture::PsDataContainer container(fixture::PS::Patch);
    // Declared before the page, which gets a pointer to it, so that it is destroyed after the
    // page.
    fixture::LinkedDragPage page(&container);
    // The order must match that of the settled column.
    const QList<EditorPartsMixin *> parts{page.units[0]->slider, page.units[0]->dial, page.units[1]->slider,
                                          page.units[1]->dial};
    // Slider and dial are different classes, so both branches are cast to their common base to
    // give the conditional one type.
    QAbstractSlider *down = held == "slider" ? static_cast<QAbstractSlider *>(page.units[0]->slider)
                                             : static_cast<QAbstractSlider *>(page.units[0]->dial);

    down->setSliderDown(true);
    // All four answers are gathered before the comparison, so a failure concerns the whole pattern
    // and not just the first part.
    QList<bool> answers;
    for (EditorPartsMixin *part : parts)
        answers << part->isValueSettled();
    QCOMPARE(answers, settled);

    // One release settles the partner in the other unit as well, although that part was not
    // pressed itself.
    down->setSliderDown(false);
    for (EditorPartsMixin *part : parts)
        QVERIFY(part->isValueSettled());
    takeParameterWrites(*instrument_);
}

void TestSlider::linkedDragIsOneEntry()
{
    fixture::PsDataContainer container(fixture::PS::Patch);
    fixture::LinkedDragPage page(&container);
    takeParameterWrites(*instrument_);
    EditorPartsSlider *slider = page.units[0]->slider;
    // The key of the same parameter in unit 1, used to see the partner's stored value and not just
    // its slider.
    const QString partner = container.key(fixture::kPartVolume, {1}, 0);

    // Only unit 0's slider is moved; unit 1 has to follow through the link.
    drag(slider, steps(100, 110));

    QCOMPARE(page.units[1]->slider->value(), 110);
    QCOMPARE(container.valueStringByKey(partner), QStringLiteral("110"));
    const auto entries = fixture::undoEntries(page);
    QCOMPARE(entries.size(), 1);
    // One undo step holds two changes, one for each unit, both running from 100 to 110 rather than
    // step by step.
    QCOMPARE(entries[0]->entries().size(), 2);
    for (const auto &entry : entries[0]->entries()) {
        QCOMPARE(entry.oldValue, QStringLiteral("100"));
        QCOMPARE(entry.newValue, QStringLiteral("110"));
    }

    page.undoCurrentData();

    // A single undo takes the partner back too, not just the slider that was dragged.
    QCOMPARE(container.valueStringByKey(partner), QStringLiteral("100"));
    QCOMPARE(slider->value(), 100);
    takeParameterWrites(*instrument_);
}

void TestSlider::unownedSliderSettlesAtRelease()
{
    EditorPartsSlider slider;
    // Any report from the press or the release is counted, since the spy is connected before both.
    QSignalSpy reports(&slider, SIGNAL(psDataChangeRequired(QString)));
    slider.setSliderDown(true);
    // Being held is enough to be unsettled; no value has changed yet.
    QVERIFY(!slider.isValueSettled());

    slider.setSliderDown(false);

    QVERIFY(slider.isValueSettled());
    // A slider no page owns cannot tell whether anything changed: it reports its value.
    QCOMPARE(reports.count(), 1);
}

TONALIS_TEST_MAIN(TestSlider)
#include "tst_slider.moc"
