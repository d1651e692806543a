// Packages: the package editor list (new, open, save, drops, the phrase memory bar), the
// whole-package tree, and sending a whole package with the package send button against the
// simulated instrument and the instrument's picture as a drop target.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/Mutation.h>
#include <tests/gui/TakeFiles.h>
#include <tests/support/TestMain.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/file/PackageFile.h>
#include <sk/source/gui/lists/DataPackageAllContentsTreeView.h>
#include <sk/source/gui/lists/DataPackageContentsTreeView.h>
#include <sk/source/gui/lists/DataPackageFileTreeView.h>
#include <sk/source/gui/lists/KeyboardEntiretyLabel.h>
#include <sk/source/gui/lists/KeyboardTreeView.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/lists/PcTreeView.h>
#include <sk/source/gui/package/PackageDataSendButton.h>
#include <sk/source/gui/services/SaveFileDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>

#include <QAbstractItemDelegate>
#include <QDropEvent>
#include <QFileDialog>
#include <QPixmap>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <numeric>

using namespace kub::skpr;
using gui::DataPackageAllContentsTreeView;
using gui::DataPackageContentsTreeView;
using gui::DataPackageFileTreeView;
using gui::KeyboardEntiretyLabel;
using gui::KeyboardTreeView;
using gui::MessageDialog;
using gui::PackageDataSendButton;
using gui::WaitingNotifierWindow;
using platform::instrument::SimulatedInstrument;

namespace {

// Opening for writing truncates an older file of that name, and the QFile closes when it goes out
// of scope, so a caller can read the file back at once. A write that took fewer bytes than given
// counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A data file of the category, its empty template or, given a body size, a body of zeros.
QString writeDataFile(const QString &path, const data::DataCategory *category, int bodySize = -1)
{
    // The default size of -1 keeps this template. A size of 0 already counts as a body and takes
    // the branch below, which makes a file with an empty body.
    QByteArray bytes = category->emptyTemplateData(0);
    if (bodySize >= 0) {
        const QSharedPointer<file::AbstractFile> made = category->createFile();
        made->setData(QByteArray(bodySize, '\0'));
        // The array still holds the template and is handed to serialise by reference, so it is
        // emptied first to leave nothing but the new file in it.
        bytes.clear();
        made->serialise(bytes);
    }
    // An empty path stands for a failed write. savePackage and writePackage report failure the
    // same way, so a test can check a path with isEmpty before it uses it.
    return writeFile(path, bytes) ? path : QString();
}

// One file to place in a package: the category's tag, the zero-based area within that category's
// group, and the path of the file on the PC. The file has to stay in place until savePackage has
// saved the package.
struct PackageItem {
    QString tag;
    int position;
    QString file;
};

// A package of the given model holding the files at their places.
QString savePackage(const QString &path, const QString &model, const QList<PackageItem> &items)
{
    // The groups come from the current keyboard, whatever model is asked for. A package for "QN-9"
    // therefore has the same groups as one for "QN-4T" and differs in its model name, which is
    // what the tests for a foreign model need. init must have set currentKeyboardInfo before this
    // runs.
    file::PackageFile package = file::PackageFile::emptyForCategories(data::currentKeyboardInfo->categoryTagsAndCounts(), model);
    for (const PackageItem &item : items)
        package.setItemLocalFile(item.tag, item.position, item.file);
    return package.save(path) ? path : QString();
}

// A package of the given model with a filled item per (tag, position).
QString writePackage(const QTemporaryDir &dir, const QString &model, const QList<std::pair<QString, int>> &items)
{
    QList<PackageItem> placed;
    for (const auto &[tag, position] : items) {
        // The number is the count of items placed so far, so the first file is item0.ZPF, the
        // second item1.ZPF. failedOpenKeepsThePackage expects that name in the list. A later call
        // with the same directory writes over these files, which does no harm once the package is
        // saved.
        const QString local = dir.filePath(QStringLiteral("item%1.ZPF").arg(placed.size()));
        if (!writeFile(local, takeFile(data::PatchDataCategory::instance())))
            return {};
        placed.append({tag, position, local});
    }
    // The package is named after its model, so a second call for the same model and directory
    // replaces the first package. The lower-case suffix turns up again in the expected messages,
    // such as "QN-9.zpk".
    return savePackage(dir.filePath(model + QStringLiteral(".zpk")), model, placed);
}

// A phrase file of the given body size in the data folder, named after it.
QString phraseFile(int bodySize)
{
    // The body size is part of the name, so a file that is already there has the right content and
    // is used again. A list of 125 phrases of 8,000 bytes needs one file on disk, and later data
    // rows of the same test function find it too.
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const QString path = folder.filePath(QStringLiteral("Phrase%1.ZPH").arg(bodySize));
    return QFileInfo::exists(path) ? path : writeDataFile(path, data::PhraseDataCategory::instance(), bodySize);
}

// The instrument's phrase areas: every one empty but those given, which hold a body of that size.
void setPhraseAreas(SimulatedInstrument &instrument, const QList<int> &areas, const QList<int> &bodies)
{
    // The instrument lives through the whole run, so phrases left by an earlier test or data row
    // have to go before the wanted ones are stored; otherwise they would count towards the memory
    // in use. Both lists must have the same length, as bodies is read with the index of areas.
    const int count = data::currentKeyboardInfo->areaCount(data::PhraseDataCategory::instance());
    for (int area = 0; area < count; ++area)
        instrument.setArea(sysex::PS::PhraseDir, sysex::PS::User, area, false, QString(), 0);
    for (qsizetype i = 0; i < areas.size(); ++i)
        instrument.setAreaData(sysex::PS::PhraseDir, sysex::PS::User, areas[i], QByteArray(bodies[i], 'p'));
}

// The numbers run from first up to but not including first + count: countingFrom(10, 125) gives 10
// to 134. A count of 0 gives an empty list.
QList<int> countingFrom(int first, qsizetype count)
{
    QList<int> numbers;
    for (int n = first; n < first + count; ++n)
        numbers << n;
    return numbers;
}

// An empty list gives 0. The largest sums here are about a million bytes, well inside an int.
int sum(const QList<int> &numbers)
{
    return std::accumulate(numbers.cbegin(), numbers.cend(), 0);
}

// Builds a finished command's result by hand, so that a test can feed the send button outcomes in
// a chosen order without an instrument taking part. Only the error code and the number differ
// between calls.
comm::BulkSendCommandResult sendResult(int errorCode, int number)
{
    comm::BulkSendCommandResult result;
    result.errorCode = errorCode;
    result.category = 2;
    result.memType = 1;
    result.number = number;
    return result;
}

// The package editor list with scripted file dialogs and a fixed today.
struct Editor {
    // The dialogs' lambda below keeps a pointer to this Editor, so the object has to stay where it
    // was constructed.
    DataPackageContentsTreeView view;
    // Left empty, it stands for a cancelled dialog, and save then returns false.
    QString chosen;                 // what the dialogs answer
    // Gets one entry per call of either dialog, in order, cancelled calls included.
    QStringList proposed;           // what they were shown
    Editor()
    {
        // The same function serves opening and saving. With a filter other than the package filter
        // it answers as if cancelled, so a view that asked with a wrong filter would fail the
        // tests that open or save.
        const auto dialog = [this](QWidget *, const QString &, const QString &start, const QString &filter) {
            proposed << start;
            return filter == QStringLiteral("Package Files (*.ZPK)") ? chosen : QString();
        };
        view.setOpenFileDialog(dialog);
        view.setSaveFileDialog(dialog);
        // The date becomes part of the proposed file name, QN-4T_140305.ZPK for this day, so a
        // real clock would make the expected names change daily.
        view.setToday([] { return QDate(2014, 3, 5); });
        view.resize(400, 300);
        view.initialize();
    }
    // drop, text and names work on the rows of the category shown last, so a test calls show
    // before them and again whenever it turns to another category.
    void show(const data::DataCategory *category) { view.reload(category); }
    // Drops PC files from the folder list on a row.
    void drop(int row, const QStringList &paths)
    {
        // Without a source widget and with file paths alone, this stands for a drag from the PC
        // folder list. Several paths fill the given row and those below it, one file per row.
        data::MimeData mime(nullptr);
        mime.filePaths = paths;
        view.dropItems(view.model()->index(row, 0), &mime);
    }
    // Column 0 holds the area's number, column 1 the file name and column 2 its size. A row
    // without an item gives an empty string in column 1, and so does an index outside the list.
    QString text(int row, int column) const { return view.model()->index(row, column).data().toString(); }
    QStringList names() const
    {
        QStringList list;
        // Empty rows stay in the result as empty strings, so a position in the list is the row,
        // and two editors can be compared row by row.
        for (int row = 0; row < view.model()->rowCount(); ++row)
            list << text(row, 1);
        return list;
    }
};

} // namespace

