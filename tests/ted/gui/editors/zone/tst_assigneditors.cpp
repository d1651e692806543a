// The controller assign units of a stage setting against the simulated instrument: their forms,
// the shared control change and part lists, the target lists by model, the two slots, the pedal's
// mode of the slot shown and the reset of a newly assigned controller.

#include <tests/support/TestMain.h>
#include "ui_PatchCommonKnobSliEditWidget.h"
#include "ui_PatchCommonPedalEditWidget.h"

#include <ted/gui/editors/zone/AssignAndPartLists.h>
#include <ted/gui/editors/zone/PatchCommonKnobSliEditWidget.h>
#include <ted/gui/editors/zone/PatchCommonPedalEditWidget.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <tests/support/SilenceAfter.h>
#include <tests/ted/gui/editors/zone/InstrumentTraffic.h>
#include <tests/ted/gui/editors/zone/ZonePage.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace kub::ted::gui;
using kub::skpr::data::KeyboardInfo;
using kub::skpr::data::Vk451Info;
using kub::skpr::data::Vk451v0100Info;
using kub::skpr::data::Vk451v0110Info;
using kub::ted::data::PsDataContainer;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;
using kub::skpr::sysex::BlockNumber;
using enum kub::skpr::sysex::PsParam::Patch::Id;

// QFETCH and addColumn need the pointer type known to the meta-type system. The type must match
// exactly, which is why the data rows cast each model to KeyboardInfo * first.
Q_DECLARE_METATYPE(KeyboardInfo *)

namespace {

using Knob = ZonePage<PatchCommonKnobSliEditWidget>;
using Pedal = ZonePage<PatchCommonPedalEditWidget>;

// What the form itself gives the slot buttons, before a unit replaces it with one of the two
// styles below.
const QString kFormButtonStyle = QStringLiteral("color: rgb(255, 255, 255);\nbackground-color: rgb(70, 130, 180);");
// The button of the slot whose panel is showing. Styles are compared as whole strings, so the runs
// of spaces count.
const QString kShownStyle = QStringLiteral(
    "QPushButton {     border: 1px solid gray;     border-radius: 1px;     background-color: #C8D5FF;     color: black;"
    "     font: bold;}QPushButton::hover {     border: 1px solid gray;     border-radius: 1px;     background-color: "
    "#D8E5FF;     color: black;     font: bold;}");
// The button of the slot that is not showing.
const QString kOtherStyle = QStringLiteral(
    "QPushButton {     border: 1px solid gray;     border-radius: 1px;     background-color: #A9A9A9;     color: "
    "black;}QPushButton::hover {     border: 1px solid gray;     border-radius: 1px;     background-color: #B9B9B9;"
    "     color: black;     font: bold;}");

// Returns a factory instead of a widget, because ZonePage has to make its model current before the
// constructor runs. Both arguments are captured by value, so the factory does not depend on the
// caller's variables. Kind 1 is titled as a knob, 2 as a slider and 3 as modulation, as the rows
// of unitSetUp_data show.
std::function<PatchCommonKnobSliEditWidget *()> knob(int index, int kind)
{
    return [=] { return new PatchCommonKnobSliEditWidget(nullptr, index, kind); };
}

std::function<PatchCommonPedalEditWidget *()> pedal(int index)
{
    return [=] { return new PatchCommonPedalEditWidget(nullptr, index); };
}

// The names of the focusable widgets in focus order, from the first of them on.
QStringList focusOrder(QWidget *form, const QStringList &names)
{
    // The first name must exist in the form: the walk starts at this widget and dereferences it
    // without a check.
    QWidget *first = form->findChild<QWidget *>(names.first());
    QStringList order;
    QWidget *w = first;
    // The focus chain is a ring, so the walk ends when it is back at the first widget. Widgets not
    // asked for, such as labels and panels, are in the chain too and are skipped.
    do {
        if (names.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != first);
    return order;
}

// Block numbers as a message carries them: always four.
BlockNumber sent(BlockNumber block)
{
    // The added entries are zero: {1, 1} becomes {1, 1, 0, 0}, which can be compared directly with
    // the blocks of a decoded message.
    block.resize(4);
    return block;
}

// The block a part is bound to, as text. For a target this is the controller's index and then the
// slot, both from zero, so "5:1" is the second slot of slider 6.
QString blockOf(QWidget *w)
{
    return PsDataContainer::blockString(EditorWidgetBase::partPsBlock(w));
}

} // namespace

// All tests share one simulated instrument, created once in initTestCase. What a test sets on it
// or sends to it is still there afterwards, so init() puts the zone switches, the replies and the
// message record back before each test and each data row. A test can therefore count messages from
// zero.
class TestAssignEditors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void controlChangeNames_data();
    void controlChangeNames();
    void partParameterIds();

