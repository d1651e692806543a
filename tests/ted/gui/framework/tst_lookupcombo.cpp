// The lookup combo boxes on a small Tone page against the simulated instrument: the candidate
// list (filter, keys, clicks, what closes it and what it takes), "Open Editor" before and after
// registration, the tone groups of the tone-number box, the numbered name list and the plain
// completing box; boxes of the same list sharing one model, and the candidate list made on first use.

#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LookupComboBox.h>
#include <ted/gui/framework/controls/ObsoleteLookupComboBox.h>
#include <ted/gui/framework/controls/PsListComboBox.h>
#include <ted/gui/framework/controls/PsLookupComboBox.h>
#include <ted/gui/framework/controls/ToneNumComboBox.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QStandardItemModel>
#include <QTest>

using namespace fixture;
using platform::instrument::SimulatedInstrument;

namespace {

using enum kub::skpr::sysex::PsParam::Tone::Id;

// 14 bits, no blocks; given the three names below as its items.
constexpr uint kTimbreNumber = TONE_TONE_KEYON_TIMBRE_NUM;
// The position in this list is the number the instrument stores: "Organ" is 2. The filter tests
// rely on the spelling too: "p" is in the first two names and "o" in all three.
const QStringList kNames = {"Piano 1", "E.Piano 1", "Organ"};
// The same number selects the tone for the container and for reading back from the instrument; if
// they differed, the stored values would be looked up in the wrong tone.
constexpr int kArea = 2;

// Keys go where Qt delivers them: to the open pop-up, else to the box.
void press(QWidget *box, Qt::Key key)
{
    QWidget *popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : box, key);
}

void type(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        // Looked up again for each character, because the first one may open the candidate list,
        // and from then on the keys go there.
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : box, c.toLatin1());
    }
}

// Reads the model of the candidate view, so the result holds the rows left by the filter in their
// shown order, not all items of the box.
QStringList candidates(LookupComboBox *box)
{
    QStringList texts;
    const QAbstractItemModel *model = box->candidateView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

// A shown Tone page whose one lookup box is bound to the timbre number and shows "Organ".
struct LookupPage {
    // The page takes over a box passed in and deletes it; without one, a plain LookupComboBox is
    // made. The container is set before the box is registered, and the page is shown last with its
    // value already loaded.
    explicit LookupPage(LookupComboBox *box = nullptr)
    {
        page.resize(300, 120);
        page.setPsDataContainer(container.get());
        this->box = box ? box : new LookupComboBox;
        this->box->setParent(&page);
        this->box->setGeometry(10, 10, 200, 28);
        page.registerParts(this->box, kTimbreNumber, {}, 0);
        // "Organ" is the third name, so this ends up as 2 on the instrument. The name can be
        // stored because initTestCase has entered the three names for this parameter.
        container->setValueString(QStringLiteral("Organ"), kTimbreNumber, {}, 0, true);
        page.reloadAllParts();
        page.show();
    }

    // Waits first for the window and then for the focus, since both may arrive late. Callers must
    // check the result: typing without focus opens no candidate list.
    bool focus()
    {
        if (!QTest::qWaitForWindowActive(&page))
            return false;
        box->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([this] { return box->hasFocus(); }))
            return false;
        box->lineEdit()->selectAll(); // typing replaces the shown name
        return true;
    }

    // Declared before the page so that it outlives it, as the page keeps a plain pointer to it.
    std::unique_ptr<PsDataContainer> container = liveContainer(kArea);
    FixturePage page;
    LookupComboBox *box;
};

// The current-item reports of a box while it takes a new list.
QList<int> reportsOfNewList(EditorPartsComboBox *box, const QStringList &first, const QStringList &second,
                            int current)
{
    box->setItemList(first);
    box->setCurrentIndex(current);
    // The spy starts after the first list and its current item are in place, so it records only
    // what the change to the second list causes, in order.
    QSignalSpy reports(box, SIGNAL(currentIndexChanged(int)));
    box->setItemList(second);
    QList<int> indexes;
    for (const QList<QVariant> &report : reports)
        indexes << report.first().toInt();
    return indexes;
}