// All tests share one simulated instrument and one communicator, made in initTestCase and taken
// down in cleanupTestCase. What a test stores on the instrument is still there for the next one,
// so tests either set the areas they look at or use area numbers of their own. init gives each run
// a new presenter, its function's data folder and the QN-4T model; cleanup waits for running
// commands and takes back the instrument's fault settings.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void selectionArmsTheButton_data();
    void selectionArmsTheButton();
    void vanishedFileIsAReadError();
    void sendRoad_data();
    void sendRoad();
    void firstFailureShowsOneMessage();
    void refusedSendShowsOneMessage();
    void pictureTakesOnePackage_data();
    void pictureTakesOnePackage();
    void pictureStaysPutWithoutDragOut();

    void newPackageHasOneGroupPerArea();
    void proposedSaveNames();
    void saveDialogSuffix_data();
    void saveDialogSuffix();
    void typedNameIsSavedWithTheSuffix();
    void reopenedPackageShowsTheSameItems();
    void failedOpenKeepsThePackage_data();
    void failedOpenKeepsThePackage();
    void mutatedPackagesOpenOrAreRefused();
    void packageOfAnUnknownModel();
    void confirmBeforeDiscarding_data();
    void confirmBeforeDiscarding();
    void longNamesAreCut_data();
    void longNamesAreCut();
    void dropFillsRowsFromTheTarget();
    void failedCheckStopsTheDrop();
    void dragOutTakesFilledRows();
    void clearingAndVanishedFiles();
    void memoryPercent_data();
    void memoryPercent();
    void memoryBarAndMemoryFull();
    void phraseMemoryAgrees_data();
    void phraseMemoryAgrees();
    void packageIsSentWholeOrNotAtAll_data();
    void packageIsSentWholeOrNotAtAll();
    void wholePackageTree();
    void packageFileList();

private:
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Obtained from instance() but deleted in cleanupTestCase, before the instrument goes.
    comm::KeyboardCommunicator *communicator_ = nullptr;
    // Shared with MessageDialog. Tests set its answer for the questions they expect and read back
    // the boxes it was given.
    std::shared_ptr<ScriptedPresenter> presenter_;
    // Holds the packages and one data folder per test function for the whole run, and removes them
    // with the test object.
    QTemporaryDir dir_;
};

void TestPackage::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(MessageDialog::createInstance());
    WaitingNotifierWindow::setSuppressed(true);
    // The instrument has to be there before the communicator is first asked for, as the check
    // below expects the connection to stand at once.
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_->isConnected());
}

// Runs before every data row as well, so each row starts with no boxes recorded and no answer set.
void TestPackage::init()
{
    // The folder is named after the test function, not the data row: rows of one function share it
    // and find the files of the row before. That is why several tests remove their target file
    // first.
    const QString dataDirectory = dir_.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    QVERIFY(QDir().mkpath(dataDirectory));
    etc::Settings::instance()->mainDataDirectory = dataDirectory;
    QString model = QStringLiteral("QN-4T");
    // Set anew each time, since the packages, the editor lists and the memory limits all take the
    // model from this global.
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    MessageDialog::setEnabledGlobally(true);
    instrument_->clearLog();
}

void TestPackage::cleanup()
{
    // Commands still queued would otherwise run on into the next test, under its settings and with
    // its presenter. firstNonEmpty is negative once all queues are empty, and a bulk dump under
    // way is asked for separately.
    QTRY_VERIFY_WITH_TIMEOUT(communicator_->queues().firstNonEmpty() < 0 && !comm::BulkDumpCommand::isAnyRunning(), 10000);
    // Takes back what sendRoad and refusedSendShowsOneMessage set. It stands here and not at the
    // end of those tests because a failing check leaves a test function early.
    instrument_->setBulkSessionEnabled(true);
    instrument_->bulk().setErrorReplies(0);
}

void TestPackage::cleanupTestCase()
{
    // The communicator goes first, as it talks to the instrument until it is deleted.
    delete communicator_;
    instrument_.reset();
    MessageDialog::setPresenter(nullptr);
}

// A send takes a single package, so two selected files disarm the button just as none does.
void TestPackage::selectionArmsTheButton_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("one") << QStringList({"a.ZPK"}) << true;
    QTest::newRow("two") << QStringList({"a.ZPK", "b.ZPK"}) << false;
}

void TestPackage::selectionArmsTheButton()
{
    QFETCH(QStringList, selected);
    QFETCH(bool, enabled);
    PackageDataSendButton button;
    // The button starts in the opposite state, so the check fails if fileSelected leaves it
    // untouched.
    button.setEnabled(!enabled);
    button.fileSelected(selected);
    QCOMPARE(button.isEnabled(), enabled);
    // The relative name is stored as an absolute path, and a selection that cannot be sent leaves
    // the path empty. None of these files exists, so selecting does not depend on the file being
    // there.
    QCOMPARE(button.filePath, enabled ? QFileInfo(selected.first()).absoluteFilePath() : QString());
}

// Selecting the path arms the button although there is no such file; the click is what reads it.
// The error is the sole box, so the question whether to send is not asked for a package that
// cannot be read.
void TestPackage::vanishedFileIsAReadError()
{
    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    button.fileSelected({dir_.filePath("gone.ZPK")});
    button.click();
    QTRY_COMPARE(presenter_->texts(), QStringList({"File Read Error"}));
}

// The commands column is the number of sends expected, one per item or none at all. The boxes are
// listed in the order in which they appear.
void TestPackage::sendRoad_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("bulkEnabled");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("commands");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("lastArea"); // the package's third item, a different area each row

    const QString question = "Send Package \"%1.zpk\",\nSure?";
    QTest::newRow("three items") << "QN-4T" << true << QMessageBox::Yes << 3 << QStringList{question.arg("QN-4T")} << 7;
    QTest::newRow("answered No") << "QN-4T" << true << QMessageBox::No << 0 << QStringList{question.arg("QN-4T")} << 8;
    // The question comes before the model is compared, so both boxes appear even though the answer
    // is Yes.
    QTest::newRow("another model") << "QN-9" << true << QMessageBox::Yes << 0
                                   << QStringList{question.arg("QN-9"), "Model Name Mismatch"} << 9;
    // A disabled bulk dump is found before the question, so the user is not asked about a send
    // that cannot start.
    QTest::newRow("bulk dump disabled") << "QN-4T" << false << QMessageBox::Yes << 0
                                        << QStringList{"Bulk Dump is Disabled"} << 10;
}

void TestPackage::sendRoad()
{
    QFETCH(QString, model);
    QFETCH(bool, bulkEnabled);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, commands);
    QFETCH(QStringList, boxes);
    QFETCH(int, lastArea);

    const QString path = writePackage(dir_, model, {{"PATCH", 0}, {"PATCH", 3}, {"PATCH", lastArea}});
    QVERIFY(!path.isEmpty());
    instrument_->setBulkSessionEnabled(bulkEnabled);
    // The same answer is given to every box of the row; for the error boxes it makes no
    // difference.
    presenter_->answer = [answer](const ScriptedPresenter::Content &, QObject *, const char *) { return answer; };

    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    // The spies have to be in place before the click, because the commands are registered while
    // the click is being handled.
    QSignalSpy registered(&button, SIGNAL(newCommandRegistered()));
    QSignalSpy finished(&button, SIGNAL(commandFinished(QVariant)));
    button.fileSelected({path});
    button.click();

    // Checked without waiting: by the time click returns, every command of the package is
    // registered, or none is.
    QCOMPARE(registered.count(), commands);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), commands, 20000);
    QTRY_COMPARE(presenter_->texts(), boxes);
    for (const QList<QVariant> &result : finished)
        QCOMPARE(result.first().value<comm::BulkSendCommandResult>().errorCode, 0);
    // The instrument keeps its areas from row to row. Area 7, filled by the first row, would still
    // exist in the second, so each row looks at an area that no earlier row has written.
    QCOMPARE(instrument_->areaExists(sysex::PS::Patch, sysex::PS::User, lastArea), commands == 3);
    // A refusal before the first command is no stop: the flag stays false for the answer No, a
    // foreign model and a disabled bulk dump as well as for a full send.
    QVERIFY(!button.stopped);
}

