// Radio groups and menu controls: the plain radio group's reports (one per change), wheel steps
// and removals; the bound radio group's values, steps and forced reports; the menu tree's checked
// path, values and texts; and both bound to real parameters of a page against the simulated
// instrument, one parameter message per report.

#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>
#include <tests/ted/gui/framework/SendWheel.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/EditorPartsMenu.h>
#include <ted/gui/framework/controls/EditorPartsMenuButton.h>
#include <ted/gui/framework/controls/EditorPartsRadioGroup.h>
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/widgets/RadioGroup.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <tests/support/ParameterWrites.h>

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace fixture;
using platform::instrument::SimulatedInstrument;

namespace {

using enum kub::skpr::sysex::PsParam::Tone::Id;

// The order matters: an item's index is also the parameter value sent to the instrument, so Normal
// is 0, Legato 1 and Retrigger 2.
const QStringList kModes{QStringLiteral("Normal"), QStringLiteral("Legato"), QStringLiteral("Retrigger")};
// 0..3, default 0: given the three modes as items here.
constexpr uint kModeParameter = TONE_TONE_ACOUSTIC_SIM_RESONATOR_NUMBER;

// "Piano" > {"Grand" 3, "Upright" 4, "Vintage" > {"Concert" 5}}, "Organ" 10.
struct MenuTree {
    MenuTree()
    {
        // The actions of the submenus, Piano and Vintage, get no value; they can be part of a
        // checked path but are never a value themselves.
        piano = root.addMenu(QStringLiteral("Piano"));
        grand = valued(piano->addAction(QStringLiteral("Grand")), 3);
        upright = valued(piano->addAction(QStringLiteral("Upright")), 4);
        vintage = piano->addMenu(QStringLiteral("Vintage"));
        concert = valued(vintage->addAction(QStringLiteral("Concert")), 5);
        organ = valued(root.addAction(QStringLiteral("Organ")), 10);
        // What a form left checked is cleared when the tree is taken.
        organ->setCheckable(true);
        organ->setChecked(true);
    }

    // Keeps the number as a dynamic property of the action, and hands the action back so that
    // creating and numbering fit in one expression. The menu parts are later asked for the same
    // number as a text, such as "3".
    static QAction *valued(QAction *action, int value)
    {
        action->setProperty("VALUE", value);
        return action;
    }

    // Goes through the tree from the top down, submenu actions included, so a checked path reads
    // in order: value 5 gives Piano, Vintage, Concert.
    QStringList checkedTexts() const
    {
        QStringList texts;
        for (QAction *a : {piano->menuAction(), grand, upright, vintage->menuAction(), concert, organ})
            if (a->isChecked())
                texts << a->text();
        return texts;
    }

    // The root owns the submenus and actions behind the pointers below. Tests declare the tree
    // before the menu or button that uses it, so it is destroyed after them.
    QMenu root;
    QMenu *piano, *vintage;
    QAction *grand, *upright, *concert, *organ;
};

// The page's undo entries after the given count, as "old -> new" of their single entries.
QStringList undoEntriesAfter(EditorWidgetBase &page, int count)
{
    // The count is the size of the buffer before the action under test, which leaves out what the
    // setup recorded. A change from Normal to Legato gives "Normal -> Legato".
    QStringList entries;
    const auto &items = page.undoBuffer()->items();
    for (qsizetype i = count; i < items.size(); ++i) {
        // An item of another type, or one that groups several entries, yields a text no test
        // expects, so the comparison fails with a readable message instead of dereferencing null.
        auto *item = dynamic_cast<EditorPartsUndoBufferItem *>(items.at(i).get());
        if (!item || item->entries().size() != 1)
            return {QStringLiteral("unexpected entry")};
        entries << item->entries().first().oldValue + QStringLiteral(" -> ") + item->entries().first().newValue;
    }
    return entries;
}

// A write to another parameter or category becomes -1, which no test expects. A stray message
// therefore fails the comparison and shows its place, as in {1, -1}.
QList<int> writtenValues(const QList<ParameterWrite> &writes, uint psId)
{
    QList<int> values;
    for (const ParameterWrite &w : writes)
        values << (w.psId == int(psId) && w.category == PS::Tone ? w.value : -1);
    return values;
}

// Each report of a group as "index:text", both signals checked to agree.
class Reports
{
public:
    // The signal has an int and a QString overload, and the signature in SIGNAL() picks one for
    // each spy. Recording starts here, so build this object after the group's setup to keep the
    // setup's reports out.
    explicit Reports(kub::RadioGroup *group)
        : byIndex(group, SIGNAL(currentChanged(int))), byText(group, SIGNAL(currentChanged(QString)))
    {
    }

