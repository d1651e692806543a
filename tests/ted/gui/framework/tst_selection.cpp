// The area selection dialog and the parameter-set file list of the editor forms.

#include <tests/support/TestMain.h>

#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/form/PsListTreeWidget.h>
#include <ted/gui/framework/form/PsSelectionDialog.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using kub::ted::gui::PsListTreeWidget;
using kub::ted::gui::PsSelectionDialog;
using kub::ted::gui::SimpleFader;
namespace PS = kub::skpr::sysex::PS;

namespace {

// The dialog's parts, found by the names its form gives them.
struct DialogParts {
    // findChild gives null when no child has both this type and this object name, so renaming a
    // widget in the form makes a pointer null instead of failing here.
    explicit DialogParts(PsSelectionDialog &dialog)
        : category(dialog.findChild<QLineEdit *>(QStringLiteral("category"))),
          memType(dialog.findChild<QComboBox *>(QStringLiteral("memType"))),
          number(dialog.findChild<SimpleFader *>(QStringLiteral("number"))),
          buttons(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
    {
    }
    // Tells whether the four lookups succeeded. Ask before using the pointers, since ok() and
    // cancel() go through buttons without a check.
    bool complete() const { return category && memType && number && buttons; }
    QPushButton *ok() const { return buttons->button(QDialogButtonBox::Ok); }
    QPushButton *cancel() const { return buttons->button(QDialogButtonBox::Cancel); }

    QLineEdit *category;
    QComboBox *memType;
    SimpleFader *number;
    QDialogButtonBox *buttons;
};

// Collects the second column of the rows that aren't hidden, in row order, so a comparison with
// the result checks the order as well as the names.
QStringList visibleNames(const PsListTreeWidget &list)
{
    QStringList names;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (!list.topLevelItem(i)->isHidden())
            names << list.topLevelItem(i)->text(1);
    return names;
}

// Both columns must carry exactly a solid yellow brush. The text colour is not looked at.
bool isYellow(const QTreeWidgetItem *row)
{
    for (int column = 0; column < 2; ++column)
        if (row->background(column) != QBrush(Qt::yellow, Qt::SolidPattern))
            return false;
    return true;
}

// The look a row has before anything highlights it.
bool isPlain(const QTreeWidgetItem *row)
{
    // An item without a brush of its own returns a default QBrush, whose style is NoBrush. A row
    // painted white on purpose would therefore not count as plain.
    for (int column = 0; column < 2; ++column)
        if (row->background(column).style() != Qt::NoBrush || row->foreground(column).style() != Qt::NoBrush)
            return false;
    return true;
}

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void dialogShowsCategoryAndMemoryTypes();
    // QtTest calls the function of the same name without _data once for each row added here.
    // QFETCH there must use the column names and types declared here.
    void numberRangePerMemoryType_data();
    void numberRangePerMemoryType();
    void selectorChangeResetsNumber();
    void okReportsChoice_data();
    void okReportsChoice();
    void cancelLeavesChoiceUnset();