// Hands the results straight to the button's slot: a success, two failures with different codes,
// and a value that is no result at all. No send is running.
void TestPackage::firstFailureShowsOneMessage()
{
    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    QSignalSpy cancel(&button, SIGNAL(cancelRequested()));
    QSignalSpy finished(&button, SIGNAL(commandFinished(QVariant)));

    button.onCommandFinish(QVariant::fromValue(sendResult(0, 0)));
    button.onCommandFinish(QVariant::fromValue(sendResult(1, 3)));
    button.onCommandFinish(QVariant::fromValue(sendResult(4, 7)));
    button.onCommandFinish(QVariant(QStringLiteral("not a result")));

    // Every result is passed on, those after the failure and the unreadable one included, so a
    // listener that counts finished commands reaches its total. The request to cancel goes out
    // once, with the first failure.
    QCOMPARE(finished.count(), 4);
    QCOMPARE(cancel.count(), 1);
    QVERIFY(button.stopped);
    QTRY_COMPARE(presenter_->texts(), QStringList({"Communication Error"}));
    // A second box would come through the event loop, so the test gives it time to appear before
    // it counts.
    QTest::qWait(50);
    QCOMPARE(presenter_->boxes.size(), 1);

    // A new send starts unstopped; an unreadable result counts as a failure of its own.
    button.stopped = false;
    button.onCommandFinish(QVariant());
    QVERIFY(button.stopped);
}

void TestPackage::refusedSendShowsOneMessage()
{
    const QString path = writePackage(dir_, "QN-4T", {{"PATCH", 20}, {"PATCH", 21}, {"PATCH", 22}});
    QVERIFY(!path.isEmpty());
    // The count is far larger than three commands use up, so every attempt to send is answered
    // with an error. cleanup sets it back to 0.
    instrument_->bulk().setErrorReplies(1'000'000);
    presenter_->answer = [](const ScriptedPresenter::Content &, QObject *, const char *) { return QMessageBox::Yes; };

    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    QSignalSpy registered(&button, SIGNAL(newCommandRegistered()));
    QSignalSpy finished(&button, SIGNAL(commandFinished(QVariant)));
    // Starts the send directly with the path, without the selection and click that sendRoad goes
    // through.
    button.beginSend(path);

    QCOMPARE(registered.count(), 3);
    // All three commands still report an end after the first has failed, so the wait is for 3 and
    // not for 1.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 30000);
    QVERIFY(button.stopped);
    QTRY_COMPARE(presenter_->boxes.size(), 2); // the question, then one error
    QCOMPARE(presenter_->texts().last(), QStringLiteral("Communication Error"));
    // Area 22 belongs to the last item, and no other test writes it, so its absence shows that
    // nothing of this send arrived there.
    QVERIFY(!instrument_->areaExists(sysex::PS::Patch, sysex::PS::User, 22));
}

// The paths need not exist, since the picture decides by the number of files and by the suffix,
// compared without regard to case. An empty accepted suffix turns every file away.
void TestPackage::pictureTakesOnePackage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("ours"); // the librarian's own drag data, else file URLs
    QTest::addColumn<QString>("acceptedSuffix");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("one package, lower-case suffix") << QStringList{"/d/set.zpk"} << true << ".ZPK" << true;
    QTest::newRow("one package from the file manager") << QStringList{"/d/set.ZPK"} << false << ".ZPK" << true;
    QTest::newRow("two packages") << QStringList{"/d/a.ZPK", "/d/b.ZPK"} << true << ".ZPK" << false;
    QTest::newRow("a tone file") << QStringList{"/d/a.ZTN"} << false << ".ZPK" << false;
    QTest::newRow("a picture that takes nothing") << QStringList{"/d/a.ZPK"} << true << "" << false;
}

void TestPackage::pictureTakesOnePackage()
{
    QFETCH(QStringList, files);
    QFETCH(bool, ours);
    QFETCH(QString, acceptedSuffix);
    QFETCH(bool, accepted);

    KeyboardEntiretyLabel label;
    label.setAcceptDrops(true); // as the form makes it
    label.acceptedSuffix = acceptedSuffix;
    QSignalSpy dropped(&label, SIGNAL(packageFileDropped(QString)));

    // Both kinds of drag data are filled in every row, and the ours column picks the one that is
    // sent. This way the same files can be tried as the librarian's own drag and as one from
    // outside.
    data::MimeData mine(nullptr);
    QMimeData theirs;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    mine.filePaths = files;
    theirs.setUrls(urls);
    const QMimeData *mime = ours ? static_cast<QMimeData *>(&mine) : &theirs;

    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &enter);
    // The enter event is accepted in every row, even for files that will be refused. Qt sends a
    // widget the moves of a drag only after it has accepted the enter, so the files are judged in
    // the move event.
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QCOMPARE(move.isAccepted(), accepted);
    // Sent even where the move was refused, so the label must check the files again at the drop
    // and not rely on the move having done so.
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &drop);
    QCOMPARE(dropped.count(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(dropped.first().first().toString(), files.first());
}

void TestPackage::pictureStaysPutWithoutDragOut()
{
    KeyboardEntiretyLabel label;
    label.resize(200, 100);
    // Dragging out is off unless it is switched on, and this test leaves it so.
    QVERIFY(!label.dragOutEnabled);
    // A drag would block in its own event loop; the test ends, so none started.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    // The left button is held, and the pointer is 70 pixels across and 50 down from the press,
    // well past the distance at which Qt's default settings start a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 60), label.mapToGlobal(QPointF(80, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    // The press was at (10, 10), so a recorded start would differ from the default point. With
    // dragging out disabled, the press is not remembered at all.
    QCOMPARE(label.dragStartPosition, QPoint());
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(80, 60));
}

void TestPackage::newPackageHasOneGroupPerArea()
{
    Editor editor;
    QSignalSpy reloadRequired(&editor.view, SIGNAL(allReloadRequired()));
    // Set by hand, so that the check below shows initialize resetting it.
    editor.view.modified = true;
    editor.view.initialize();
    QCOMPARE(reloadRequired.count(), 1);
    QVERIFY(!editor.view.modified);
    QVERIFY(editor.view.package.isEmpty());
    QCOMPARE(editor.view.package.modelName, QStringLiteral("QN-4T"));

    // The model's area records are the measure: one group per record, with as many items as the
    // record has areas, and as many rows once the category is shown.
    const QList<data::KeyboardInfo::AreaRecord> records = data::currentKeyboardInfo->areaRecords;
    QCOMPARE(editor.view.package.groups.size(), records.size());
    for (const data::KeyboardInfo::AreaRecord &record : records) {
        const file::PackageFile::Group *group = editor.view.package.group(record.category->tag());
        QVERIFY2(group, qPrintable(record.category->tag()));
        QCOMPARE(group->items.size(), record.areaCount);
        editor.show(record.category);
        QVERIFY(editor.view.isEnabled());
        QCOMPARE(editor.view.model()->rowCount(), record.areaCount);
        QCOMPARE(editor.view.model()->columnCount(), 3);
    }
    // The loop has left the last record's category on display. Row 4 is its fifth area, and its
    // first column carries the number text the model gives for that area.
    QCOMPARE(editor.text(4, 0), data::currentKeyboardInfo->dataNumberText(records.last().category->categoryId(), 1, 4));

    // A category the package has no group of leaves the list disabled and the whole view empty.
    editor.view.package.groups.remove(QStringLiteral("SONG"));
    // Connected just before show, so that the signals of the earlier listings are not counted.
    QSignalSpy reloaded(&editor.view, SIGNAL(reloaded(QVariant)));
    editor.show(data::SongDataCategory::instance());
    QVERIFY(!editor.view.isEnabled());
    QCOMPARE(editor.view.model()->rowCount(), 0);
    QCOMPARE(reloaded.count(), 1);
    // An invalid value tells a listener that there is nothing to list.
    // DataPackageAllContentsTreeView clears and disables itself on it, as wholePackageTree shows.
    QVERIFY(!reloaded.first().first().isValid());
}

void TestPackage::proposedSaveNames()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    Editor editor;
    editor.show(data::PatchDataCategory::instance());

    QVERIFY(!editor.view.save()); // cancelled
    editor.chosen = folder.filePath("QN-4T_140305.ZPK");
    QVERIFY(editor.view.save());
    QVERIFY(QFileInfo::exists(editor.chosen));
    // A new package has no file of its own, so the dated name is proposed again. That file exists
    // by now, hence the "(2)" in the last of the three expected names.
    editor.view.initialize();
    editor.chosen = folder.filePath("other.ZPK");
    QVERIFY(editor.view.save());
    // Three calls so far: the cancelled save, the first real one and the one after initialize.
    // Cancelling creates no file, so the first two proposals are equal.
    QCOMPARE(editor.proposed, QStringList({folder.filePath("QN-4T_140305.ZPK"), folder.filePath("QN-4T_140305.ZPK"),
                                           folder.filePath("QN-4T_140305(2).ZPK")}));
    // Once saved, the package's own file is proposed.
    QVERIFY(editor.view.save());
    QCOMPARE(editor.proposed.last(), folder.filePath("other.ZPK"));
    QCOMPARE(editor.view.packageFilePath, folder.filePath("other.ZPK"));
    QVERIFY(presenter_->boxes.isEmpty());
}

