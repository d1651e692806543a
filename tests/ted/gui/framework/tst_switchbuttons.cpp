/*
 * Drives on/off and two-sided switch buttons with mouse events and setters, and checks their
 * state, look and signals. The plain buttons hold just a state, while the editor parts add a
 * translation between that state and the text of a parameter. In a part, a text is turned into a
 * state, and the state goes out again through psDataChangeRequired as the matching item text. On a
 * page that report travels on into the data container and to the instrument. Qt Test calls
 * initTestCase before the other slots, which gives partOnAPage the simulated instrument whose
 * writes it counts.
 */
#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>
#include <ted/gui/framework/controls/EditorPartsSwitchButton.h>
#include <ted/gui/framework/widgets/IlluminatedSwitchButton.h>
#include <ted/gui/framework/widgets/StandardGuiSwitchButton.h>
#include <ted/gui/framework/widgets/SwitchButton.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <QGridLayout>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <sk/source/comm/KeyboardCommunicator.h>
#include <ted/data/PsItemStringTable.h>

#include <memory>

using kub::IlluminatedSwitchButton;
using kub::StandardGuiSwitchButton;
using kub::SwitchButton;
using kub::ted::gui::EditorPartsIlluminatedSwitchButton;
using kub::ted::gui::EditorPartsSwitchButton;

// Qt Test finds the private slots through the meta-object. A slot ending in _data fills a table,
// and the slot of the same name then runs once for each row, with QFETCH reading the columns by
// name.
class TestSwitchButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pressToggles();
    void setStateReportsEveryCall();
    void styleSheetLook();
    void paletteLook_data();
    void paletteLook();
    void colourSetterReappliesTheCurrentState();
    void newLookSeesTheNewState_data();
    void newLookSeesTheNewState();

    void textToState_data();
    void textToState();
    void fewerThanTwoItemsMeanZeroAndOne();
    void partReportsItsTextOnEverySetState();
    void variantValues_data();
    void variantValues();
    void relativeSteps();
    void defaultOfTheAttributeRecord();
    void partPaintsBodyAndLamp();
    void partKeepsTheSheetLookSize_data();
    void partKeepsTheSheetLookSize();
    void partOnAPage();

    void switchButtonSides_data();
    void switchButtonSides();
    void standardSwitchStates();
    void standardSwitchOrientationAndOrder();
    void partSwitchTexts();

private:
    // Created in initTestCase and kept until the test object goes, so the tests share one
    // instrument. Writes left over from one step must therefore be taken before the next step
    // counts its own.
    std::unique_ptr<platform::instrument::SimulatedInstrument> instrument;
};

namespace {

// Collects one bool argument from each recorded emission, in order of emission. The index is
// needed because stateChanged exists in two forms: the bool is argument 0 in one and argument 1,
// after the widget, in the other.
QList<bool> bools(const QSignalSpy &spy, int argument)
{
    QList<bool> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(argument).toBool();
    return values;
}

// Records the state that each change of its look finds, as the sync button's palette reaction
// reads it.
class LookWatcher : public IlluminatedSwitchButton
{
public:
    // One entry for each palette change event, oldest first. newLookSeesTheNewState clears it
    // after its set-up so that only the last setState is judged.
    QList<bool> statesSeen;

protected:
    bool event(QEvent *e) override
    {
        // The state is read before the base class handles the event, so the entry is what the
        // button held at the moment the palette changed.
        if (e->type() == QEvent::PaletteChange)
            statesSeen << state();
        return IlluminatedSwitchButton::event(e);
    }
};

// The counterpart of bools for psDataChangeRequired, whose single argument is the reported text.
QStringList texts(const QSignalSpy &spy)
{
    QStringList values;
    for (const QList<QVariant> &call : spy)
        values << call.at(0).toString();
    return values;
}

// The only thing the two-sided part leaves open.
class TwoSidedPart : public EditorPartsSwitchButton
{
public:
    using EditorPartsSwitchButton::EditorPartsSwitchButton;
    using EditorPartsSwitchButton::setValue;
    // Passes a variant on as text. The using declaration above is needed for this: without it the
    // override would hide the inherited QString overload, and the call would convert the text back
    // to a QVariant and recurse.
    void setValue(const QVariant &value) override { setValue(value.toString()); }
};

} // namespace