// Numbers are padded to three digits, so index 79 is "Tone 079". Every name is distinct and its
// position in the box equals its tone number.
QStringList toneNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Tone %1").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

} // namespace

// The tests share one instrument, but each LookupPage stores "Organ" again, so a test does not
// depend on the value the one before it left.
class TestLookupCombo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lookupBoxSetUp();
    void typingFilters();
    void candidateKeys_data();
    void candidateKeys();
    void clicks_data();
    void clicks();
    void programValuesOpenNothing_data();
    void programValuesOpenNothing();
    void dropDownClosesCandidates();
    void destroyedWhileOpen();
    void candidateListMadeOnFirstUse();

    void sameListsShareOneModel();
    void newListReportsLikeARefill_data();
    void newListReportsLikeARefill();

    void openEditor();
    void registeredBoxShowsPartMenu();

    void toneSteps_data();
    void toneSteps();
    void toneDistances_data();
    void toneDistances();

    void psList();
    void obsoleteLookup();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestLookupCombo::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
    // This has to happen before the first LookupPage is built: the page's box is given no items by
    // the test and gets these three through its registration.
    kub::ted::data::PsItemStringTable::instance().addItems(PS::Tone, kTimbreNumber, kNames);
}

void TestLookupCombo::lookupBoxSetUp()
{
    LookupComboBox box;
    QVERIFY(box.isEditable());
    // Typed text only filters; it must never become an item of the box.
    QCOMPARE(box.insertPolicy(), QComboBox::NoInsert);
    // An editable QComboBox brings its own completer. It has to be gone, or its pop-up would
    // compete with the candidate list.
    QVERIFY(!box.completer());
    QVERIFY(box.candidateView()->isWindow());
    QVERIFY(!box.candidateView()->isVisible());
    QCOMPARE(box.candidateView()->editTriggers(), QAbstractItemView::NoEditTriggers);

    QFont font(QStringLiteral("Sans"), 17);
    // The list is a window of its own, and windows do not inherit their parent's font by default,
    // so the font has to be passed on to it explicitly.
    box.applyFont(font);
    QCOMPARE(box.font().pointSize(), 17);
    QCOMPARE(box.candidateView()->font().pointSize(), 17);
    QCOMPARE(box.lineEdit()->font().pointSize(), 17);
}

// Each key narrows or widens the list; it sits right below the box, as wide as the box.
void TestLookupCombo::typingFilters()
{
    LookupPage fixture;
    QVERIFY(fixture.focus());
    LookupComboBox *box = fixture.box;

    // The filter ignores case and matches anywhere in a name, so "p" finds both pianos.
    type(box, "p");
    QVERIFY(box->isCandidateListShown());
    QCOMPARE(candidates(box), QStringList({"Piano 1", "E.Piano 1"}));
    const QRect expected(box->mapToGlobal(QPoint(0, box->height())), QSize(box->width(), LookupComboBox::kCandidateListHeight));
    QCOMPARE(box->candidateView()->geometry(), expected);

    // These keys go to the open list, yet the characters must reach the box's text. The text keeps
    // the case as typed, while the filter ignores it.
    type(box, "IA");
    QCOMPARE(box->currentText(), QString("pIA"));
    QCOMPARE(candidates(box), QStringList({"Piano 1", "E.Piano 1"}));
    // The first candidate is already current after typing, which is why Return alone takes it.
    QCOMPARE(box->candidateView()->currentIndex().row(), 0);

    // Three steps back empty the text. press looks for an open pop-up each time, so it works
    // whether or not the list stays open.
    press(box, Qt::Key_Backspace);
    press(box, Qt::Key_Backspace);
    press(box, Qt::Key_Backspace);
    type(box, "o");
    QCOMPARE(candidates(box), kNames); // "o" is in every name
    type(box, "r");
    QCOMPARE(candidates(box), QStringList({"Organ"}));
}