// The suffix comes from the first pattern of the filter. It is added when the typed name has none
// and is not doubled when it is there; a bare * gives nothing to add.
void TestPackage::saveDialogSuffix_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("package, typed without suffix") << "Package Files (*.ZPK)" << "My Gig" << "My Gig.ZPK";
    QTest::newRow("package, typed with suffix") << "Package Files (*.ZPK)" << "Live.ZPK" << "Live.ZPK";
    QTest::newRow("C source") << "C (*.c)" << "tones" << "tones.c";
    QTest::newRow("first of several patterns") << "Lists (*.csv *.txt)" << "list" << "list.csv";
    QTest::newRow("no suffix in the filter") << "All Files (*)" << "plain" << "plain";
}

// The real dialog, never shown: a typed name gets the filter's suffix when it is accepted.
void TestPackage::saveDialogSuffix()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    // A new folder per row means that the accepted name never exists yet. A save dialog would
    // otherwise ask whether to overwrite, and with nobody to answer the test would hang.
    QTemporaryDir dir;
    const std::unique_ptr<QFileDialog> dialog =
        gui::createSaveFileDialog(nullptr, "Save", QDir(dir.path()).filePath("proposed.ZPK"), filter);
    // The test types and accepts through Qt's own dialog widget; a native system dialog could not
    // be driven this way without being shown.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->defaultSuffix(), QFileInfo(saved).suffix());
    QCOMPARE(dialog->selectedFiles(), QStringList{QDir(dir.path()).filePath("proposed.ZPK")});
    QSignalSpy chosen(dialog.get(), SIGNAL(fileSelected(QString)));
    dialog->selectFile(typed);
    // accept is protected in QFileDialog but public and virtual in QDialog, so the call through
    // the base still runs the file dialog's version, the one that adds the suffix.
    static_cast<QDialog *>(dialog.get())->accept(); // the dialog's own accept, as Return would
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), QDir(dir.path()).filePath(saved));
}

// Package Edit's save with a typed name, through the view's dialog seam: the package file keeps
// its suffix, so Package Transfer lists it.
void TestPackage::typedNameIsSavedWithTheSuffix()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    // A file left behind would make the dialog ask about overwriting when it is accepted.
    QFile::remove(folder.filePath("My Gig.ZPK"));
    Editor editor;
    editor.view.setSaveFileDialog([](QWidget *parent, const QString &title, const QString &proposed,
                                     const QString &filter) {
        const std::unique_ptr<QFileDialog> dialog = gui::createSaveFileDialog(parent, title, proposed, filter);
        dialog->selectFile(QStringLiteral("My Gig"));
        static_cast<QDialog *>(dialog.get())->accept(); // the dialog's own accept, as Return would
        // value(0) gives an empty string if the dialog selected nothing, which the view takes as a
        // cancelled dialog.
        return dialog->selectedFiles().value(0);
    });
    editor.show(data::PatchDataCategory::instance());
    editor.drop(0, {writeDataFile(folder.filePath("Stage.ZPF"), data::PatchDataCategory::instance())});
    QVERIFY(editor.view.save());
    QCOMPARE(editor.view.packageFilePath, folder.filePath("My Gig.ZPK"));
    QVERIFY(QFileInfo::exists(folder.filePath("My Gig.ZPK")));

    // The list reads the same data folder the package was saved to, so the name is found only if
    // it was saved with the suffix.
    DataPackageFileTreeView list;
    list.reload();
    QStringList names;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        names << list.model()->index(row, 0).data().toString();
    QVERIFY2(names.contains("My Gig.ZPK"), qPrintable(names.join(", ")));
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPackage::reopenedPackageShowsTheSameItems()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const auto *patch = data::PatchDataCategory::instance();
    const auto *drum = data::DrumDataCategory::instance();
    const QString stage = writeDataFile(folder.filePath("Stage.ZPF"), patch);
    const QString kit = writeDataFile(folder.filePath("Kit.ZDR"), drum);
    QVERIFY(!stage.isEmpty() && !kit.isEmpty());

    Editor editor;
    // Two categories are filled, one near the top of its list and one at row 19, so that positions
    // as well as names must survive the way through the file.
    editor.show(patch);
    editor.drop(3, {stage});
    editor.show(drum);
    editor.drop(19, {kit});
    QVERIFY(editor.view.modified);
    editor.chosen = folder.filePath("Set.ZPK");
    // Connected after the drops, so that the one signal counted comes from the save.
    QSignalSpy reloadRequired(&editor.view, SIGNAL(allReloadRequired()));
    QVERIFY(editor.view.save());
    QVERIFY(!editor.view.modified);
    QCOMPARE(reloadRequired.count(), 1);

    // The local files go; the package holds its own copies.
    QVERIFY(QFile::remove(stage) && QFile::remove(kit));
    Editor reopened;
    reopened.chosen = editor.chosen;
    reopened.view.openFile();
    // With no package file open yet, the dialog starts in the data folder. The list holds that one
    // entry because nothing else was asked.
    QCOMPARE(reopened.proposed, QStringList({folder.absolutePath()}));
    QVERIFY(!reopened.view.modified);
    QCOMPARE(reopened.view.packageFilePath, editor.chosen);
    // Both pointers are cast to the base class because the elements of a braced list in a
    // range-based for must share one type.
    for (const data::DataCategory *category : {static_cast<const data::DataCategory *>(patch),
                                               static_cast<const data::DataCategory *>(drum)}) {
        editor.show(category);
        reopened.show(category);
        QCOMPARE(reopened.names(), editor.names());
    }
    QCOMPARE(reopened.text(19, 1), QStringLiteral("Kit.ZDR"));
    QCOMPARE(reopened.view.package.item("DRUM", 19).size, qint32(drum->emptyTemplateData(0).size()));
    // Marks an item whose data is stored in the package, as opposed to one that still points to a
    // file on the PC. After opening, its content no longer depends on the local file deleted
    // above.
    QVERIFY(reopened.view.package.item("DRUM", 19).inPackage);

    // Saving over the open file reads the stored items from the private copy.
    QVERIFY(reopened.view.save());
    // A third editor reads the file again, so that the comparison covers what was written to disk
    // and not what the second editor still had in memory.
    Editor third;
    third.chosen = editor.chosen;
    third.view.openFile();
    third.show(drum);
    QCOMPARE(third.names(), reopened.names());
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPackage::failedOpenKeepsThePackage_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no such file
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "File Read Error";
    // The bytes begin with the signature of a ZIP entry, so looking at the start of the file is
    // not enough to refuse it; the reading of the archive has to fail.
    QTest::newRow("not a package") << QByteArray("PK\3\4 but no archive") << "File Format Error";
}

void TestPackage::failedOpenKeepsThePackage()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const auto *patch = data::PatchDataCategory::instance();
    const QString opened = writePackage(dir_, "QN-4T", {{"PATCH", 1}});
    const QString stage = writeDataFile(folder.filePath("Stage.ZPF"), patch);
    const QString bad = folder.filePath("bad.ZPK");
    // The rows share this folder. Without the removal, a bad.ZPK from another row could stand
    // where the missing-file row needs none.
    QFile::remove(bad);
    QVERIFY(contents.isEmpty() || writeFile(bad, contents));

    Editor editor;
    editor.chosen = opened;
    editor.view.openFile();
    editor.show(patch);
    // The package now holds both kinds of item, one stored in the opened file and one still on the
    // PC, and it counts as modified. All three must survive the failed open.
    editor.drop(2, {stage});
    QVERIFY(editor.view.modified);
    // A copy by value, taken before the failing open, so that the whole package can be compared
    // and not just its path.
    const file::PackageFile before = editor.view.package;

    editor.chosen = bad;
    editor.view.openFile();
    QTRY_COMPARE(presenter_->texts(), QStringList({message + "\nbad.ZPK"}));
    QVERIFY(editor.view.modified);
    QCOMPARE(editor.view.package, before);
    QCOMPARE(editor.view.packageFilePath, opened);

    // The kept package still reads its stored item, so nothing is lost on saving it.
    editor.chosen = folder.filePath("kept.ZPK");
    QVERIFY(editor.view.save());
    // Rows 1 and 2 hold the stored item and the dropped one. The file is called item0 because
    // writePackage numbers files by their order and not by their area.
    QCOMPARE(editor.names().mid(1, 2), QStringList({"item0.ZPF", "Stage.ZPF"}));
    QCOMPARE(presenter_->boxes.size(), 1);
}