    // Returns the reports since the last call and forgets them, so a test can check several steps
    // in turn. Checking Legato gives "1:Legato"; losing the checked item gives "-1:".
    QStringList take()
    {
        QStringList reports;
        if (byIndex.size() != byText.size())
            return {QStringLiteral("index and text reports differ")};
        for (qsizetype i = 0; i < byIndex.size(); ++i)
            reports << QStringLiteral("%1:%2").arg(byIndex.at(i).at(0).toInt()).arg(byText.at(i).at(0).toString());
        byIndex.clear();
        byText.clear();
        return reports;
    }

private:
    QSignalSpy byIndex;
    QSignalSpy byText;
};

} // namespace

// The plain group and the menu tests stand alone, while the bound ones need the simulated
// instrument and the mode texts set up in initTestCase. They empty the instrument's list of writes
// before acting, because it is shared between them.
class TestRadioMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void radioSelection_data();
    void radioSelection();
    void radioRemoval_data();
    void radioRemoval();
    void radioBasics();

    void partRadioValues_data();
    void partRadioValues();
    void partRadioSteps_data();
    void partRadioSteps();
    void partRadioNewItems();
    void boundRadio_data();
    void boundRadio();

    void menuValues_data();
    void menuValues();
    void menuChoice();
    void menuButtonText();
    void boundMenuButton();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestRadioMenu::initTestCase()
{
    // The instrument has to exist before the communicator is asked for its connection, and it
    // stays alive for the whole run because the bound tests read the messages it received.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // Gives the mode parameter its item texts. The bound radio group never gets a list of its own
    // from the test and relies on these.
    kub::ted::data::PsItemStringTable::instance().addItems(PS::Tone, kModeParameter, kModes);
}

// Plain radio group ---------------------------------------------------------------------------

void TestRadioMenu::radioSelection_data()
{
    // A start of -1 means that no button is checked. The type of the target depends on "how": an
    // index, a text, or a list of wheel turns.
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("target");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("reports");

    QTest::newRow("first check") << -1 << "index" << QVariant(1) << 1 << QStringList{"1:Legato"};
    QTest::newRow("moved once") << 1 << "index" << QVariant(2) << 2 << QStringList{"2:Retrigger"};
    QTest::newRow("same again") << 1 << "index" << QVariant(1) << 1 << QStringList{};
    // A negative index does not uncheck the group. Like index 3, one past the last item, it is
    // ignored without a report.
    QTest::newRow("negative keeps") << 1 << "index" << QVariant(-1) << 1 << QStringList{};
    QTest::newRow("past the end") << 1 << "index" << QVariant(3) << 1 << QStringList{};
    QTest::newRow("by text") << 0 << "text" << QVariant("Retrigger") << 2 << QStringList{"2:Retrigger"};
    QTest::newRow("unknown text keeps") << 1 << "text" << QVariant("Mono") << 1 << QStringList{};
    QTest::newRow("text is case-sensitive") << 1 << "text" << QVariant("normal") << 1 << QStringList{};
    QTest::newRow("none checked stays so") << -1 << "text" << QVariant("Mono") << -1 << QStringList{};

    // The list is wrapped as a QList<int>, and radioSelection() has to take it out as exactly that
    // type; with another type it would get an empty list and turn nothing.
    const auto turns = [](QList<int> deltas) { return QVariant::fromValue(deltas); };
    // One notch of a usual mouse wheel is 120, and a negative delta means the wheel turned towards
    // the user.
    const int towards = -120;
    const int away = 120;
    QTest::newRow("wheel towards the user steps down") << 1 << "wheel" << turns({towards}) << 2
                                                       << QStringList{"2:Retrigger"};
    // The first notch goes from 1 to 2. The second finds the last item checked and neither wraps
    // round nor reports again, hence a single report for two turns.
    QTest::newRow("wheel stops at the last") << 1 << "wheel" << turns({towards, towards}) << 2
                                             << QStringList{"2:Retrigger"};
    QTest::newRow("wheel away steps up") << 2 << "wheel" << turns({away}) << 1 << QStringList{"1:Legato"};
    QTest::newRow("wheel stops at the first") << 0 << "wheel" << turns({away}) << 0 << QStringList{};
    // With nothing checked the index is -1, so one step down lands on 0. A step up has nowhere to
    // go and leaves the group unchecked.
    QTest::newRow("wheel towards picks the first") << -1 << "wheel" << turns({towards}) << 0
                                                   << QStringList{"0:Normal"};
    QTest::newRow("wheel away, none checked") << -1 << "wheel" << turns({away}) << -1 << QStringList{};
}

