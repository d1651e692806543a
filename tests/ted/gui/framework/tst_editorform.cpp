// The editor form in a data folder of its own against the simulated instrument: the list and its
// list file, linked entries and the unsaved buffer, the file operations, closing, the menus,
// the transfers and the exports. Boxes and dialogs are answered by script.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/FileSizeLimit.h>
#include <tests/support/ParameterWrites.h>
#include <tests/support/SilenceAfter.h>
#include <tests/support/TestFiles.h>
#include <tests/support/TestMain.h>
#include <tests/ted/gui/framework/EditorFixture.h>
#include <tests/ted/gui/framework/FormFixture.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/AbstractCommand.h>
#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/form/EditorFormBase.h>
#include <ted/gui/framework/form/PsListTreeWidget.h>
#include <ted/gui/framework/form/PsSelectionDialog.h>
#include <ted/gui/framework/windows/UnsavedFileCheckForm.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

using namespace fixture;
using namespace formfixture;
using kub::ted::gui::EditorFormBase;
using kub::ted::gui::PsListTreeWidget;
using kub::ted::gui::PsSelectionDialog;
using kub::ted::gui::UnsavedFileCheckForm;
using platform::instrument::SimulatedInstrument;
namespace comm = kub::skpr::comm;

namespace {

// Reply and step timeout for the tests with a silent instrument or area, short so that waiting for
// an answer that never comes costs little time.
constexpr int kShortTimeoutMs = 300;

// The keys under which the two switches stand in a set file. The form has a part for the hammer
// switch alone; the lid value has none, so it shows whether data that nobody edited stays as it
// was.
const QString kHammerKey = PsDataContainer::makeKey(PS::Tone, kHammerEnable, {}, 0);
const QString kLidKey = PsDataContainer::makeKey(PS::Tone, kLidEnable, {}, 0);

// The fixture page, recording the view modes it is given.
class FormPage : public FixturePage
{
public:
    using FixturePage::FixturePage;
    // Records the mode and then passes it on, so the page still behaves as the fixture page does.
    void setPartsViewMode(bool on) override
    {
        viewModes << on;
        FixturePage::setPartsViewMode(on);
    }
    QList<bool> viewModes;
};

// A Tone form around the fixture page with one check box on the hammer switch.
class FixtureForm : public EditorFormBase
{
public:
    // The part is registered from the page's setup callback, which has to be in place before the
    // page is handed to the form. Page and part are created with parents, so Qt deletes them along
    // with the form and the raw pointers below own nothing.
    FixtureForm() : EditorFormBase(PS::Tone)
    {
        page = new FormPage(this);
        part = new TestCheckPart(page);
        page->onSetup = [this](FixturePage *p) { p->registerParts(part, kHammerEnable, {}, 0); };
        setEditorWidget(page);
    }

    FormPage *page;
    TestCheckPart *part;

    // The form's widgets are reached by object name. Renaming one in the form makes these return
    // null, and the tests use the result without a check.
    PsListTreeWidget *list() const { return findChild<PsListTreeWidget *>(QStringLiteral("psTreeWidget")); }
    QComboBox *selector() const { return findChild<QComboBox *>(QStringLiteral("memTypeComboBox")); }
    QWidget *contentArea() const { return findChild<QWidget *>(QStringLiteral("widget")); }
    // Returns the first action whose text matches exactly, with any mnemonic or doubled ampersand
    // included, or null when there is none. Callers trigger the result directly, so a changed menu
    // text has to be changed in the tests too.
    QAction *action(const QString &text) const
    {
        for (QAction *a : findChild<QMenuBar *>()->findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // An entry with unsaved changes is recognised by the yellow background of its name column,
    // column 1; column 0 holds the row number.
    bool marked(int row) const
    {
        return list()->topLevelItem(row)->data(1, Qt::BackgroundRole).value<QBrush>().color() == Qt::yellow;
    }
    QStringList rows() const
    {
        QStringList names;
        for (int row = 0; row < list()->topLevelItemCount(); ++row)
            names << list()->topLevelItem(row)->text(1);
        return names;
    }
    // The first row given becomes the current entry, the one shown on the page, and the others
    // join the selection as linked entries. The order therefore matters: {1, 0} shows B with A
    // beside it. The list must not be empty.
    void select(const QList<int> &rowsToSelect)
    {
        list()->setCurrentItem(list()->topLevelItem(rowsToSelect.first()));
        for (int row : rowsToSelect)
            list()->topLevelItem(row)->setSelected(true);
    }
    // Toggles the hammer switch as the user would.
    void edit() { part->click(); }
    // Calls the slot by name through the meta-object, which works whatever its access level. A
    // failed QVERIFY here leaves only this helper, so the calling test carries on, marked as
    // failed.
    void invoke(const char *slot) { QVERIFY(QMetaObject::invokeMethod(this, slot)); }
};

// A page without parts for forms of other categories.
class EmptyPage : public kub::ted::gui::EditorWidgetBase
{
public:
    EmptyPage(int category, QWidget *parent) : EditorWidgetBase(parent), category_(category) {}
    int category() const override { return category_; }

private:
    int category_;
};

// A form for whatever category is passed in, around a page that has nothing to show. It serves
// tests that need the form's menu actions but no parts.
class BareForm : public EditorFormBase
{
public:
    explicit BareForm(int category) : EditorFormBase(category) { setEditorWidget(new EmptyPage(category, this)); }
};

// Opens a form ready for editing. The test's DataFolder has to exist first, because initialize()
// reads the list and the sets from it. The container's busy state is ended here so that edits can
// follow at once.
std::unique_ptr<FixtureForm> openForm()
{
    auto form = std::make_unique<FixtureForm>();
    form->initialize();
    form->endContainerBusy();
    return form;
}

// Accepts the selection dialog with an area.
std::function<int(QDialog *)> chooseArea(int memType, int number)
{
    // Captures by value, so the answer stays valid after chooseArea() has returned and can be used
    // for several dialogs. A dialog of another kind is rejected rather than accepted by mistake.
    return [=](QDialog *d) {
        auto *selection = qobject_cast<PsSelectionDialog *>(d);
        if (!selection)
            return int(QDialog::Rejected);
        // The choice is written into the dialog's public result fields instead of operating its
        // widgets; the form reads these after the dialog is accepted.
        selection->selectedCategory = PS::Tone;
        selection->selectedMemType = memType;
        selection->selectedNumber = number;
        return int(QDialog::Accepted);
    };
}

// Points the temporary folder, where the unsaved buffer's files are made, elsewhere while it lives.
class TempPathOverride
{
public:
    // Remembers whether the variable was set as well as its value, since an unset variable and an
    // empty one both read as an empty byte array.
    explicit TempPathOverride(const QString &path)
        : wasSet_(qEnvironmentVariableIsSet("TMPDIR")), old_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", path.toLocal8Bit());
    }
    ~TempPathOverride()
    {
        // A variable that was not set before is removed again; putting back an empty value instead
        // would leave it defined.
        if (wasSet_)
            qputenv("TMPDIR", old_);
        else
            qunsetenv("TMPDIR");
    }

private:
    bool wasSet_;
    QByteArray old_;
};

// Collects the texts of the boxes titled exactly "Caution". Boxes titled "Warning", "warning" or
// with no title are left out, so tests on those look at the presenter directly.
QStringList cautions(const ScriptedPresenter &presenter)
{
    QStringList texts;
    for (const auto &box : presenter.boxes)
        if (box.title == QLatin1String("Caution"))
            texts << box.text;
    return texts;
}

} // namespace

class TestEditorForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The list.
    void listRows_data();
    void listRows();
    void tooManyNames();
    void missingListFileIsWritten();
    void lockedList();
    void refusedListNames_data();
    void refusedListNames();
    void searchFilter();
    void downOnTheLastRow();
    // Entries and the unsaved buffer.
    void editsSurviveAChangeOfEntry();
    void historyComesBackWithItsEntry();
    void historyAcrossAnotherRow_data();
    void historyAcrossAnotherRow();
    void linkedEntriesAreMarked();
    void failedBufferWriteKeepsTheMark();
    void bufferHoldsARunOfChangesAfterOneTurn();
    void resetCurrentDataUnmarksOnlyTheCurrent();
    // File operations.
    void createNewFile();
    void newNamesRefused_data();
    void newNamesRefused();
    void namesComeBackAtTheirRow_data();
    void namesComeBackAtTheirRow();
    void withoutCurrentEntry();
    void importAndCopy();
    void saveAsCancelled();
    // Closing.
    void closeStoresGeometry();
    void closeWithUnsavedEntries_data();
    void closeWithUnsavedEntries();
    // Menus.
    void menuTable();
    void changePartsViewMode();
    // Transfers.
    void bulkSendLandsInTheArea();
    void bulkReceive();
    void bulkReceiveSilence();
    void receiveByValuesMarks();
    void cancelledSelectionDoesNothing();
    // Exports.
    void parameterListCsv();
    void exportFailureShowsCaution();
    void writeCutShortIsReported_data();
    void writeCutShortIsReported();
    void bitPlacement();
    void outputCSource();
    void outputCSourceOfThePreset2List();
    void allUserDataToCSource_data();
    void allUserDataToCSource();

private:
    // Shared by all the tests, so areas and values stored by one are still there in the next.
    // Tests therefore use area numbers of their own, such as User 5 and 6 or Preset 7.
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Both scripts are made anew before each test, so their recorded boxes and questions start
    // empty and counts in a test need no reset.
    std::shared_ptr<ScriptedPresenter> presenter_;
    std::shared_ptr<ScriptedFormDialogs> dialogs_;
    QString startFolder_;
    // The current folder while the tests run, so exports with a bare file name land here and go
    // away with it.
    QTemporaryDir workFolder_;
};