    void formTexts_data();
    void formTexts();
    void formsRightAfterSetUp();
    void creationOrder();

    void unitSetUp_data();
    void unitSetUp();
    void targetLists_data();
    void targetLists();
    void slotButtons();
    void pedalModeFollowsTheSlot();
    void pedalModeHiddenOnFirstFirmware();

    void resets_data();
    void resets();
    void resetStopsAtASilentZone();
    void undoAndReloadsNeverReset();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    // The default timeout found at the start, which init() puts back before each test.
    int replyTimeout_ = 0;
};

void TestAssignEditors::initTestCase()
{
    // The instrument has to exist before the communicator is asked whether it is connected;
    // without a connection the later tests would have nothing to record.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // The target and send data lists are looked up in this table, so it is filled before the first
    // page is built.
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    replyTimeout_ = kub::skpr::comm::AbstractCommand::defaultReplyTimeout();
}

// QTest calls this before each data row as well as before each plain test, so no row sees the
// enabled zones or the silence of an earlier one.
void TestAssignEditors::init()
{
    kub::skpr::comm::AbstractCommand::setDefaultReplyTimeout(replyTimeout_);
    answerAgain(*instrument_);
    // Switches all controllers off in all four zones. The loop relies on the enable ids being
    // consecutive from the first knob to the wheel. A test then turns on just the zones it needs,
    // and the others must get no reset.
    for (quint16 zone = 0; zone < 4; ++zone)
        for (uint psId = PATCH_ETC_ZONE_KNOB1_ENABLE; psId <= PATCH_ETC_ZONE_WHEEL_ENABLE; ++psId)
            instrument_->setValue(PS::Patch, PS::Work, 0, int(psId), {zone}, 0, 0);
    // The result is dropped on purpose: the call empties the record, which by now may hold
    // messages from an earlier test.
    takeInstrumentTraffic(*instrument_);
}

void TestAssignEditors::cleanupTestCase()
{
    // Ends the simulation here, while QTest is still running, and not later with the destructor of
    // the test object.
    instrument_.reset();
}

// Lists ---------------------------------------------------------------------------------------

void TestAssignEditors::controlChangeNames_data()
{
    // The entry column is the index into the list, which equals the controller number; -1 means
    // that there is no entry to look at.
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::newRow("1: first") << 1 << 98 << 0 << "CC00:Bank MSB";
    QTest::newRow("1: modulation") << 1 << 98 << 1 << "CC01:Modulat";
    QTest::newRow("1: unnamed") << 1 << 98 << 12 << "CC12:";
    QTest::newRow("1: hold") << 1 << 98 << 64 << "CC64:Hold 1";
    QTest::newRow("1: vibrato depth") << 1 << 98 << 77 << "CC77:Vib Depth";
    QTest::newRow("1: last") << 1 << 98 << 97 << "CC97:";
    QTest::newRow("2: expression") << 2 << 102 << 11 << "CC011:Express";
    // Unnamed controllers of style 2 are not padded alike: 12 gives "CC 12:" and 90 gives "CC
    // 90:", but 68 gives "CC068:". The texts are compared exactly, so each form has its own row.
    QTest::newRow("2: unnamed, space-padded") << 2 << 102 << 12 << "CC 12:";
    QTest::newRow("2: bank LSB") << 2 << 102 << 32 << "CC032:Bank LSB";
    QTest::newRow("2: unnamed, zero-padded") << 2 << 102 << 68 << "CC068:";
    QTest::newRow("2: unnamed 90") << 2 << 102 << 90 << "CC 90:";
    QTest::newRow("2: last") << 2 << 102 << 101 << "CC101:RPN MSB";
    // A style without a list yields an empty one. The entry of -1 keeps the test from indexing
    // into it.
    QTest::newRow("3: none") << 3 << 0 << -1 << "";
    QTest::newRow("0: none") << 0 << 0 << -1 << "";
}

void TestAssignEditors::controlChangeNames()
{
    QFETCH(int, style);
    QFETCH(int, count);
    QFETCH(int, entry);
    QFETCH(QString, text);
    // Asked after the other style, each style keeps its own list.
    kub::ted::gui::controlChangeNames(style == 1 ? 2 : 1);
    // The call above asks for the other list first, so a single cache shared by both styles would
    // show here as a wrong size: 102 in place of 98, or the reverse.
    const QStringList names = kub::ted::gui::controlChangeNames(style);
    QCOMPARE(names.size(), count);
    if (entry >= 0)
        QCOMPARE(names[entry], text);
}