void TestLookupCombo::candidateKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored"); // what the instrument holds afterwards

    QTest::newRow("Return takes the first") << "pia" << QList<Qt::Key>{Qt::Key_Return} << "Piano 1" << 0;
    QTest::newRow("Enter takes the first") << "pia" << QList<Qt::Key>{Qt::Key_Enter} << "Piano 1" << 0;
    // "pia" leaves two candidates with the first one current, so one Down reaches "E.Piano 1".
    QTest::newRow("Down, Return") << "pia" << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Return} << "E.Piano 1" << 1;
    QTest::newRow("Down, Up, Return") << "pia" << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << "Piano 1" << 0;
    // The only candidate is row 0 of the filtered list but item 1 of the box. Taking the filtered
    // row as the item would store 0.
    QTest::newRow("case ignored") << "E.PIA" << QList<Qt::Key>{Qt::Key_Return} << "E.Piano 1" << 1;
    // Escape, Tab and Backtab close the list without taking anything, so the half-typed "pia"
    // gives way to "Organ" and the instrument keeps 2.
    QTest::newRow("Escape") << "pia" << QList<Qt::Key>{Qt::Key_Escape} << "Organ" << 2;
    QTest::newRow("Tab") << "pia" << QList<Qt::Key>{Qt::Key_Tab} << "Organ" << 2;
    QTest::newRow("Backtab") << "pia" << QList<Qt::Key>{Qt::Key_Backtab} << "Organ" << 2;
    // The list stays open with no rows in it. Return then has nothing to take and must leave the
    // current item alone.
    QTest::newRow("no candidate") << "xyz" << QList<Qt::Key>{Qt::Key_Return} << "Organ" << 2;
}

// Whatever closes the list, the box shows its current item; only a taken candidate is reported,
// stored and sent.
void TestLookupCombo::candidateKeys()
{
    QFETCH(QString, typed);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QString, shown);
    QFETCH(int, stored);

    LookupPage fixture;
    // The value from the set-up has to arrive first; a late 2 could otherwise overwrite the
    // candidate taken below.
    QTRY_COMPARE(instrument_->value(PS::Tone, PS::Work, kArea, kTimbreNumber, {}, 0), 2);
    QVERIFY(fixture.focus());
    LookupComboBox *box = fixture.box;
    QSignalSpy reports(box, SIGNAL(psDataChangeRequired(QString)));

    type(box, typed);
    QVERIFY(box->isCandidateListShown());
    for (Qt::Key key : keys)
        press(box, key);

    QVERIFY(!box->isCandidateListShown());
    QVERIFY(!box->candidateView()->isVisible());
    QCOMPARE(box->currentText(), shown);
    QCOMPARE(box->lineEdit()->text(), shown);
    QCOMPARE(fixture.container->valueString(kTimbreNumber, {}, 0), shown);
    // "Organ" is the starting item, so rows that end with it took no candidate and must report
    // nothing.
    QCOMPARE(reports.size(), shown == "Organ" ? 0 : 1);
    // Polled, since the message may reach the instrument after the container already holds the new
    // value.
    QTRY_COMPARE(instrument_->value(PS::Tone, PS::Work, kArea, kTimbreNumber, {}, 0), stored);
}

void TestLookupCombo::clicks_data()
{
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<QString>("shown");
    QTest::newRow("on the second row") << true << "E.Piano 1";
    QTest::newRow("outside the list") << false << "Organ";
}

void TestLookupCombo::clicks()
{
    QFETCH(bool, onRow);
    QFETCH(QString, shown);

    LookupPage fixture;
    QVERIFY(fixture.focus());
    LookupComboBox *box = fixture.box;
    type(box, "pia");
    QListView *list = box->candidateView();
    // Item views handle clicks in their viewport, and visualRect uses its coordinates. The other
    // case presses at (-10, -10), outside the pop-up, which closes it without a choice.
    if (onRow)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    else
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(-10, -10));

    QVERIFY(!box->isCandidateListShown());
    QCOMPARE(box->lineEdit()->text(), shown);
    QCOMPARE(fixture.container->valueString(kTimbreNumber, {}, 0), shown);
}