void TestRadioMenu::radioSelection()
{
    QFETCH(int, start);
    QFETCH(QString, how);
    QFETCH(QVariant, target);
    QFETCH(int, index);
    QFETCH(QStringList, reports);

    kub::RadioGroup group;
    group.addItems(kModes);
    // Set before the spy is attached, so the report of the starting choice is not counted. A start
    // of -1 leaves the new group unchecked.
    group.setCurrentIndex(start);
    Reports spy(&group);
    if (how == QLatin1String("index")) {
        group.setCurrentIndex(target.toInt());
    } else if (how == QLatin1String("text")) {
        group.setCurrentText(target.toString());
    } else {
        for (int delta : target.value<QList<int>>())
            sendWheel(&group, delta);
    }
    QCOMPARE(spy.take(), reports);
    QCOMPARE(group.currentIndex(), index);
    // With nothing checked the text must be empty; the test for a negative index also keeps
    // kModes.at() within its range.
    QCOMPARE(group.currentText(), index < 0 ? QString() : kModes.at(index));
}

void TestRadioMenu::radioRemoval_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<int>("count");

    // Legato is checked before each row.
    QTest::newRow("clear") << "clear" << -1 << "" << QStringList{"-1:"} << 0;
    // Removing the checked item does not move the check to a neighbour: the group reports index -1
    // with an empty text, and two items remain.
    QTest::newRow("the checked one") << "Legato" << -1 << "" << QStringList{"-1:"} << 2;
    // Removing Normal moves Legato from index 1 to 0, yet there is no report because the same item
    // stays checked. Code that keeps an index must not count on a signal here.
    QTest::newRow("one before it") << "Normal" << 0 << "Legato" << QStringList{} << 2;
    QTest::newRow("one after it") << "Retrigger" << 1 << "Legato" << QStringList{} << 2;
    QTest::newRow("unknown text") << "Mono" << 1 << "Legato" << QStringList{} << 3;
}

void TestRadioMenu::radioRemoval()
{
    QFETCH(QString, what);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QStringList, reports);
    QFETCH(int, count);

    kub::RadioGroup group;
    group.addItems(kModes);
    group.setCurrentText(QStringLiteral("Legato"));
    Reports spy(&group);
    if (what == QLatin1String("clear"))
        group.clear();
    else
        group.removeItem(what);
    QCOMPARE(spy.take(), reports);
    QCOMPARE(group.currentIndex(), index);
    QCOMPARE(group.currentText(), text);
    QCOMPARE(group.count(), count);

    // Indexes just outside both ends are ignored. After "clear" the count is 0, so this also
    // covers removing from an empty group.
    group.removeItem(-1);
    group.removeItem(group.count());
    QCOMPARE(spy.take(), QStringList{});
}

