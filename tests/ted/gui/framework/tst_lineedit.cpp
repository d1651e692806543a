// Name fields and hidden parts on a small page against the simulated instrument: a name shown
// from its N elements, a finished edit reported as N values (one parameter message each) of
// which only the last is recorded, with the whole previous name as its old value; padding, cuts
// on focus changes, the instrument's character set and Latin-1 codes; the hidden holder.

#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>

#include <sk/source/ps/PsParameterNames.h>
#include <ted/gui/framework/controls/DataNameLineEdit.h>
#include <ted/gui/framework/controls/EditorPartsHidden.h>
#include <ted/gui/framework/controls/EditorPartsLineEdit.h>
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <tests/support/ParameterWrites.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace fixture;
using platform::instrument::SimulatedInstrument;

using enum kub::skpr::sysex::PsParam::Tone::Id;

namespace {

constexpr uint kName = TONE_TONE_NAME; // 16 elements, one character code each, default 32
// Every loop, padded literal and expected message count below relies on this matching the element
// count of kName.
constexpr int kLength = 16;

// Gives one number per UTF-16 unit, blanks included, so the result compares directly with
// NamePage::reports. A 16-character name gives 16 entries, and an "é" gives 233.
QList<int> codesOf(const QString &text)
{
    QList<int> codes;
    for (QChar c : text)
        codes << c.unicode();
    return codes;
}

// A page holding one name field (plain or data name) and a second field to take the focus.
struct NamePage {
    // The container is set on the page before the field is registered, and the observer is
    // connected last. Both fields get the page as parent, so the page deletes them.
    explicit NamePage(bool dataName)
        : container(liveContainer())
    {
        page.setPsDataContainer(container.get());
        field = dataName ? new DataNameLineEdit(&page) : new EditorPartsLineEdit(&page);
        other = new QLineEdit(&page);
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(field);
        layout->addWidget(other);
        // The field is registered under element 0 alone, yet it reads and reports all 16 elements
        // of the name.
        page.registerParts(field, kName, {}, 0);
        // Each report with the element it names and whether it is recorded.
        QObject::connect(field, &EditorPartsLineEdit::psDataChangeRequired, field, [this](const QString &value) {
            // The element and the undo flag are read while the signal is being emitted. Once the
            // edit is over the field is back at element 0 and no longer undoable, so reading them
            // later would lose both.
            reports << value.toInt();
            elements << field->property("PSINDEX").toInt();
            undoable << field->isUndoable();
        });
    }

    // Writes all 16 elements, with 32 after the end of the name, so nothing of a longer earlier
    // name remains. Characters past the sixteenth are ignored. The reload then brings the values
    // into the field.
    void store(const QString &name)
    {
        for (int i = 0; i < kLength; ++i)
            container->setValue(i < name.size() ? name.at(i).unicode() : 32, kName, {}, uint(i), false);
        page.reloadAllParts();
    }

    // Each element comes back as a decimal string, "84" for 'T', and is turned into a character
    // again. Trailing blanks stay, so the result has 16 characters and is compared with padded
    // literals.
    QString storedName()
    {
        QString name;
        for (int i = 0; i < kLength; ++i)
            name += QChar(container->valueString(kName, {}, uint(i)).toInt());
        return name;
    }

    // The window must be active before a widget in it can hold the focus. A false result means
    // that activation timed out or the focus was refused, and callers have to check it because the
    // edits depend on focus changes.
    bool showAndFocus()
    {
        page.show();
        if (!QTest::qWaitForWindowActive(&page))
            return false;
        field->setFocus();
        return field->hasFocus();
    }