void TestLookupCombo::programValuesOpenNothing_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("without focus") << false;
    QTest::newRow("with focus") << true;
}

// A value shown from the container or set by the program opens no list.
void TestLookupCombo::programValuesOpenNothing()
{
    QFETCH(bool, focused);
    LookupPage fixture;
    if (focused)
        QVERIFY(fixture.focus());
    // Changes the value behind the box and reloads, while setCurrentIndex below changes it on the
    // box. Both alter the shown text without a key press, and neither may open the list, focused
    // or not.
    fixture.container->setValueString(QStringLiteral("E.Piano 1"), kTimbreNumber, {}, 0, false);
    fixture.page.reloadAllParts();
    QCOMPARE(fixture.box->currentText(), QString("E.Piano 1"));
    fixture.box->setCurrentIndex(0);
    QVERIFY(!fixture.box->isCandidateListShown());
    QVERIFY(!fixture.box->candidateView()->isVisible());

    // Typed text, but the box has no focus: still nothing.
    if (!focused) {
        fixture.box->lineEdit()->setText(QStringLiteral("pia"));
        QVERIFY(!fixture.box->isCandidateListShown());
    }
}

void TestLookupCombo::dropDownClosesCandidates()
{
    LookupPage fixture;
    QVERIFY(fixture.focus());
    type(fixture.box, "pia");
    QVERIFY(fixture.box->isCandidateListShown());
    // The drop-down and the candidate list must not be open together. Opening the first closes the
    // second and puts the current item back in place of "pia".
    fixture.box->showPopup();
    QVERIFY(!fixture.box->isCandidateListShown());
    QVERIFY(!fixture.box->candidateView()->isVisible());
    QCOMPARE(fixture.box->lineEdit()->text(), QString("Organ"));
    fixture.box->hidePopup();
    // Closing the drop-down without a choice must not store the abandoned text.
    QCOMPARE(fixture.container->valueString(kTimbreNumber, {}, 0), QString("Organ"));
}

void TestLookupCombo::destroyedWhileOpen()
{
    LookupPage fixture;
    QVERIFY(fixture.focus());
    type(fixture.box, "pia");
    // A QPointer turns null when its object is deleted, so it shows that the list goes together
    // with its box.
    QPointer<QListView> list = fixture.box->candidateView();
    // Deleting a child takes it off its parent, so the page does not delete it a second time.
    // fixture.box must not be used after this.
    delete fixture.box;
    QVERIFY(list.isNull());
    QVERIFY(!QApplication::activePopupWidget());
}

