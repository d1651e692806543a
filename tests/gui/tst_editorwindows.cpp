// The editors' utility windows: error log, log viewer, unsaved-file check and progress window.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/TestMain.h>

#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/data/HeavyProcessMessenger.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/byteimage/PsByteImage.h>
#include <ted/gui/framework/windows/ErrorLogForm.h>
#include <ted/gui/framework/windows/LogForm.h>
#include <ted/gui/framework/windows/ProgressBarForm.h>
#include <ted/gui/framework/windows/UnsavedFileCheckForm.h>
#include <ted/gui/framework/windows/WaitingWindowApplyHook.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <limits>
#include <memory>

using namespace kub;
using skpr::gui::MessageDialog;
using skpr::gui::WaitingNotifierWindow;
namespace PS = skpr::sysex::PS;
using skpr::sysex::PS::Category;
using ted::data::HeavyProcessMessenger;
using ted::gui::ErrorLogForm;
using ted::gui::LogForm;
using ted::gui::ProgressBarForm;
using ted::gui::UnsavedFileCheckForm;

using Files = QList<UnsavedFileCheckForm::File>;

namespace {

// The lookup needs both the object name and the type to match, so renaming a widget in a form, or
// changing its class, trips the assertion here instead of failing later in a test body.
template <typename T>
T *child(QWidget *widget, const char *name)
{
    T *found = widget->findChild<T *>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

// The press and release go straight to the button and are handled before this returns, so callers
// compare results on the very next line. The form need not be on screen: errorLogCopy() clicks in
// a form it does not show.
void click(QWidget *widget, const char *buttonName)
{
    QTest::mouseClick(child<QAbstractButton>(widget, buttonName), Qt::LeftButton);
}

// Reads the hidden flag that the filter sets on an item, not whether the row is scrolled into
// view, so it also works while the form is not shown. The texts keep the order of the list.
QStringList visibleRows(QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isHidden())
            rows << list->item(i)->text();
    }
    return rows;
}

// Collects every check box below the dialog, so the tests rely on the file boxes being the
// dialog's only ones and on their order matching the files given to setFiles(). It searches anew
// at each call because setFiles() replaces the boxes; a list kept across that call would hold
// dangling pointers.
QList<QCheckBox *> boxes(UnsavedFileCheckForm &dialog)
{
    return dialog.findChildren<QCheckBox *>();
}

// The states come in file order, which lets a test compare them with one literal list such as
// {true, false, true}.
QList<bool> checkStates(UnsavedFileCheckForm &dialog)
{
    QList<bool> states;
    for (const QCheckBox *box : boxes(dialog))
        states << box->isChecked();
    return states;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, and Qt Test runs that slot
// once per row, with init() before each run. Most tests build a form of their own, so no rows or
// check marks carry over; errorLogIsOneHiddenWindow() is the exception, as it looks at the window
// shared by the process.
class TestEditorWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void errorLogCopy_data();
    void errorLogCopy();
    void errorLogClearKeepsTheWindowOpen();
    void errorLogIsOneHiddenWindow();

    void logFilter_data();
    void logFilter();
    void logFilterFollowsEditsBehaviourAndNewRows();
    void logHexRows_data();
    void logHexRows();
    void logFollowsNewRowsOnlyWhenAsked_data();
    void logFollowsNewRowsOnlyWhenAsked();
    void logClearRemovesHiddenRows();
    void logFontIsFixedPitch();

    void unsavedFileNames();
    void unsavedFileButtons_data();
    void unsavedFileButtons();
    void unsavedFilesReplaced();
    void unsavedFileDialogEnds_data();
    void unsavedFileDialogEnds();

    void progressStartsAt24();
    void progressFraction_data();
    void progressFraction();
    void progressCancel_data();
    void progressCancel();
    void progressNotCancelable();
    void messengerCancel();

    void appliesTurnTheEventLoopWhileTheWaitingWindowShows_data();
    void appliesTurnTheEventLoopWhileTheWaitingWindowShows();

private:
    // Shared with MessageDialog, which hands it the message boxes a form would show. A test sets
    // its answer function beforehand and reads the recorded boxes afterwards.
    std::shared_ptr<ScriptedPresenter> presenter_;
};

// A fresh presenter for each table row starts with no recorded boxes and no answer left over.
// progressCancel() depends on this: it expects exactly one box in each of its four rows.
void TestEditorWindows::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
}