void TestAssignEditors::partParameterIds()
{
    // The order is part of the check, since QList compares element by element.
    QList<int> mine = part1234ParameterIds();
    QCOMPARE(mine, (QList<int>{231, 233, 226, 227, 229, 230}));
    // Appends to the caller's copy. The next call must still return six ids, which would fail if
    // callers shared one changeable list.
    mine << PATCH_PART_BEND_RANGE;
    QCOMPARE(part1234ParameterIds().size(), 6);
}

// Forms ---------------------------------------------------------------------------------------

void TestAssignEditors::formTexts_data()
{
    QTest::addColumn<bool>("pedalForm");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    // Builds the row name from the form and the object name, for example "knob Target_2" or "pedal
    // Target2". The prefix keeps row names apart where both forms use the same object name, such
    // as "MSB".
    const auto row = [](bool p, const char *name, const char *cls, const char *text) {
        QTest::addRow("%s %s", p ? "pedal" : "knob", name) << p << name << cls << text;
    };
    const char *dial = "kub::ted::gui::EditorPartsDial2";
    const char *list = "kub::ted::gui::LookupComboBox";
    // The text is left empty for lists and dials: for them the test looks at the class, and for
    // dials at the size too.
    for (const char *n : {"Target", "Target_2", "SendData", "SendData_2"})
        row(false, n, list, "");
    for (const char *n : {"MSB", "MSB_2", "LSB", "LSB_2", "Min", "Min_2", "Max", "Max_2"})
        row(false, n, dial, "");
    row(false, "label_4", "QLabel", "Min");
    row(false, "label_10", "QLabel", "Max");
    row(false, "label_8", "QLabel", "Send Data");
    row(false, "groupBox_3", "QGroupBox", "NRPN/RPN");
    row(false, "pushButton_2", "QPushButton", "2");
    for (const char *n : {"Target", "Target2", "SendData", "SendData2", "toggleMode"})
        row(true, n, list, "");
    for (const char *n : {"MSB", "MSB2", "LSB", "LSB2", "minValue", "minValue2", "maxValue", "maxValue2", "onRate",
                          "offRate"})
        row(true, n, dial, "");
    row(true, "label_2", "QLabel", "Min Value");
    row(true, "label_14", "QLabel", "Max Value");
    row(true, "label_15", "QLabel", "Mode");
    row(true, "label_3", "QLabel", "On Rate");
    row(true, "label_5", "QLabel", "Off Rate");
    row(true, "targetEdit", "QGroupBox", "Target Edit");
    row(true, "NRPN_RPN_2", "QGroupBox", "NRPN/RPN");
}

// Sets up the bare form without its unit, so that what is checked comes from the form alone. One
// row looks at one widget, found by its object name.
void TestAssignEditors::formTexts()
{
    QFETCH(bool, pedalForm);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QWidget form;
    // Both are declared, but only the one the row asks for is set up; the members of the other
    // hold no widgets.
    Ui::PatchCommonKnobSliEditWidget knobUi;
    Ui::PatchCommonPedalEditWidget pedalUi;
    if (pedalForm)
        pedalUi.setupUi(&form);
    else
        knobUi.setupUi(&form);
    QWidget *w = form.findChild<QWidget *>(name);
    QVERIFY(w);
    // The full class name, with namespaces, shows that the form creates the project's own control
    // and not the plain Qt class it is based on.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    // The text is read through a different getter for each kind of widget.
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    else if (auto *box = qobject_cast<QGroupBox *>(w))
        QCOMPARE(box->title(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), text);
    if (className.endsWith(QLatin1String("Dial2")))
        QCOMPARE(w->maximumSize(), QSize(35, 35));
    QCOMPARE(form.size(), pedalForm ? QSize(429, 324) : QSize(302, 206));
}