// Before registration the context menu offers "Open Editor", which asks for the set's editor.
void TestLookupCombo::openEditor()
{
    FixturePage page;
    PsLookupComboBox box;
    box.addItems(kNames);
    box.setCurrentIndex(1);
    // The category only passes through: it comes back as the first argument of the signal,
    // followed by the shown name.
    box.category = 14;
    QCOMPARE(box.contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(box.actions().size(), 1);
    QCOMPARE(box.actions().first()->text(), QString("Open Editor"));

    QSignalSpy own(&box, SIGNAL(psFileSpecified(int,QString)));
    QSignalSpy forwarded(&page, SIGNAL(otherEditorRequired(int,QString)));
    // Connects the box's signal to a signal of the page, which makes the page emit in turn;
    // forwarded counts that second emission.
    QVERIFY(box.connectPsFileSpecified(&page, SIGNAL(otherEditorRequired(int,QString))));
    box.actions().first()->trigger();
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.first(), QVariantList({14, QString("E.Piano 1")}));
    QCOMPARE(forwarded.size(), 1);
    QCOMPARE(forwarded.first(), QVariantList({14, QString("E.Piano 1")}));

    QVERIFY(box.disconnectPsFileSpecified(&page, SIGNAL(otherEditorRequired(int,QString))));
    // Does the same as choosing the menu entry. The box still emits, for the second time, but the
    // page no longer passes it on.
    box.onTrigger();
    QCOMPARE(own.size(), 2);
    QCOMPARE(forwarded.size(), 1);

    // The drop-down of long name lists: a scroll bar always, a size grip in its corner.
    QCOMPARE(box.view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(qobject_cast<QSizeGrip *>(box.view()->cornerWidget()));
}

// Registered, the box shows the part's own menu: "Default", no "Open Editor".
void TestLookupCombo::registeredBoxShowsPartMenu()
{
    LookupPage fixture(new PsLookupComboBox);
    // The cast holds because the page was given a PsLookupComboBox in the line above.
    auto *box = static_cast<PsLookupComboBox *>(fixture.box);
    // Registration replaces the action menu seen in openEditor with the part's own.
    QCOMPARE(box->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList menu;
    for (const QAction *action : box->partsMenu.actions())
        menu << action->text();
    QCOMPARE(menu, QStringList({"Default"}));

    QSignalSpy own(box, SIGNAL(psFileSpecified(int,QString)));
    box->category = PS::Tone;
    box->openEditorAction()->trigger(); // triggered otherwise, it still asks
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.first(), QVariantList({int(PS::Tone), QString("Organ")}));
}

void TestLookupCombo::toneSteps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("to");
    // A group is a run of presets followed by a separate run of user tones, and steps treat the
    // two as one sequence. Group 1 is 20 to 79 and then 390 to 439, so one step from 79 lands on
    // 390.
    QTest::newRow("last preset of group 1 into its user tones") << 79 << 1 << 390;
    QTest::newRow("first user tone back to the presets") << 390 << -1 << 79;
    // Steps stop at the ends of the group instead of entering the neighbouring one, here at 20
    // although tone 19 exists.
    QTest::newRow("lower end of group 1") << 20 << -5 << 20;
    QTest::newRow("upper end of group 1") << 435 << 10 << 439;
    QTest::newRow("inside the presets") << 25 << 3 << 28;
    QTest::newRow("inside the user tones") << 400 << -5 << 395;
    // Group 1 has 60 presets and 50 user tones, 110 positions in all. Tone 21 is at position 1,
    // and 201 lies past the last position, so the result is 439.
    QTest::newRow("presets far into the user tones") << 21 << 200 << 439;
    // Group 0 has the presets 0 to 19 and its user tones from 370, so tone 375 is at position 25.
    // Twenty steps back give position 5, which is tone 5.
    QTest::newRow("group 0 from its user tones") << 375 << -20 << 5;
    QTest::newRow("layer tones, last preset") << 369 << 1 << 570;
    QTest::newRow("layer tones, upper end") << 700 << 1000 << 719;
    QTest::newRow("drum tones, lower end") << 555 << -100 << 300;
    QTest::newRow("no step") << 79 << 0 << 79;
    // Tones from 720 on belong to no group and do not move, although the box has items on both
    // sides.
    QTest::newRow("beyond the groups") << 720 << 1 << 720;
    QTest::newRow("beyond the groups, down") << 720 << -1 << 720;
}

void TestLookupCombo::toneSteps()
{
    QFETCH(int, from);
    QFETCH(int, steps);
    QFETCH(int, to);
    ToneNumComboBox box;
    // With 725 names the box also holds 720 to 724, which lie beyond the last group.
    const QStringList names = toneNames(725);
    box.addItems(names);
    QCOMPARE(box.steppedValue(names.at(from), steps), names.at(to));
    // A name that is not in the box has no position to step from and comes back unchanged.
    QCOMPARE(box.steppedValue(QStringLiteral("no such tone"), steps), QString("no such tone"));
}