void TestEditorForm::initTestCase()
{
    instrument_ = std::make_unique<SimulatedInstrument>();
    QVERIFY(comm::KeyboardCommunicator::instance()->isConnected());
    QString model = QStringLiteral("QN-4T");
    // The form's code reads this global for the connected model and revision, so it is filled
    // before any form is opened.
    kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    // Exports land in the current folder.
    startFolder_ = QDir::currentPath();
    QDir::setCurrent(workFolder_.path());
}

// Runs before each test and undoes what an earlier one may have left behind. A failing check
// leaves its test at once, so clean-up written at the end of a test cannot be relied on.
void TestEditorForm::init()
{
    presenter_ = std::make_shared<ScriptedPresenter>();
    kub::skpr::gui::MessageDialog::setPresenter(presenter_);
    dialogs_ = std::make_shared<ScriptedFormDialogs>();
    kub::ted::gui::EditorFormDialogs::set(dialogs_);
    // Tests with a silent area shorten this default, and it would otherwise carry over to the
    // transfers of later tests.
    comm::BulkDumpCommand::setDefaultStepTimeout(comm::BulkDumpCommand::kDefaultStepTimeoutMs);
    // No area is silent; a test that needs one names it itself.
    instrument_->bulk().setSilentArea(std::nullopt);
    answerAgain(*instrument_);
}

// Runs after a failed test as well, so no box or dialog is answered by the script of a test that
// is over.
void TestEditorForm::cleanup()
{
    kub::skpr::gui::MessageDialog::setPresenter(nullptr);
    kub::ted::gui::EditorFormDialogs::set(nullptr);
}

void TestEditorForm::cleanupTestCase()
{
    // The working folder is left before the test object, and with it the temporary folder, is
    // destroyed.
    QDir::setCurrent(startFolder_);
    // The communicator goes first, while the instrument it is connected to still exists.
    delete comm::KeyboardCommunicator::instance();
    instrument_.reset();
}

// The list -------------------------------------------------------------------------------------

void TestEditorForm::listRows_data()
{
    QTest::addColumn<uint>("count");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("shown");

    // Three areas but two names: the last row is filled with the empty slot name //NA, so there
    // are as many rows as areas.
    QTest::newRow("padded") << 3u << QStringList{"A", "B"} << QStringList{"A", "B", "//NA"};
    QTest::newRow("exact") << 2u << QStringList{"A", "B"} << QStringList{"A", "B"};
    // Without areas the names in the list file are ignored and the whole content area is disabled.
    QTest::newRow("no areas") << 0u << QStringList{"A", "B"} << QStringList{};
}

void TestEditorForm::listRows()
{
    QFETCH(uint, count);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, shown);
    DataFolder folder(PS::Tone, count);
    folder.writeList(QStringLiteral("Preset"), listed);
    folder.writeSet(QStringLiteral("A"), {});
    folder.writeSet(QStringLiteral("B"), {});
    auto form = openForm();

    QCOMPARE(form->rows(), shown);
    QCOMPARE(form->windowTitle(), QStringLiteral("Tone Editor"));
    QCOMPARE(form->contentArea()->isEnabled(), count > 0);
    // With no rows there is neither a current entry nor an enabled page to look at.
    if (count == 0)
        return;
    for (int row = 0; row < shown.size(); ++row)
        QCOMPARE(form->list()->topLevelItem(row)->text(0), QString::number(row));
    QCOMPARE(form->currentPsFileName(), QStringLiteral("A"));
    QVERIFY(form->page->isEnabled());
    // Only the padded case has a third row. It is an empty slot, and selecting it must disable the
    // page, since there is no set behind it to edit.
    if (shown.size() > 2) {
        form->selectPsFileRow(2);
        QVERIFY(!form->page->isEnabled());
    }
}

void TestEditorForm::tooManyNames()
{
    DataFolder folder(PS::Tone, 3);
    folder.writeList(QStringLiteral("Preset"), {"A", "B", "C", "D", "E"});
    auto form = openForm();
    // Five names for three areas: the 2 in the message is the surplus, 5 - 3. It is a warning
    // only, and all five rows stay in the list.
    QCOMPARE(presenter_->boxes.size(), 1);
    QCOMPARE(presenter_->boxes[0].title, QStringLiteral("Warning"));
    QCOMPARE(presenter_->boxes[0].text, QStringLiteral("Tone PsList is more 2 datas than the number from iniFile."));
    QCOMPARE(form->rows().size(), 5);
}

void TestEditorForm::missingListFileIsWritten()
{
    DataFolder folder(PS::Tone, 3);
    auto form = openForm();
    // A missing list file is created with one empty slot for each of the three areas.
    QCOMPARE(DataFolder::lines(folder.listPath(QStringLiteral("Preset"))), (QStringList{"//NA", "//NA", "//NA"}));
    QVERIFY(!form->page->isEnabled());
    // The selector's other entries read their own lists.
    form->selector()->setCurrentIndex(1);
    // The Work list has two rows here because the fixture gives it a count of its own, separate
    // from the three Preset areas.
    QCOMPARE(form->rows(), (QStringList{"//NA", "//NA"}));
    QVERIFY(QFile::exists(folder.listPath(QStringLiteral("Work"))));
    QVERIFY(presenter_->boxes.isEmpty());
}

// A list file holding a comment line counts as the user's own and is locked: the form shows a
// label, switches off the actions that would change a row, and does not rewrite the file.
void TestEditorForm::lockedList()
{
    DataFolder folder(PS::Tone, 2);
    const QStringList lines{"# my own list", "A", "B"};
    folder.writeList(QStringLiteral("Preset"), lines);
    auto form = openForm();
    // The form is never shown here, so isVisible() would be false for any child. isVisibleTo()
    // asks whether the label would appear if the form did.
    QVERIFY(form->findChild<QLabel *>(QStringLiteral("psListLockedLabel"))->isVisibleTo(form.get()));
    QVERIFY(!form->action(QStringLiteral("Create New File"))->isEnabled());
    QVERIFY(!form->action(QStringLiteral("Import Existing File"))->isEnabled());

    // Renaming the row directly goes past the disabled menu items, so this checks that the file
    // itself is protected too.
    form->setCurrentPsFileName(QStringLiteral("C"));
    QCOMPARE(DataFolder::lines(folder.listPath(QStringLiteral("Preset"))), lines);

    // A list of the program's own is open for both.
    folder.writeList(QStringLiteral("Work"), {"A"});
    form->selector()->setCurrentIndex(1);
    // Changing to a list without a comment line has to lift the lock again; the lock belongs to
    // the list, not to the form.
    QVERIFY(!form->findChild<QLabel *>(QStringLiteral("psListLockedLabel"))->isVisibleTo(form.get()));
    QVERIFY(form->action(QStringLiteral("Create New File"))->isEnabled());
}

// Names that contain a path separator or are a dot folder. On Unix a backslash is an ordinary
// character in a file name, yet it is refused as well.
void TestEditorForm::refusedListNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "..";
    QTest::newRow("this folder") << ".";
    QTest::newRow("leads out") << "../Outside";
    QTest::newRow("sub-folder") << "sub/Inner";
    QTest::newRow("backslash") << "sub\\Inner";
}

void TestEditorForm::refusedListNames()
{
    QFETCH(QString, name);
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {name});
    // A file where the name would lead: it must not be read.
    QDir().mkpath(folder.path(QStringLiteral("Data/sub")));
    // The set is placed exactly where the joined path would lead, with the hammer switch on. If
    // the form followed the name, the part would be checked.
    folder.writeSet(name, {{kHammerKey, "1"}});
    TraceCatcher traces;
    auto form = openForm();
    // The row keeps the name from the list file; what is refused is opening a file under it, which
    // shows as a disabled page.
    QCOMPARE(form->currentPsFileName(), name);
    QVERIFY(!form->page->isEnabled());
    QVERIFY(!form->part->isChecked());
    // Nothing can be written under it either.
    form->invoke("saveOverwritePsFile");
    QCOMPARE(DataFolder::valueIn(folder.setPath(name), kHammerKey), QStringLiteral("1"));
}