void TestRadioMenu::radioBasics()
{
    kub::RadioGroup group;
    group.setTitle(QStringLiteral("Trigger"));
    group.addItem(kModes.first());
    // Measured with one item, to show below that the minimum height grows with the items. The
    // minimum size must follow the hint after every addition, or a layout could squeeze the later
    // buttons.
    const QSize one = group.minimumSize();
    QCOMPARE(one, group.minimumSizeHint());
    group.addItems(kModes.mid(1));
    QCOMPARE(group.minimumSize(), group.minimumSizeHint());
    QVERIFY(group.minimumSize().height() > one.height());
    QCOMPARE(group.title(), QStringLiteral("Trigger"));
    QCOMPARE(group.indexOf(QStringLiteral("Retrigger")), 2);
    // Three items make 0 to 2 the valid indexes, so 3 is the first one out of range.
    QVERIFY(group.isOutOfRange(3));
    QVERIFY(group.isOutOfRange(-1));
    QVERIFY(!group.isOutOfRange(0));

    kub::RadioGroup empty;
    Reports spy(&empty);
    // A notch towards the user would pick the first item of an unchecked group; here there is
    // none, so nothing may be reported.
    sendWheel(&empty, -120);
    QCOMPARE(spy.take(), QStringList{});
}

// Bound radio group ---------------------------------------------------------------------------

void TestRadioMenu::partRadioValues_data()
{
    // Unlike the plain group, the bound one reports once for every value it is given, changed or
    // not. What it reports is the text checked afterwards.
    QTest::addColumn<int>("start");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("reports");

    QTest::newRow("text") << -1 << QVariant(QStringLiteral("Legato")) << 1 << QStringList{"Legato"};
    QTest::newRow("int") << 0 << QVariant(2) << 2 << QStringList{"Retrigger"};
    QTest::newRow("unsigned") << 0 << QVariant(1u) << 1 << QStringList{"Legato"};
    // Index 0 is already checked, so the buttons do not change, but the report is still made.
    QTest::newRow("int, already checked") << 0 << QVariant(0) << 0 << QStringList{"Normal"};
    QTest::newRow("text, already checked") << 1 << QVariant(QStringLiteral("Legato")) << 1 << QStringList{"Legato"};
    // A text that is not among the items keeps the choice and reports the kept one, Legato, not
    // the text that was passed in.
    QTest::newRow("unknown text") << 1 << QVariant(QStringLiteral("Mono")) << 1 << QStringList{"Legato"};
    // A double is taken neither as an index nor as a text, so 1.0 does not select Legato; the
    // current choice is kept and reported.
    QTest::newRow("other kind") << 2 << QVariant(1.0) << 2 << QStringList{"Retrigger"};
    QTest::newRow("other kind, none checked") << -1 << QVariant(1.0) << -1 << QStringList{""};
}

void TestRadioMenu::partRadioValues()
{
    QFETCH(int, start);
    QFETCH(QVariant, value);
    QFETCH(int, index);
    QFETCH(QStringList, reports);

    EditorPartsRadioGroup group;
    group.setItemList(kModes);
    group.setCurrentIndex(start);
    QSignalSpy spy(&group, SIGNAL(psDataChangeRequired(QString)));
    // The cast calls the base's setValue with the variant, the path that forces a report. The
    // plain call further down passes a text and takes the other path.
    static_cast<EditorPartsMixin &>(group).setValue(value);
    QStringList seen;
    for (const auto &args : spy)
        seen << args.at(0).toString();
    QCOMPARE(seen, reports);
    QCOMPARE(group.currentIndex(), index);
    // lastValue has to keep up with the reports, including the forced ones. last() needs a
    // non-empty list, so each row must expect at least one report.
    QCOMPARE(group.lastValue, reports.last());

    // A value text shows without a forced report when nothing changes.
    spy.clear();
    group.setValue(group.valueString());
    QCOMPARE(spy.size(), 0);
}