// Pins the state a unit starts from: both slot panels showing, buttons in the form's style and no
// button ids. unitSetUp() checks what the unit then makes of it: second panel hidden, new styles,
// and id 0 for the first button.
void TestAssignEditors::formsRightAfterSetUp()
{
    QWidget knobForm, pedalForm, named;
    Ui::PatchCommonKnobSliEditWidget knobUi;
    Ui::PatchCommonPedalEditWidget pedalUi;
    knobUi.setupUi(&knobForm);
    pedalUi.setupUi(&pedalForm);
    QCOMPARE(knobForm.objectName(), QStringLiteral("PatchCommonKnobSliEditWidget"));
    QCOMPARE(knobUi.groupBox->title(), QString());
    QCOMPARE(pedalUi.groupBox->title(), QStringLiteral("Pedal Edit"));
    // isHidden() and not isVisible(), because these forms are never shown: every child would count
    // as not visible, whereas isHidden() tells whether the panel itself was hidden.
    QVERIFY(!knobUi.parameter1->isHidden() && !knobUi.parameter2->isHidden());
    QVERIFY(!pedalUi.targetwidget1->isHidden() && !pedalUi.targetwidget2->isHidden());
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{knobUi.pushButton_1, pedalUi.pushButton_2}) {
        QCOMPARE(b->styleSheet(), kFormButtonStyle);
        QVERIFY(!b->isCheckable());
        QCOMPARE(b->maximumWidth(), 110);
    }
    // Both buttons in the group, without ids of their own.
    QCOMPARE(knobUi.buttonGroup->buttons().size(), 2);
    // QButtonGroup hands out negative ids to buttons added without one. The -1 for a button that
    // is not in the group is negative as well, so the size check above is needed to tell the two
    // apart.
    QVERIFY(knobUi.buttonGroup->id(knobUi.pushButton_1) < 0 && knobUi.buttonGroup->id(knobUi.pushButton_2) < 0);
    QCOMPARE(pedalUi.buttonGroup->buttons().size(), 2);
    QCOMPARE(pedalUi.buttonWidget->maximumWidth(), 242);
    // A form that has a name keeps it; the texts come back on retranslation.
    named.setObjectName(QStringLiteral("mine"));
    Ui::PatchCommonPedalEditWidget namedUi;
    // setupUi() sets the object name only where it is still empty.
    namedUi.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("mine"));
    namedUi.groupBox->setTitle(QStringLiteral("Pedal 1"));
    // Retranslation writes the form's own texts again, so a title set in between, here "Pedal 1",
    // is lost and has to be set anew by whoever needs it.
    namedUi.retranslateUi(&named);
    QCOMPARE(namedUi.groupBox->title(), QStringLiteral("Pedal Edit"));
}

// Without an explicit tab order Qt chains widgets in the order they are created, so the focus
// chain shows the creation order. Moving a widget in the form changes how the Tab key travels and
// fails here.
void TestAssignEditors::creationOrder()
{
    QWidget knobForm, pedalForm;
    Ui::PatchCommonKnobSliEditWidget knobUi;
    Ui::PatchCommonPedalEditWidget pedalUi;
    knobUi.setupUi(&knobForm);
    pedalUi.setupUi(&pedalForm);
    // The first slot comes completely before the second, and the slot buttons are last.
    const QStringList knobOrder{"Target",   "MSB",   "LSB",        "SendData", "Min",   "Max",          "Target_2",
                                "MSB_2",    "LSB_2", "SendData_2", "Min_2",    "Max_2", "pushButton_1", "pushButton_2"};
    QCOMPARE(focusOrder(&knobForm, knobOrder), knobOrder);
    // Unlike the knob form, the first slot's target comes after its other controls, and the rates
    // and the mode follow the slot buttons.
    const QStringList pedalOrder{"MSB",       "LSB",          "SendData",     "minValue", "maxValue", "Target",
                                 "Target2",   "MSB2",         "LSB2",         "SendData2", "minValue2", "maxValue2",
                                 "pushButton_1", "pushButton_2", "onRate",    "offRate",  "toggleMode"};
    QCOMPARE(focusOrder(&pedalForm, pedalOrder), pedalOrder);
}

// Units ---------------------------------------------------------------------------------------

void TestAssignEditors::unitSetUp_data()
{
    // Kind 0 stands for the pedal unit in these tables; the other kinds are passed on to the knob
    // and slider widget.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<uint>("targetId");
    QTest::addColumn<QString>("slot1Block");
    QTest::newRow("knob 2") << 1 << 1 << "Knob 2" << uint(PATCH_ETC_KNOB_ASSIGNABLE_PARAM) << "1:1";
    QTest::newRow("slider 6") << 2 << 5 << "Slider 6" << uint(PATCH_ETC_SLIDER_ASSIGNABLE_PARAM) << "5:1";
    // The modulation unit takes no notice of its index: the title has no number, and the block is
    // the slot alone, "1" and not "5:1".
    QTest::newRow("modulation, index 5") << 3 << 5 << "Modulation" << uint(PATCH_ETC_MODULATION_ASSIGNABLE_PARAM)
                                         << "1";
    QTest::newRow("pedal 2") << 0 << 1 << "Pedal 2" << uint(PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM) << "1:1";
}