// Package files with a few bytes changed, added or cut off, opened through the editor: each one
// opens and its groups show, or it is refused with one message and the package open before stays
// as it was; no file saved before changes.
void TestPackage::mutatedPackagesOpenOrAreRefused()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const QString opened = writePackage(dir_, "QN-4T", {{"PATCH", 1}, {"PATCH", 3}});
    QFile seedFile(opened);
    // The bytes are kept in memory: each mutant is made from them afresh, so changes do not pile
    // up from round to round, and the file itself is compared with them at the end.
    QVERIFY(seedFile.open(QIODevice::ReadOnly));
    const QByteArray seed = seedFile.readAll();
    seedFile.close();
    Editor editor;
    editor.chosen = opened;
    editor.view.openFile();
    // A fixed seed gives the same mutants on every run, so a failing round can be repeated.
    QRandomGenerator random(4120);
    int refused = 0;
    for (int round = 0; round < 150; ++round) {
        presenter_->boxes.clear();
        // The package open before may itself be a mutant that was accepted in an earlier round, so
        // the state to compare with is taken anew each time.
        const file::PackageFile before = editor.view.package;
        const QString beforePath = editor.view.packageFilePath;
        const QString mutant = folder.filePath(QStringLiteral("mutant%1.ZPK").arg(round));
        QVERIFY(writeFile(mutant, mutated(seed, random, 6)));
        editor.chosen = mutant;
        editor.view.openFile();
        // The view takes over the path only when the package has opened, so the path tells which
        // of the two outcomes this round had.
        if (editor.view.packageFilePath == mutant) {
            editor.show(data::PatchDataCategory::instance());
        } else {
            ++refused;
            QTRY_COMPARE(presenter_->boxes.size(), 1);
            QVERIFY(presenter_->boxes.first().text.endsWith(QStringLiteral("\nmutant%1.ZPK").arg(round)));
            QCOMPARE(editor.view.package, before);
            QCOMPARE(editor.view.packageFilePath, beforePath);
        }
        QFile::remove(mutant);
    }
    // If all mutants opened or all were refused, one branch of the loop would never have run and
    // the test would say nothing about it.
    QVERIFY(refused > 0 && refused < 150);
    QFile again(opened);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), seed);
}

void TestPackage::packageOfAnUnknownModel()
{
    const QString path = writePackage(dir_, "QN-9", {{"PATCH", 0}});
    Editor editor;
    editor.chosen = path;
    editor.view.openFile();
    // Connected after openFile so that the listing alone is watched. For a model that is not
    // known, the view shows no rows and one message, stays enabled and sends no reloaded signal.
    QSignalSpy reloaded(&editor.view, SIGNAL(reloaded(QVariant)));
    editor.show(data::PatchDataCategory::instance());
    QCOMPARE(editor.view.packageFilePath, path);
    QCOMPARE(editor.view.model()->rowCount(), 0);
    QVERIFY(editor.view.isEnabled());
    QCOMPARE(reloaded.count(), 0);
    QTRY_COMPARE(presenter_->texts(), QStringList({"File Format Error\nQN-9.zpk"}));

    DataPackageAllContentsTreeView tree;
    // The tree is given the package directly, since the editor sent it nothing. It refuses the
    // model by itself, which makes the second box.
    tree.reload(QVariant::fromValue(editor.view.package));
    QCOMPARE(tree.model()->rowCount(), 0);
    QVERIFY(tree.isEnabled());
    QTRY_COMPARE(presenter_->boxes.size(), 2);
    QVERIFY(presenter_->texts().last().startsWith("File Format Error\n"));
}

// asked says whether the question appears, mayDiscard is the return value, and saved says whether
// the file was written. An empty package is given up without a question even when modified, and a
// Yes followed by a cancelled save dialog counts as a refusal, since the data would be lost.
void TestPackage::confirmBeforeDiscarding_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("saveChosen");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("mayDiscard");
    QTest::addColumn<bool>("saved");
    QTest::newRow("not modified") << false << true << QMessageBox::Cancel << true << false << true << false;
    QTest::newRow("modified, nothing in it") << true << false << QMessageBox::Cancel << true << false << true << false;
    QTest::newRow("Cancel") << true << true << QMessageBox::Cancel << true << true << false << false;
    QTest::newRow("No") << true << true << QMessageBox::No << true << true << true << false;
    QTest::newRow("Yes, saved") << true << true << QMessageBox::Yes << true << true << true << true;
    QTest::newRow("Yes, save cancelled") << true << true << QMessageBox::Yes << false << true << false << false;
}

void TestPackage::confirmBeforeDiscarding()
{
    QFETCH(bool, modified);
    QFETCH(bool, filled);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, saveChosen);
    QFETCH(bool, asked);
    QFETCH(bool, mayDiscard);
    QFETCH(bool, saved);
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const QString target = folder.filePath("confirmed.ZPK");
    QFile::remove(target);
    presenter_->answer = [answer](const ScriptedPresenter::Content &, QObject *, const char *) { return answer; };

    Editor editor;
    editor.show(data::PatchDataCategory::instance());
    if (filled)
        editor.drop(0, {writeDataFile(folder.filePath("Stage.ZPF"), data::PatchDataCategory::instance())});
    // Set after the drop, because dropping a file marks the package as modified by itself.
    editor.view.modified = modified;
    editor.chosen = saveChosen ? target : QString();
    QCOMPARE(editor.view.confirmSaveIfModified(), mayDiscard);
    QCOMPARE(presenter_->texts(), asked ? QStringList({"Package Data has Changed.\nSave Changes?"}) : QStringList());
    QCOMPARE(QFileInfo::exists(target), saved);

    // New asks the same question and keeps the package unless it may be discarded.
    presenter_->boxes.clear();
    editor.view.initializeWithConfirm();
    // After "Yes, saved" the package is unmodified and is replaced without a further question;
    // after No the question returns and gets the same answer. After Cancel or a cancelled save the
    // item stays, so the package is not empty.
    QCOMPARE(editor.view.package.isEmpty(), mayDiscard || !filled);
}

// Up to 20 characters are shown whole. A longer name is cut to its first 20 and three dots follow,
// so 21 characters become 23 on the screen.
void TestPackage::longNamesAreCut_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("20 characters") << "ABCDEFGHIJKLMNOP.ZPK" << "ABCDEFGHIJKLMNOP.ZPK";
    QTest::newRow("21 characters") << "ABCDEFGHIJKLMNOPQ.ZPK" << "ABCDEFGHIJKLMNOPQ.ZP...";
    QTest::newRow("long") << "QN-4T_140305 Gig Set Autumn.ZPK" << "QN-4T_140305 Gig Set...";
}

void TestPackage::longNamesAreCut()
{
    QFETCH(QString, fileName);
    QFETCH(QString, shown);
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    Editor editor;
    editor.show(data::PatchDataCategory::instance());
    editor.chosen = folder.filePath(fileName);
    QSignalSpy named(&editor.view, SIGNAL(notifyPackageFileName(QString)));
    QVERIFY(editor.view.save());
    // The listing sends the plain title first and then the name. The count is checked first
    // because the next line reads the entry before the last.
    QVERIFY(named.count() >= 2);
    QCOMPARE(named.at(named.count() - 2).first().toString(), QStringLiteral("Package File"));
    QCOMPARE(named.last().first().toString(), shown);

    // A new package shows the plain title.
    named.clear();
    editor.view.initialize();
    editor.view.reload();
    // One signal for initialize and reload together: with no file name to follow, the plain title
    // stands alone.
    QCOMPARE(named.count(), 1);
    QCOMPARE(named.first().first().toString(), QStringLiteral("Package File"));
}