void TestRadioMenu::partRadioSteps_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("stepped");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("distance");

    // From index 1, five steps up would be 6 and are held at 2, Retrigger. The distance from
    // Legato to Retrigger is 2 - 1 = 1.
    QTest::newRow("up past the end") << "Legato" << 5 << "Retrigger" << "Retrigger" << 1;
    // 1 - 5 = -4 is held at 0, Normal. The distance carries a sign: 0 - 1 = -1.
    QTest::newRow("down past the start") << "Legato" << -5 << "Normal" << "Normal" << -1;
    QTest::newRow("none") << "Legato" << 0 << "Legato" << "Legato" << 0;
    QTest::newRow("whole range") << "Normal" << 2 << "Retrigger" << "Retrigger" << 2;
    // A text outside the list cannot be stepped and comes back unchanged. If either end of a
    // distance is unknown, the distance is 0.
    QTest::newRow("unknown text") << "Mono" << 1 << "Mono" << "Normal" << 0;
    QTest::newRow("unknown target") << "Normal" << 1 << "Legato" << "Mono" << 0;
}

void TestRadioMenu::partRadioSteps()
{
    QFETCH(QString, from);
    QFETCH(int, steps);
    QFETCH(QString, stepped);
    QFETCH(QString, to);
    QFETCH(int, distance);

    EditorPartsRadioGroup group;
    group.setItemList(kModes);
    // Both calls work on the texts passed in and need no checked item; nothing has been selected
    // in this group.
    QCOMPARE(group.steppedValue(from, steps), stepped);
    QCOMPARE(group.valueDistance(from, to), distance);
}

void TestRadioMenu::partRadioNewItems()
{
    EditorPartsRadioGroup group;
    group.setItemList(kModes);
    group.setValue(QStringLiteral("Legato"));
    QCOMPARE(group.valueString(), QStringLiteral("Legato"));
    QSignalSpy spy(&group, SIGNAL(psDataChangeRequired(QString)));
    // Replacing the list drops the checked item, since Legato is not in the new one. That gives
    // one report with an empty text, and no new item is checked in its place.
    group.setItemList({QStringLiteral("Off"), QStringLiteral("On")});
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    QCOMPARE(group.count(), 2);
    QCOMPARE(group.currentIndex(), -1);
    QCOMPARE(group.valueString(), QString());
    QCOMPARE(group.widget(), &group);
}

void TestRadioMenu::boundRadio_data()
{
    // "what" is a button index for a click, a delta for the wheel and the value itself for
    // "value". The last three columns follow one change to the container, the instrument and the
    // undo buffer.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("what");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("writes");
    QTest::addColumn<QStringList>("undo");

    // The page shows the default, Normal, before each row.
    QTest::newRow("click") << "click" << QVariant(1) << "Legato" << QList<int>{1} << QStringList{"Normal -> Legato"};
    // Clicking the checked button changes nothing, so unlike setting the same value it causes no
    // message.
    QTest::newRow("click the checked one") << "click" << QVariant(0) << "Normal" << QList<int>{} << QStringList{};
    QTest::newRow("wheel towards the user")
        << "wheel" << QVariant(-120) << "Legato" << QList<int>{1} << QStringList{"Normal -> Legato"};
    QTest::newRow("wheel away at the first") << "wheel" << QVariant(120) << "Normal" << QList<int>{} << QStringList{};
    QTest::newRow("value text") << "value" << QVariant(QStringLiteral("Retrigger")) << "Retrigger" << QList<int>{2}
                                << QStringList{"Normal -> Retrigger"};
    // Reported again, so stored and sent again, but nothing to undo.
    QTest::newRow("same index again") << "value" << QVariant(0) << "Normal" << QList<int>{0} << QStringList{};
}