void TestLookupCombo::toneDistances_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("distance");
    // The numbers are 311 apart, but the tones are neighbours in their group. The distance counts
    // positions, not numbers.
    QTest::newRow("preset to user tone") << 79 << 390 << 1;
    // Adjacent numbers in different groups have no distance, since no number of steps leads from
    // one to the other.
    QTest::newRow("across groups") << 19 << 20 << 0;
    // Position 25 to position 5 of group 0, the reverse of a step forward by 20.
    QTest::newRow("user tone to preset") << 375 << 5 << -20;
    QTest::newRow("same tone") << 100 << 100 << 0;
    QTest::newRow("user tones of group 7") << 570 << 719 << 149;
    QTest::newRow("beyond the groups") << 719 << 720 << 0;
    QTest::newRow("both beyond the groups") << 720 << 724 << 0;
}

void TestLookupCombo::toneDistances()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, distance);
    ToneNumComboBox box;
    const QStringList names = toneNames(725);
    box.addItems(names);
    QCOMPARE(box.valueDistance(names.at(from), names.at(to)), distance);
    // The distance is 0 both for an unknown name and for the same tone, so a result of 0 does not
    // prove that two names are equal.
    QCOMPARE(box.valueDistance(names.at(from), QStringLiteral("no such tone")), 0);
    // Steps and distances agree inside a group.
    if (distance != 0)
        QCOMPARE(box.steppedValue(names.at(from), distance), names.at(to));
}

void TestLookupCombo::psList()
{
    PsListComboBox box;
    box.setPsList({"Grand", "Upright", "Rhodes"});
    // The list fills two columns: the number, right-aligned to four places and followed by a
    // colon, and the name.
    auto *model = qobject_cast<QStandardItemModel *>(box.model());
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->item(0, 0)->text(), QString("   0:"));
    QCOMPARE(model->item(1, 0)->text(), QString("   1:"));
    QCOMPARE(model->item(2, 0)->text(), QString("   2:"));
    // The number is only a label; it must not be selectable, or it could be chosen in place of a
    // name.
    QVERIFY(!(model->item(1, 0)->flags() & Qt::ItemIsSelectable));
    QCOMPARE(model->item(2, 1)->text(), QString("Rhodes"));
    // The box and its completer both have to use column 1. With column 0 the box would show
    // numbers and typing would search them.
    QCOMPARE(box.modelColumn(), 1);
    QCOMPARE(box.itemText(1), QString("Upright"));
    QVERIFY(box.isEditable());
    QCOMPARE(box.completer()->caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(box.completer()->completionMode(), QCompleter::PopupCompletion);
    QCOMPARE(box.completer()->completionColumn(), 1);

    box.setPsList({"Solo"}); // the list is replaced, not appended
    // The same model object is refilled, so the pointer taken before the second setPsList is still
    // good here.
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->item(0, 1)->text(), QString("Solo"));
}