// A copied row is time, tab, incident and a newline, and the last row ends in a newline too: rows
// 0 and 1 give "10:00\tA\n10:01\tB\n".
void TestEditorWindows::errorLogCopy_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("two rows") << QList<int>{0, 1} << QStringLiteral("10:00\tA\n10:01\tB\n");
    QTest::newRow("one row") << QList<int>{2} << QStringLiteral("10:02\tC\n");
    QTest::newRow("none empties the clipboard") << QList<int>{} << QString();
}

void TestEditorWindows::errorLogCopy()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, clipboard);
    ErrorLogForm form;
    QTreeWidget *log = child<QTreeWidget>(&form, "log");
    const QStringList times{"10:00", "10:01", "10:02"};
    const QStringList incidents{"A", "B", "C"};
    for (int i = 0; i < times.size(); ++i)
        log->addTopLevelItem(new QTreeWidgetItem({times[i], incidents[i]}));
    // An item's selection is kept by the tree it sits in, so the rows are selected after they have
    // been added.
    for (int row : selected)
        log->topLevelItem(row)->setSelected(true);
    // The old text tells an emptied clipboard from an untouched one: with nothing selected, a copy
    // that did nothing would leave "stale" behind and fail the comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));

    click(&form, "copyButton");
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// The form is shown first, because a form that was hidden from the start could not reveal that
// Clear closes it.
void TestEditorWindows::errorLogClearKeepsTheWindowOpen()
{
    ErrorLogForm form;
    QTreeWidget *log = child<QTreeWidget>(&form, "log");
    log->addTopLevelItem(new QTreeWidgetItem({"10:00", "A"}));
    log->addTopLevelItem(new QTreeWidgetItem({"10:01", "B"}));
    form.show();
    click(&form, "clearButton");
    QCOMPARE(log->topLevelItemCount(), 0);
    QVERIFY(form.isVisible());
}

void TestEditorWindows::errorLogIsOneHiddenWindow()
{
    // The first call may create the window and the second must return the same pointer. Having no
    // parent, it is not destroyed along with some editor window, and obtaining it must not bring
    // it on screen.
    ErrorLogForm *window = ErrorLogForm::instance();
    QVERIFY(window);
    QCOMPARE(ErrorLogForm::instance(), window);
    QVERIFY(!window->isVisible());
    QVERIFY(!window->parent());
    QCOMPARE(window->windowTitle(), QStringLiteral("Error Log"));
    QTreeWidget *log = child<QTreeWidget>(window, "log");
    QCOMPARE(log->headerItem()->text(0), QStringLiteral("At"));
    QCOMPARE(log->headerItem()->text(1), QStringLiteral("Incident"));
    // Extended selection is what lets a user mark several rows with Shift or Ctrl for the copy
    // button.
    QCOMPARE(log->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (int section = 0; section < 2; ++section)
        QCOMPARE(log->header()->sectionResizeMode(section), QHeaderView::Interactive);
}

// Behaviour 0 keeps the rows that match and 1 keeps those that do not. An empty pattern matches
// all three rows, so excluding leaves none; a pattern that is not a valid expression matches none,
// so excluding leaves all three.
void TestEditorWindows::logFilter_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QStringList>("visible");
    const QStringList all{"F0 7D 17", "note on 60", "NOTE OFF 60"};
    QTest::newRow("empty, include") << QString() << 0 << all;
    QTest::newRow("empty, exclude") << QString() << 1 << QStringList();
    QTest::newRow("invalid, include") << QStringLiteral("(7D") << 0 << QStringList();
    QTest::newRow("invalid, exclude") << QStringLiteral("(7D") << 1 << all;
    QTest::newRow("case ignored") << QStringLiteral("f0") << 0 << QStringList{"F0 7D 17"};
    QTest::newRow("found anywhere") << QStringLiteral("7D") << 0 << QStringList{"F0 7D 17"};
    // "7D" stands at the fourth character of "F0 7D 17", so the same text that is found in the row
    // above this one finds nothing once it is anchored to the start.
    QTest::newRow("anchors of the pattern hold") << QStringLiteral("^7D") << 0 << QStringList();
    QTest::newRow("exclude, case ignored") << QStringLiteral("note o") << 1 << QStringList{"F0 7D 17"};
    // The class [nf]+ takes the "n" of "on" as well as the "FF" of "OFF" because case is ignored,
    // and 6\d$ then needs the row to end in 60.
    QTest::newRow("expression") << QStringLiteral("o[nf]+ 6\\d$") << 0 << QStringList{"note on 60", "NOTE OFF 60"};
}