void TestRadioMenu::boundRadio()
{
    QFETCH(QString, how);
    QFETCH(QVariant, what);
    QFETCH(QString, stored);
    QFETCH(QList<int>, writes);
    QFETCH(QStringList, undo);

    // The page gets a raw pointer to the container. Declared first, the container is destroyed
    // after the page and outlives that pointer.
    auto container = liveContainer();
    FixturePage page;
    page.setPsDataContainer(container.get());
    auto *group = new EditorPartsRadioGroup(&page);
    // Registering ties the group to the parameter and fills it with the texts added in
    // initTestCase, which is why it has three items without a setItemList() call.
    page.registerParts(group, kModeParameter, {}, 0);
    QCOMPARE(group->count(), 3);
    // Brings the container's value into the group; the rows count on Normal being checked at this
    // point.
    page.reloadAllParts();
    QCOMPARE(group->valueString(), QStringLiteral("Normal"));
    // Throws away what the setup sent, so that the check below sees just the messages of the row's
    // own action.
    takeParameterWrites(*instrument_);
    const int undoBefore = int(page.undoBuffer()->items().size());

    // The buttons are expected in the order of the items, so the index of the row finds the right
    // one. click() takes the same path as a user's mouse.
    if (how == QLatin1String("click"))
        group->findChildren<QRadioButton *>().at(what.toInt())->click();
    else if (how == QLatin1String("wheel"))
        sendWheel(group, what.toInt());
    else
        static_cast<EditorPartsMixin *>(group)->setValue(what);

    QCOMPARE(container->valueStringByKey(container->key(kModeParameter, {}, 0)), stored);
    QCOMPARE(writtenValues(takeParameterWrites(*instrument_), kModeParameter), writes);
    QCOMPARE(undoEntriesAfter(page, undoBefore), undo);
}

// Menus ----------------------------------------------------------------------------------------

void TestRadioMenu::menuValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("path");

    QTest::newRow("in a submenu") << "3" << QStringList{"Piano", "Grand"} << "3" << "Piano > Grand";
    QTest::newRow("two levels down") << "5" << QStringList{"Piano", "Vintage", "Concert"} << "5"
                                     << "Piano > Vintage > Concert";
    QTest::newRow("at the top") << "10" << QStringList{"Organ"} << "10" << "Organ";
    // No action carries 7, so the checks of the previous value go away as well, the value becomes
    // empty and the path reads "/ERROR".
    QTest::newRow("no such value") << "7" << QStringList{} << "" << "/ERROR";
}

void TestRadioMenu::menuValues()
{
    QFETCH(QString, value);
    QFETCH(QStringList, checked);
    QFETCH(QString, shown);
    QFETCH(QString, path);

    MenuTree tree;
    EditorPartsMenu menu;
    // Taking the tree over removes the check and the checkable state that Organ was given in
    // MenuTree.
    menu.setMenu(&tree.root);
    QCOMPARE(tree.checkedTexts(), QStringList{});
    QVERIFY(!tree.organ->isCheckable());

    // Each value replaces the checks of the one before.
    menu.setValue(QStringLiteral("4"));
    // Attached after "4" is set, so the signal counted below belongs to the second value.
    QSignalSpy current(&menu, SIGNAL(currentActionChanged(QAction*)));
    menu.setValue(value);
    QCOMPARE(tree.checkedTexts(), checked);
    QCOMPARE(menu.valueString(), shown);
    // The signal comes once per value, whether or not the value is found in the tree.
    QCOMPARE(current.size(), 1);
    auto *action = current.at(0).at(0).value<QAction *>();
    QCOMPARE(menu.menuPath(action).join(QStringLiteral(" > ")), path);
}

void TestRadioMenu::menuChoice()
{
    MenuTree tree;
    EditorPartsMenu menu;
    menu.setMenu(&tree.root);
    // Grand is checked before the spy is attached, so the one report below comes from the choice
    // of Upright.
    menu.setValue(QStringLiteral("3"));
    QSignalSpy reports(&menu, SIGNAL(psDataChangeRequired(QString)));
    // trigger() stands for the user picking the entry. The menu has to move the check from Grand
    // to Upright, keep Piano checked as their common parent, and report "4".
    tree.upright->trigger();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0).at(0).toString(), QStringLiteral("4"));
    QCOMPARE(menu.lastValue, QStringLiteral("4"));
    QCOMPARE(tree.checkedTexts(), (QStringList{"Piano", "Upright"}));
    QCOMPARE(menu.valueString(), QStringLiteral("4"));

    // Names are chosen, never stepped, and the menu takes no item list or range.
    QCOMPARE(menu.valueDistance(QStringLiteral("3"), QStringLiteral("10")), 0);
    QCOMPARE(menu.steppedValue(QStringLiteral("3"), 2), QStringLiteral("3"));
    // A number in a variant is ignored and the value stays "4", although an action with 10 exists.
    // The same number as a text is accepted. The radio group differs here, as it takes an int as
    // an index.
    menu.setValue(QVariant(10));
    QCOMPARE(menu.valueString(), QStringLiteral("4"));
    menu.setValue(QVariant(QStringLiteral("10")));
    QCOMPARE(menu.valueString(), QStringLiteral("10"));
}