void TestPackage::dropFillsRowsFromTheTarget()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const auto *patch = data::PatchDataCategory::instance();
    QStringList files;
    for (const char *name : {"A.ZPF", "B.ZPF", "C.ZPF"})
        files << writeDataFile(folder.filePath(name), patch);
    Editor editor;
    editor.show(patch);
    // Dropping on the row before the last leaves room for two files, one fewer than the matching
    // files offered.
    const int last = editor.view.model()->rowCount() - 1;
    QVERIFY(editor.view.acceptsFileName("x.zpf"));
    QVERIFY(!editor.view.acceptsFileName("x.ZTN"));

    // From the system's file manager: URLs, those of other categories left out.
    QMimeData urls;
    urls.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(folder.filePath("x.ZTN")),
                  QUrl::fromLocalFile(files[1]), QUrl::fromLocalFile(files[2])});
    // The file of the other category leaves no gap: A goes to the row before the last and B to the
    // last. C has no row left and is dropped without a message.
    editor.view.dropItems(editor.view.model()->index(last - 1, 0), &urls);
    QCOMPARE(editor.text(last - 1, 1), QStringLiteral("A.ZPF"));
    QCOMPARE(editor.text(last, 1), QStringLiteral("B.ZPF"));
    QCOMPARE(editor.text(last, 2), editor.view.sizeText(quint64(patch->emptyTemplateData(0).size())));
    QVERIFY(editor.view.modified);

    // A drop replaces what a row held; an invalid target takes nothing.
    editor.drop(last, {files[2]});
    QCOMPARE(editor.text(last, 1), QStringLiteral("C.ZPF"));
    // With no row under the pointer the drop does nothing; it does not fall back to the first row,
    // which the next check shows still empty.
    editor.view.dropItems(QModelIndex(), &urls);
    QCOMPARE(editor.text(0, 1), QString());
    QTest::qWait(20);
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPackage::failedCheckStopsTheDrop()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const auto *patch = data::PatchDataCategory::instance();
    const QString good = writeDataFile(folder.filePath("Good.ZPF"), patch);
    const QString broken = folder.filePath("Broken.ZPF");
    QVERIFY(writeFile(broken, "not a stage setting"));
    Editor editor;
    editor.show(patch);
    // The files are checked and placed one after another. The first keeps its row, the broken one
    // stops the drop with a message, and the third is not placed although it is good.
    editor.drop(0, {good, broken, good});
    QCOMPARE(editor.names().mid(0, 3), QStringList({"Good.ZPF", "", ""}));
    QTRY_COMPARE(presenter_->texts(), QStringList({"File Format Error\nBroken.ZPF"}));
}

void TestPackage::dragOutTakesFilledRows()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const auto *patch = data::PatchDataCategory::instance();
    Editor editor;
    editor.show(patch);
    editor.drop(2, {writeDataFile(folder.filePath("Stage.ZPF"), patch)});
    const QAbstractItemModel *rows = editor.view.model();

    // Rows 0 and 1 are empty, so there is nothing to drag and the result is null. A caller has to
    // check for that before it starts a drag.
    QVERIFY(!editor.view.createMimeData({rows->index(0, 0), rows->index(1, 1)}));
    // The caller owns the drag data. Row 2 is given twice, once per column, yet counts as one
    // area, and the empty row 1 is left out.
    std::unique_ptr<data::MimeData> dragged(
        editor.view.createMimeData({rows->index(1, 0), rows->index(2, 0), rows->index(2, 1)}));
    QVERIFY(dragged);
    QCOMPARE(dragged->areas, QList<int>({2}));
    QCOMPARE(dragged->category, patch);
    // The drag data points to the editor's package and holds no copy, so the editor has to outlive
    // it. Here it is declared earlier and so is destroyed later.
    QCOMPARE(dragged->package, &editor.view.package);
    QCOMPARE(dragged->source, &editor.view);
    QVERIFY(dragged->deletable);
    QVERIFY(!editor.view.dragPixmap({}).isNull());

    // Dropped on the PC folder list, the rows become files beside those there.
    gui::PcTreeView pcList;
    pcList.reload(patch);
    // No row as the target means the folder itself. Stage.ZPF is still there from the drop above,
    // so the extracted file gets the name Stage(2).ZPF and overwrites nothing.
    pcList.dropItems(QModelIndex(), dragged.get());
    QFile extracted(folder.filePath("Stage(2).ZPF"));
    QVERIFY(extracted.open(QIODevice::ReadOnly));
    QCOMPARE(extracted.readAll(), patch->emptyTemplateData(0));
}

void TestPackage::clearingAndVanishedFiles()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const auto *patch = data::PatchDataCategory::instance();
    const QString kept = writeDataFile(folder.filePath("Kept.ZPF"), patch);
    const QString gone = writeDataFile(folder.filePath("Gone.ZPF"), patch);
    Editor editor;
    editor.show(patch);
    // The same file may fill several rows. Here it stands on both sides of the one that will
    // vanish.
    editor.drop(0, {kept, gone, kept});

    // A file deleted on the PC empties its row at the next listing, which is no change of the user's.
    editor.view.modified = false;
    QVERIFY(QFile::remove(gone));
    // reload without a category lists the one shown last again, and that is when the missing file
    // is noticed.
    editor.view.reload();
    QCOMPARE(editor.names().mid(0, 3), QStringList({"Kept.ZPF", "", "Kept.ZPF"}));
    QVERIFY(!editor.view.modified);

    editor.view.selectionModel()->select(editor.view.model()->index(2, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    editor.view.sendToTrash();
    // Clearing goes by row and not by file: row 0 keeps Kept.ZPF although the cleared row 2 held
    // the same file. Unlike the vanished file, this counts as a change.
    QCOMPARE(editor.names().mid(0, 3), QStringList({"Kept.ZPF", "", ""}));
    QVERIFY(editor.view.modified);
}

void TestPackage::memoryPercent_data()
{
    QTest::addColumn<qint64>("used");
    QTest::addColumn<int>("percent");
    // base 44 × 1000 of a capacity of 1,044,000: one percent is 10,000 bytes above the base.
    QTest::newRow("all empty") << qint64(44000) << 0;
    QTest::newRow("one byte above") << qint64(44001) << 1;
    QTest::newRow("just below 2") << qint64(44000 + 19999) << 1;
    QTest::newRow("half") << qint64(44000 + 500000) << 50;
    QTest::newRow("full") << qint64(1044000) << 100;
}

void TestPackage::memoryPercent()
{
    QFETCH(qint64, used);
    QFETCH(int, percent);
    // The share is counted above the base and rounded down, except that anything above the base
    // shows at least 1. With 1,000,000 bytes of room, 19,999 used bytes give 1, while a single
    // byte gives 1 as well and not 0.
    QCOMPARE(DataPackageContentsTreeView::memoryPercent(used, 44000, 1044000), percent);
}

void TestPackage::memoryBarAndMemoryFull()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const auto *phrase = data::PhraseDataCategory::instance();
    const QString big = writeDataFile(folder.filePath("Big.ZPH"), phrase, 8000);
    QVERIFY(!big.isEmpty());
    Editor editor;
    QSignalSpy shown(&editor.view, SIGNAL(notifyMemoryDisplayRequired(bool)));
    QSignalSpy current(&editor.view, SIGNAL(notifyCategoryCurrentMemory(int)));
    QSignalSpy total(&editor.view, SIGNAL(notifyCategoryTotalMemory(int)));

    // Hidden for every other category.
    editor.show(data::PatchDataCategory::instance());
    // Each listing sends the signal once, also to say that the bar is hidden.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.last().first().toBool(), false);

    editor.show(phrase);
    QCOMPARE(shown.last().first().toBool(), true);
    QCOMPARE(total.last().first().toInt(), 100);
    QCOMPARE(current.last().first().toInt(), 0);

    // Each such phrase takes 7,956 bytes above its empty area: the 126th does not fit.
    const qint64 capacity = data::currentKeyboardInfo->memoryCapacity(phrase);
    const qint64 base = 44 * 1000;
    // The base is what 1,000 empty areas take at 44 bytes each. A phrase replaces its empty area,
    // so it costs 8,000 - 44 = 7,956 bytes, and the division rounds down to whole phrases.
    const int fitting = int((capacity - base) / (8000 - 44));
    QCOMPARE(fitting, 125);
    // Five files more than fit are dropped in one go. Rows 0 to 124 are filled, row 125 stays
    // empty, and there is one message for the drop and not one per file left over.
    editor.drop(0, QStringList(fitting + 5, big));
    QCOMPARE(editor.text(fitting - 1, 1), QStringLiteral("Big.ZPH"));
    QCOMPARE(editor.text(fitting, 1), QString());
    QTRY_COMPARE(presenter_->texts(), QStringList({"Memory Full"}));
    // 125 × 7,956 = 994,500 bytes of slightly more than a million, so the bar shows 99 even though
    // the next phrase does not fit.
    QCOMPARE(current.last().first().toInt(), int(fitting * (8000 - 44) * 100 / (capacity - base)));

    // Replacing a row counts the row's old data out first.
    presenter_->boxes.clear();
    // About 6,000 bytes are free at this point, fewer than the 7,956 a further phrase needs. The
    // drop can succeed only because the 8,000 bytes leaving row 0 are taken off first.
    editor.drop(0, {big});
    QCOMPARE(editor.text(0, 1), QStringLiteral("Big.ZPH"));
    QTest::qWait(20);
    QVERIFY(presenter_->boxes.isEmpty());
}