// The first row is appended as bytes and the others as text, so the filter is tested against the
// hex form that the list shows and not against the raw bytes.
void TestEditorWindows::logFilter()
{
    QFETCH(QString, pattern);
    QFETCH(int, behaviour);
    QFETCH(QStringList, visible);
    LogForm form;
    auto *list = child<QListWidget>(&form, "log");
    form.append(QByteArray::fromHex("F07D17"));
    form.append(QStringLiteral("note on 60"));
    form.append(QStringLiteral("NOTE OFF 60"));
    child<QComboBox>(&form, "filterBehavior")->setCurrentIndex(behaviour);
    // An empty pattern types no key at all, so in the "empty, exclude" row it is the change of the
    // combo box alone that has to run the filter.
    QTest::keyClicks(child<QLineEdit>(&form, "filter"), pattern);
    QCOMPARE(visibleRows(list), visible);
    // Filtered rows stay in the list and are merely hidden; that is how a later change of the
    // pattern can bring them back.
    QCOMPARE(list->count(), 3);
}

// Runs one list through a chain of changes, each check building on the state the previous step
// left, so the steps cannot be reordered.
void TestEditorWindows::logFilterFollowsEditsBehaviourAndNewRows()
{
    LogForm form;
    auto *list = child<QListWidget>(&form, "log");
    auto *filter = child<QLineEdit>(&form, "filter");
    auto *behaviour = child<QComboBox>(&form, "filterBehavior");
    QCOMPARE(behaviour->currentText(), QStringLiteral("include"));
    form.append(QStringLiteral("alpha"));
    form.append(QStringLiteral("beta"));

    // Each keystroke filters anew.
    QTest::keyClicks(filter, QStringLiteral("al"));
    QCOMPARE(visibleRows(list), QStringList{"alpha"});
    // Two backspaces empty the filter, which must show "beta" again although it was hidden when
    // "al" was typed.
    QTest::keyClick(filter, Qt::Key_Backspace);
    QTest::keyClick(filter, Qt::Key_Backspace);
    QCOMPARE(visibleRows(list), (QStringList{"alpha", "beta"}));
    QTest::keyClicks(filter, QStringLiteral("beta"));
    QCOMPARE(visibleRows(list), QStringList{"beta"});

    // With "beta" still typed, switching to exclude has to turn the result round without another
    // keystroke.
    behaviour->setCurrentIndex(1);
    QCOMPARE(visibleRows(list), QStringList{"alpha"});

    // New rows pass through the filter in force: "Beta 2" matches "beta" with case ignored and is
    // hidden at once, while "gamma" appears.
    form.append(QStringLiteral("Beta 2"));
    form.append(QStringLiteral("gamma"));
    QCOMPARE(visibleRows(list), (QStringList{"alpha", "gamma"}));
}

// Each byte becomes two upper-case hex digits, with one space between bytes. 0A keeps its leading
// zero, 00 does not cut the text short, and FF and 80 do not come out as negative numbers.
void TestEditorWindows::logHexRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("row");
    QTest::newRow("message") << QByteArray::fromHex("F07D17") << QStringLiteral("F0 7D 17");
    QTest::newRow("one byte") << QByteArray::fromHex("0a") << QStringLiteral("0A");
    QTest::newRow("zero and high bytes") << QByteArray::fromHex("00ff80") << QStringLiteral("00 FF 80");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestEditorWindows::logHexRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, row);
    LogForm form;
    auto *list = child<QListWidget>(&form, "log");
    form.append(bytes);
    // Empty input still adds a row, with empty text, so the count is 1 for each row of the table.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), row);
}

void TestEditorWindows::logFollowsNewRowsOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("follow");
    QTest::newRow("follow") << true;
    QTest::newRow("stay") << false;
}