// Builds either unit and gathers the widgets that play the same role under common names, so that
// one set of checks serves both forms although their object names differ.
void TestAssignEditors::unitSetUp()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(uint, targetId);
    QFETCH(QString, slot1Block);
    // Declared outside the branches because they own the page; the plain pointers below are valid
    // only as long as these live.
    std::unique_ptr<Knob> k;
    std::unique_ptr<Pedal> p;
    EditorWidgetBase *unit;
    QWidget *buttons, *panel1, *panel2, *target2;
    QAbstractButton *b1, *b2;
    QGroupBox *box;
    if (kind) {
        k = std::make_unique<Knob>(Vk451Info::instance(), knob(index, kind));
        auto *ui = k->page->form();
        unit = k->page.get(), buttons = ui->buttonwidget, panel1 = ui->parameter1, panel2 = ui->parameter2;
        target2 = ui->Target_2, b1 = ui->pushButton_1, b2 = ui->pushButton_2, box = ui->groupBox;
        // The unit numbers its buttons by slot, whereas the bare form leaves them without ids.
        QCOMPARE(ui->buttonGroup->id(b1), 0);
    } else {
        p = std::make_unique<Pedal>(Vk451Info::instance(), pedal(index));
        auto *ui = p->page->form();
        unit = p->page.get(), buttons = ui->buttonWidget, panel1 = ui->targetwidget1, panel2 = ui->targetwidget2;
        target2 = ui->Target2, b1 = ui->pushButton_1, b2 = ui->pushButton_2, box = ui->groupBox;
        QCOMPARE(EditorWidgetBase::partPsId(ui->offRate), uint(PATCH_ETC_PEDAL_OFF_RATE));
        // The rates belong to the pedal as a whole, so their block is the index alone, without a
        // slot.
        QCOMPARE(blockOf(ui->onRate), QString::number(index));
    }
    QCOMPARE(box->title(), title);
    QCOMPARE(buttons->minimumWidth(), 220);
    QCOMPARE(buttons->maximumWidth(), 220);
    // Slot 1 is the one showing after set-up, and the button styles must agree with the panels.
    QVERIFY(!panel1->isHidden());
    QVERIFY(panel2->isHidden());
    QCOMPARE(b1->styleSheet(), kShownStyle);
    QCOMPARE(b2->styleSheet(), kOtherStyle);
    // The second slot's target is bound from the start, even though its panel is hidden.
    QCOMPARE(EditorWidgetBase::partPsId(target2), targetId);
    QCOMPARE(blockOf(target2), slot1Block);
    // Six controls for each of two slots make 12. The pedal adds its on rate, off rate and mode:
    // 15.
    QCOMPARE(unit->parts().size(), kind ? 12 : 15);
}

void TestAssignEditors::targetLists_data()
{
    // The value column is separate from the count because values do not follow positions: the last
    // of 172 pedal targets has index 171 but value 175.
    QTest::addColumn<KeyboardInfo *>("model");
    QTest::addColumn<bool>("pedalList");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<uint>("lastValue");
    QTest::newRow("knob, firmware 1.00") << static_cast<KeyboardInfo *>(Vk451v0100Info::instance()) << false << 172
                                         << "Pedal2 OffRate" << 171u;
    QTest::newRow("knob, QN-4T") << static_cast<KeyboardInfo *>(Vk451Info::instance()) << false << 182
                                 << "Pedal2 OffRate" << 171u;
    QTest::newRow("pedal, firmware 1.10") << static_cast<KeyboardInfo *>(Vk451v0110Info::instance()) << true << 182
                                          << "Audio Str/Stp" << 175u;
    QTest::newRow("pedal, firmware 1.00") << static_cast<KeyboardInfo *>(Vk451v0100Info::instance()) << true << 172
                                          << "Audio Str/Stp" << 175u;
}