    // Declared before the page because members are destroyed in reverse order: the page holds a
    // plain pointer to the container and must go first.
    std::unique_ptr<PsDataContainer> container;
    FixturePage page;
    EditorPartsLineEdit *field;
    QLineEdit *other;
    // These three lists run in parallel: entry i of each describes the same report.
    QList<int> reports;
    QList<int> elements;
    QList<bool> undoable;
};

// Types like a keyboard, characters beyond ASCII included.
void typeText(QWidget *widget, const QString &text)
{
    // QTest's char overload maps ASCII to key codes. Other characters go as an unknown key that
    // carries its text, which is what a line edit inserts.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The elements 0 to 15 in the order in which a finished edit has to report them.
QList<int> elementRange()
{
    QList<int> all;
    for (int i = 0; i < kLength; ++i)
        all << i;
    return all;
}

// The name the simulated instrument holds for the pages' tone (Work tone 2).
QString instrumentName(SimulatedInstrument &instrument)
{
    QString name;
    for (int i = 0; i < kLength; ++i)
        name += QChar(instrument.value(PS::Tone, PS::Work, 2, int(kName), {}, i));
    return name;
}

// The expected undo flags of one edit: false for elements 0 to 14 and true for 15, so that 16
// reports leave a single undo step.
QList<bool> lastOnly()
{
    QList<bool> flags(kLength, false);
    flags.last() = true;
    return flags;
}

} // namespace

// One simulated instrument serves all tests and keeps its message log between them.
// takeParameterWrites empties the log, so a test calls it before the step whose messages it
// counts.
class TestLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void showsStoredName_data();
    void showsStoredName();
    void typedName_data();
    void typedName();
    void unchangedFieldReportsNothing();
    void variantTextReportsAtOnce();
    void oneUndoStepWithThePreviousName();
    void nameWrittenWhole();
    void unboundFieldShowsNothing();
    void noDefaultAction();

    void hiddenPart();
    void boundHiddenPart();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
};

void TestLineEdit::initTestCase()
{
    // The instrument has to exist before the communicator is asked for its connection. If the
    // check fails here, Qt Test runs none of the test functions.
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(kub::skpr::comm::KeyboardCommunicator::instance()->isConnected());
}

void TestLineEdit::showsStoredName_data()
{
    QTest::addColumn<bool>("dataName");
    QTest::addColumn<QList<int>>("codes"); // elements 0.. ; the rest keep their default, a space
    QTest::addColumn<QString>("shown");

    // The inner blank at element 4 stays; only the ten blanks after element 5 are dropped.
    QTest::newRow("trailing blanks dropped") << true << codesOf(QStringLiteral("TONE 1")) << "TONE 1";
    // No element is written, so all 16 hold the default 32 and the field shows an empty text.
    QTest::newRow("nothing stored") << true << QList<int>{} << "";
    // 65 + 256 is 321, or 0x141; its low byte 0x41 is 'A'.
    QTest::newRow("low 8 bits of the code") << false << QList<int>{65 + 256, 66} << "AB";
    // The code of "é" is 233, beyond ASCII: the plain field shows it, while the data name field in
    // the next row shows an underscore in its place.
    QTest::newRow("Latin-1 code") << false << codesOf(QStringLiteral("Caf\u00e9")) << "Caf\u00e9";
    QTest::newRow("Latin-1 code in a data name") << true << codesOf(QStringLiteral("Caf\u00e9")) << "Caf_";
}

void TestLineEdit::showsStoredName()
{
    QFETCH(bool, dataName);
    QFETCH(QList<int>, codes);
    QFETCH(QString, shown);

    NamePage p(dataName);
    // Only the listed elements are written. The field learns of them through the reload below, not
    // from the container by itself.
    for (int i = 0; i < codes.size(); ++i)
        p.container->setValue(uint(codes.at(i)), kName, {}, uint(i), false);
    p.page.reloadAllParts();
    QCOMPARE(p.field->text(), shown);
    QCOMPARE(p.field->valueString(), shown);
    // Reading 16 elements must leave the field at element 0, and showing a name must not count as
    // an edit.
    QCOMPARE(p.field->property("PSINDEX").toInt(), 0);
    QCOMPARE(p.reports, QList<int>{});
}