void TestEditorWindows::logFollowsNewRowsOnlyWhenAsked()
{
    QFETCH(bool, follow);
    LogForm form;
    // A fixed size together with 200 lines makes the rows overflow the view, whatever size the
    // form would take by itself.
    form.resize(652, 315);
    form.show();
    auto *list = child<QListWidget>(&form, "log");
    auto *followBox = child<QCheckBox>(&form, "followNewLogCheckBox");
    // Following is on when the form opens; the "stay" case has to switch it off.
    QVERIFY(followBox->isChecked());
    followBox->setChecked(follow);
    for (int i = 0; i < 200; ++i)
        form.append(QStringLiteral("line %1").arg(i));
    // Item views put off laying out new rows until the event loop runs, so the scroll bar's range
    // is not final before this.
    QCoreApplication::processEvents();
    QScrollBar *bar = list->verticalScrollBar();
    // Without a range to scroll, value 0 would equal both the top and the maximum, and the two
    // cases below could not be told apart.
    QVERIFY(bar->maximum() > 0);
    if (follow) {
        QCOMPARE(bar->value(), bar->maximum());
    } else {
        QCOMPARE(bar->value(), 0);
    }
}

// The filter hides the second row before Clear is clicked. Were only the visible rows removed, the
// count would be 1 and not 0.
void TestEditorWindows::logClearRemovesHiddenRows()
{
    LogForm form;
    auto *list = child<QListWidget>(&form, "log");
    QTest::keyClicks(child<QLineEdit>(&form, "filter"), QStringLiteral("shown"));
    form.append(QStringLiteral("shown"));
    form.append(QStringLiteral("hidden"));
    QCOMPARE(visibleRows(list), QStringList{"shown"});
    click(&form, "clear");
    QCOMPARE(list->count(), 0);
}

void TestEditorWindows::logFontIsFixedPitch()
{
    LogForm form;
    // QFontInfo reports the font the system really picked, while the QFont itself only states what
    // was asked for.
    QVERIFY(QFontInfo(child<QListWidget>(&form, "log")->font()).fixedPitch());
}

// A file is listed as its name, a dot and a suffix that follows from its category, and every box
// starts unchecked, so a file is chosen only by the user's own click.
void TestEditorWindows::unsavedFileNames()
{
    UnsavedFileCheckForm dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Unsaved Files"));
    dialog.setFiles({{"MyPiano", Category::Piano}, {"Live", Category::Patch}, {"Pad", Category::LayerTone}});
    QStringList texts;
    for (const QCheckBox *box : boxes(dialog))
        texts << box->text();
    QCOMPARE(texts, (QStringList{"MyPiano.piano", "Live.patch", "Pad.layertone"}));
    QCOMPARE(checkStates(dialog), (QList<bool>{false, false, false}));
}

// The mixed start makes each button prove itself: "check all" must change the middle box, "uncheck
// all" the outer two and "invert" all three.
void TestEditorWindows::unsavedFileButtons_data()
{
    QTest::addColumn<QList<bool>>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<bool>>("after");
    const QList<bool> mixed{true, false, true};
    QTest::newRow("check all") << mixed << "allCheck" << QList<bool>{true, true, true};
    QTest::newRow("uncheck all") << mixed << "allUncheck" << QList<bool>{false, false, false};
    QTest::newRow("invert") << mixed << "invertCheck" << QList<bool>{false, true, false};
}

void TestEditorWindows::unsavedFileButtons()
{
    QFETCH(QList<bool>, before);
    QFETCH(QString, button);
    QFETCH(QList<bool>, after);
    UnsavedFileCheckForm dialog;
    const Files files{{"a", Category::Tone}, {"b", Category::Piano}, {"c", Category::Melody}};
    dialog.setFiles(files);
    for (int i = 0; i < before.size(); ++i)
        boxes(dialog)[i]->setChecked(before[i]);

    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole click.
    click(&dialog, button.toLatin1().constData());
    QCOMPARE(checkStates(dialog), after);
    // The expected files are derived from the expected states by index: after "invert" the states
    // are false, true, false, which leaves only "b".
    Files checked;
    for (int i = 0; i < after.size(); ++i) {
        if (after[i])
            checked << files[i];
    }
    QCOMPARE(dialog.checkedFiles(), checked);
}

// Both old boxes are checked before the second setFiles(), so a state carried over to the new
// boxes would show up in checkedFiles().
void TestEditorWindows::unsavedFilesReplaced()
{
    UnsavedFileCheckForm dialog;
    dialog.setFiles({{"old1", Category::Tone}, {"old2", Category::Tone}});
    click(&dialog, "allCheck");
    dialog.setFiles({{"new", Category::Drum}, {"other", Category::Split}});
    // Checked without returning to the event loop, so the old boxes must already be gone from the
    // dialog; two leftovers would make the count 4.
    QCOMPARE(boxes(dialog).size(), 2);
    QCOMPARE(dialog.checkedFiles(), Files());
    boxes(dialog)[1]->setChecked(true);
    QCOMPARE(dialog.checkedFiles(), (Files{{"other", Category::Split}}));
}