void TestLookupCombo::obsoleteLookup()
{
    ObsoleteLookupComboBox box;
    QVERIFY(box.isEditable());
    QCOMPARE(box.insertPolicy(), QComboBox::NoInsert);
    // Unlike LookupComboBox, this box keeps a completer.
    QVERIFY(box.completer());
    QCOMPARE(box.completer()->caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(box.completer()->completionMode(), QCompleter::PopupCompletion);
    // The completer works on the box's own model, so its suggestions follow the items without a
    // second list.
    QCOMPARE(box.completer()->model(), box.model());
}


// A box nobody types into never makes its candidate list; the first typing does, in the font the
// box was given.
void TestLookupCombo::candidateListMadeOnFirstUse()
{
    LookupPage fixture;
    QFont font(QStringLiteral("Sans"), 15);
    // The list does not exist yet, so the box has to remember the font and apply it when the list
    // is made.
    fixture.box->applyFont(font);
    const auto popups = [&fixture] {
        // Searches the children rather than calling candidateView(), which would itself make the
        // list. Only views that are windows count, which leaves out the view of the ordinary
        // drop-down.
        const QList<QListView *> views = fixture.box->findChildren<QListView *>();
        return std::count_if(views.begin(), views.end(), [](QListView *view) { return view->isWindow(); });
    };
    QCOMPARE(popups(), 0);

    QVERIFY(fixture.focus());
    // "rg" stands in the middle of "Organ", so this also shows that matches need not be at the
    // start.
    type(fixture.box, "rg");
    QVERIFY(fixture.box->isCandidateListShown());
    QCOMPARE(popups(), 1);
    QCOMPARE(candidates(fixture.box), QStringList({"Organ"}));
    QCOMPARE(fixture.box->candidateView()->font().pointSize(), 15);
}

// Boxes given equal lists show one model; another list gets another, and a model goes once no
// box shows it. A box that keeps its own items never shares.
void TestLookupCombo::sameListsShareOneModel()
{
    // Held by pointer so that this box can be destroyed halfway through while the others stay.
    auto first = std::make_unique<LookupComboBox>();
    LookupComboBox second;
    LookupComboBox other;
    LookupComboBox own;
    // Called before the list is set, so that the box fills a model of its own even though its
    // names equal those of the first box.
    own.keepOwnItems();
    first->setItemList(kNames);
    second.setItemList({" Piano 1", "E.Piano 1 ", "Organ"}); // the same once trimmed
    other.setItemList({"Organ"});
    own.setItemList(kNames);

    QCOMPARE(first->model(), second.model());
    QCOMPARE(second.count(), 3);
    QCOMPARE(second.itemText(0), QString("Piano 1"));
    QVERIFY(other.model() != first->model());
    QVERIFY(own.model() != first->model());
    QCOMPARE(own.itemText(2), QString("Organ"));

    // Each box keeps its own current item on the shared list.
    first->setCurrentIndex(2);
    second.setCurrentIndex(1);
    QCOMPARE(first->currentText(), QString("Organ"));
    QCOMPARE(second.currentText(), QString("E.Piano 1"));

    // Watches the model without keeping it alive.
    QPointer<QAbstractItemModel> shared = second.model();
    first.reset();
    // Delivers pending deleteLater requests at once, so a model given up too early would already
    // be gone at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shared);
    // The second box was the last one on the old model. It now joins the model that the other box
    // already shows for the same list.
    second.setItemList({"Organ"});
    QCOMPARE(second.model(), other.model());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shared);
}

void TestLookupCombo::newListReportsLikeARefill_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<int>("current");

    QTest::newRow("the same list, current item kept") << kNames << kNames << 2;
    // "Organ" is item 2 of the first list and item 0 of the second, so its index changes while its
    // name stays.
    QTest::newRow("another list with the current item") << kNames << QStringList{"Organ", "Piano 1"} << 2;
    QTest::newRow("another list without it") << kNames << QStringList{"Strings", "Brass"} << 1;
    QTest::newRow("first item current") << kNames << kNames << 0;
    QTest::newRow("no current item") << kNames << QStringList{"Strings"} << -1;
}

// A box on a shared list reports its current item as a box that clears and refills its own.
void TestLookupCombo::newListReportsLikeARefill()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(int, current);

    EditorPartsComboBox plain;
    // LookupComboBox is editable by itself; the plain box is made so too, so that the two differ
    // only in where their items live.
    plain.setEditable(true);
    LookupComboBox lookup;
    // The expected indexes come from a real box that refills its own items instead of being
    // written down here, so the two boxes must agree in values, number and order of reports.
    const QList<int> refill = reportsOfNewList(&plain, first, second, current);
    QCOMPARE(reportsOfNewList(&lookup, first, second, current), refill);
    QCOMPARE(lookup.currentIndex(), plain.currentIndex());
    QCOMPARE(lookup.currentText(), plain.currentText());
}

TONALIS_TEST_MAIN(TestLookupCombo)
#include "tst_lookupcombo.moc"