void TestSwitchButtons::initTestCase()
{
    // The instrument is built first, so that the communicator has something to be connected to
    // when the next line asks.
    instrument = std::make_unique<platform::instrument::SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems(); // as the main window does
}

void TestSwitchButtons::pressToggles()
{
    IlluminatedSwitchButton button;
    QSignalSpy states(&button, SIGNAL(stateChanged(bool)));
    // The two overloads are told apart by the old SIGNAL strings. A mistyped string gives an
    // invalid spy that records nothing, hence the isValid check that follows.
    QSignalSpy previous(&button, SIGNAL(stateChanged(QWidget*,bool)));
    QVERIFY(states.isValid() && previous.isValid());
    QVERIFY(button.isOff());
    // Press and release are sent separately to show that the toggle belongs to the press. A later
    // mouseClick is one press and one release, so it toggles once.
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(button.state());
    QTest::mouseRelease(&button, Qt::LeftButton);
    QVERIFY(button.state()); // the release does nothing
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isOff());
    QCOMPARE(bools(states, 0), (QList<bool>{true, false}));
    // The overload with the widget carries the state before the change: going off to on reports
    // false, and going on to off reports true. It is the reverse of what the other overload
    // reports.
    QCOMPARE(bools(previous, 1), (QList<bool>{false, true}));
    QCOMPARE(previous.at(0).at(0).value<QWidget *>(), &button);
}

void TestSwitchButtons::setStateReportsEveryCall()
{
    IlluminatedSwitchButton button;
    // Switched on before the spies exist, so both recorded calls set a state that is already
    // there. They are still reported, and the previous state is true both times.
    button.setState(true);
    QSignalSpy states(&button, SIGNAL(stateChanged(bool)));
    QSignalSpy previous(&button, SIGNAL(stateChanged(QWidget*,bool)));
    button.setState(true);
    button.setState(true);
    QCOMPARE(bools(states, 0), (QList<bool>{true, true}));
    QCOMPARE(bools(previous, 1), (QList<bool>{true, true}));
}

void TestSwitchButtons::styleSheetLook()
{
    // The complete text is compared, spaces included, because the sheet is built from string
    // pieces and QString equality allows no difference in layout.
    const QString offSheet =
        "QToolButton {     border: 1px solid gray;     border-radius: 1px;     background-color: #C8D5FF;     "
        "color: black;}QToolButton::hover {     border: 1px solid gray;     border-radius: 1px;     "
        "background-color: #D8E5FF;     color: black;     font: bold;}";
    IlluminatedSwitchButton button;
    QVERIFY(button.isStyleSheetMode());
    QCOMPARE(button.styleSheet(), offSheet);
    QCOMPARE(IlluminatedSwitchButton::offStyleSheet(), offSheet);
    button.setState(true);
    QVERIFY(button.styleSheet() != offSheet);
    QVERIFY(button.styleSheet().contains("0, 255, 255")); // the on colour
    button.setState(false);
    QCOMPARE(button.styleSheet(), offSheet);
    // Leaving the sheet mode must also remove the sheet already set. A sheet left behind would go
    // on covering the palette colours that the other look depends on.
    button.setStyleSheetMode(false);
    QVERIFY(button.styleSheet().isEmpty());
    // Every button has a style of its own, so a sheet on one leaves the others alone.
    IlluminatedSwitchButton other;
    QVERIFY(button.style() != other.style());
    QCOMPARE(button.style()->name(), QString("fusion"));
}