    void filterIgnoresCase_data();
    void filterIgnoresCase();
    void setListNumbersAndMarks();
    void positionColumnWidth_data();
    void positionColumnWidth();
    void highlightByName();
    void draggingDoesNotExtendSelection();
};

void TestSelection::dialogShowsCategoryAndMemoryTypes()
{
    PsSelectionDialog dialog(PS::Tone);
    DialogParts parts(dialog);
    // QVERIFY returns from the test on failure, so a missing widget ends it here instead of
    // crashing on a null pointer below.
    QVERIFY(parts.complete());
    QCOMPARE(parts.category->text(), QStringLiteral("Tone"));
    QVERIFY(parts.category->isReadOnly());
    // The selector's index is the memory type.
    QStringList entries;
    for (int i = 0; i < parts.memType->count(); ++i)
        entries << parts.memType->itemText(i);
    QCOMPARE(entries, QStringList({"Preset", "User", "Preset2", "Work"}));
    // A new Tone dialog starts on the first entry with number 0, and its range is already set
    // before anyone touches the selector.
    QCOMPARE(parts.memType->currentIndex(), int(PS::Preset));
    QCOMPARE(parts.number->value(), quint64(0));
    // Numbers count from 0, so a maximum of 369 means 370 areas.
    QCOMPARE(parts.number->maximum(), quint64(369));
}

void TestSelection::numberRangePerMemoryType_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("memType");
    QTest::addColumn<quint64>("maximum");
    QTest::addColumn<bool>("okEnabled");
    QTest::newRow("Tone Preset") << int(PS::Tone) << int(PS::Preset) << quint64(369) << true;
    QTest::newRow("Tone User") << int(PS::Tone) << int(PS::User) << quint64(349) << true;
    QTest::newRow("Tone Preset2") << int(PS::Tone) << int(PS::Preset2) << quint64(159) << true;
    QTest::newRow("Tone Work") << int(PS::Tone) << int(PS::Work) << quint64(15) << true;
    // One area and no area both give a maximum of 0. Only the state of OK tells them apart, which
    // is why the rows below expect false.
    QTest::newRow("one area allows only 0") << int(PS::Setup) << int(PS::Preset) << quint64(0) << true;
    QTest::newRow("Piano has no User areas") << int(PS::Piano) << int(PS::User) << quint64(0) << false;
    QTest::newRow("Drum has no Preset2 areas") << int(PS::Drum) << int(PS::Preset2) << quint64(0) << false;
    QTest::newRow("Patch has no Preset areas") << int(PS::Patch) << int(PS::Preset) << quint64(0) << false;
}

void TestSelection::numberRangePerMemoryType()
{
    QFETCH(int, category);
    QFETCH(int, memType);
    QFETCH(quint64, maximum);
    QFETCH(bool, okEnabled);
    PsSelectionDialog dialog(category);
    DialogParts parts(dialog);
    // QComboBox emits no change when the index is already the current one. A row that picks the
    // starting entry thus checks the range and the OK state as the constructor left them.
    parts.memType->setCurrentIndex(memType);
    QCOMPARE(parts.number->maximum(), maximum);
    QCOMPARE(parts.number->value(), quint64(0));
    QCOMPARE(parts.ok()->isEnabled(), okEnabled);
    // Typing past the end stops at the last area.
    parts.number->setValue(maximum + 5);
    // For Tone Preset 374 becomes 369. For a memory type without areas 5 becomes 0.
    QCOMPARE(parts.number->value(), maximum);
}

void TestSelection::selectorChangeResetsNumber()
{
    PsSelectionDialog dialog(PS::Tone);
    DialogParts parts(dialog);
    // 200 also fits the User range, which ends at 349. Mere limiting to the new range would keep
    // it, so the 0 expected below proves a real reset.
    parts.number->setValue(200);
    parts.memType->setCurrentIndex(PS::User);
    QCOMPARE(parts.number->value(), quint64(0));
    // Again a value the next range allows: 12 lies within Preset2's 0 to 159.
    parts.number->setValue(12);
    parts.memType->setCurrentIndex(PS::Preset2);
    QCOMPARE(parts.number->value(), quint64(0));
    // Leaving a memory type without areas enables OK again.
    PsSelectionDialog piano(PS::Piano);
    DialogParts pianoParts(piano);
    pianoParts.memType->setCurrentIndex(PS::Work);
    QVERIFY(!pianoParts.ok()->isEnabled());
    pianoParts.memType->setCurrentIndex(PS::Preset);
    QVERIFY(pianoParts.ok()->isEnabled());
    // The range comes back together with OK: 12 Piano presets, numbered 0 to 11.
    QCOMPARE(pianoParts.number->maximum(), quint64(11));
}

void TestSelection::okReportsChoice_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("memType");
    QTest::addColumn<quint64>("number");
    QTest::newRow("Tone User 3") << int(PS::Tone) << int(PS::User) << quint64(3);
    // 15 is the last Work area, so the upper end of a range must be selectable too.
    QTest::newRow("Tone Work 15") << int(PS::Tone) << int(PS::Work) << quint64(15);
    QTest::newRow("LayerTone Preset2 149") << int(PS::LayerTone) << int(PS::Preset2) << quint64(149);
    // Preset and 0 are what the Tone dialog above starts with. Accepting such values untouched
    // must still fill in the result fields.
    QTest::newRow("Drum Preset 0") << int(PS::Drum) << int(PS::Preset) << quint64(0);
}