// Each percentage is the phrases' bytes above their empty areas, taken of the room above 1,000
// empty areas. Twelve phrases of 5,982 bytes use 12 × 5,938 = 71,256 of about a million, which
// gives 7.
void TestPackage::phraseMemoryAgrees_data()
{
    QTest::addColumn<QList<int>>("bodies"); // the phrases stored, from area 0 on
    QTest::addColumn<int>("percent");
    QTest::newRow("all empty") << QList<int>() << 0;
    QTest::newRow("twelve phrases") << QList<int>(12, 5982) << 7;
    QTest::newRow("half") << QList<int>(63, 8000) << 50;
    QTest::newRow("long phrases") << QList<int>(125, 8000) << 99;
    QTest::newRow("long and short phrases") << QList<int>(124, 8000) + QList<int>(10, 700) << 99;
}

// The transfer page's bar reads the instrument's memory, the package editor's bar and its check
// count a package's phrases against the model: for the same phrases they show the same and the
// edge lies where the instrument's free memory ends.
void TestPackage::phraseMemoryAgrees()
{
    QFETCH(QList<int>, bodies);
    QFETCH(int, percent);
    const auto *phrase = data::PhraseDataCategory::instance();
    setPhraseAreas(*instrument_, countingFrom(0, bodies.size()), bodies);

    // Agrees to every replacement, so that the sends below are not held up by a question. It is
    // declared before the list that keeps a pointer to it, so it is destroyed after it.
    etc::AlwaysYesChecker yes;
    KeyboardTreeView list;
    list.setCommunicator(communicator_);
    list.setReplaceChecker(&yes);
    QSignalSpy listPercent(&list, SIGNAL(notifyCategoryCurrentMemory(int)));
    QSignalSpy sent(&list, SIGNAL(commandFinished(QVariant)));
    list.reload(phrase);
    // The list has to ask the instrument for its memory, so the figure arrives later. The editor
    // needs no instrument, and its percentage can be read right after the drop.
    QTRY_VERIFY(!listPercent.isEmpty());
    QCOMPARE(listPercent.first().first().toInt(), percent);

    Editor editor;
    QSignalSpy editorPercent(&editor.view, SIGNAL(notifyCategoryCurrentMemory(int)));
    editor.show(phrase);
    QStringList files;
    for (const int body : bodies)
        files << phraseFile(body);
    editor.drop(0, files);
    // With no phrases the row is -1, for which text gives an empty string, so the same line serves
    // the empty case.
    QCOMPARE(editor.text(int(bodies.size()) - 1, 1), bodies.isEmpty() ? QString() : QFileInfo(files.last()).fileName());
    QCOMPARE(editorPercent.last().first().toInt(), percent);

    // The body that fills the memory up, put in the first empty area; within one phrase's reach
    // only when the memory is nearly full.
    const int capacity = data::currentKeyboardInfo->memoryCapacity(phrase);
    const int emptyArea = phrase->emptyAreaSize();
    // What is left after the phrases and the empty areas, of which there are 1,000 less the
    // phrases. With 125 phrases of 8,000 bytes, 875 empty areas take 38,500 and 6,072 bytes are
    // free. The new phrase also gets the 44 bytes of the area it fills, so filling is 6,116.
    const int free = capacity - sum(bodies) - emptyArea * (1000 - int(bodies.size()));
    const int filling = free + emptyArea;
    // A phrase above the model's size limit could not test the edge of the memory, so rows with
    // much free memory end here, after the percentages have been compared.
    if (filling > data::currentKeyboardInfo->dataSizeLimit(phrase))
        return;
    const int row = int(bodies.size());

    // A package stays below the capacity, as the package send checks it.
    editor.drop(row, {phraseFile(filling)});
    // At 6,116 bytes the memory would be exactly full, and the editor already refuses that. One
    // byte less is accepted below.
    QCOMPARE(editor.text(row, 1), QString());
    QTRY_COMPARE(presenter_->texts(), QStringList({"Memory Full"}));
    // The refusal's box is removed so that the check after the smaller phrase sees new boxes only.
    presenter_->boxes.clear();
    editor.drop(row, {phraseFile(filling - 1)});
    QCOMPARE(editor.text(row, 1), QFileInfo(phraseFile(filling - 1)).fileName());
    QTest::qWait(20);
    QVERIFY(presenter_->boxes.isEmpty());

    // The instrument has that room to the byte: one more is "Memory Full", the filling phrase is
    // taken.
    list.sendFileToArea(phraseFile(filling + 1), phrase, row);
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, 10000);
    QCOMPARE(sent.last().first().value<comm::BulkSendCommandResult>().errorCode, int(comm::CommandErrorCode::MemoryFull));
    // A refused phrase must leave the area as it was, which here means empty.
    QVERIFY(!instrument_->areaExists(sysex::PS::PhraseDir, sysex::PS::User, row));
    list.sendFileToArea(phraseFile(filling), phrase, row);
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 2, 10000);
    QCOMPARE(sent.last().first().value<comm::BulkSendCommandResult>().errorCode, 0);
    QCOMPARE(instrument_->areaData(sysex::PS::PhraseDir, sysex::PS::User, row).size(), filling);
}

// A package that would fill the memory exactly is refused just like one that is a byte over,
// because both the editor and the send require it to stay below the capacity.
void TestPackage::packageIsSentWholeOrNotAtAll_data()
{
    QTest::addColumn<QList<int>>("heldAreas"); // what the instrument holds before
    QTest::addColumn<QList<int>>("heldBodies");
    QTest::addColumn<QList<int>>("areas"); // the package's phrases
    QTest::addColumn<QList<int>>("bodies");
    QTest::addColumn<bool>("fits");

    // 125 phrases of 8,000 bytes leave 6,072 free. The package grows area 1 by more than that,
    // but shrinks area 134 by still more: area 1 fits only once area 134 is sent.
    QTest::newRow("fits, not in area order") << countingFrom(10, 125) << QList<int>(125, 8000)
                                             << QList<int>{0, 1, 134} << QList<int>{100, 8000, 100} << true;
    // 125 phrases of 8,000 bytes and one of 6,116 with 874 empty areas: the capacity exactly.
    QTest::newRow("exactly full") << QList<int>() << QList<int>() << countingFrom(0, 126)
                                  << QList<int>(125, 8000) + QList<int>{6116} << false;
    QTest::newRow("one byte over") << QList<int>() << QList<int>() << countingFrom(0, 126)
                                   << QList<int>(125, 8000) + QList<int>{6117} << false;
}