// The list depends on the unit and on the model that was current when the page was built. The test
// checks the box, the item texts and the conversion from text to value, since a message carries
// the value and not the position.
void TestAssignEditors::targetLists()
{
    QFETCH(KeyboardInfo *, model);
    QFETCH(bool, pedalList);
    QFETCH(int, count);
    QFETCH(QString, last);
    QFETCH(uint, lastValue);
    std::unique_ptr<Knob> k;
    std::unique_ptr<Pedal> p;
    QComboBox *target;
    if (pedalList) {
        p = std::make_unique<Pedal>(model, pedal(0));
        target = p->page->form()->Target2;
    } else {
        k = std::make_unique<Knob>(model, knob(0, PatchCommonKnobSliEditWidget::Knob));
        target = k->page->form()->Target;
    }
    const uint psId = EditorWidgetBase::partPsId(target);
    const auto &table = kub::ted::data::PsItemStringTable::instance();
    // Asked after the page is built, as building it loads the lists for the model. The box and the
    // table must then offer the same number of items.
    const QStringList items = table.items(PS::Patch, int(psId));
    QCOMPARE(target->count(), count);
    QCOMPARE(items.size(), count);
    QCOMPARE(items.last(), last);
    QCOMPARE(table.valueOf(PS::Patch, int(psId), last), lastValue);
    // One entry comes before the controllers, so a controller's value is its number plus one: CC64
    // is 65.
    QCOMPARE(items.value(1), QStringLiteral("CC00:Bank MSB"));
    QCOMPARE(table.valueOf(PS::Patch, int(psId), QStringLiteral("CC64:Hold 1")), 65u);
    QCOMPARE(table.valueOf(PS::Patch, int(psId), QStringLiteral("Layer  1 Vol")), 110u);
    QCOMPARE(table.valueOf(PS::Patch, int(psId), QStringLiteral("DSP Param 16")), 167u);
    // The two units differ in content even where their counts agree: the pedal rates are offered
    // to knobs, the arpeggio hold to pedals.
    QCOMPARE(items.contains(QStringLiteral("Pedal1 On Rate")), !pedalList);
    QCOMPARE(items.contains(QStringLiteral("Arp HoldOn/Off")), pedalList);
    const qsizetype pressure = items.indexOf(QStringLiteral("Ch Pressure"));
    // The longer list has ten more entries, which matches the ten values from 176 for "Zone
    // On/Off" to 185 for "Layer  6 On/Off". They are inserted behind "Ch Pressure" and not
    // appended, so the later items move while their values stay.
    if (count == 182) {
        QCOMPARE(items.value(pressure + 1), QStringLiteral("Zone On/Off"));
        QCOMPARE(table.valueOf(PS::Patch, int(psId), QStringLiteral("Zone On/Off")), 176u);
        QCOMPARE(table.valueOf(PS::Patch, int(psId), QStringLiteral("Layer  6 On/Off")), 185u);
    } else {
        QCOMPARE(items.value(pressure + 1), QStringLiteral("Tempo"));
        QVERIFY(!items.contains(QStringLiteral("Audio Volume")));
    }
    // The send data list.
    QCOMPARE(table.items(PS::Patch, int(EditorWidgetBase::partPsId(pedalList ? p->page->form()->SendData
                                                                               : k->page->form()->SendData))),
             (QStringList{"MSB", "LSB"}));
}

void TestAssignEditors::slotButtons()
{
    QMap<QString, QString> values;
    // Block {2, 1} is knob 3, second slot; the first slot gets no stored value.
    values.insert(PsDataContainer::makeKey(PS::Patch, PATCH_ETC_KNOB_ASSIGNABLE_PARAM, {2, 1}, 0),
                  QStringLiteral("CC07:Volume"));
    Knob k(Vk451Info::instance(), knob(2, PatchCommonKnobSliEditWidget::Knob), values);
    auto *ui = k.page->form();
    ui->pushButton_2->click();
    QCOMPARE(k.page->assignId(), 1);
    QVERIFY(ui->parameter1->isHidden());
    QVERIFY(!ui->parameter2->isHidden());
    // The stored text turns up in the second slot's box, so the key and the box's binding agree.
    QCOMPARE(ui->Target_2->currentText(), QStringLiteral("CC07:Volume"));
    QCOMPARE(ui->pushButton_2->styleSheet(), kShownStyle);
    QCOMPARE(ui->pushButton_1->styleSheet(), kOtherStyle);
    ui->pushButton_1->click();
    QCOMPARE(k.page->assignId(), 0);
    QVERIFY(!ui->parameter1->isHidden());
    QVERIFY(ui->parameter2->isHidden());
    // Covers everything since init(): building the page with its values and switching the slot
    // there and back must neither write nor read.
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QVERIFY(traffic.writes.isEmpty());
    QVERIFY(traffic.reads.isEmpty());
}

// The pedal form has a single mode box for both slots. Choosing a slot binds it to that slot's
// block and loads the stored value, so a later edit must reach the slot showing and no other.
void TestAssignEditors::pedalModeFollowsTheSlot()
{
    const uint mode = PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG;
    // Pedal 2, second slot. Only this slot is given "Toggle", so the text in the box tells which
    // slot it is bound to.
    const QString slot1Key = PsDataContainer::makeKey(PS::Patch, mode, {1, 1}, 0);
    Pedal p(Vk451v0110Info::instance(), pedal(1), {{slot1Key, QStringLiteral("Toggle")}});
    auto *ui = p.page->form();
    QVERIFY(!ui->toggleModeWidget->isHidden());
    QCOMPARE(blockOf(ui->toggleMode), QStringLiteral("1:0"));
    // Nothing is stored for the first slot, and the box shows "Momentary".
    QCOMPARE(ui->toggleMode->currentText(), QStringLiteral("Momentary"));

    ui->pushButton_2->click();
    QCOMPARE(blockOf(ui->toggleMode), QStringLiteral("1:1"));
    QCOMPARE(ui->toggleMode->currentText(), QStringLiteral("Toggle"));
    QVERIFY(takeInstrumentTraffic(*instrument_).writes.isEmpty()); // showing the slot writes nothing

    // The box stands at "Toggle", so index 0 is a real change and causes one write.
    ui->toggleMode->setCurrentIndex(0);
    const QList<ParameterWrite> writes = takeInstrumentTraffic(*instrument_).writes;
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].psId, int(mode));
    QCOMPARE(writes[0].blocks, sent({1, 1}));
    QCOMPARE(writes[0].value, 0);
    // The container has to follow as well, under the key of the second slot.
    QCOMPARE(p.container->valueStringByKey(slot1Key), QStringLiteral("Momentary"));
}