void TestEditorForm::searchFilter()
{
    DataFolder folder(PS::Tone, 3);
    folder.writeList(QStringLiteral("Preset"), {"Piano1", "Organ", "GrandPiano"});
    auto form = openForm();
    // The filter matches any part of the name regardless of case: "pIa" finds Piano1 and
    // GrandPiano and hides Organ.
    form->findChild<QLineEdit *>(QStringLiteral("searchLineEdit"))->setText(QStringLiteral("pIa"));
    QVERIFY(!form->list()->topLevelItem(0)->isHidden());
    QVERIFY(form->list()->topLevelItem(1)->isHidden());
    QVERIFY(!form->list()->topLevelItem(2)->isHidden());
    form->selectPsFileRow(1);
    // Selecting a row that the filter hides clears the search text, otherwise the current entry
    // would be invisible in the list.
    QVERIFY(form->findChild<QLineEdit *>(QStringLiteral("searchLineEdit"))->text().isEmpty());
    QVERIFY(!form->list()->topLevelItem(1)->isHidden());
    QCOMPARE(form->currentPsFileName(), QStringLiteral("Organ"));
}

void TestEditorForm::downOnTheLastRow()
{
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {});
    folder.writeSet(QStringLiteral("B"), {});
    auto form = openForm();
    form->action(QStringLiteral("Set Editing Ps File Down"))->trigger();
    QCOMPARE(form->currentPsFileName(), QStringLiteral("B"));
    QVERIFY(form->page->isEnabled());
    // Going down from the last row does not wrap or stay put: it leaves the list without a current
    // entry, and the page is disabled.
    form->action(QStringLiteral("Set Editing Ps File Down"))->trigger();
    QCOMPARE(form->currentPsFileName(), QString());
    QVERIFY(form->list()->selectedItems().isEmpty());
    QVERIFY(!form->page->isEnabled());
    // There is no current row to go up from at this point, so row 1 is selected again first.
    form->selectPsFileRow(1);
    form->action(QStringLiteral("Set Editing Ps File Up"))->trigger();
    QCOMPARE(form->currentPsFileName(), QStringLiteral("A"));
}

// Entries and the unsaved buffer -----------------------------------------------------------------

void TestEditorForm::editsSurviveAChangeOfEntry()
{
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    folder.writeSet(QStringLiteral("B"), {{kHammerKey, "0"}});
    auto form = openForm();

    // Turns the hammer switch from 0 to 1 in A. The changed set goes to the unsaved buffer, not to
    // A's file.
    form->edit();
    QVERIFY(form->marked(0));
    QVERIFY(!form->marked(1));
    QCOMPARE(form->unsavedPsFileNames(), QStringList{"A"});

    form->selectPsFileRow(1);
    // B shows the 0 of its own file. Back on A the 1 has to come from the buffer, because A's file
    // still says 0.
    QVERIFY(!form->part->isChecked());
    form->selectPsFileRow(0);
    QVERIFY(form->part->isChecked());
    // The file on disk is untouched until it is saved.
    QCOMPARE(DataFolder::valueIn(folder.setPath("A"), kHammerKey), QStringLiteral("0"));

    // A reload of the list keeps the mark.
    form->action(QStringLiteral("Reload List Items"))->trigger();
    QVERIFY(form->marked(0));

    // Saving writes the buffered set to A's file and ends the unsaved state, so mark, name list
    // and file change together.
    form->action(QStringLiteral("Save Overwrite"))->trigger();
    QVERIFY(!form->marked(0));
    QVERIFY(form->unsavedPsFileNames().isEmpty());
    QCOMPARE(DataFolder::valueIn(folder.setPath("A"), kHammerKey), QStringLiteral("1"));
}

// Each entry keeps its own history: A edited, then B edited on the same value, then A again: A's
// step is there and puts back exactly what it changed; B's comes back with B.
void TestEditorForm::historyComesBackWithItsEntry()
{
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    folder.writeSet(QStringLiteral("B"), {{kHammerKey, "0"}});
    auto form = openForm();
    QAction *undo = form->action(QStringLiteral("Undo"));
    QVERIFY(undo);

    form->edit();
    form->selectPsFileRow(1);
    // B was just opened and has no step yet; A's step must not be offered here, as undoing it
    // would change B.
    QVERIFY(!form->page->canUndo());
    form->edit();
    form->selectPsFileRow(0);

    QVERIFY(form->part->isChecked());
    QVERIFY(form->page->canUndo());
    // The change of entry may have sent values to the instrument; they are dropped so that only
    // the undo's own write is counted.
    takeParameterWrites(*instrument_);
    undo->trigger();
    QVERIFY(!form->part->isChecked());
    QCOMPARE(form->container()->valueStringByKey(kHammerKey), QStringLiteral("0"));
    const QList<ParameterWrite> undone = takeParameterWrites(*instrument_);
    // Exactly one write with the old value 0: the undo sends the value it restores and not the
    // whole set.
    QCOMPARE(undone.size(), 1);
    QCOMPARE(undone[0].value, 0);
    QVERIFY(!form->page->canUndo());

    // B's own step has survived the undo in A, although both steps concern the same key.
    form->selectPsFileRow(1);
    QVERIFY(form->part->isChecked());
    undo->trigger();
    QVERIFY(!form->part->isChecked());
    QVERIFY(!form->page->canUndo());
}

// A edited alone (hammer 0 to 1), then another row's road, then A alone again. A road that
// leaves A's data alone (a row whose file is missing, a new file made in an empty slot) keeps A's
// step, exact both ways. An edit of B with A selected beside it switches A off and on: A's step
// ends, though A holds again what the step left, and nothing writes over the linked edit.
void TestEditorForm::historyAcrossAnotherRow_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("kept");

    QTest::newRow("a row whose file is missing") << "missing" << true;
    // The slot is row 3, which exists only because the folder has four areas and the list three
    // names.
    QTest::newRow("a new file in an empty slot") << "new file" << true;
    QTest::newRow("a linked edit off and on") << "linked" << false;
}

void TestEditorForm::historyAcrossAnotherRow()
{
    QFETCH(QString, road);
    QFETCH(bool, kept);
    DataFolder folder(PS::Tone, 4);
    folder.writeList(QStringLiteral("Preset"), {"A", "B", "C"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    // B starts with 1, the value A has after its edit. The two linked edits therefore take both
    // entries to 0 and back to 1 together.
    folder.writeSet(QStringLiteral("B"), {{kHammerKey, "1"}});
    auto form = openForm();
    form->edit();

    if (road == QLatin1String("missing")) {
        // C is listed but no file was written for it, so the page is disabled and A's data stays
        // untouched.
        form->selectPsFileRow(2);
        QVERIFY(!form->page->isEnabled());
    } else if (road == QLatin1String("new file")) {
        form->selectPsFileRow(3);
        dialogs_->texts = QStringList{"Fresh"};
        form->action(QStringLiteral("Create New File"))->trigger();
        QCOMPARE(form->rows(), (QStringList{"A", "B", "C", "Fresh"}));
    } else {
        // B is the current entry and A is linked beside it, so each edit below changes A without A
        // being shown.
        form->select({1, 0});
        form->edit();
        form->edit();
    }
    form->selectPsFileRow(0);
    QCOMPARE(form->container()->valueStringByKey(kHammerKey), QStringLiteral("1"));
    // A holds 1 on every road, so the value alone cannot tell whether its step is still valid. On
    // the linked road the step must be gone although the value matches.
    QCOMPARE(form->page->canUndo(), kept);
    takeParameterWrites(*instrument_);

    // Triggered on the linked road too, where it must do nothing: the switch stays at 1 and the
    // instrument receives no write.
    form->action(QStringLiteral("Undo"))->trigger();
    QCOMPARE(form->part->isChecked(), !kept);
    QCOMPARE(form->container()->valueStringByKey(kHammerKey), kept ? QStringLiteral("0") : QStringLiteral("1"));
    QList<ParameterWrite> writes = takeParameterWrites(*instrument_);
    if (!kept) {
        QVERIFY(writes.isEmpty());
        return;
    }
    QCOMPARE(writes.size(), 1);
    // The write is addressed to area 0, A's row, and not to the row visited in between.
    QCOMPARE(writes[0].number, 0);
    QCOMPARE(writes[0].value, 0);
    // The redo repeats the step exactly as well, again in a single write, now with 1.
    form->action(QStringLiteral("Redo"))->trigger();
    QVERIFY(form->part->isChecked());
    QCOMPARE(form->container()->valueStringByKey(kHammerKey), QStringLiteral("1"));
    writes = takeParameterWrites(*instrument_);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].value, 1);
}