// What the package editor accepts the package send sends, and the instrument ends with every
// phrase of the package or none.
void TestPackage::packageIsSentWholeOrNotAtAll()
{
    QFETCH(QList<int>, heldAreas);
    QFETCH(QList<int>, heldBodies);
    QFETCH(QList<int>, areas);
    QFETCH(QList<int>, bodies);
    QFETCH(bool, fits);
    const auto *phrase = data::PhraseDataCategory::instance();
    setPhraseAreas(*instrument_, heldAreas, heldBodies);

    Editor editor;
    editor.show(phrase);
    QList<PackageItem> items;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // Each phrase is recorded for the package file and also dropped on the editor, one at a
        // time and on its own row. The list keeps phrases the editor refuses, so the send is
        // tested with the whole package whatever the editor said.
        items.append({phrase->tag(), areas[i], phraseFile(bodies[i])});
        editor.drop(areas[i], {items.last().file});
    }
    // The editor's message comes through the event loop, so it needs a moment before its absence
    // means that all phrases were accepted.
    QTest::qWait(20);
    const bool editorAccepts = presenter_->boxes.isEmpty();
    // From here on the boxes belong to the send; a "Memory Full" from the editor must not be taken
    // for one from the transfer.
    presenter_->boxes.clear();

    const QString path = savePackage(dir_.filePath(QStringLiteral("%1.zpk").arg(QTest::currentDataTag())), "QN-4T", items);
    QVERIFY(!path.isEmpty());
    presenter_->answer = [](const ScriptedPresenter::Content &, QObject *, const char *) { return QMessageBox::Yes; };
    PackageDataSendButton button;
    button.setCommunicator(communicator_);
    QSignalSpy finished(&button, SIGNAL(commandFinished(QVariant)));
    // In the first row 6,072 bytes are free. Area 0 takes 56, and area 1 needs 7,956 more, which
    // does not fit until area 134 has given back 7,900. Sent in plain area order, the package
    // would fail halfway.
    button.beginSend(path);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), fits ? int(areas.size()) : 0, 20000);
    // A refused package is expected to finish no command, and the wait above is satisfied with
    // that at once. The pause gives its message, or a command started by mistake, time to show up.
    QTest::qWait(50);
    const bool transferAccepts = !presenter_->texts().contains(QStringLiteral("Memory Full"));

    QCOMPARE(editorAccepts, fits);
    QCOMPARE(transferAccepts, fits);
    for (const QList<QVariant> &result : finished)
        QCOMPARE(result.first().value<comm::BulkSendCommandResult>().errorCode, 0);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // The position in heldBodies, or -1 for an area that was empty before. The size -1 stands
        // for an empty area in the comparison below too, which keeps it apart from a phrase with
        // an empty body.
        const qsizetype held = heldAreas.indexOf(areas[i]);
        const int before = held < 0 ? -1 : heldBodies[held];
        const QByteArray now = instrument_->areaData(sysex::PS::PhraseDir, sysex::PS::User, areas[i]);
        const bool exists = instrument_->areaExists(sysex::PS::PhraseDir, sysex::PS::User, areas[i]);
        // After a good send every area has the package's size; after a refusal every area has what
        // it had before. Checking all areas shows a package that was sent in part.
        QCOMPARE(exists ? int(now.size()) : -1, fits ? bodies[i] : before);
    }
}

void TestPackage::wholePackageTree()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const auto *patch = data::PatchDataCategory::instance();
    const auto *drum = data::DrumDataCategory::instance();
    const auto *phrase = data::PhraseDataCategory::instance();
    Editor editor;
    DataPackageAllContentsTreeView tree;
    // The tree follows the editor through this signal, as the editor's listing hands over the
    // whole package each time. A connection by signal and slot names is checked at run time only,
    // hence the check.
    QVERIFY(QObject::connect(&editor.view, SIGNAL(reloaded(QVariant)), &tree, SLOT(reload(QVariant))));
    // The pointer is used across many reloads, so the tree has to refill its model and not replace
    // it.
    const QAbstractItemModel *model = tree.model();
    const auto groupNames = [model] {
        QStringList names;
        const QModelIndex root = model->index(0, 0);
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        return names;
    };

    // A new package shows its model alone.
    editor.show(patch);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("QN-4T"));
    QCOMPARE(model->rowCount(model->index(0, 0)), 0);
    // The model's keyboard picture is shown at the size it was drawn, not squeezed to an icon's;
    // the other rows keep the view's icon size.
    const QSize drawn = QPixmap(data::currentKeyboardInfo->keyboardImagePath()).size();
    // If the picture were no larger than an icon, the size checks below would prove nothing.
    QVERIFY(drawn.width() > 26);
    QCOMPARE(tree.iconSize(), QSize(26, 26));
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.decorationSize = tree.iconSize();
    const QSize rootHint = tree.itemDelegate()->sizeHint(option, model->index(0, 0));
    QVERIFY2(rootHint.width() >= drawn.width() && rootHint.height() >= drawn.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(rootHint.width()).arg(rootHint.height())));
    QVERIFY(tree.isFirstColumnSpanned(0, QModelIndex()));

    editor.drop(4, {writeDataFile(folder.filePath("Stage.ZPF"), patch)});
    editor.show(drum);
    editor.drop(0, {writeDataFile(folder.filePath("Kit.ZDR"), drum)});
    // Groups appear once they hold an item; the many empty ones of the package are not listed.
    QCOMPARE(groupNames(), QStringList({"Stage Setting", "Drum Tone"}));
    const QModelIndex stageRow = model->index(0, 0, model->index(0, 0));
    QCOMPARE(model->rowCount(stageRow), 1);
    QCOMPARE(model->index(0, 0, stageRow).data().toString(), data::currentKeyboardInfo->dataNumberText(patch->categoryId(), 1, 4));
    QCOMPARE(model->index(0, 1, stageRow).data().toString(), QStringLiteral("Stage.ZPF"));
    QVERIFY(tree.itemDelegate()->sizeHint(option, model->index(0, 1, stageRow)).height() < drawn.height());
    // With this setting Qt takes the height of one row for all of them. The tall picture row must
    // still get its height without passing it on to the area rows, which the two checks below
    // measure.
    tree.setUniformRowHeights(true); // as the form sets it up
    tree.resize(400, 300);
    editor.show(patch);
    // Looked up again after show, because the reload refills the model and an index taken before
    // it may no longer be good.
    const QModelIndex root = model->index(0, 0);
    QVERIFY(tree.visualRect(root).height() >= drawn.height());
    const int areaRowHeight = tree.visualRect(model->index(0, 0, model->index(0, 0, root))).height();
    QVERIFY(areaRowHeight > 0 && areaRowHeight < drawn.height());

    // The user's collapsed group stays collapsed; a group new to the tree comes expanded, in the
    // model's order of areas.
    tree.collapse(model->index(1, 0, model->index(0, 0)));
    editor.show(phrase);
    editor.drop(0, {writeDataFile(folder.filePath("Intro.ZPH"), phrase)});
    QCOMPARE(groupNames(), QStringList({"Stage Setting", "Drum Tone", "Phrase"}));
    QVERIFY(tree.isExpanded(model->index(0, 0)));
    QVERIFY(tree.isExpanded(model->index(0, 0, model->index(0, 0))));
    QVERIFY(!tree.isExpanded(model->index(1, 0, model->index(0, 0))));
    QVERIFY(tree.isExpanded(model->index(2, 0, model->index(0, 0))));

    // Nothing may be dropped on it.
    data::MimeData mime(nullptr);
    // The data carries the file both as a path and as a URL, the two forms the package editor's
    // list takes, so the refusal is not due to a form the tree cannot read.
    mime.filePaths = {folder.filePath("Stage.ZPF")};
    mime.setUrls({QUrl::fromLocalFile(folder.filePath("Stage.ZPF"))});
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Item views get their drag events through the viewport, so the event goes there and not to
    // the tree itself.
    QApplication::sendEvent(tree.viewport(), &move);
    QVERIFY(!move.isAccepted());

    // Nothing to list clears it.
    tree.reload(QVariant());
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!tree.isEnabled());
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPackage::packageFileList()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    // The content is no package at all, and the list does not mind: it goes by the suffix, in
    // either case, and leaves the reading of a file to whoever opens it.
    for (const char *name : {"Live.ZPK", "home.zpk", "Stage.ZPF", "notes.txt"})
        QVERIFY(writeFile(folder.filePath(name), "x"));
    // A folder with a package's suffix must not be listed.
    QVERIFY(folder.mkpath("Folder.ZPK"));

    DataPackageFileTreeView list;
    QSignalSpy selected(&list, SIGNAL(selected(QStringList)));
    list.reload();
    const QAbstractItemModel *rows = list.model();
    QStringList names;
    // Icons cannot be compared with each other, so both are drawn at the same size and their
    // images compared.
    const QImage packageIcon = QIcon(":/images/package.png").pixmap(24, 24).toImage();
    QVERIFY(!packageIcon.isNull());
    for (int row = 0; row < rows->rowCount(); ++row) {
        names << rows->index(row, 0).data().toString();
        QCOMPARE(rows->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(24, 24).toImage(), packageIcon);
    }
    // The order of the rows is not part of this test, so the names are sorted before they are
    // compared.
    names.sort(Qt::CaseInsensitive);
    QCOMPARE(names, QStringList({"home.zpk", "Live.ZPK"}));
    QVERIFY(!list.dragPixmap({}).isNull());

    // One selected file arms the send button with its path.
    selected.clear();
    // The list has two rows, so if Live.ZPK is not in the first it is in the second.
    const int live = rows->index(0, 0).data().toString() == "Live.ZPK" ? 0 : 1;
    list.selectionModel()->select(rows->index(live, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(!selected.isEmpty());
    // The signal carries a list of absolute paths, which is what
    // PackageDataSendButton::fileSelected takes.
    QCOMPARE(selected.last().first().toStringList(), QStringList({folder.absoluteFilePath("Live.ZPK")}));
}

TONALIS_TEST_MAIN(TestPackage)
#include "tst_package.moc"