void TestSelection::okReportsChoice()
{
    QFETCH(int, category);
    QFETCH(int, memType);
    QFETCH(quint64, number);
    PsSelectionDialog dialog(category);
    DialogParts parts(dialog);
    // The spy has to be connected before the click, because the signal is emitted during it.
    QSignalSpy accepted(&dialog, SIGNAL(accepted()));
    // Shown first so that the visibility check at the end means something: a dialog that was never
    // shown is not visible either.
    dialog.show();
    // Memory type before number, since changing the type sets the number back to 0.
    parts.memType->setCurrentIndex(memType);
    parts.number->setValue(number);
    // click() does nothing on a disabled button, so each row must name a memory type that has
    // areas.
    parts.ok()->click();
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedCategory, category);
    QCOMPARE(dialog.selectedMemType, memType);
    // The fader works in quint64 and the dialog reports an int, and QCOMPARE wants the same type
    // on both sides.
    QCOMPARE(dialog.selectedNumber, int(number));
    QVERIFY(!dialog.isVisible());
}

void TestSelection::cancelLeavesChoiceUnset()
{
    PsSelectionDialog dialog(PS::Tone);
    DialogParts parts(dialog);
    dialog.show();
    parts.memType->setCurrentIndex(PS::User);
    // User and 7 differ from the starting values, so a dialog that copied its controls on every
    // change would be caught below.
    parts.number->setValue(7);
    parts.cancel()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // -1 is neither a category, a memory type nor a number here, so a caller can tell that nothing
    // was chosen.
    QCOMPARE(dialog.selectedCategory, -1);
    QCOMPARE(dialog.selectedMemType, -1);
    QCOMPARE(dialog.selectedNumber, -1);
    QVERIFY(!dialog.isVisible());
}

void TestSelection::filterIgnoresCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    // The text may stand anywhere in the name, as in the middle of GrandPiano, and the matches
    // keep their list order.
    QTest::newRow("pIa") << "pIa" << QStringList({"Piano1", "GrandPiano"});
    QTest::newRow("upper case") << "ORG" << QStringList({"Organ"});
    QTest::newRow("no match") << "harp" << QStringList();
    QTest::newRow("empty shows all") << "" << QStringList({"Piano1", "Organ", "GrandPiano", "//NA"});
    QTest::newRow("slashes") << "//" << QStringList({"//NA"});
}

void TestSelection::filterIgnoresCase()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    PsListTreeWidget list;
    list.setList({"Piano1", "Organ", "GrandPiano", "//NA"}, {{"Organ", true}});
    // No name contains an x, so this hides all four rows. The next call has to show its matches
    // again.
    list.changeItemVisibleByName(QStringLiteral("x")); // a filter before is replaced, not narrowed
    list.changeItemVisibleByName(text);
    QCOMPARE(visibleNames(list), shown);
    // The filter leaves the highlight alone.
    QVERIFY(isYellow(list.topLevelItem(1)));
    QVERIFY(isPlain(list.topLevelItem(0)));
}