void TestSwitchButtons::paletteLook_data()
{
    // The light follows state != inverted. For example, an inverted button that is off is lit, and
    // the same button switched on is dark.
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<bool>("state");
    QTest::addColumn<bool>("lit");
    QTest::newRow("on") << false << true << true;
    QTest::newRow("off") << false << false << false;
    QTest::newRow("inverted, off") << true << false << true;
    QTest::newRow("inverted, on") << true << true << false;
}

void TestSwitchButtons::paletteLook()
{
    QFETCH(bool, inverted);
    QFETCH(bool, state);
    QFETCH(bool, lit);
    IlluminatedSwitchButton button;
    // Without a sheet the look is carried by the Button role of the palette, which can be read
    // back exactly. Red stands for lit and blue for dark, so the two outcomes cannot be confused.
    button.setStyleSheetMode(false);
    button.setOnColor(Qt::red);
    button.setOffColor(Qt::blue);
    button.setInverted(inverted);
    button.setState(state);
    QCOMPARE(button.palette().color(QPalette::Button), lit ? QColor(Qt::red) : QColor(Qt::blue));
    QVERIFY(button.styleSheet().isEmpty());
}

void TestSwitchButtons::colourSetterReappliesTheCurrentState()
{
    IlluminatedSwitchButton button;
    button.setStyleSheetMode(false);
    button.setState(true);
    // The spy starts after setState(true), so a count of 1 further down can only come from the
    // colour setters.
    QSignalSpy states(&button, SIGNAL(stateChanged(bool)));
    button.setOffColor(Qt::blue); // the state is on: nothing to show
    QCOMPARE(states.size(), 0);
    // The on colour is the one in view, so setting it applies the state again, and that shows up
    // as one more stateChanged although the state stays on.
    button.setOnColor(Qt::green);
    QCOMPARE(states.size(), 1);
    QCOMPARE(button.palette().color(QPalette::Button), QColor(Qt::green));
}

void TestSwitchButtons::newLookSeesTheNewState_data()
{
    QTest::addColumn<bool>("state");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// The palette look: a reaction to the palette change that asks for the state hears the new one.
void TestSwitchButtons::newLookSeesTheNewState()
{
    QFETCH(bool, state);
    LookWatcher button;
    button.setStyleSheetMode(false);
    button.setOffColor(Qt::blue);
    // Starts from the opposite state so that the next setState has a different colour to apply.
    // Only then does a palette change event arrive, and only then can an old state be told from a
    // new one.
    button.setState(!state);
    button.statesSeen.clear();
    button.setState(state);
    // Guards the comparison below, which would also hold for an empty list.
    QVERIFY(!button.statesSeen.isEmpty());
    // The number of palette events is left open. The expected list is made as long as the recorded
    // one, so each entry has to be the new state.
    QCOMPARE(button.statesSeen, QList<bool>(button.statesSeen.size(), state));
}

void TestSwitchButtons::textToState_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");
    // With no items the text is judged by a set of off words without regard to case, as the rows
    // for OFF, False and X show. An empty text is off, and a text that is not an off word, such as
    // 2 or yes, is on.
    const QStringList none;
    QTest::newRow("1") << none << "1" << true;
    QTest::newRow("0") << none << "0" << false;
    QTest::newRow("OFF") << none << "OFF" << false;
    QTest::newRow("No") << none << "No" << false;
    QTest::newRow("unchecked") << none << "unchecked" << false;
    QTest::newRow("false") << none << "False" << false;
    QTest::newRow("x") << none << "X" << false;
    QTest::newRow("ng") << none << "NG" << false;
    QTest::newRow("empty") << none << "" << false;
    QTest::newRow("on") << none << "on" << true;
    QTest::newRow("2") << none << "2" << true;
    QTest::newRow("yes") << none << "yes" << true;
    // With two items the first means off and the second on. A text that matches neither falls back
    // to the off words, so Off is still off here.
    const QStringList reverse{"Normal", "Reverse"};
    QTest::newRow("Reverse") << reverse << "Reverse" << true;
    QTest::newRow("Normal") << reverse << "Normal" << false;
    QTest::newRow("Normal/Reverse: Off") << reverse << "Off" << false;
    // The item texts come first: an on text that reads like an off word is still on.
    QTest::newRow("Off/On swapped: Off") << QStringList{"On", "Off"} << "Off" << true;
}