void TestEditorWindows::unsavedFileDialogEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("Esc") << "escape" << int(QDialog::Rejected);
    QTest::newRow("close button") << "close" << int(QDialog::Rejected);
}

// Each of the four ways to end the dialog must report once, hide it and leave the choice readable,
// because the caller asks for the checked files after the dialog has closed.
void TestEditorWindows::unsavedFileDialogEnds()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    UnsavedFileCheckForm dialog;
    dialog.setFiles({{"MyPiano", Category::Piano}, {"Live", Category::Patch}});
    // open() returns at once, unlike exec(), so the test itself can go on to operate the dialog.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy finished(&dialog, SIGNAL(finished(int)));
    boxes(dialog)[0]->setChecked(true);

    // The buttons are found by their standard role, so the test does not depend on how they are
    // labelled.
    auto *buttonBox = child<QDialogButtonBox>(&dialog, "buttonBox");
    if (how == "ok")
        QTest::mouseClick(buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    else if (how == "cancel")
        QTest::mouseClick(buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    else if (how == "escape")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();

    // A count of exactly one catches a dialog that ends twice, for instance once through reject()
    // and again through its close event.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(checkStates(dialog), (QList<bool>{true, false}));
    QCOMPARE(dialog.checkedFiles(), (Files{{"MyPiano", Category::Piano}}));
}

// The start value of 24 matters beyond this test: progressFraction() expects it wherever a
// fraction is ignored.
void TestEditorWindows::progressStartsAt24()
{
    ProgressBarForm form;
    QCOMPARE(form.progress(), 24);
    QCOMPARE(form.subject(), QStringLiteral("Progress"));
    form.setSubject(QStringLiteral("Verifying FIR Table"));
    QCOMPARE(form.subject(), QStringLiteral("Verifying FIR Table"));
    QCOMPARE(child<QProgressBar>(&form, "progressBar")->maximum(), 100);
}

// A fraction is turned into a percentage and cut, not rounded: 0.999 gives 99.9 and so 99. Values
// past 1 and NaN leave the bar where it was. NaN needs its own row because every ordering
// comparison with it is false.
void TestEditorWindows::progressFraction_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("value");
    QTest::newRow("truncated") << 0.999 << 99;
    QTest::newRow("half") << 0.5 << 50;
    QTest::newRow("full") << 1.0 << 100;
    QTest::newRow("none") << 0.0 << 0;
    QTest::newRow("past the end is ignored") << 1.5 << 24;
    QTest::newRow("not a number is ignored") << std::numeric_limits<double>::quiet_NaN() << 24;
}

void TestEditorWindows::progressFraction()
{
    QFETCH(double, fraction);
    QFETCH(int, value);
    QWidget owner;
    auto *messenger = new HeavyProcessMessenger(&owner);
    ProgressBarForm form;
    form.connectMessenger(messenger);
    // Sender and receiver live in one thread, so the form has taken the value by the time the emit
    // returns.
    emit messenger->progressSignal(fraction);
    QCOMPARE(form.progress(), value);
    // setProgress() takes a percentage, not a fraction, and must still work after the messenger
    // sent an ignored value.
    form.setProgress(7);
    QCOMPARE(form.progress(), 7);
}

// Only Yes cancels; closing the question without a choice counts as No. The two declining rows
// have automatic deletion on, to show that it does not strike while the window stays open.
void TestEditorWindows::progressCancel_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("autoDelete");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("yes") << int(QMessageBox::Yes) << false << true;
    QTest::newRow("yes, deleted on close") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("no") << int(QMessageBox::No) << true << false;
    QTest::newRow("box closed") << int(QMessageBox::NoButton) << true << false;
}