void TestLineEdit::typedName_data()
{
    QTest::addColumn<bool>("dataName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byReturn"); // else the focus moves on
    QTest::addColumn<QString>("name");  // the 16 characters reported and stored
    QTest::addColumn<QString>("shown");

    // The typed text has 9 characters. The "é" becomes an underscore and 7 blanks fill the name up
    // to 16.
    QTest::newRow("replaced character, padded") << true << QStringLiteral("My Tone \u00e9") << true
                                                << QStringLiteral("My Tone _       ") << "My Tone _";
    // Q, R, S and T do not fit into 16 elements and are lost. The next row expects the same result
    // when the edit ends with Return.
    QTest::newRow("20 characters cut on focus out") << true << "ABCDEFGHIJKLMNOPQRST" << false
                                                    << "ABCDEFGHIJKLMNOP" << "ABCDEFGHIJKLMNOP";
    QTest::newRow("20 characters cut on Return") << true << "ABCDEFGHIJKLMNOPQRST" << true << "ABCDEFGHIJKLMNOP"
                                                 << "ABCDEFGHIJKLMNOP";
    QTest::newRow("exactly full") << true << "0123456789abcdef" << true << "0123456789abcdef"
                                  << "0123456789abcdef";
    // Blanks on both sides go first, which leaves 3 characters; then 13 blanks are added behind
    // them. The field shows the trimmed text.
    QTest::newRow("blanks around trimmed") << true << "  Pad  " << false << "Pad             " << "Pad";
    // The plain field passes 233 on unchanged and pads the 4 characters with 12 blanks.
    QTest::newRow("plain field keeps Latin-1") << false << QStringLiteral("Caf\u00e9") << true
                                               << QStringLiteral("Caf\u00e9            ") << QStringLiteral("Caf\u00e9");
}

void TestLineEdit::typedName()
{
    QFETCH(bool, dataName);
    QFETCH(QString, typed);
    QFETCH(bool, byReturn);
    QFETCH(QString, name);
    QFETCH(QString, shown);

    NamePage p(dataName);
    p.store(QStringLiteral("TONE 1"));
    QVERIFY(p.showAndFocus());
    // Discards whatever the set-up has sent, so that the 16 messages counted below belong to the
    // edit alone.
    takeParameterWrites(*instrument_);
    const int undoBefore = int(p.page.undoBuffer()->items().size());

    // Clearing first makes the typed text replace "TONE 1" instead of joining it.
    p.field->clear();
    typeText(p.field, typed);
    if (byReturn)
        QTest::keyClick(p.field, Qt::Key_Return);
    else
        p.other->setFocus();

    QCOMPARE(p.reports, codesOf(name));
    QCOMPARE(p.elements, elementRange());
    QCOMPARE(p.undoable, lastOnly());
    // After the last element the field must be back at element 0 with its undo flag off; otherwise
    // a later report would name the wrong element or be recorded by mistake.
    QCOMPARE(p.field->property("PSINDEX").toInt(), 0);
    QVERIFY(!p.field->isUndoable());
    QCOMPARE(p.field->text(), shown);
    QCOMPARE(p.storedName(), name);
    // The 16 reports add one undo step, not 16.
    QCOMPARE(p.page.undoBuffer()->items().size(), undoBefore + 1);

    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // One message per element is expected, in element order, blanks included.
    QCOMPARE(writes.size(), kLength);
    for (int i = 0; i < kLength; ++i) {
        QCOMPARE(writes.at(i).psId, int(kName));
        QCOMPARE(writes.at(i).index, i);
        // A code past the 7-bit field goes as the protocol packs it; the container keeps it whole.
        if (name.at(i).unicode() < 128)
            QCOMPARE(writes.at(i).value, int(name.at(i).unicode()));
    }
}