void TestSwitchButtons::textToState()
{
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(bool, on);
    EditorPartsIlluminatedSwitchButton part;
    part.setItemList(items);
    // Asked before setValue, so the conversion is checked on its own first and its effect on the
    // button afterwards.
    QCOMPARE(part.textToState(text), on);
    part.setValue(text);
    QCOMPARE(part.state(), on);
    // The part answers with its own item text, not with the text it was given: after Off with the
    // items Normal and Reverse it says Normal.
    QCOMPARE(part.valueString(), on ? part.onText() : part.offText());
}

void TestSwitchButtons::fewerThanTwoItemsMeanZeroAndOne()
{
    EditorPartsIlluminatedSwitchButton part;
    // Only the first two of the three items are used. A list of one item cannot name both states,
    // so even its single text is dropped in favour of 0 and 1.
    part.setItemList({"Normal", "Reverse", "Third"});
    QCOMPARE(part.offText(), QString("Normal"));
    QCOMPARE(part.onText(), QString("Reverse"));
    part.setItemList({"Only"});
    QCOMPARE(part.offText(), QString("0"));
    QCOMPARE(part.onText(), QString("1"));
}

void TestSwitchButtons::partReportsItsTextOnEverySetState()
{
    EditorPartsIlluminatedSwitchButton part;
    part.setItemList({"Normal", "Reverse"});
    part.setStyleSheetMode(false);
    const QPalette before = part.palette();
    QSignalSpy reports(&part, SIGNAL(psDataChangeRequired(QString)));
    QVERIFY(reports.isValid());
    part.setState(true);
    // The second call changes nothing yet reports Reverse again. The click then toggles from on to
    // off, which gives the third report, Normal.
    part.setState(true);
    QTest::mouseClick(&part, Qt::LeftButton);
    QCOMPARE(texts(reports), (QStringList{"Reverse", "Reverse", "Normal"}));
    // lastValue follows the latest report, so after the click it holds the off text.
    QCOMPARE(part.lastValue, QString("Normal"));
    QCOMPARE(part.widget(), &part);
    // The part paints its own lamp: the palette stays as it was.
    QCOMPARE(part.palette(), before);
}

void TestSwitchButtons::variantValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("state");
    QTest::newRow("bool true") << QVariant(true) << true;
    QTest::newRow("bool false") << QVariant(false) << false;
    QTest::newRow("text") << QVariant(QString("1")) << true;
    QTest::newRow("text off") << QVariant(QString("off")) << false;
    // Other kinds set nothing, yet the current state is reported once.
    QTest::newRow("double") << QVariant(0.0) << true;
    QTest::newRow("int") << QVariant(0) << true;
}

void TestSwitchButtons::variantValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, state);
    EditorPartsIlluminatedSwitchButton part;
    // Starting from on makes an ignored value visible: if 0 or 0.0 were converted to a bool, the
    // part would go off, but it has to stay on.
    part.setState(true);
    QSignalSpy reports(&part, SIGNAL(psDataChangeRequired(QString)));
    part.setValue(value);
    QCOMPARE(part.state(), state);
    QCOMPARE(texts(reports), QStringList{state ? "1" : "0"});
}

void TestSwitchButtons::relativeSteps()
{
    EditorPartsIlluminatedSwitchButton part;
    part.setItemList({"Normal", "Reverse"});
    // Both texts are turned into states and subtracted, with off as 0 and on as 1. Reverse and yes
    // are both on, so their distance is 0 although the texts differ.
    QCOMPARE(part.valueDistance("Normal", "Reverse"), 1);
    QCOMPARE(part.valueDistance("Reverse", "Normal"), -1);
    QCOMPARE(part.valueDistance("Reverse", "yes"), 0);
    QCOMPARE(part.valueDistance("0", "1"), 1); // off word to anything else
    QCOMPARE(part.steppedValue("Normal", 1), QString("Reverse"));
    // Steps end at the two states: three down from on is simply off.
    QCOMPARE(part.steppedValue("Reverse", -3), QString("Normal"));
    // A step of 0 hands the text back as it came, even one that matches no item.
    QCOMPARE(part.steppedValue("whatever", 0), QString("whatever"));
}