void TestEditorWindows::progressCancel()
{
    QFETCH(int, answer);
    QFETCH(bool, autoDelete);
    QFETCH(bool, cancelled);
    // Called in place of a real message box, so the click on Cancel below returns without waiting
    // for a user.
    presenter_->answer = [answer](const ScriptedPresenter::Content &, QObject *, const char *) {
        return QMessageBox::StandardButton(answer);
    };
    QWidget owner;
    auto *messenger = new HeavyProcessMessenger(&owner);
    // The form may delete itself, so it lives on the heap and is watched by a QPointer, which
    // turns null when that happens.
    QPointer<ProgressBarForm> form = new ProgressBarForm(nullptr);
    form->setWindowFlag(Qt::Window);
    form->setAutoDeleteOnClose(autoDelete);
    form->connectMessenger(messenger);
    form->show();
    QSignalSpy clicked(form.data(), SIGNAL(cancelClicked()));
    QSignalSpy cancelSignal(messenger, SIGNAL(cancelSignal()));

    click(form, "cancel");
    QCOMPARE(presenter_->boxes.size(), 1);
    const ScriptedPresenter::Content &box = presenter_->boxes[0];
    QCOMPARE(box.title, QStringLiteral("Question"));
    QCOMPARE(box.text, QStringLiteral("Cancel ?"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);

    QCOMPARE(clicked.size(), cancelled ? 1 : 0);
    QCOMPARE(cancelSignal.size(), cancelled ? 1 : 0);
    // Confirming only passes the request on as a signal. The messenger's own flag is set by its
    // cancel(), which messengerCancel() covers.
    QVERIFY(!messenger->isCanceled());
    QCOMPARE(form->isVisible(), !cancelled);
    // Deferred deletions wait for the event loop; sending them by hand settles now whether the
    // form goes away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(form.isNull(), cancelled && autoDelete);
    // Frees the form in the rows where it survived. Where it deleted itself the pointer is null
    // and this does nothing.
    delete form;
}

// While cancelling is off a click must not even raise the question, so both the recorded boxes and
// the signal are checked.
void TestEditorWindows::progressNotCancelable()
{
    ProgressBarForm form;
    form.show();
    form.setCancelable(false);
    QSignalSpy clicked(&form, SIGNAL(cancelClicked()));
    click(&form, "cancel");
    QVERIFY(presenter_->boxes.isEmpty());
    QCOMPARE(clicked.size(), 0);
    form.setCancelable(true);
    QVERIFY(child<QPushButton>(&form, "cancel")->isEnabled());
}

// cancel() sets the flag and emits the signal once; clearCanceled() takes the flag back, so the
// same messenger can serve another run.
void TestEditorWindows::messengerCancel()
{
    HeavyProcessMessenger messenger(nullptr);
    QSignalSpy cancelSignal(&messenger, SIGNAL(cancelSignal()));
    QVERIFY(!messenger.isCanceled());
    messenger.cancel();
    QVERIFY(messenger.isCanceled());
    QCOMPARE(cancelSignal.size(), 1);
    messenger.clearCanceled();
    QVERIFY(!messenger.isCanceled());
}

void TestEditorWindows::appliesTurnTheEventLoopWhileTheWaitingWindowShows_data()
{
    QTest::addColumn<bool>("windowShown");
    QTest::newRow("waiting window shown") << true;
    QTest::newRow("no waiting window") << false;
}

// A long apply lets timers run, user input held back, only while the waiting window shows: then
// the program does not freeze through a reload, and otherwise nothing runs in the middle of one.
void TestEditorWindows::appliesTurnTheEventLoopWhileTheWaitingWindowShows()
{
    QFETCH(bool, windowShown);
    ted::gui::keepWaitingWindowPaintedDuringApplies();
    // The hook is not tied to this test's objects, so the guard removes it on every way out,
    // including the early return of a failed check.
    const auto unhook = qScopeGuard([] { ted::data::PsSetApplyHook({}); });
    WaitingNotifierWindow waiting;
    if (windowShown)
        waiting.showIfPermitted();
    QVERIFY(WaitingNotifierWindow::isShown() == windowShown);

    ted::data::PsDataContainer container(PS::Patch);
    container.endBusy();
    // A zero-interval timer fires on each pass of the event loop. The test runs no loop of its own
    // after starting it, so a count above zero can only come from a pass made inside the apply.
    int turns = 0;
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, [&] { ++turns; });
    ticks.start(0);
    ted::data::PsApplyByteImage(&container, ted::data::PsPackByteImage(PS::Patch, {}));
    QCOMPARE(turns > 0, windowShown);
}

TONALIS_TEST_MAIN(TestEditorWindows)
#include "tst_editorwindows.moc"