void TestLineEdit::unchangedFieldReportsNothing()
{
    NamePage p(true);
    p.store(QStringLiteral("TONE 1"));
    QVERIFY(p.showAndFocus());
    // Takes the focus away so that the text set next arrives while the field is not being edited.
    p.other->setFocus();
    // A long text put in by the program is cut when the field gains the focus, and not reported.
    p.field->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    p.field->setFocus();
    QCOMPARE(p.field->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    // Return finishes an edit, but nothing has been typed since the text was set, so there is
    // nothing to report.
    QTest::keyClick(p.field, Qt::Key_Return);
    // A name shown from the container is no edit either.
    p.store(QStringLiteral("Other"));
    p.other->setFocus();
    QCOMPARE(p.reports, QList<int>{});
    // The one item is what the buffer holds without any edit; a recorded change would make it two.
    QCOMPARE(p.page.undoBuffer()->items().size(), 1);
}

void TestLineEdit::variantTextReportsAtOnce()
{
    NamePage p(true);
    // Going through the mixin calls its setValue for a QVariant. A number is no name and causes no
    // report; a string counts as a finished edit at once, without focus or keys.
    static_cast<EditorPartsMixin *>(p.field)->setValue(QVariant(5));
    QCOMPARE(p.reports, QList<int>{});
    static_cast<EditorPartsMixin *>(p.field)->setValue(QVariant(QStringLiteral("Grand Piano")));
    QCOMPARE(p.reports, codesOf(QStringLiteral("Grand Piano     ")));
    QCOMPARE(p.undoable, lastOnly());
    QCOMPARE(p.storedName(), QStringLiteral("Grand Piano     "));
    // lastValue holds the last reported element, here the blank that pads position 15, and not the
    // name. The old name for the undo step therefore cannot come from it.
    QCOMPARE(p.field->lastValue, QStringLiteral("32"));
    takeParameterWrites(*instrument_);
}

void TestLineEdit::oneUndoStepWithThePreviousName()
{
    NamePage p(true);
    p.store(QStringLiteral("TONE 1"));
    const int undoBefore = int(p.page.undoBuffer()->items().size());
    static_cast<EditorPartsMixin *>(p.field)->setValue(QVariant(QStringLiteral("Bright")));
    // This refers to the live list, so the size checked next includes the edit above.
    const auto &items = p.page.undoBuffer()->items();
    QCOMPARE(items.size(), undoBefore + 1);
    // The cast gives null for any other kind of undo item, and the check below stops the test
    // before the pointer is used.
    auto *item = dynamic_cast<EditorPartsUndoBufferItem *>(items.last().get());
    QVERIFY(item);
    QCOMPARE(item->entries().size(), 1);
    QCOMPARE(item->entries().first().part, static_cast<EditorPartsMixin *>(p.field));
    // Both values are whole padded names of 16 characters, although the edit was reported element
    // by element.
    QCOMPARE(item->entries().first().oldValue, QStringLiteral("TONE 1          "));
    QCOMPARE(item->entries().first().newValue, QStringLiteral("Bright          "));
    // Removes the messages of the edit so that the count after the undo is the undo's own.
    takeParameterWrites(*instrument_);
    QCOMPARE(instrumentName(*instrument_), QStringLiteral("Bright          "));

    // One undo brings the whole previous name back, here and on the instrument; a redo the new one.
    p.page.undoCurrentData();
    QCOMPARE(p.storedName(), QStringLiteral("TONE 1          "));
    QCOMPARE(p.field->text(), QStringLiteral("TONE 1"));
    // All 16 elements are sent again, even though both names have 6 characters and elements 6 to
    // 15 hold blanks before and after.
    QCOMPARE(takeParameterWrites(*instrument_).size(), kLength);
    QCOMPARE(instrumentName(*instrument_), QStringLiteral("TONE 1          "));

    p.page.redoCurrentData();
    QCOMPARE(p.storedName(), QStringLiteral("Bright          "));
    QCOMPARE(takeParameterWrites(*instrument_).size(), kLength);
    QCOMPARE(instrumentName(*instrument_), QStringLiteral("Bright          "));
}

void TestLineEdit::nameWrittenWhole()
{
    // The way back from an undo entry: the whole name, padded, one message per element.
    NamePage p(true);
    p.store(QStringLiteral("Bright"));
    takeParameterWrites(*instrument_);
    // Writes to the container directly, without a report from the field, and does the padding
    // itself: 6 characters are given and 16 are stored.
    p.field->setValueToPsData(p.container.get(), QStringLiteral("TONE 1"));
    QCOMPARE(p.storedName(), QStringLiteral("TONE 1          "));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), kLength);
    // Element 5 is the "1" of "TONE 1", code 49; element 15 is padding.
    QCOMPARE(writes.at(5).index, 5);
    QCOMPARE(writes.at(5).value, int('1'));
    QCOMPARE(writes.at(15).value, 32);
    for (int i = 0; i < kLength; ++i)
        QCOMPARE(instrument_->value(PS::Tone, PS::Work, 2, int(kName), {}, i),
                 int(QStringLiteral("TONE 1          ").at(i).unicode()));

    // Longer texts lose what does not fit.
    p.field->setValueToPsData(p.container.get(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QCOMPARE(p.storedName(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    // The four characters cut off cause no messages of their own, so the count stays at 16.
    QCOMPARE(takeParameterWrites(*instrument_).size(), kLength);
}

void TestLineEdit::unboundFieldShowsNothing()
{
    auto container = liveContainer();
    FixturePage page;
    page.setPsDataContainer(container.get());
    // Declared after the page, so it is destroyed first and leaves its parent's child list; in the
    // other order the page would try to delete an object on the stack.
    DataNameLineEdit field(&page);
    // The field knows its parameter but was never registered with the page. It then gives an empty
    // text instead of reading elements.
    field.setParameterAttrib(&kub::skpr::sysex::PsGetParameterAttrib(PS::Tone, kName));
    QCOMPARE(field.valueFromPsData(container.get()), QString());
}

void TestLineEdit::noDefaultAction()
{
    NamePage p(true);
    QVERIFY(!p.field->hasDefaultAction());
    QVERIFY(p.field->partsMenu.actions().isEmpty());
    // Names have no numeric order: the distance between two is 0, and a step returns the name
    // unchanged.
    QCOMPARE(p.field->valueDistance(QStringLiteral("A"), QStringLiteral("B")), 0);
    QCOMPARE(p.field->steppedValue(QStringLiteral("A"), 3), QStringLiteral("A"));
}

void TestLineEdit::hiddenPart()
{
    QWidget form;
    auto *hidden = new EditorPartsHidden(&form);
    form.show();
    // Showing a parent also shows its children unless they were hidden explicitly, so the part has
    // to hide itself.
    QVERIFY(!hidden->isVisible());
    QCOMPARE(hidden->widget(), hidden);

    QSignalSpy spy(hidden, SIGNAL(psDataChangeRequired(QString)));
    // setData is the reporting way in: it stores the value, updates lastValue and emits once. Both
    // setValue calls below only store.
    hidden->setData(QStringLiteral("abc"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("abc"));
    QCOMPARE(hidden->valueString(), QStringLiteral("abc"));
    QCOMPARE(hidden->lastValue, QStringLiteral("abc"));

    // Shown values are held without a report.
    hidden->setValue(QStringLiteral("x"));
    static_cast<EditorPartsMixin *>(hidden)->setValue(QVariant(12));
    QCOMPARE(hidden->valueString(), QStringLiteral("12"));
    QCOMPARE(spy.size(), 1);
    // Even values that look like numbers have no distance and do not step.
    QCOMPARE(hidden->valueDistance(QStringLiteral("1"), QStringLiteral("5")), 0);
    QCOMPARE(hidden->steppedValue(QStringLiteral("1"), 4), QStringLiteral("1"));
}

void TestLineEdit::boundHiddenPart()
{
    auto container = liveContainer();
    FixturePage page;
    page.setPsDataContainer(container.get());
    auto *hidden = new EditorPartsHidden(&page);
    page.registerParts(hidden, kLevel, {}, 0);
    page.reloadAllParts();
    QCOMPARE(hidden->valueString(), QStringLiteral("100"));
    takeParameterWrites(*instrument_);
    const int undoBefore = int(page.undoBuffer()->items().size());

    // On a registered part the one report reaches the container, the instrument and the undo
    // buffer.
    hidden->setData(QStringLiteral("33"));
    QCOMPARE(container->valueString(kLevel, {}, 0), QStringLiteral("33"));
    const QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    // The level is a single value, so one message goes out, where a name needs 16.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.first().psId, int(kLevel));
    QCOMPARE(writes.first().value, 33);
    QCOMPARE(page.undoBuffer()->items().size(), undoBefore + 1);
}

// The test class is declared in a source file, so its moc code has to be included here, after the
// declaration.
TONALIS_TEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