void TestSwitchButtons::defaultOfTheAttributeRecord()
{
    EditorPartsIlluminatedSwitchButton part;
    kub::skpr::sysex::PsParameterAttrib attrib;
    // A default other than 0 means on, so 2 works as well as 1.
    attrib.defaultValue = 2;
    part.setParameterAttrib(&attrib);
    QVERIFY(part.state());
    attrib.defaultValue = 0;
    // The same record is handed over a second time because the part takes its state from the
    // default during this call.
    part.setParameterAttrib(&attrib);
    QVERIFY(part.isOff());
}

void TestSwitchButtons::partPaintsBodyAndLamp()
{
    EditorPartsIlluminatedSwitchButton part;
    part.resize(60, 24);
    part.setText("never drawn");
    // Renders into an image filled with white, so a pixel the part leaves alone stays white and
    // can be told from its body and lamp.
    auto paint = [&part] {
        QImage image(part.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        part.render(&image, {}, {}, QWidget::DrawChildren); // as a child: no window background
        return image;
    };
    part.setState(true);
    QImage image = paint();
    // With a height of 24, a margin of 4 above and below leaves a lamp of 16. It covers x 4 to 19,
    // so x 10 lies in the lamp and x 40 in the body.
    QCOMPARE(image.pixelColor(10, 12), QColor(136, 255, 255)); // lamp: 16 x 16 from (4, 4)
    QCOMPARE(image.pixelColor(40, 12), QColor(32, 32, 48));    // body
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));       // inset by 2
    part.setInverted(true); // plays no part in the lamp
    part.setState(false);
    image = paint();
    // Inverted and off would be lit in the palette look of paletteLook. Here the lamp is grey, so
    // it follows the state alone.
    QCOMPARE(image.pixelColor(10, 12), QColor(102, 102, 102));
}

void TestSwitchButtons::partKeepsTheSheetLookSize_data()
{
    // A point size of 0 keeps the button's own font. The 14 point row makes the text large enough
    // to drive both width and height.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("no text") << QString() << 0;
    QTest::newRow("text") << QString("Enable") << 0;
    QTest::newRow("large text") << QString("NoteOffMode") << 14;
}

// A switch that paints itself carries no style sheet, yet asks the forms for the room it had when
// it did: the hint of a tool button under the off sheet, widened for its lamp and text.
void TestSwitchButtons::partKeepsTheSheetLookSize()
{
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    EditorPartsIlluminatedSwitchButton part;
    IlluminatedSwitchButton sheeted; // the off sheet's tool button
    // Both buttons get the same text and font through their common base, so a difference in the
    // hints can only come from how each computes them.
    for (QToolButton *button : {static_cast<QToolButton *>(&part), static_cast<QToolButton *>(&sheeted)}) {
        button->setText(text);
        QFont font = button->font();
        if (pointSize > 0)
            font.setPointSize(pointSize);
        button->setFont(font);
    }
    QVERIFY(!part.isStyleSheetMode());
    QVERIFY(part.styleSheet().isEmpty());
    // Setting the state must not bring the off sheet back on a part that has the sheet mode off.
    part.setState(false);
    QVERIFY(part.styleSheet().isEmpty());

    const QSize sheetHint = sheeted.sizeHint();
    QSize expected = sheetHint;
    if (!text.isEmpty()) {
        // The lamp takes a square as wide as the button is high, and the text and 8 more pixels
        // follow. With a sheet hint of 50 x 18 and a text 40 wide, the height becomes 20 and the
        // width max(50, 20 + 40 + 8) = 68. Without a text the sheet hint stands unchanged.
        const int height = std::max(sheetHint.height(), 20);
        expected = {std::max(sheetHint.width(), height + part.fontMetrics().horizontalAdvance(text) + 8), height};
    }
    QCOMPARE(part.sizeHint(), expected);
    QCOMPARE(part.minimumSizeHint(), expected);
}