void TestAssignEditors::pedalModeHiddenOnFirstFirmware()
{
    Pedal p(Vk451v0100Info::instance(), pedal(0));
    QVERIFY(p.page->form()->toggleModeWidget->isHidden());
}

// Resets --------------------------------------------------------------------------------------

void TestAssignEditors::resets_data()
{
    // The reads column is the number of zones asked whether they use the controller: four where
    // the target has a reset value, none where it has not.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("target");
    QTest::addColumn<uint>("zoneEnable");
    QTest::addColumn<QList<int>>("enabledZones");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<ControlChange>>("resets");
    // Knob ids follow one another, so knob 2 is the first id plus one; sliders and pedals are
    // counted the same way below.
    const uint knob2 = PATCH_ETC_ZONE_KNOB1_ENABLE + 1;
    // All four zones are asked, but only 0 and 2 are on, and each of them gets the reset on the
    // channel with its own number.
    QTest::newRow("knob 2 hold") << 1 << 1 << 0 << "CC64:Hold 1" << knob2 << QList<int>{0, 2} << 4
                                 << QList<ControlChange>{{0, 64, 0}, {2, 64, 0}};
    // Expression is reset to 127; the other reset targets in this table go to 0.
    QTest::newRow("knob 2 expression") << 1 << 1 << 1 << "CC11:Express" << knob2 << QList<int>{3} << 4
                                       << QList<ControlChange>{{3, 11, 127}};
    QTest::newRow("slider 3 soft") << 2 << 2 << 0 << "CC67:Soft" << uint(PATCH_ETC_ZONE_SLIDER1_ENABLE + 2)
                                   << QList<int>{1} << 4 << QList<ControlChange>{{1, 67, 0}};
    QTest::newRow("modulation sostenuto") << 3 << 0 << 1 << "CC66:Sostenuto" << uint(PATCH_ETC_ZONE_WHEEL_ENABLE)
                                          << QList<int>{0} << 4 << QList<ControlChange>{{0, 66, 0}};
    QTest::newRow("pedal 2 modulation") << 0 << 1 << 1 << "CC01:Modulat" << uint(PATCH_ETC_ZONE_PEDAL1_ENABLE + 1)
                                        << QList<int>{0, 1, 2, 3} << 4
                                        << QList<ControlChange>{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
    // From here on the targets have no reset: the zone is on, yet nothing is asked and no control
    // change follows.
    QTest::newRow("volume") << 1 << 1 << 0 << "CC07:Volume" << knob2 << QList<int>{0} << 0 << QList<ControlChange>{};
    QTest::newRow("NRPN") << 1 << 1 << 0 << "NRPN" << knob2 << QList<int>{0} << 0 << QList<ControlChange>{};
    QTest::newRow("no assign") << 2 << 0 << 0 << "No Assign" << uint(PATCH_ETC_ZONE_SLIDER1_ENABLE) << QList<int>{0}
                               << 0 << QList<ControlChange>{};
}

// Choosing a target by hand must write it once, then ask zone by zone whether the controller is on
// there, and send the reset to the zones that say yes.
void TestAssignEditors::resets()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, slot);
    QFETCH(QString, target);
    QFETCH(uint, zoneEnable);
    QFETCH(QList<int>, enabledZones);
    QFETCH(int, reads);
    QFETCH(QList<ControlChange>, resets);
    // init() has switched every zone off, so exactly the zones listed are on.
    for (int zone : enabledZones)
        instrument_->setValue(PS::Patch, PS::Work, 0, int(zoneEnable), {quint16(zone)}, 0, 1);

    std::unique_ptr<Knob> k;
    std::unique_ptr<Pedal> p;
    QComboBox *box;
    if (kind) {
        k = std::make_unique<Knob>(Vk451Info::instance(), knob(index, kind));
        box = slot ? k->page->form()->Target_2 : k->page->form()->Target;
    } else {
        p = std::make_unique<Pedal>(Vk451Info::instance(), pedal(index));
        box = slot ? p->page->form()->Target2 : p->page->form()->Target;
    }
    // From another target, so that choosing this one is a change.
    {
        // Lives only to the end of this block: the step to "Ch Pressure" is not sent, while the
        // choice made further down has to be.
        const PsDataContainer::SendLevelScope unsent(kind ? k->container.get() : p->container.get());
        box->setCurrentIndex(box->findText(QStringLiteral("Ch Pressure")));
    }
    // Empties the record, so the single write expected below can only come from the tested choice.
    takeInstrumentTraffic(*instrument_);

    box->setCurrentIndex(box->findText(target));
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    QCOMPARE(traffic.writes.size(), 1);
    QCOMPARE(traffic.writes[0].psId, int(EditorWidgetBase::partPsId(box)));
    QCOMPARE(traffic.writes[0].blocks, sent(EditorWidgetBase::partPsBlock(box)));
    const int psId = int(EditorWidgetBase::partPsId(box));
    const auto &table = kub::ted::data::PsItemStringTable::instance();
    // Compared through the table and not by position: for hold the write carries 65, while the
    // reset message names controller 64.
    QCOMPARE(uint(traffic.writes[0].value), table.valueOf(PS::Patch, psId, target));
    QCOMPARE(traffic.reads.size(), reads);
    // Zones are asked in ascending order. With no reads expected the loop does not run.
    for (int zone = 0; zone < reads; ++zone) {
        QCOMPARE(traffic.reads[zone].psId, int(zoneEnable));
        QCOMPARE(traffic.reads[zone].blocks, sent({quint16(zone)}));
    }
    QCOMPARE(traffic.controlChanges, resets);
}