void TestEditorForm::linkedEntriesAreMarked()
{
    DataFolder folder(PS::Tone, 3);
    folder.writeList(QStringLiteral("Preset"), {"A", "B", "C"});
    for (const QString name : {"A", "B", "C"})
        folder.writeSet(name, {{kHammerKey, "0"}, {kLidKey, name == QLatin1String("C") ? "1" : "0"}});
    auto form = openForm();
    form->select({0, 1, 2});
    QCOMPARE(form->currentPsFileName(), QStringLiteral("A"));
    // Opening the form and selecting the entries may have sent values; from here on only the edit
    // is recorded.
    takeParameterWrites(*instrument_);

    form->edit();
    // One edit goes to each selected entry's own area, once.
    QList<int> areas;
    // The area number of an entry is its row. Three writes, each for the hammer switch in a Preset
    // area, are expected.
    for (const ParameterWrite &w : takeParameterWrites(*instrument_)) {
        QCOMPARE(w.psId, int(kHammerEnable));
        QCOMPARE(w.memType, int(PS::Preset));
        areas << w.number;
    }
    // The order in which the linked entries are sent is not part of the rule, so the numbers are
    // sorted before comparing. A doubled or missing write would still show.
    std::sort(areas.begin(), areas.end());
    QCOMPARE(areas, (QList<int>{0, 1, 2}));
    QCOMPARE(form->unsavedPsFileNames().size(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(form->marked(row));
    // Each keeps its own data: C's other value stays its own.
    form->selectPsFileRow(2);
    QVERIFY(form->part->isChecked());
    // Only the edited value is shared. If the edit had copied A's whole set, C's lid switch would
    // read 0 here.
    QCOMPARE(form->container()->valueStringByKey(kLidKey), QStringLiteral("1"));
    form->selectPsFileRow(1);
    QVERIFY(form->part->isChecked());
    QCOMPARE(form->container()->valueStringByKey(kLidKey), QStringLiteral("0"));
}

void TestEditorForm::failedBufferWriteKeepsTheMark()
{
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    auto form = openForm();
    form->edit();
    QVERIFY(form->marked(0));

    // The buffer's file can no longer be replaced: a folder stands where it was. The buffer
    // lies in a temporary folder of this test's own.
    const QTemporaryDir tempFolder;
    {
        const TempPathOverride tempPath(tempFolder.path());
        // The first edit has already made a buffer file in the usual temporary folder. Discarding
        // the entry releases it, so that the next edit makes a new one inside tempFolder.
        form->discardUnsavedPsFile(QStringLiteral("A"));
        // The page keeps showing 1 after the discard, so two edits lead through 0 back to 1, which
        // is the value the search below looks for.
        form->edit();
        form->edit();
    }
    QCoreApplication::processEvents(); // the run of changes written
    QStringList bufferFiles;
    // The buffer's file name is not known to the test, so the file is recognised by its content.
    for (const QFileInfo &info : QDir(tempFolder.path()).entryInfoList(QDir::Files))
        if (DataFolder::valueIn(info.absoluteFilePath(), kHammerKey) == QLatin1String("1"))
            bufferFiles << info.absoluteFilePath();
    QCOMPARE(bufferFiles.size(), 1);
    QVERIFY(QFile::remove(bufferFiles[0]));
    // A folder of the same name makes replacing the file fail.
    QVERIFY(QDir().mkdir(bufferFiles[0]));

    // This change can only be written in the next turn of the event loop, hence the
    // processEvents() before the caution is expected.
    form->edit();
    QCoreApplication::processEvents();
    QCOMPARE(cautions(*presenter_).size(), 1);
    QVERIFY(cautions(*presenter_)[0].contains(QLatin1String("A")));
    // The mark and the entry in the unsaved list must outlive the failure, otherwise closing the
    // form would drop the edit without asking.
    QVERIFY(form->marked(0));
    QCOMPARE(form->unsavedPsFileNames(), QStringList{"A"});
}

void TestEditorForm::bufferHoldsARunOfChangesAfterOneTurn()
{
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    auto form = openForm();
    const QTemporaryDir tempFolder;
    {
        const TempPathOverride tempPath(tempFolder.path());
        // An odd number of toggles starting from 0 ends at 1, so the last state differs from the
        // one on disk.
        for (int i = 0; i < 5; ++i)
            form->edit();
    }
    // The mark does not wait for the write; the file follows in the next turn of the event loop.
    QVERIFY(form->marked(0)); // at once

    // One turn of the event loop: the buffer holds the set as it is after the fifth change.
    QCoreApplication::processEvents();
    const QFileInfoList files = QDir(tempFolder.path()).entryInfoList(QDir::Files);
    // Five changes leave a single file, with no second buffer and no temporary file beside it.
    QCOMPARE(files.size(), 1);
    const QString buffer = files[0].absoluteFilePath();
    QTemporaryFile expected;
    // Opened and closed only to get a file name of its own for the comparison copy. The override
    // has ended, so it is not created in the folder examined above.
    QVERIFY(expected.open());
    expected.close();
    form->container()->save(expected.fileName());
    QFile written(buffer);
    QFile saved(expected.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Byte for byte the same as a direct save of the container, so the buffer can stand in for a
    // normal set file.
    QCOMPARE(written.readAll(), saved.readAll());
    QCOMPARE(DataFolder::valueIn(buffer, kHammerKey), QStringLiteral("1"));

    // A read of the buffer before the turn writes the newest set first.
    form->edit();
    // The toggle takes the switch to 0 while the buffer file still says 1. The commit runs before
    // the event loop does, so committing the file as it stands would put the old 1 into A.
    QVERIFY(form->commitUnsavedPsFile(QStringLiteral("A")));
    QCOMPARE(DataFolder::valueIn(folder.setPath("A"), kHammerKey), QStringLiteral("0"));
    QCoreApplication::processEvents(); // nothing left to write for a committed entry
    QVERIFY(form->unsavedPsFileNames().isEmpty());
}

void TestEditorForm::resetCurrentDataUnmarksOnlyTheCurrent()
{
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    folder.writeSet(QStringLiteral("B"), {{kHammerKey, "0"}});
    auto form = openForm();
    form->select({0, 1});
    form->edit();
    QCOMPARE(form->unsavedPsFileNames().size(), 2);

    // Both entries hold 1 after the linked edit. The reset puts A back to its file's 0, while B,
    // selected but not current, keeps its 1 and its mark.
    form->action(QStringLiteral("Reset Current Data"))->trigger();
    QVERIFY(!form->marked(0));
    QVERIFY(form->marked(1));
    QVERIFY(!form->part->isChecked());
    form->selectPsFileRow(1);
    QVERIFY(form->part->isChecked());
}

// File operations ---------------------------------------------------------------------------------

void TestEditorForm::createNewFile()
{
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "1"}});
    folder.writeSet(QStringLiteral("B"), {});
    auto form = openForm();
    form->selectPsFileRow(1);

    // An existing name is refused, then Cancel creates nothing.
    dialogs_->texts = QStringList{"A"};
    form->action(QStringLiteral("Create New File"))->trigger();
    QCOMPARE(presenter_->texts(), QStringList{"A is already exists."});
    QCOMPARE(presenter_->boxes[0].title, QStringLiteral("warning"));
    QCOMPARE(dialogs_->questions.size(), 2);
    QCOMPARE(dialogs_->questions[0].caption, QStringLiteral("Input New Ps Name"));
    QCOMPARE(form->rows(), (QStringList{"A", "B"}));

    dialogs_->texts = QStringList{"Fresh"};
    form->action(QStringLiteral("Create New File"))->trigger();
    QVERIFY(QFile::exists(folder.setPath("Fresh")));
    // The new name replaces B in the selected row, and the list file is rewritten to match. The
    // number of rows stays at two.
    QCOMPARE(form->rows(), (QStringList{"A", "Fresh"}));
    QCOMPARE(form->currentPsFileName(), QStringLiteral("Fresh"));
    QCOMPARE(DataFolder::lines(folder.listPath(QStringLiteral("Preset"))), (QStringList{"A", "Fresh"}));
    QVERIFY(form->page->isEnabled());
}

void TestEditorForm::newNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "..";
    QTest::newRow("this folder") << ".";
    QTest::newRow("leads out") << "../Outside";
    // The marker for an empty slot would turn the row into an empty one, so it cannot serve as a
    // file name.
    QTest::newRow("empty slot") << "//NA";
    QTest::newRow("backslash") << "a\\b";
}