// Bound to the Tone's DSP pan ("Pre DSP", "Post DSP") on a page whose container is busy while it
// is set up, as the hosts do.
void TestSwitchButtons::partOnAPage()
{
    using namespace fixture;
    // Declared before the page, so it is destroyed after the page that was given its address.
    PsDataContainer container(PS::Tone);
    container.setLocation(PS::Work, 2);
    FixturePage page;
    page.setPsDataContainer(&container);
    auto *part = new EditorPartsIlluminatedSwitchButton(&page);
    page.registerParts(part, kDspPan, {}, 0);
    // Called only once the part is registered, so the set-up falls within the busy time. The item
    // texts and the default must be in place after it.
    container.endBusy();
    QCOMPARE(part->offText(), QString("Pre DSP"));
    QCOMPARE(part->onText(), QString("Post DSP"));
    QVERIFY(part->state()); // the default
    // Takes away what the set-up may have sent, so the counts below begin at nothing.
    takeParameterWrites(*instrument);

    // Stored in the container behind the part's back. The reload then carries it to the part,
    // which must not report it as an edit.
    container.setValueString("Pre DSP", kDspPan, {}, 0, false);
    page.reloadAllParts();
    QVERIFY(part->isOff());
    QVERIFY(takeParameterWrites(*instrument).isEmpty()); // a reload writes nothing back

    // The click goes the whole way: the part turns on and reports Post DSP, the container stores
    // that text, and the instrument receives the index 1.
    QTest::mouseClick(part, Qt::LeftButton);
    QCOMPARE(container.valueString(kDspPan, {}, 0), QString("Post DSP"));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).psId, int(kDspPan));
    QCOMPARE(writes.at(0).value, 1);
}

void TestSwitchButtons::switchButtonSides_data()
{
    // The button is 100 x 40, so the rows sit on both sides of the middle. The middle pixel
    // belongs to the left side, 0, when horizontal, but to the upper side, 1, when vertical.
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("side");
    QTest::newRow("horizontal, x 50") << Qt::Horizontal << QPoint(50, 10) << 0;
    QTest::newRow("horizontal, x 51") << Qt::Horizontal << QPoint(51, 10) << 1;
    QTest::newRow("vertical, y 20") << Qt::Vertical << QPoint(50, 20) << 1;
    QTest::newRow("vertical, y 21") << Qt::Vertical << QPoint(50, 21) << 0;
}

void TestSwitchButtons::switchButtonSides()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QPoint, point);
    QFETCH(int, side);
    SwitchButton button;
    button.resize(100, 40);
    button.setOrientation(orientation);
    // Starts on the other side so that the press has something to change, and before the spies so
    // that this change is not counted.
    button.setSide(1 - side);
    QSignalSpy states(&button, SIGNAL(stateChanged(int)));
    QSignalSpy side1(&button, SIGNAL(side1Pushed()));
    QSignalSpy side2(&button, SIGNAL(side2Pushed()));
    // The right mouse button works like the left one here. The position alone decides the side.
    QTest::mousePress(&button, Qt::RightButton, {}, point);
    QCOMPARE(button.state(), side);
    QCOMPARE(states.size(), 1);
    QCOMPARE(side1.size(), side == 0 ? 1 : 0);
    QCOMPARE(side2.size(), side == 1 ? 1 : 0);
    QTest::mousePress(&button, Qt::LeftButton, {}, point); // the same side again: nothing
    QCOMPARE(states.size(), 1);
}