void TestRadioMenu::menuButtonText()
{
    MenuTree tree;
    QWidget form;
    auto *button = new EditorPartsMenuButton(&form);
    button->setMenu(&tree.root);
    QCOMPARE(button->menu(), &tree.root);
    // With InstantPopup a press on the button opens the menu at once; the button has no action of
    // its own.
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
    // Children of a hidden form are invisible anyway, so the form has to be shown before the menu
    // part's visibility means anything.
    form.show();
    // The menu part beside the button never shows in the form.
    const auto menuParts = form.findChildren<EditorPartsMenu *>();
    QCOMPARE(menuParts.size(), 1);
    QVERIFY(!menuParts.first()->isVisible());

    QSignalSpy current(button, SIGNAL(currentActionChanged(QAction*)));
    button->setValue(QStringLiteral("3"));
    QCOMPARE(button->text(), QStringLiteral("Piano > Grand"));
    QCOMPARE(button->valueString(), QStringLiteral("3"));
    // A value without an action still sends the signal, this time with a null action, so receivers
    // must be ready for null. The button's text turns to "/ERROR" and its value is empty.
    button->setValue(QStringLiteral("unknown"));
    QCOMPARE(button->text(), QStringLiteral("/ERROR"));
    QCOMPARE(button->valueString(), QString());
    QCOMPARE(current.size(), 2);
    QCOMPARE(current.at(1).at(0).value<QAction *>(), nullptr);

    // Without a parent the menu part lives in the button.
    EditorPartsMenuButton alone;
    QCOMPARE(alone.findChildren<EditorPartsMenu *>().size(), 1);
}

void TestRadioMenu::boundMenuButton()
{
    MenuTree tree;
    auto container = liveContainer();
    FixturePage page;
    page.setPsDataContainer(container.get());
    auto *button = new EditorPartsMenuButton(&page);
    // The menu is set before the page reloads, because the button finds its text by looking for
    // the stored value in the tree.
    button->setMenu(&tree.root);
    page.registerParts(button, kLevel, {}, 0);
    page.reloadAllParts();
    // The level's default, 100, is in no menu.
    QCOMPARE(button->text(), QStringLiteral("/ERROR"));
    takeParameterWrites(*instrument_);
    const int undoBefore = int(page.undoBuffer()->items().size());

    // One choice runs through the whole chain: the button shows the path, the container stores
    // "4", the instrument gets one message with 4, and the undo buffer gains "100 -> 4".
    tree.upright->trigger();
    QCOMPARE(button->text(), QStringLiteral("Piano > Upright"));
    QCOMPARE(container->valueStringByKey(container->key(kLevel, {}, 0)), QStringLiteral("4"));
    QCOMPARE(writtenValues(takeParameterWrites(*instrument_), kLevel), QList<int>{4});
    QCOMPARE(undoEntriesAfter(page, undoBefore), QStringList{"100 -> 4"});
    QCOMPARE(button->lastValue, QStringLiteral("4"));

    // This time the value changes in the container and not through the menu. The reload then moves
    // the checks and the button's text, and the last check makes sure that showing a value sends
    // nothing to the instrument.
    container->setValueString(QStringLiteral("5"), kLevel, {}, 0, false);
    page.reloadAllParts();
    QCOMPARE(button->text(), QStringLiteral("Piano > Vintage > Concert"));
    QCOMPARE(tree.checkedTexts(), (QStringList{"Piano", "Vintage", "Concert"}));
    QCOMPARE(writtenValues(takeParameterWrites(*instrument_), kLevel), QList<int>{});
}

TONALIS_TEST_MAIN(TestRadioMenu)
#include "tst_radiomenu.moc"