void TestEditorForm::newNamesRefused()
{
    QFETCH(QString, name);
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeSet(QStringLiteral("A"), {});
    auto form = openForm();
    // The first answer is refused with a box and the question comes again; the second is accepted,
    // so a refusal does not end the operation.
    dialogs_->texts = QStringList{name, "Good"};
    form->action(QStringLiteral("Save As..."))->trigger();
    QCOMPARE(presenter_->texts(), QStringList{name + " is not a usable file name."});
    QVERIFY(QFile::exists(folder.setPath("Good")));
    // A.tone and Good.tone: the refused name has left nothing behind in the data folder.
    QCOMPARE(QDir(folder.path(QStringLiteral("Data"))).entryList(QDir::Files).size(), 2);
    QVERIFY(!QFile::exists(folder.path(QStringLiteral("Outside.tone"))));
}

void TestEditorForm::namesComeBackAtTheirRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");

    QTest::newRow("plain") << "Grand" << true;
    QTest::newRow("inner space, non-ASCII") << QString::fromUtf8("Flügel 2") << true;
    // Only "$group" followed by a space begins a group line in a list file, so this name is an
    // ordinary one and must not be refused.
    QTest::newRow("group tag without its space") << "$groupie" << true;
    // With ".tone" this makes 248 characters. The 250 letters in the last row make 255, which a
    // file system can usually still hold, but the form refuses them because it could not save
    // under that name.
    QTest::newRow("longest that saves") << QString(243, u'x') << true;
    // Written to the list file, this would be read back as a comment, so the row would vanish and
    // the list would be locked.
    QTest::newRow("comment") << "#1 Grand" << false;
    QTest::newRow("group") << "$group Pianos" << false;
    QTest::newRow("blank") << "   " << false;
    // A line end would split the name over two lines of the list file and shift the rows after it.
    QTest::newRow("line end") << "Grand\nPiano" << false;
    QTest::newRow("carriage return") << "Grand\r" << false;
    // The length is given explicitly because the text contains a NUL, at which a terminated string
    // would stop after "a".
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3) << false;
    // Qt takes a path with a leading colon for one inside the program's resources.
    QTest::newRow("resource path") << ":Grand" << false;
    QTest::newRow("leads out") << "../x" << false;
    QTest::newRow("too long to save") << QString(250, u'x') << false;
}

// A name typed for a new file or taken from an imported file is kept at its row across a reload
// of the list, or refused; no file lands outside the data folder either way.
void TestEditorForm::namesComeBackAtTheirRow()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    // Taken before anything is created, to show at the end that no name has put a file into the
    // current folder.
    const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    DataFolder folder(PS::Tone, 3);
    folder.writeList(QStringLiteral("Preset"), {"A", "B", "C"});
    for (const char *set : {"A", "B", "C"})
        folder.writeSet(QLatin1String(set), {});
    const QString refused = name + QStringLiteral(" is not a usable file name.");

    // Typed for a new file in row 1.
    {
        // The form lives in its own block, so it is gone before the next one reads the list from
        // disk.
        auto form = openForm();
        form->selectPsFileRow(1);
        dialogs_->texts = QStringList{name};
        form->action(QStringLiteral("Create New File"))->trigger();
        QCOMPARE(presenter_->texts(), usable ? QStringList() : QStringList{refused});
    }
    auto reloaded = openForm();
    // A refused name leaves B in row 1; an accepted one is read back exactly as typed. C in row 2
    // must not have moved in either case.
    QCOMPARE(reloaded->rows(), (QStringList{"A", usable ? name : "B", "C"}));
    QVERIFY(!reloaded->findChild<QLabel *>(QStringLiteral("psListLockedLabel"))->isVisibleTo(reloaded.get()));
    QCOMPARE(QFile::exists(folder.setPath(name)), usable);
    reloaded.reset();

    // Imported from a file of that name in the data folder into row 2, where the system can hold
    // such a file at all.
    presenter_->boxes.clear();
    // A slash separates folders and a NUL ends a path, so no file can bear such a name and the
    // import half is skipped for them.
    const bool fileCanExist = !name.contains(u'/') && !name.contains(QChar(u'\0'));
    if (fileCanExist) {
        // The file is created by the fixture even for a name the form refuses, to check that
        // Import applies the same rule as typing does. For a usable name it replaces the file made
        // above with one that has the hammer switch on.
        folder.writeSet(name, {{kHammerKey, "1"}});
        auto form = openForm();
        form->selectPsFileRow(2);
        dialogs_->fileNames = QStringList{folder.setPath(name)};
        form->action(QStringLiteral("Import Existing File"))->trigger();
        QCOMPARE(presenter_->texts(), usable ? QStringList() : QStringList{refused});
        form.reset();
        reloaded = openForm();
        // A usable name now stands in rows 1 and 2 alike, as importing a name that is already
        // listed is allowed.
        QCOMPARE(reloaded->rows().at(2), usable ? name : QStringLiteral("C"));
        reloaded->selectPsFileRow(2);
        // The 1 proves that the imported file was read. After a refusal row 2 is still C, whose
        // set is empty, so the part is unchecked.
        QCOMPARE(reloaded->part->isChecked(), usable);
        reloaded.reset();
    }

    // The fixture's root must still hold nothing but its two folders; a name leading upwards would
    // add something here.
    QCOMPARE(QFileInfo(folder.path(QStringLiteral("Data"))).dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"Data", "List"}));
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestEditorForm::withoutCurrentEntry()
{
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {});
    folder.writeSet(QStringLiteral("B"), {});
    folder.writeSet(QStringLiteral("Import"), {{kHammerKey, "1"}});
    auto form = openForm();
    // Leaves the list without a current row, so no operation below has a row whose name it could
    // replace.
    form->list()->setCurrentItem(nullptr);
    QCOMPARE(form->currentPsFileName(), QString());

    form->setCurrentPsFileName(QStringLiteral("X"));
    QCOMPARE(form->psFileNames(), (QStringList{"A", "B"}));

    dialogs_->texts = QStringList{"New"};
    form->action(QStringLiteral("Create New File"))->trigger();
    // The file is still created, but no row takes its name.
    QVERIFY(QFile::exists(folder.setPath("New")));
    QCOMPARE(form->psFileNames(), (QStringList{"A", "B"}));

    dialogs_->fileNames = QStringList{folder.setPath("Import")};
    form->action(QStringLiteral("Import Existing File"))->trigger();
    QCOMPARE(form->psFileNames(), (QStringList{"A", "B"}));
    // The list file is checked as well as the rows, since a name could have been written without
    // being shown.
    QCOMPARE(DataFolder::lines(folder.listPath(QStringLiteral("Preset"))), (QStringList{"A", "B"}));
}

void TestEditorForm::importAndCopy()
{
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    folder.writeSet(QStringLiteral("B"), {{kHammerKey, "0"}});
    folder.writeSet(QStringLiteral("Source"), {{kHammerKey, "1"}});
    auto form = openForm();

    // Copy: the values become A's unsaved data.
    dialogs_->fileNames = QStringList{folder.setPath("Source")};
    // Copy takes the values but not the name: the row still says A, its file keeps the 0, and the
    // copied 1 counts as an unsaved change.
    form->action(QStringLiteral("Copy From Existing File"))->trigger();
    QCOMPARE(dialogs_->questions.last().caption, QStringLiteral("Select Copy-Source File"));
    QVERIFY(form->part->isChecked());
    QVERIFY(form->marked(0));
    QCOMPARE(DataFolder::valueIn(folder.setPath("A"), kHammerKey), QStringLiteral("0"));

    // Import: B's row names the file now.
    form->selectPsFileRow(1);
    dialogs_->fileNames = QStringList{folder.setPath("Source")};
    form->action(QStringLiteral("Import Existing File"))->trigger();
    QCOMPARE(dialogs_->questions.last().caption, QStringLiteral("Select Import File"));
    // Import works the other way round: the row takes the name of the file, and its values come
    // with it.
    QCOMPARE(form->rows(), (QStringList{"A", "Source"}));
    QCOMPARE(form->currentPsFileName(), QStringLiteral("Source"));
    QVERIFY(form->part->isChecked());

    // Cancelled dialogs change nothing.
    form->action(QStringLiteral("Import Existing File"))->trigger();
    // The scripted file names are used up, so both dialogs count as cancelled. Nothing may change
    // and no box may appear.
    form->action(QStringLiteral("Copy From Existing File"))->trigger();
    QCOMPARE(form->rows(), (QStringList{"A", "Source"}));
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestEditorForm::saveAsCancelled()
{
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeSet(QStringLiteral("A"), {});
    auto form = openForm();
    form->edit();
    // No name is scripted, so the question is cancelled. The edit must remain unsaved and marked,
    // not be dropped.
    form->action(QStringLiteral("Save As..."))->trigger();
    QCOMPARE(dialogs_->questions.last().caption, QStringLiteral("Save As ..."));
    QCOMPARE(QDir(folder.path(QStringLiteral("Data"))).entryList(QDir::Files), QStringList{"A.tone"});
    QVERIFY(form->marked(0));
}

// Closing ------------------------------------------------------------------------------------------

void TestEditorForm::closeStoresGeometry()
{
    DataFolder folder(PS::Tone, 1);
    auto form = openForm();
    form->setGeometry(40, 50, 700, 560);
    form->show();
    // Nothing has been edited, so the form closes without asking and stores its rectangle under a
    // key that begins with the category's name.
    QVERIFY(form->close());
    QCOMPARE(EditorSettings::instance()->values.value(QStringLiteral("Tone_WindowGeometry")).toRect(),
             form->geometry());
}

void TestEditorForm::closeWithUnsavedEntries_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("checkAll");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("savedValue");

    // Everything is checked and then cancelled: the check marks alone must not save anything.
    QTest::newRow("cancel keeps the window") << false << true << false << "0";
    QTest::newRow("OK saves the checked") << true << true << true << "1";
    // Closing without a check mark is allowed. A's file keeps its old value, and the entry is
    // still listed as unsaved afterwards.
    QTest::newRow("OK without checks") << true << false << true << "0";
}