void TestSelection::setListNumbersAndMarks()
{
    PsListTreeWidget list;
    // Checked before any setList, so the fixed column order comes from the constructor.
    QVERIFY(!list.header()->sectionsMovable());
    // A first list of two rows, to show that the next call replaces it: 4 rows are expected, not
    // 6.
    list.setList({"A", "B"}, {});
    // Three special cases in one call: a name that occurs twice, a mark that is false, and a mark
    // for a name not in the list.
    list.setList({"Grand", "Bright", "Mellow", "Grand"}, {{"Bright", true}, {"Mellow", false}, {"Nowhere", true}});
    QCOMPARE(list.topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // The first column shows the row's position, counted from 0.
        QCOMPARE(list.topLevelItem(i)->text(0), QString::number(i));
        QCOMPARE(list.topLevelItem(i)->data(0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    }
    // The second Grand keeps a row of its own; equal names are not merged.
    QCOMPARE(list.topLevelItem(3)->text(1), QStringLiteral("Grand"));
    QVERIFY(isPlain(list.topLevelItem(0)));
    QVERIFY(isYellow(list.topLevelItem(1)));
    QVERIFY(isPlain(list.topLevelItem(2))); // marked false: the plain look
    QCOMPARE(list.header()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(list.header()->sectionResizeMode(1), QHeaderView::Interactive);
}

void TestSelection::positionColumnWidth_data()
{
    QTest::addColumn<int>("count");
    // The expected width of the position column, measured in digits 8 of the list's font.
    QTest::addColumn<int>("eights");
    QTest::newRow("no names") << 0 << 2;
    QTest::newRow("9 names") << 9 << 2;
    // The width follows the count, not the last position: one 8 per digit of the count and one to
    // spare. Ten names give 2 + 1 = 3, although the last position, 9, has one digit. An empty list
    // counts as one digit.
    QTest::newRow("10 names") << 10 << 3;
    QTest::newRow("100 names") << 100 << 4;
    QTest::newRow("370 names") << 370 << 4;
}

void TestSelection::positionColumnWidth()
{
    QFETCH(int, count);
    QFETCH(int, eights);
    PsListTreeWidget list;
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Tone %1").arg(i);
    list.setList(names, {});
    // Measured with the list's own font, so the test holds whatever font the platform uses.
    QCOMPARE(list.columnWidth(0), eights * list.fontMetrics().horizontalAdvance(QLatin1Char('8')));
}

void TestSelection::highlightByName()
{
    PsListTreeWidget list;
    // Two equal names, one that differs only in case, and one already marked through setList.
    list.setList({"Grand", "Organ", "Grand", "grand"}, {{"Organ", true}});
    list.setItemHighlightedByName(QStringLiteral("Grand"), true);
    QVERIFY(isYellow(list.topLevelItem(0)));
    QVERIFY(isYellow(list.topLevelItem(2)));
    QVERIFY(isPlain(list.topLevelItem(3))); // names compare exactly
    // A name that no row has must pass without touching the other rows.
    list.setItemHighlightedByName(QStringLiteral("Nowhere"), true);
    list.setItemHighlightedByName(QStringLiteral("Organ"), false);
    QVERIFY(isPlain(list.topLevelItem(1)));
    // Taking the mark off Organ leaves the marks on Grand as they were.
    QVERIFY(isYellow(list.topLevelItem(0)));
    // A reset row looks like a new one, also after its text colour was changed.
    list.topLevelItem(0)->setForeground(1, QBrush(Qt::red));
    list.setItemHighlightedByName(QStringLiteral("Grand"), false);
    QVERIFY(isPlain(list.topLevelItem(0)));
    // The reset reaches both rows of that name, just as the highlighting did.
    QVERIFY(isPlain(list.topLevelItem(2)));
}

void TestSelection::draggingDoesNotExtendSelection()
{
    PsListTreeWidget list;
    // In this mode a plain QTreeWidget selects the rows a drag passes over, so the test would fail
    // without the widget's own handling.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setList({"A", "B", "C", "D"}, {});
    list.resize(300, 200);
    list.show();
    // The row rectangles read below need a window that is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Item views get their mouse events through the viewport, and visualItemRect answers in its
    // coordinates.
    QWidget *viewport = list.viewport();
    const QPoint first = list.visualItemRect(list.topLevelItem(0)).center();
    const QPoint last = list.visualItemRect(list.topLevelItem(3)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, first);
    // Built by hand to state the buttons exactly: a move changes no button, hence NoButton, while
    // LeftButton is still held, which makes it a drag.
    QMouseEvent move(QEvent::MouseMove, last, viewport->mapToGlobal(last), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, last);
    // The press selected A. Moving to D and releasing there must add none of the rows between.
    QCOMPARE(list.selectedItems(), QList<QTreeWidgetItem *>({list.topLevelItem(0)}));
}

TONALIS_TEST_MAIN(TestSelection)
#include "tst_selection.moc"