void TestSwitchButtons::standardSwitchStates()
{
    StandardGuiSwitchButton button;
    auto *upper = button.findChild<QToolButton *>("upper");
    auto *under = button.findChild<QToolButton *>("under");
    QVERIFY(upper && under);
    QCOMPARE(button.size(), QSize(64, 62));
    QVERIFY(upper->isChecked());
    QSignalSpy states(&button, SIGNAL(stateChanged(int)));
    QSignalSpy side2(&button, SIGNAL(side2Pushed()));
    button.setState(1);
    QVERIFY(under->isChecked() && !upper->isChecked());
    QCOMPARE(button.state(), 1);
    QCOMPARE(side2.size(), 1);
    // A state outside 0 and 1 is ignored without a signal. The two recorded changes are therefore
    // setState(1) and the click on the upper button.
    button.setState(7); // no such state
    QTest::mouseClick(upper, Qt::LeftButton);
    QCOMPARE(button.state(), 0);
    QCOMPARE(states.size(), 2);
    QCOMPARE(states.at(0).at(0).toInt(), 1);
    QCOMPARE(states.at(1).at(0).toInt(), 0);
}

void TestSwitchButtons::standardSwitchOrientationAndOrder()
{
    StandardGuiSwitchButton button;
    auto *upper = button.findChild<QToolButton *>("upper");
    auto *under = button.findChild<QToolButton *>("under");
    auto *right = button.findChild<QToolButton *>("right");
    // The second text goes to both right and under, as they stand for the same state 1 in the two
    // orientations.
    button.setTexts("Off", "On");
    QCOMPARE(right->text(), QString("On"));
    QCOMPARE(under->text(), QString("On"));
    button.setState(1);
    button.setOrientation(Qt::Horizontal);
    // The button is never shown, so isVisible would be false for both children. isHidden tells
    // which one was hidden explicitly.
    QVERIFY(!right->isHidden() && under->isHidden());
    // State 1 was set while vertical, so the check mark has to move from under to right together
    // with the orientation.
    QVERIFY(right->isChecked());
    button.setState(0);
    button.setState(1);
    QVERIFY(right->isChecked());
    QCOMPARE(button.state(), 1);
    auto *grid = button.findChild<QGridLayout *>("gridLayout");
    int row, column, rowSpan, columnSpan;
    // Puts under in row 0 and upper in row 1, with right beside upper in column 1. The points
    // below are written as column, then row.
    button.arrangeButtons(true);
    grid->getItemPosition(grid->indexOf(upper), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QPoint(column, row), QPoint(0, 1));
    grid->getItemPosition(grid->indexOf(under), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QPoint(column, row), QPoint(0, 0));
    grid->getItemPosition(grid->indexOf(right), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QPoint(column, row), QPoint(1, 1));
    QVERIFY(!right->isHidden()); // the orientation stays
}

void TestSwitchButtons::partSwitchTexts()
{
    TwoSidedPart part;
    part.setItemList({"Mono", "Poly"});
    QSignalSpy reports(&part, SIGNAL(psDataChangeRequired(QString)));
    QVERIFY(reports.isValid());
    part.setValue(QString("Poly"));
    QCOMPARE(part.valueString(), QString("Poly"));
    // A text that matches neither item selects the first one. The illuminated part differs here:
    // it would take an unknown text such as Stereo as on.
    part.setValue(QString("Stereo"));
    QCOMPARE(part.valueString(), QString("Mono"));
    QCOMPARE(texts(reports), (QStringList{"Poly", "Mono"}));
    QCOMPARE(part.lastValue, QString("Mono"));
    QCOMPARE(part.findChild<QToolButton *>("upper")->text(), QString("Mono"));
    QCOMPARE(part.valueDistance("Mono", "Poly"), 1);
    // Stereo counts as Mono, so the way from Poly is one step down.
    QCOMPARE(part.valueDistance("Poly", "Stereo"), -1);
    QCOMPARE(part.steppedValue("Mono", 2), QString("Poly"));
    QCOMPARE(part.steppedValue("Poly", 0), QString("Poly"));
}

TONALIS_TEST_MAIN(TestSwitchButtons)
#include "tst_switchbuttons.moc"