void TestEditorForm::closeWithUnsavedEntries()
{
    QFETCH(bool, accept);
    QFETCH(bool, checkAll);
    QFETCH(bool, closed);
    QFETCH(QString, savedValue);
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    folder.writeSet(QStringLiteral("B"), {});
    auto form = openForm();
    form->edit();
    form->show();
    QStringList offered;
    // Plays the user in the dialog that close() opens. It notes the files on offer, checks them
    // all with the dialog's own button if the row says so, and answers.
    dialogs_->dialog = [&](QDialog *d) {
        auto *check = qobject_cast<UnsavedFileCheckForm *>(d);
        for (QCheckBox *box : check->findChildren<QCheckBox *>())
            offered << box->text();
        if (checkAll)
            check->findChild<QPushButton *>(QStringLiteral("allCheck"))->click();
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    QCOMPARE(form->close(), closed);
    // B has no changes and must not be offered.
    QCOMPARE(offered, QStringList{"A.tone"});
    QCOMPARE(DataFolder::valueIn(folder.setPath("A"), kHammerKey), savedValue);
    QCOMPARE(form->unsavedPsFileNames().isEmpty(), accept && checkAll);
}

// Menus ----------------------------------------------------------------------------------------------

void TestEditorForm::menuTable()
{
    DataFolder folder(PS::Tone, 1);
    // Every item reaches a slot of the form: a misspelt one would warn.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
    // Built directly and never initialized: the menus and their connections are made in the
    // constructor, so no list is needed.
    FixtureForm form;
    auto *bar = form.findChild<QMenuBar *>();
    QVERIFY(bar);
    QCOMPARE(form.layout()->menuBar(), bar);
    QStringList rows;
    // Flattens the menus to one line per item, "menu | text | shortcut", with a dash for a
    // separator, so that order, grouping and shortcuts are compared in one go.
    for (QAction *menuAction : bar->actions()) {
        for (QAction *a : menuAction->menu()->actions()) {
            rows << (a->isSeparator() ? menuAction->text() + " | -"
                                      : menuAction->text() + " | " + a->text() + " | "
                                            + a->shortcut().toString(QKeySequence::PortableText));
        }
    }
    const QStringList expected{
        "File | Create New File | Ctrl+N",
        "File | Import Existing File | Ctrl+I",
        "File | Copy From Existing File | Ctrl+E",
        "File | -",
        "File | Save Overwrite | Ctrl+S",
        "File | Save As... | Shift+Ctrl+S",
        "&Edit | Undo | Ctrl+Z",
        "&Edit | Redo | Ctrl+Y",
        "&Edit | -",
        "&Edit | Reload List Items | Ctrl+L",
        "&Edit | -",
        "&Edit | Reset Current Data | Ctrl+Shift+Alt+R",
        "&Edit | -",
        "&Edit | Send All Parameters | Ctrl+Shift+Alt+F1",
        "&Edit | Send All Parameters (by Bulk Dump) | ",
        "&Edit | -",
        "&Edit | Receive All Parameters | Ctrl+Shift+Alt+F2",
        "&Edit | Receive All Parameters (by Bulk Dump) | ",
        "&Edit | -",
        "&Edit | Output C Source | Ctrl+Shift+Alt+O",
        "&Edit | Output ParameterList CSV File | Ctrl+Shift+Alt+L",
        "&Edit | Set Editing Ps File Down | Ctrl+Shift+Down",
        "&Edit | Set Editing Ps File Up | Ctrl+Shift+Up",
        "&View | Change Parts View Mode | Ctrl+Shift+V",
        "&Etc | Get All Parameter Bit Placement | ",
        "&Etc | Get All User Data && Save To C Source | ",
    };
    // Shortcuts compare as key sequences ("Shift+Ctrl+S" is Ctrl+Shift+S).
    QStringList normalized;
    // Separator lines have two fields and pass unchanged. For the others the shortcut goes through
    // QKeySequence, which settles the order of the modifiers; an empty one stays empty.
    for (const QString &row : expected) {
        QStringList fields = row.split(QStringLiteral(" | "));
        if (fields.size() == 3)
            fields[2] = QKeySequence(fields[2]).toString(QKeySequence::PortableText);
        normalized << fields.join(QStringLiteral(" | "));
    }
    QCOMPARE(rows, normalized);
}

void TestEditorForm::changePartsViewMode()
{
    DataFolder folder(PS::Tone, 1);
    auto form = openForm();
    form->action(QStringLiteral("Change Parts View Mode"))->trigger();
    form->action(QStringLiteral("Change Parts View Mode"))->trigger();
    // Exactly two calls, on and then off: the form keeps the state itself, and opening it has not
    // set a mode.
    QCOMPARE(form->page->viewModes, (QList<bool>{true, false}));
}

// Transfers ----------------------------------------------------------------------------------------

void TestEditorForm::bulkSendLandsInTheArea()
{
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "1"}, {kLidKey, "1"}});
    auto form = openForm();
    // The target, User area 3, differs from the Preset row being edited, so the data can only get
    // there through the choice made in the dialog.
    dialogs_->dialog = chooseArea(PS::User, 3);
    form->action(QStringLiteral("Send All Parameters (by Bulk Dump)"))->trigger();
    QCOMPARE(dialogs_->questions.last().caption, QStringLiteral("kub::ted::gui::PsSelectionDialog"));
    QVERIFY(cautions(*presenter_).isEmpty());
    QCOMPARE(instrument_->value(PS::Tone, PS::User, 3, kHammerEnable, {}, 0), 1);
    QCOMPARE(instrument_->value(PS::Tone, PS::User, 3, kLidEnable, {}, 0), 1);
    // Compares the whole area byte by byte with the image of the form's data, which also covers
    // the values not checked one by one above.
    QCOMPARE(instrument_->areaData(PS::Tone, PS::User, 3), kub::ted::data::PsToByteImage(form->container()));

    // An area that never answers is reported.
    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    // Both the reply and the step timeout are shortened, so that a wait of either kind ends
    // quickly.
    comm::BulkDumpCommand::setDefaultStepTimeout(kShortTimeoutMs);
    instrument_->bulk().setSilentArea(platform::instrument::AreaAddress{PS::Tone, PS::User, 4});
    dialogs_->dialog = chooseArea(PS::User, 4);
    form->action(QStringLiteral("Send All Parameters (by Bulk Dump)"))->trigger();
    // The successful transfer before it caused no caution, so this one belongs to the silent area.
    QCOMPARE(cautions(*presenter_).size(), 1);
}