// An unanswered question ends the round: zones already handled keep their reset, and the later
// ones are neither asked nor reset.
void TestAssignEditors::resetStopsAtASilentZone()
{
    const uint zoneEnable = PATCH_ETC_ZONE_KNOB1_ENABLE + 1;
    // All four zones are on, so a missing reset can only come from the silence.
    for (quint16 zone = 0; zone < 4; ++zone)
        instrument_->setValue(PS::Patch, PS::Work, 0, int(zoneEnable), {zone}, 0, 1);
    Knob k(Vk451Info::instance(), knob(1, PatchCommonKnobSliEditWidget::Knob));
    silenceAfter(*instrument_, 1, 100); // zone 0 answers, zone 1 does not
    k.page->form()->Target->setCurrentIndex(k.page->form()->Target->findText(QStringLiteral("CC64:Hold 1")));
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    // The last, once the change is over: whether the instrument answers again, asked in passing.
    QCOMPARE(traffic.reads.size(), 3);
    // Zone 1 was asked without an answer. Reads of zones 2 and 3 would have raised the count above
    // three.
    QCOMPARE(traffic.reads[1].blocks, sent({1}));
    QCOMPARE(traffic.reads[2].psId, int(kub::skpr::sysex::PsParam::System::SYSTEM_MODEL));
    // Only zone 0 answered, so only channel 0 is reset.
    QCOMPARE(traffic.controlChanges, (QList<ControlChange>{{0, 64, 0}}));
}

// A reset belongs to an assignment made by hand. Undo, redo and a reload change the same box but
// must not cause one, nor ask the zones.
void TestAssignEditors::undoAndReloadsNeverReset()
{
    // Knob 1 is on in zone 0, so a wrong reset would show up as a control change.
    instrument_->setValue(PS::Patch, PS::Work, 0, PATCH_ETC_ZONE_KNOB1_ENABLE, {0}, 0, 1);
    Knob k(Vk451Info::instance(), knob(0, PatchCommonKnobSliEditWidget::Knob));
    QComboBox *box = k.page->form()->Target;
    box->setCurrentIndex(box->findText(QStringLiteral("CC64:Hold 1")));
    box->setCurrentIndex(box->findText(QStringLiteral("CC11:Express")));
    // Shows first that resets do happen here: two choices, one enabled zone, two messages. The
    // call also empties the record for the second half.
    QCOMPARE(takeInstrumentTraffic(*instrument_).controlChanges.size(), 2);

    k.page->undoCurrentData(); // back to hold
    QCOMPARE(box->currentText(), QStringLiteral("CC64:Hold 1"));
    k.page->redoCurrentData();
    // The part itself supplies the key, so the value below lands exactly where this box reads it.
    const QString key = static_cast<EditorPartsMixin *>(k.page->form()->Target)->psDataKey(k.container.get());
    k.container->setValueStringByKey(key, QStringLiteral("CC01:Modulat")); // as a load does: stored and sent
    k.page->reloadAllParts();
    QCOMPARE(box->currentText(), QStringLiteral("CC01:Modulat"));
    const InstrumentTraffic traffic = takeInstrumentTraffic(*instrument_);
    // One write each for undo, redo and the value stored by key; reloading the parts adds none.
    QCOMPARE(traffic.writes.size(), 3);
    QVERIFY(traffic.reads.isEmpty());
    QVERIFY(traffic.controlChanges.isEmpty());
}

// The test class is declared in this source file, so the moc output has to be included at its end.
TONALIS_TEST_MAIN(TestAssignEditors)
#include "tst_assigneditors.moc"