void TestEditorForm::bulkReceive()
{
    DataFolder folder(PS::Tone, 2);
    folder.writeList(QStringLiteral("Preset"), {"A", "B"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    folder.writeSet(QStringLiteral("B"), {{kHammerKey, "0"}});
    // The area needs data of a Tone's full size before it can be dumped. The hammer switch is then
    // set to 1, unlike the 0 in A, so that the transfer is visible.
    instrument_->setArea(PS::Tone, PS::User, 5, true, QStringLiteral("Received"), kub::ted::data::PsGetStructSize(PS::Tone));
    instrument_->setValue(PS::Tone, PS::User, 5, kHammerEnable, {}, 0, 1);
    auto form = openForm();
    dialogs_->dialog = chooseArea(PS::User, 5);
    form->action(QStringLiteral("Receive All Parameters (by Bulk Dump)"))->trigger();
    QVERIFY2(cautions(*presenter_).isEmpty(), qPrintable(cautions(*presenter_).join(u'|')));
    QVERIFY(form->part->isChecked());
    QVERIFY(form->marked(0));
    // Kept across a change of entry, as any edit.
    form->selectPsFileRow(1);
    // Leaving A and returning reads it from the unsaved buffer, which proves that the received
    // data was stored there and not just shown.
    form->selectPsFileRow(0);
    QVERIFY(form->part->isChecked());
    // Receiving does not save: A's file keeps its 0 until the user saves.
    QCOMPARE(DataFolder::valueIn(folder.setPath("A"), kHammerKey), QStringLiteral("0"));
}

void TestEditorForm::bulkReceiveSilence()
{
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    instrument_->setArea(PS::Tone, PS::User, 6, true, QStringLiteral("Silent"), kub::ted::data::PsGetStructSize(PS::Tone));
    // If any part of the silent area were taken over, this 1 would check the part.
    instrument_->setValue(PS::Tone, PS::User, 6, kHammerEnable, {}, 0, 1);
    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    comm::BulkDumpCommand::setDefaultStepTimeout(kShortTimeoutMs);
    instrument_->bulk().setSilentArea(platform::instrument::AreaAddress{PS::Tone, PS::User, 6});
    auto form = openForm();
    // Set up just before the transfer, so the traces looked at below come from it and not from
    // opening the form.
    TraceCatcher traces;
    dialogs_->dialog = chooseArea(PS::User, 6);
    form->action(QStringLiteral("Receive All Parameters (by Bulk Dump)"))->trigger();
    QCOMPARE(cautions(*presenter_).size(), 1);
    QVERIFY(!form->part->isChecked());
    // A failed transfer must leave neither values nor a mark, or the entry would later be offered
    // for saving without a change.
    QVERIFY(!form->marked(0));
    QVERIFY(!TraceCatcher::linesWith(QStringLiteral("Bulk Receive Error")).isEmpty());
}

void TestEditorForm::receiveByValuesMarks()
{
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeSet(QStringLiteral("A"), {{kHammerKey, "0"}});
    // The area differs from the current row, so the 1 can only come from the area chosen in the
    // dialog.
    instrument_->setValue(PS::Tone, PS::Preset, 7, kHammerEnable, {}, 0, 1);
    auto form = openForm();
    dialogs_->dialog = chooseArea(PS::Preset, 7);
    form->action(QStringLiteral("Receive All Parameters"))->trigger();
    QVERIFY(form->part->isChecked());
    // Received values count as an unsaved change here too, the same as after a bulk transfer.
    QVERIFY(form->marked(0));
    QVERIFY(cautions(*presenter_).isEmpty());
}

void TestEditorForm::cancelledSelectionDoesNothing()
{
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeSet(QStringLiteral("A"), {});
    auto form = openForm();
    // Opening the form may have talked to the instrument. The log is emptied afterwards, so any
    // entry below would come from a cancelled transfer.
    instrument_->clearLog();
    for (const QString text : {"Send All Parameters (by Bulk Dump)", "Receive All Parameters",
                               "Receive All Parameters (by Bulk Dump)"})
        form->action(text)->trigger();
    // No dialog answer is scripted, so each selection is cancelled. Three questions show that each
    // action did reach its dialog.
    QCOMPARE(dialogs_->questions.size(), 3);
    QVERIFY(instrument_->log().isEmpty());
    QVERIFY(presenter_->boxes.isEmpty());
    QVERIFY(!form->marked(0));
}

// Exports ------------------------------------------------------------------------------------------

void TestEditorForm::parameterListCsv()
{
    DataFolder folder(PS::Tone, 1, 2, 2);
    folder.writeList(QStringLiteral("Preset2"), {"A"});
    folder.writeSet(QStringLiteral("A"), {});
    auto form = openForm();
    // Index 2 is the Preset2 list, after Preset and Work; the list's name becomes part of the file
    // name.
    form->selector()->setCurrentIndex(2);
    // A file left from an earlier export would make the check below pass without any new one.
    QFile::remove(QStringLiteral("ParameterList_tone_preset2.csv"));
    form->action(QStringLiteral("Output ParameterList CSV File"))->trigger();
    QVERIFY(QFile::exists(QStringLiteral("ParameterList_tone_preset2.csv")));
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestEditorForm::exportFailureShowsCaution()
{
    DataFolder folder(PS::Tone, 1);
    folder.writeList(QStringLiteral("Work"), {"A"});
    auto form = openForm();
    form->selector()->setCurrentIndex(1);
    // A folder where the file should go: the writer cannot open it.
    QDir().mkpath(QStringLiteral("ParameterList_tone_work.csv"));
    form->action(QStringLiteral("Output ParameterList CSV File"))->trigger();
    QCOMPARE(cautions(*presenter_).size(), 1);
    QVERIFY(!cautions(*presenter_)[0].isEmpty());
    // The current folder is shared by the tests, and the folder would block a later export of the
    // same name.
    QDir().rmdir(QStringLiteral("ParameterList_tone_work.csv"));
}

void TestEditorForm::writeCutShortIsReported_data()
{
    QTest::addColumn<QString>("writer");
    // The sizes put the output below or above the size of the writer's buffer. A small output
    // meets the limit only when it is flushed at the end, a larger one already during writing, and
    // both must be noticed.
    QTest::addColumn<int>("values"); // of the committed set, or sets listed for the exports
    QTest::addColumn<bool>("aboveBuffer");
    QTest::newRow("commit of the unsaved set, below the buffer") << "commit" << 50 << false;
    QTest::newRow("commit of the unsaved set, above the buffer") << "commit" << 2000 << true;
    QTest::newRow("parameter list, below the buffer") << "parameter list" << 1 << false;
    QTest::newRow("parameter list, above the buffer") << "parameter list" << 8 << true;
    QTest::newRow("bit placement, below the buffer") << "bit placement" << 1 << false;
}

// A write of the form's that stops part-way, as on a full volume, is reported (a commit that
// fails, a caution) and leaves the old file as it was.
void TestEditorForm::writeCutShortIsReported()
{
    QFETCH(QString, writer);
    QFETCH(int, values);
    QFETCH(bool, aboveBuffer);
    const bool commit = writer == QLatin1String("commit");
    // The commit needs one area for its one set; the exports get as many areas as names, at most
    // the eight listed below.
    DataFolder folder(PS::Tone, commit ? 1 : values);
    const QStringList names{"set", "B", "C", "D", "E", "F", "G", "H"};
    folder.writeList(QStringLiteral("Preset"), names.mid(0, commit ? 1 : values));
    const QString startFolder = QDir::currentPath();
    std::unique_ptr<FixtureForm> form;
    // The edited set is in the unsaved buffer's file before the limit.
    const auto prepare = [&](const QString &path) {
        if (!commit)
            return;
        // Moves the form's data folder to where the helper wants the file, so that committing
        // "set" writes exactly the path under test.
        EditorSettings::instance()->values[folder.key(EditorSettings::Directory)] = QFileInfo(path).absolutePath();
        // The entry needs a file to be opened from, and an empty one will do. An existing file is
        // kept, since the test checks that it survives.
        if (!QFileInfo::exists(path))
            writeFile(path, QByteArray());
        form = openForm();
        QMap<QString, QString> set;
        for (int i = 0; i < values; ++i)
            set[QStringLiteral("|TONE_KEPT_%1|0").arg(i)] = QStringLiteral("127");
        // Fills the set to the wanted size. The edit that follows makes it an unsaved change, and
        // the event loop turn writes it to the buffer while writing is still unrestricted.
        form->container()->setAllData(set);
        form->edit();
        QCoreApplication::processEvents();
    };
    // Returns true when the failure was reported: for the commit a false result, for an export
    // exactly one caution. The boxes are cleared first because the helper may call this more than
    // once.
    const auto write = [&](const QString &path) {
        presenter_->boxes.clear();
        if (commit)
            return !form->commitUnsavedPsFile(QStringLiteral("set"));
        // The exports land in the current folder.
        QDir::setCurrent(QFileInfo(path).absolutePath());
        form = openForm();
        form->action(writer == QLatin1String("parameter list") ? QStringLiteral("Output ParameterList CSV File")
                                                                 : QStringLiteral("Get All Parameter Bit Placement"))
            ->trigger();
        // Set back before the result is returned, so the helper's checks run from the usual
        // folder.
        QDir::setCurrent(startFolder);
        return cautions(*presenter_).size() == 1;
    };
    const QString fileName = commit                                      ? QStringLiteral("set.tone")
                             : writer == QLatin1String("parameter list") ? QStringLiteral("ParameterList_tone_preset.csv")
                                                                         : QStringLiteral("tone.csv");
    checkCutShortWrite(write, fileName, aboveBuffer, prepare);
    QDir::setCurrent(startFolder);
}

void TestEditorForm::bitPlacement()
{
    DataFolder folder(PS::Tone, 1);
    auto form = openForm();
    QFile::remove(QStringLiteral("tone.csv"));
    form->action(QStringLiteral("Get All Parameter Bit Placement"))->trigger();
    const QStringList lines = DataFolder::lines(QStringLiteral("tone.csv"));
    const QStringList keys = kub::ted::data::PsGetTemplateKeys(PS::Tone);
    // One line for each template key: the key itself and two further fields, hence the two commas.
    QCOMPARE(lines.size(), keys.size());
    QVERIFY(lines[0].startsWith(keys[0] + u','));
    QCOMPARE(lines[0].count(u','), 2);
    QVERIFY(presenter_->boxes.isEmpty());

    // A silent instrument writes nothing and says so.
    QFile::remove(QStringLiteral("tone.csv"));
    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    // The instrument stops replying, so the placement cannot be asked for and the export has
    // nothing to write.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::Silent);
    form->action(QStringLiteral("Get All Parameter Bit Placement"))->trigger();
    // Ended before the checks, as a failing one would leave the function with the instrument still
    // silent.
    instrument_->setReplyFault(SimulatedInstrument::ReplyFault::None);
    QVERIFY(!QFile::exists(QStringLiteral("tone.csv")));
    QCOMPARE(cautions(*presenter_).size(), 1);
}

void TestEditorForm::outputCSource()
{
    DataFolder folder(PS::Tone, 2);
    // The group line is not an area: two areas are expected in the source, and the group goes into
    // a header of its own. B has no file and still gets its entry.
    folder.writeList(QStringLiteral("Work"), {"$group Piano", "A", "B"});
    folder.writeSet(QStringLiteral("A"), {});
    auto &values = EditorSettings::instance()->values;
    values[QStringLiteral("SourceOutputPath")] = folder.path(QStringLiteral("Source"));
    values[folder.key(EditorSettings::GenerateSource)] = false;
    auto form = openForm();
    form->selector()->setCurrentIndex(1);

    form->action(QStringLiteral("Output C Source"))->trigger();
    // With generation switched off not even the output folder is created.
    QVERIFY(!QDir(folder.path(QStringLiteral("Source"))).exists());

    values[folder.key(EditorSettings::GenerateSource)] = true;
    form->action(QStringLiteral("Output C Source"))->trigger();
    const QStringList source = DataFolder::lines(folder.path(QStringLiteral("Source/ps_work_tone.c")));
    QCOMPARE(source.filter(QRegularExpression(QStringLiteral("^// Tone \\d  -"))).size(), 2);
    QVERIFY(source.contains(QStringLiteral("Tone ToneWorkData[PS_TONE_WORK_NUM]  = {")));
    QVERIFY(QFile::exists(folder.path(QStringLiteral("Source/ps_tone_work_group.h"))));
    QVERIFY(presenter_->boxes.isEmpty());

    // A name leading out of the folder exports the defaults, as an empty slot does.
    folder.writeSet(QStringLiteral("../Outside"), {{kHammerKey, "1"}});
    folder.writeList(QStringLiteral("Work"), {"../Outside", "//NA"});
    form->action(QStringLiteral("Reload List Items"))->trigger();
    form->action(QStringLiteral("Output C Source"))->trigger();
    const QStringList refused = DataFolder::lines(folder.path(QStringLiteral("Source/ps_work_tone.c")));
    // Cuts out the lines of each entry: the first lies between the two heading comments, the
    // second between its heading and the closing brace of the table. The lines must match, as the
    // empty slot exports the defaults.
    const qsizetype first = refused.indexOf(QRegularExpression(QStringLiteral("// Tone 0  -+")));
    const qsizetype second = refused.indexOf(QRegularExpression(QStringLiteral("// Tone 1  -+")));
    const qsizetype end = refused.lastIndexOf(QStringLiteral("};"));
    QVERIFY(first > 0 && second > first && end > second);
    QCOMPARE(refused.mid(first + 1, second - first - 1), refused.mid(second + 1, end - second - 1));

    // A folder that cannot be made: the writer's error shows.
    values[QStringLiteral("SourceOutputPath")] = folder.setPath(QStringLiteral("A")) + QStringLiteral("/Source");
    // The output path now lies below A's set file. As that is a plain file, no folder can be
    // created under it.
    form->action(QStringLiteral("Output C Source"))->trigger();
    QCOMPARE(cautions(*presenter_).size(), 1);
}

void TestEditorForm::outputCSourceOfThePreset2List()
{
    // The three counts belong to the Preset, Work and Preset2 lists. Preset2 has three areas and
    // two names, so its last entry is an empty slot.
    DataFolder folder(PS::Tone, 1, 1, 3);
    folder.writeList(QStringLiteral("Preset"), {"A"});
    folder.writeList(QStringLiteral("Preset2"), {"P", "Q"});
    EditorSettings::instance()->values[QStringLiteral("SourceOutputPath")] = folder.path(QStringLiteral("Source"));
    EditorSettings::instance()->values[folder.key(EditorSettings::GenerateSource)] = true;
    auto form = openForm();
    // The slot is called with the name of a list that is not the current one. The form has to
    // change to it first, as the rows checked below show.
    QVERIFY(QMetaObject::invokeMethod(form.get(), "outputCSource", Q_ARG(QString, QStringLiteral("Preset2")),
                                      Q_ARG(bool, false)));
    QCOMPARE(form->rows(), (QStringList{"P", "Q", "//NA"}));
    const QStringList source = DataFolder::lines(folder.path(QStringLiteral("Source/ps_preset2_tone.c")));
    // The empty slot is exported as well, so the table has one entry per area and not one per
    // name.
    QCOMPARE(source.filter(QRegularExpression(QStringLiteral("^// Tone \\d  -"))).size(), 3);
}

void TestEditorForm::allUserDataToCSource_data()
{
    QTest::addColumn<int>("silentArea");
    // -1 means that no area is silent, as area numbers begin at 0.
    QTest::newRow("all areas answer") << -1;
    QTest::newRow("area 4 stays silent") << 4;
}

void TestEditorForm::allUserDataToCSource()
{
    QFETCH(int, silentArea);
    // Drum kits: 20 User areas, whatever the list shows.
    const int category = PS::Drum;
    const int areas = kub::skpr::sysex::PsGetCategoryInfo(PS::Category(category)).user.count;
    DataFolder folder(category, 2);
    // Each User area is given data of full size so that it can answer a dump. The loop runs over
    // the instrument's own count, not over the 2 given to the folder.
    for (int number = 0; number < areas; ++number)
        instrument_->setArea(PS::Category(category), PS::User, number, true, QStringLiteral("Song %1").arg(number),
                             kub::ted::data::PsGetStructSize(category));
    comm::AbstractCommand::setDefaultReplyTimeout(kShortTimeoutMs);
    comm::BulkDumpCommand::setDefaultStepTimeout(kShortTimeoutMs);
    if (silentArea >= 0)
        instrument_->bulk().setSilentArea(platform::instrument::AreaAddress{category, PS::User, silentArea});
    BareForm form(category);
    form.initialize();
    form.endContainerBusy();
    const QString out = folder.path(QStringLiteral("user.c"));

    QAction *getAll = nullptr;
    for (QAction *a : form.findChild<QMenuBar *>()->findChildren<QAction *>())
        if (a->text() == QLatin1String("Get All User Data && Save To C Source"))
            getAll = a;
    QVERIFY(getAll);

    // Cancelled: nothing is asked of the instrument.
    instrument_->clearLog();
    // No file name is scripted yet, so the question is cancelled, and that has to happen before
    // the first request goes out.
    getAll->trigger();
    QVERIFY(instrument_->log().isEmpty());

    dialogs_->fileNames = QStringList{out};
    getAll->trigger();
    QCOMPARE(dialogs_->questions.last().caption, QStringLiteral("Output File Name"));
    if (silentArea >= 0) {
        // This box has an empty title, so cautions() would miss it; hence the look at all texts.
        // One silent area fails the whole export.
        QCOMPARE(presenter_->texts(), QStringList{"Error."});
        QCOMPARE(presenter_->boxes[0].title, QString());
        // The areas before the silent one did answer, but no partial file may be left.
        QVERIFY(!QFile::exists(out));
        return;
    }
    QVERIFY2(presenter_->boxes.isEmpty(), qPrintable(presenter_->texts().join(u'|')));
    const QStringList source = DataFolder::lines(out);
    // One heading comment per User area, 20 in all. The pattern allows several digits because the
    // numbers go beyond 9.
    QCOMPARE(source.filter(QRegularExpression(QStringLiteral("^// Drum \\d+  -"))).size(), areas);
    QVERIFY(source.contains(QStringLiteral("// Drum Parameter Set Preset Data.")));
    QVERIFY(source.contains(QStringLiteral("#ifndef WIN32")));
}

TONALIS_TEST_MAIN(TestEditorForm)
#include "tst_editorform.moc"
