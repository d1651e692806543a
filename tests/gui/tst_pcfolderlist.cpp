// The PC folder lists: row order, renaming, listing, deleting, importing, extracting package
// items, and receiving instrument areas into files, also end to end against the simulated
// instrument.

#include <tests/gui/ScriptedPresenter.h>
#include <tests/support/FileSizeLimit.h>
#include <tests/support/PrivateHome.h>
#include <tests/support/TestMain.h>

#include <sk/source/gui/lists/KeyboardTreeView.h>
#include <sk/source/gui/lists/LocalTreeView.h>
#include <sk/source/gui/lists/LocalTreeViewDelegate.h>
#include <sk/source/gui/lists/LocalTreeViewSortFilterProxyModel.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/ps/PsParameterNames.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/file/FileUtil.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/file/PackageFile.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/data/byteimage/PsByteImage.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace kub::skpr;
using kub::skpr::gui::LocalTreeViewDelegate;
using kub::skpr::gui::LocalTreeViewSortFilterProxyModel;
using kub::skpr::gui::MessageDialog;
using kub::skpr::gui::SizeRole;
using kub::skpr::sysex::PS::Category;
using platform::instrument::SimulatedInstrument;
namespace PS = kub::skpr::sysex::PS;

namespace {

// A folder list over a folder of the test's choosing, set up as the pages' forms set theirs.
class FolderList : public gui::LocalTreeView
{
public:
    // Takes any path, whether or not the folder exists: receiveIntoAnUnwritableFolderQueuesNothing
    // passes one that cannot be created.
    explicit FolderList(const QString &folder) : gui::LocalTreeView(nullptr), folder(folder)
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setSortingEnabled(true); // names from A on, unless a test says otherwise
    }
    // Ties the list to the constructor's path, so each test can point it at its own temporary
    // folder.
    QDir directory() const override { return QDir(folder); }
    using gui::LocalTreeView::dragEnterEvent;

    QString folder;

    // The file names the rows show, top to bottom.
    QStringList shownNames() const
    {
        // Reads through model(), the model the view itself displays, so the names come back in
        // sorted order. A folder with no matching file gives one entry, "No File", not an empty
        // list.
        QStringList names;
        for (int row = 0; row < model()->rowCount(); ++row)
            names << model()->index(row, 0).data().toString();
        return names;
    }
    // Hands the list a made-up result as if a receive had just ended, without any instrument. The
    // slot is called by name through the meta-object. List and caller share a thread, so the call
    // is direct and its files can be checked on the next line.
    void finishReceive(const comm::BulkReceiveCommandResult &result)
    {
        QMetaObject::invokeMethod(this, "onFinishBulkReceive", Q_ARG(QVariant, QVariant::fromValue(result)));
    }
};

// A failed QVERIFY2 or QCOMPARE returns from this helper only: the failure is recorded, but the
// calling test runs on. An existing file of that name is truncated first.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A missing or unreadable file gives an empty array, the same as an empty file. Comparing with
// non-empty bytes therefore also proves that the file exists.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are included, so a leftover dot file shows up in a comparison; folders are left
// out. The order goes by character code: "Piano(2).ZTN" comes before "Piano.ZTN" because '('
// precedes '.', and "Piano.ZTN" before "a.ZTN" because capitals precede small letters. Expected
// lists have to be written in that order.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Plays the part of the panel a user cancels from. The list is given a pointer to it and the
// signal's signature as text, so the connection is made by name and needs the meta-object.
class Canceller : public QObject
{
    Q_OBJECT
signals:
    void cancelRequested();
    void suspendChangeRequested(bool);
};

} // namespace

// Qt Test runs the private slots in the order declared, apart from the special ones: a slot ending
// in _data fills the table for its namesake, and init and cleanup run around each row of such a
// table. The instrument and the communicator live for the whole run, while the folder and the
// presenter are new for each row, so a test may rely on an empty folder and on no earlier message
// boxes.
class TestPcFolderList : public QObject
{
    Q_OBJECT

private slots:
    void naturalOrder_data();
    void naturalOrder();
    void sizeColumnSortsByBytesNotText();
    void requestedFileName_data();
    void requestedFileName();
    void renameInPlace_data();
    void renameInPlace();

    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listing();
    void emptyFolderShowsNoFile();
    void renameThroughTheSortedView();
    void importableSuffixes_data();
    void importableSuffixes();
    void desktopDragNeedsAnImportableFile_data();
    void desktopDragNeedsAnImportableFile();
    void importCopiesOnlyImportableFiles();
    void importAsksBeforeReplacing();
    void deleteMovesTheShownFilesToTheTrash();
    void deleteReportsFailuresOnce();
    void trashWithoutSelectionDeletesNothing();
    void dragCarriesTheShownFiles();
    void packageItemsAreExtracted();
    void packageItemNamesStayInTheFolder_data();
    void packageItemNamesStayInTheFolder();
    void packageItemCutShortLeavesNothing_data();
    void packageItemCutShortLeavesNothing();
    void receivedFileNames_data();
    void receivedFileNames();
    void failedReceiveWritesNothing_data();
    void failedReceiveWritesNothing();
    void receiveIntoAnUnwritableFolderQueuesNothing();
    void cancelledReceiveWritesNothing();
    void roundTripThroughTheInstrument_data();
    void roundTripThroughTheInstrument();

private:
    // Has to outlive communicator_, which talks to it; cleanupTestCase deletes the two in that
    // order.
    std::unique_ptr<SimulatedInstrument> instrument_;
    // Obtained from instance() but deleted by hand in cleanupTestCase, so the end of the
    // connection comes at a known point.
    comm::KeyboardCommunicator *communicator_ = nullptr;
    // Shared with MessageDialog. Its list of boxes grows through a test, which is why the longer
    // tests compare with a count taken beforehand.
    std::shared_ptr<ScriptedPresenter> presenter_;
    // Replacing it in init deletes the previous test's directory with everything in it.
    std::unique_ptr<QTemporaryDir> dir_;
    // One level below dir_, so a file that climbs out by one folder lands where the test can still
    // see it, and source files can lie in dir_ without being listed.
    QString folder_;
};

void TestPcFolderList::naturalOrder_data()
{
    // Each pair is compared in both directions. At most one of the two flags is true; both false
    // means that the names rank equal.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("bFirst");

    // As text "10a" would come first, since '1' precedes '2'; as numbers 2 is less than 10.
    QTest::newRow("numbers, not digits") << "2a.ZTN" << "10a.ZTN" << true << false;
    // 007 and 7 are the same number, so the base names are compared as text and "007a" wins with
    // '0' before '7'.
    QTest::newRow("equal numbers: base name decides") << "007a.ZTN" << "7a.ZTN" << true << false;
    QTest::newRow("same base: suffix decides") << "a.ZPF" << "a.ZTN" << true << false;
    // Compared by character code, ".zpf" would follow ".ZTN", because small letters come after
    // capitals. With case ignored, P precedes T.
    QTest::newRow("suffix ignores case") << "a.zpf" << "a.ZTN" << true << false;
    QTest::newRow("identical") << "a.ZTN" << "a.ZTN" << false << false;
    // These numbers exceed the largest signed 64-bit value, 9223372036854775807, so a plain
    // conversion to qint64 would fail. The first 16 digits already differ: 1234567890123456
    // against 1234567890123457.
    QTest::newRow("20 digits: first chunk decides") << "12345678901234560000a.ZTN" << "12345678901234570000a.ZTN"
                                                    << true << false;
    // The first 16 digits are equal here and the rest decides: 7890 is less than 7891, so the
    // second name comes first.
    QTest::newRow("20 digits: last four decide") << "12345678901234567891a.ZTN" << "12345678901234567890b.ZTN"
                                                 << false << true;
    // Twenty nines against a one with twenty zeros: both are beyond even an unsigned 64-bit
    // integer. The shorter number is the smaller one, whereas text order would put the '1' first.
    QTest::newRow("longer than any integer") << "99999999999999999999a.ZTN" << "100000000000000000000a.ZTN"
                                             << true << false;
    // A name without a leading number has nothing to compare as a number, so both are taken as
    // text, and '1' precedes 'b'.
    QTest::newRow("no number against a number: base names") << "b.ZTN" << "1a.ZTN" << false << true;
    // Both numbers are zero, so the base names decide, and "0" precedes "00" as its prefix.
    QTest::newRow("zeros only: base name decides") << "00.ZTN" << "0.ZTN" << false << true;
}

void TestPcFolderList::naturalOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aFirst);
    QFETCH(bool, bFirst);
    // The reverse call matters as much as the first: a sort needs a strict order, in which two
    // names are never both before each other and identical names are not before themselves.
    QCOMPARE(LocalTreeViewSortFilterProxyModel::naturalLessThan(a, b), aFirst);
    QCOMPARE(LocalTreeViewSortFilterProxyModel::naturalLessThan(b, a), bFirst);
}

void TestPcFolderList::sizeColumnSortsByBytesNotText()
{
    QStandardItemModel source;
    // The sizes are chosen so that text order gives the wrong answer: it would be 10000, 80, 900
    // instead of 80, 900, 10000.
    const QList<std::pair<QString, qint64>> files{{"10a.ZTN", 900}, {"2a.ZTN", 10'000}, {"a.ZTN", 80}};
    for (const auto &[name, size] : files) {
        auto *sizeItem = new QStandardItem(QString::number(size) + " byte");
        // The number travels in its own role beside the display text. Without it the proxy would
        // have only "900 byte" to compare.
        sizeItem->setData(size, SizeRole);
        source.appendRow({new QStandardItem(name), sizeItem});
    }
    LocalTreeViewSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);

    // Reads through the proxy, so the texts come in sorted order while the source model keeps its
    // own.
    const auto column = [&proxy](int c) {
        QStringList texts;
        for (int row = 0; row < proxy.rowCount(); ++row)
            texts << proxy.index(row, c).data().toString();
        return texts;
    };
    proxy.sort(1, Qt::AscendingOrder);
    QCOMPARE(column(1), QStringList({"80 byte", "900 byte", "10000 byte"}));
    // The same proxy then sorts by name, which shows that the numeric rule belongs to the size
    // column only. "a.ZTN" has no number and follows the digits as text.
    proxy.sort(0, Qt::AscendingOrder);
    QCOMPARE(column(0), QStringList({"2a.ZTN", "10a.ZTN", "a.ZTN"}));
}

void TestPcFolderList::requestedFileName_data()
{
    // The required extension is that of the old name, "Old.ZTN". It is recognised in either case
    // and left as typed; any other ending counts as part of the name, so "Piano.txt" gains ".ZTN"
    // instead of losing ".txt".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("requested");
    QTest::newRow("no extension") << "Piano" << "Piano.ZTN";
    QTest::newRow("another extension") << "Piano.txt" << "Piano.txt.ZTN";
    QTest::newRow("own extension in lower case") << "Piano.ztn" << "Piano.ztn";
    QTest::newRow("own extension") << "Piano.ZTN" << "Piano.ZTN";
}

void TestPcFolderList::requestedFileName()
{
    QFETCH(QString, typed);
    QFETCH(QString, requested);
    QCOMPARE(LocalTreeViewDelegate::requestedFileName("Old.ZTN", typed), requested);
}

void TestPcFolderList::renameInPlace_data()
{
    // cellAfter is the text the edited cell ends up with. Where a rename is refused or changes
    // nothing, it is still "Old.ZTN", and the files are the two the test began with.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cellAfter");
    QTest::addColumn<QStringList>("filesAfter");

    QTest::newRow("renamed, extension kept") << "Piano" << "Piano.ZTN" << QStringList({"Other.ZTN", "Piano.ZTN"});
    QTest::newRow("an existing file is kept") << "Other" << "Old.ZTN" << QStringList({"Old.ZTN", "Other.ZTN"});
    QTest::newRow("unchanged name") << "Old" << "Old.ZTN" << QStringList({"Old.ZTN", "Other.ZTN"});
    QTest::newRow("into a sub-folder") << "sub/New" << "Old.ZTN" << QStringList({"Old.ZTN", "Other.ZTN"});
    QTest::newRow("out of the folder") << "../New" << "Old.ZTN" << QStringList({"Old.ZTN", "Other.ZTN"});
}

void TestPcFolderList::renameInPlace()
{
    QFETCH(QString, typed);
    QFETCH(QString, cellAfter);
    QFETCH(QStringList, filesAfter);

    // The list's folder is a sub-folder of this root, so "../New" would land in the root, where
    // the check further down looks for it.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir folder(root.filePath("data"));
    // Because "sub" exists, a rename to "sub/New.ZTN" could succeed on disk. That row passes only
    // if the delegate itself turns the name down.
    QVERIFY(QDir().mkpath(folder.filePath("sub")));
    // Each file contains its own original name, so the contents tell later which file ended up
    // under which name.
    for (const QString name : {"Old.ZTN", "Other.ZTN"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toLatin1());
    }

    QStandardItemModel model;
    model.appendRow(new QStandardItem("Old.ZTN"));
    // The delegate asks for the folder through this callable, which refers to the local variable;
    // the folder has to be declared before the delegate so that it outlives it.
    LocalTreeViewDelegate delegate([&folder] { return folder; }, nullptr);
    QSignalSpy renamed(&delegate, SIGNAL(modelDataChanged()));
    QLineEdit editor(typed);

    // The call a view makes when an edit is committed, done here without any view.
    delegate.setModelData(&editor, &model, model.index(0, 0));

    QCOMPARE(model.item(0)->text(), cellAfter);
    // The signal stands for a real rename: once for "Piano", and not at all for the refused or
    // unchanged names.
    QCOMPARE(renamed.count(), cellAfter == "Old.ZTN" ? 0 : 1);
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name), filesAfter);
    QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(folder.filePath("sub")).entryList(QDir::Files), QStringList());
    // Whatever name the cell shows has to belong to the file that was edited. After a rename that
    // is Piano.ZTN with the old bytes, after a refusal Old.ZTN, and in neither case Other.ZTN's
    // contents.
    QFile old(folder.filePath(cellAfter));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("Old.ZTN"));
}

void TestPcFolderList::initTestCase()
{
    QString model = QStringLiteral("QN-4T");
    // Sets the global model description that later steps read, such as the category counts of a
    // package and the number of drum kits, so it has to come before them.
    data::currentKeyboardInfo = data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    QVERIFY(MessageDialog::createInstance());
    gui::WaitingNotifierWindow::setSuppressed(true);
    // The instrument exists before the communicator does, and the connection is then expected to
    // be up at once: the check below does not wait.
    instrument_ = std::make_unique<SimulatedInstrument>();
    communicator_ = comm::KeyboardCommunicator::instance();
    QVERIFY(communicator_->isConnected());
}

void TestPcFolderList::init()
{
    // The new directory is created before the old one is deleted, so the two have different paths
    // and nothing late from the last test can hit this one's files.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    folder_ = dir_->filePath("data");
    QVERIFY(QDir().mkpath(folder_));
    // A new presenter for each row, so boxes starts empty and a test can compare it with a
    // complete list.
    presenter_ = std::make_shared<ScriptedPresenter>();
    MessageDialog::setPresenter(presenter_);
    MessageDialog::setEnabledGlobally(true);
    // Drops the date that receivedFileNames sets. It is done here, not at that test's end, because
    // a failed check there returns early.
    file::SetToday({});
}

void TestPcFolderList::cleanup()
{
    // Commands run on beyond the test that queued them. Waiting until every queue is empty and no
    // bulk dump runs keeps a late result from reaching the next test's folder or message boxes.
    QTRY_VERIFY_WITH_TIMEOUT(communicator_->queues().firstNonEmpty() < 0 && !comm::BulkDumpCommand::isAnyRunning(),
                             20000);
    // Faults that were armed but not used up would otherwise strike the next test's transfer. They
    // are cleared after the wait, when no transfer is left that could be using them.
    instrument_->bulk().setErrorReplies(0);
    instrument_->bulk().setCorruptPackets(0);
    QCoreApplication::processEvents();
}

void TestPcFolderList::cleanupTestCase()
{
    // The communicator goes first, while the instrument it is connected to still exists.
    delete communicator_;
    instrument_.reset();
    MessageDialog::setPresenter(nullptr);
}

void TestPcFolderList::listing()
{
    // The sizes differ so that a row can be told by its size. "b.ztn" has its suffix in lower case
    // and must be listed; "c.ZPF" is of another category and must not be.
    writeFile(folder_ + "/10a.ZTN", QByteArray(1200, 'x'));
    writeFile(folder_ + "/2a.ZTN", QByteArray(7, 'x'));
    writeFile(folder_ + "/b.ztn", QByteArray(3, 'x'));
    writeFile(folder_ + "/c.ZPF", QByteArray(3, 'x'));
    FolderList list(folder_);
    // Set up before the first reload, so that the signal emitted by that reload is counted too.
    QSignalSpy selected(&list, SIGNAL(selected(QStringList)));

    list.reload(data::MelodyDataCategory::instance());

    QCOMPARE(list.shownNames(), QStringList({"2a.ZTN", "10a.ZTN", "b.ztn"}));
    QCOMPARE(list.model()->headerData(0, Qt::Horizontal).toString(), QString("File Name"));
    QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), QString("Size"));
    // Row 1 is "10a.ZTN" in number order, the file of 1200 bytes.
    const QModelIndex size = list.model()->index(1, 1);
    QCOMPARE(size.data().toString(), list.sizeText(1200));
    QCOMPARE(size.data(SizeRole).toLongLong(), 1200);
    QCOMPARE(size.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // With the size cell unselectable, a selected row contributes one index, hence one file.
    QVERIFY(!(size.flags() & Qt::ItemIsSelectable));
    QVERIFY(list.model()->index(0, 0).flags() & Qt::ItemIsEditable);
    // Even the first load, with nothing selected before it, announces an empty selection exactly
    // once.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().toStringList(), QStringList());

    // A reload clears the selection and says so.
    list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select);
    QCOMPARE(selected.last().first().toStringList(), QStringList({folder_ + "/2a.ZTN"}));
    list.reload();
    QVERIFY(list.selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(selected.last().first().toStringList(), QStringList());
}

void TestPcFolderList::emptyFolderShowsNoFile()
{
    // The folder does hold a file, but not one of the melody category: the placeholder depends on
    // what the list would show, not on what is on disk.
    writeFile(folder_ + "/a.ZPF", "x");
    FolderList list(folder_);
    list.reload(data::MelodyDataCategory::instance());
    QCOMPARE(list.model()->rowCount(), 1);
    QCOMPARE(list.model()->index(0, 0).data().toString(), QString("No File"));
    QCOMPARE(list.model()->index(0, 1).data().toString(), QString("-"));
    // Both cells of the placeholder are checked, since an editable or selectable one would offer
    // "No File" for renaming or deleting as if it were a file.
    for (int column = 0; column < 2; ++column) {
        const Qt::ItemFlags flags = list.model()->index(0, column).flags();
        QVERIFY(!(flags & (Qt::ItemIsSelectable | Qt::ItemIsEditable)));
    }
    // Selecting everything has to leave the selection empty, so that sendToTrash and the like find
    // no file to work on.
    list.selectAll();
    QVERIFY(list.selectionModel()->selectedIndexes().isEmpty());
}

void TestPcFolderList::renameThroughTheSortedView()
{
    // Listed unsorted, the folder's order is not the view's: the view's row must name its own file.
    for (const QString name : {"c.ZTN", "a.ZTN", "b.ZTN"})
        writeFile(folder_ + "/" + name, name.toLatin1());
    FolderList list(folder_);
    // The order is chosen before the list is filled, so the reload has to respect a sort that is
    // already set.
    list.sortByColumn(0, Qt::DescendingOrder);
    list.reload(data::MelodyDataCategory::instance());
    QCOMPARE(list.shownNames(), QStringList({"c.ZTN", "b.ZTN", "a.ZTN"}));
    QSignalSpy renamed(&list, SIGNAL(fileRenamed()));

    QLineEdit editor("Piano");
    const QModelIndex row = list.model()->index(1, 0);
    // The index and the model passed are the view's sorted ones, as in a real edit, so the
    // delegate has to write through the proxy.
    list.itemDelegate()->setModelData(&editor, list.model(), row);

    QCOMPARE(renamed.count(), 1);
    QCOMPARE(filesIn(folder_), QStringList({"Piano.ZTN", "a.ZTN", "c.ZTN"}));
    // The file contains its former name: it was b.ZTN, the view's second row, that was renamed.
    QCOMPARE(contents(folder_ + "/Piano.ZTN"), QByteArray("b.ZTN"));
    QVERIFY(list.shownNames().contains("Piano.ZTN"));
}

void TestPcFolderList::importableSuffixes_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("importable");
    for (const QString suffix : {".ZPF", ".ZTN", ".ZLT", ".ZDR", ".ZAR", ".ZPH", ".ZSQ", ".ZPK", ".MID", ".ztn", ".mid"})
        QTest::newRow(qPrintable(suffix)) << suffix << true;
    // ".ZST" is refused although the list itself writes such files when it receives setting areas.
    // The empty string stands for a file without a suffix.
    for (const QString suffix : {".ZST", ".txt", ".WAV", ""})
        QTest::newRow(qPrintable("not " + suffix)) << suffix << false;
}

void TestPcFolderList::importableSuffixes()
{
    QFETCH(QString, suffix);
    QFETCH(bool, importable);
    // No category is loaded, so the answer must not depend on what the list is showing.
    FolderList list(folder_);
    QCOMPARE(list.isImportableSuffix(suffix), importable);
}

void TestPcFolderList::desktopDragNeedsAnImportableFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("setting files only") << QStringList({"a.ZST", "b.ZST"}) << false;
    QTest::newRow("a text file") << QStringList({"a.txt"}) << false;
    // One importable file is enough to accept the drag as a whole; the others are sorted out on
    // the drop, as importCopiesOnlyImportableFiles shows.
    QTest::newRow("a MIDI file among others") << QStringList({"a.txt", "b.mid"}) << true;
    QTest::newRow("a package") << QStringList({"p.ZPK"}) << true;
}

void TestPcFolderList::desktopDragNeedsAnImportableFile()
{
    QFETCH(QStringList, files);
    QFETCH(bool, accepted);
    FolderList list(folder_);
    QMimeData data;
    QList<QUrl> urls;
    // None of these files is created: whether the drag is accepted depends on the names alone.
    for (const QString &name : files)
        urls << QUrl::fromLocalFile(dir_->filePath(name));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    list.dragEnterEvent(&enter);
    QCOMPARE(enter.isAccepted(), accepted);
}

void TestPcFolderList::importCopiesOnlyImportableFiles()
{
    for (const QString name : {"song.MID", "notes.txt", "setting.ZST", "tone.ZTN"})
        writeFile(dir_->filePath(name), name.toLatin1());
    FolderList list(folder_);
    list.reload(data::MelodyDataCategory::instance());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir_->filePath("song.MID")), QUrl::fromLocalFile(dir_->filePath("notes.txt")),
                  QUrl::fromLocalFile(dir_->filePath("setting.ZST")), QUrl::fromLocalFile(dir_->filePath("tone.ZTN"))});

    // The invalid index means a drop on no particular row. The data is a plain QMimeData with
    // URLs, as from the desktop, not one of the program's own lists.
    list.dropItems(QModelIndex(), &data);

    QCOMPARE(filesIn(folder_), QStringList({"song.MID", "tone.ZTN"}));
    // song.MID was copied too but is absent here, since the list shows only the melody category.
    QCOMPARE(list.shownNames(), QStringList({"tone.ZTN"})); // reloaded
    // Files that cannot be imported are skipped without a message.
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPcFolderList::importAsksBeforeReplacing()
{
    writeFile(dir_->filePath("tone.ZTN"), "new");
    writeFile(folder_ + "/tone.ZTN", "old");
    FolderList list(folder_);

    list.importFiles({dir_->filePath("tone.ZTN")});

    // Unanswered, the question keeps the file.
    QCOMPARE(presenter_->boxes.size(), 1);
    // The presenter has no scripted answer, so the default button stands for the user's choice. It
    // has to be No: with Yes, an Enter pressed by habit would overwrite the file.
    QCOMPARE(presenter_->boxes.first().defaultButton, QMessageBox::No);
    QVERIFY(presenter_->boxes.first().text.contains("tone.ZTN"));
    QCOMPARE(contents(folder_ + "/tone.ZTN"), QByteArray("old"));
}

void TestPcFolderList::deleteMovesTheShownFilesToTheTrash()
{
    for (const QString name : {"c.ZTN", "a.ZTN", "b.ZTN", "d.ZTN"})
        writeFile(folder_ + "/" + name, name.toLatin1());
    FolderList list(folder_);
    list.sortByColumn(0, Qt::DescendingOrder);
    list.reload(data::MelodyDataCategory::instance());
    QSignalSpy deleted(&list, SIGNAL(fileDeleted()));
    // In descending order the rows are d, c, b, a, so rows 1 and 2 are c.ZTN and b.ZTN.
    list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Select);
    list.selectionModel()->select(list.model()->index(2, 0), QItemSelectionModel::Select);

    list.sendToTrash();

    // One signal for the whole batch, not one for each file.
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(filesIn(folder_), QStringList({"a.ZTN", "d.ZTN"}));
    // On Linux desktops the home trash lies under XDG_DATA_HOME. It is read from the environment,
    // so the path follows the home folder set up in main.
    const QString trash = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash/files/";
    QCOMPARE(contents(trash + "c.ZTN"), QByteArray("c.ZTN"));
    QVERIFY(presenter_->boxes.isEmpty());
    // The file that moved up into the first deleted row is selected.
    QCOMPARE(list.shownNames(), QStringList({"d.ZTN", "a.ZTN"}));
    // The rows left are d and a. The first deleted row was 1, which a.ZTN now takes, so repeated
    // deleting can go on from the same place.
    const QModelIndexList selected = list.selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QString("a.ZTN"));
}

void TestPcFolderList::deleteReportsFailuresOnce()
{
    for (const QString name : {"a.ZTN", "b.ZTN", "c.ZTN"})
        writeFile(folder_ + "/" + name, name.toLatin1());
    FolderList list(folder_);
    list.reload(data::MelodyDataCategory::instance());
    list.selectAll();
    // Two of them vanish behind the list's back.
    QFile::remove(folder_ + "/a.ZTN");
    // With a and c gone, only b can still be deleted. The missing files lie on both sides of it,
    // so the list has to carry on after a failure to reach it.
    QFile::remove(folder_ + "/c.ZTN");

    // Partial success counts as failure in the return value, even though b.ZTN is deleted.
    QVERIFY(!list.deleteSelectedFile());

    // Two files failed but a single box is expected. It may be shown only once the event loop
    // runs, hence the waiting comparison.
    QTRY_COMPARE(presenter_->texts(), QStringList({"File Write Error"}));
    QVERIFY(filesIn(folder_).isEmpty());
    QCOMPARE(list.shownNames(), QStringList({"No File"}));
}

void TestPcFolderList::trashWithoutSelectionDeletesNothing()
{
    writeFile(folder_ + "/a.ZTN", "a");
    FolderList list(folder_);
    list.reload(data::MelodyDataCategory::instance());
    QSignalSpy deleted(&list, SIGNAL(fileDeleted()));
    list.sendToTrash();
    // The signal tells that the command is over, not that a file went away: it comes even when
    // nothing was selected.
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(filesIn(folder_), QStringList({"a.ZTN"}));
    // Lets a message box that was posted for later appear before the check that there is none.
    QCoreApplication::processEvents();
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPcFolderList::dragCarriesTheShownFiles()
{
    for (const QString name : {"c.ZTN", "a.ZTN", "b.ZTN"})
        writeFile(folder_ + "/" + name, name.toLatin1());
    FolderList list(folder_);
    list.sortByColumn(0, Qt::DescendingOrder);
    list.reload(data::MelodyDataCategory::instance());
    // Two of the indexes are the name and the size cell of the same row, which must still give the
    // file once. Row 2 is a.ZTN in the descending order.
    const QModelIndexList rows{list.model()->index(0, 0), list.model()->index(0, 1), list.model()->index(2, 0)};
    // The caller owns the returned object; in a real drag QDrag would take it over.
    std::unique_ptr<data::MimeData> mime(list.createMimeData(rows));
    QCOMPARE(mime->source, &list);
    QCOMPARE(mime->filePaths, QStringList({folder_ + "/c.ZTN", folder_ + "/a.ZTN"}));
    // The standard URLs are filled as well as the program's own path list, so other programs can
    // accept the drag.
    QCOMPARE(mime->urls(), QList<QUrl>({QUrl::fromLocalFile(folder_ + "/c.ZTN"), QUrl::fromLocalFile(folder_ + "/a.ZTN")}));
    QCOMPARE(mime->category, data::MelodyDataCategory::instance());
    QVERIFY(mime->deletable);
    QVERIFY(!list.dragPixmap(rows).isNull());
}

namespace {

// A package file with the given data names on the first melody items, stored in the archive.
file::PackageFile storedPackage(const QTemporaryDir &dir, const QStringList &dataNames, const QByteArray &bytes)
{
    // Starts with an item slot for every area of each category, so a slot that is given no local
    // file is there but empty.
    file::PackageFile package =
        file::PackageFile::emptyForCategories(data::currentKeyboardInfo->categoryTagsAndCounts(), "QN-4T");
    const QString tag = data::MelodyDataCategory::instance()->tag();
    for (int i = 0; i < dataNames.size(); ++i) {
        // The item's number is appended to its bytes: item 0 of "tone" reads "tone0" and item 2
        // "tone2". That tells apart items that carry the same name.
        const QString local = dir.filePath(QString("item%1.ZTN").arg(i));
        writeFile(local, bytes + QByteArray::number(i));
        package.setItemLocalFile(tag, i, local);
    }
    const QString path = dir.filePath("crafted.ZPK");
    if (!package.save(path))
        return {};
    // Loaded again from disk, so the items refer to the archive and not to the local files they
    // were made from. The names are then replaced in memory only; the archive keeps its own.
    file::PackageFile stored;
    stored.load(path);
    stored.readEntrySizes();
    // What a crafted description would name them.
    for (int i = 0; i < dataNames.size(); ++i)
        stored.group(tag)->items[i].dataName = dataNames.at(i);
    return stored;
}

} // namespace

void TestPcFolderList::packageItemsAreExtracted()
{
    writeFile(folder_ + "/Piano.ZTN", "mine");
    file::PackageFile package = storedPackage(*dir_, {"Piano.ZTN", "Strings.ZTN", "Piano.ZTN"}, "tone");
    FolderList list(folder_);
    // Stands for the package editor's list as the source of the drag, so the data does not appear
    // to come from the folder list itself.
    QWidget editorList;
    data::MimeData mime(&editorList);
    // Only a pointer is passed, so the package has to stay alive until savePackageItems returns.
    mime.package = &package;
    mime.category = data::MelodyDataCategory::instance();
    // The empty item comes before a good one, so item 2 is extracted only if the error does not
    // end the loop.
    mime.areas = {0, 1, 3, 2}; // 3 holds nothing

    list.savePackageItems(&mime);

    // Piano.ZTN is taken, so item 0 becomes Piano(2).ZTN; item 1 keeps its name; item 3 fails;
    // item 2 finds both Piano names taken and becomes Piano(3).ZTN.
    QCOMPARE(filesIn(folder_), QStringList({"Piano(2).ZTN", "Piano(3).ZTN", "Piano.ZTN", "Strings.ZTN"}));
    QCOMPARE(contents(folder_ + "/Piano.ZTN"), QByteArray("mine"));
    QCOMPARE(contents(folder_ + "/Piano(2).ZTN"), QByteArray("tone0"));
    QCOMPARE(contents(folder_ + "/Piano(3).ZTN"), QByteArray("tone2"));
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    // The first 15 characters are exactly "File Read Error"; whatever follows in the text is left
    // open.
    QCOMPARE(presenter_->texts().first().left(15), QString("File Read Error"));
}

void TestPcFolderList::packageItemNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("written");
    // Only the last component of a path is kept, so the item is still extracted, but into the
    // list's folder.
    QTest::newRow("parent folders") << "../../escaped.ZTN" << "escaped.ZTN";
    QTest::newRow("absolute path") << "/tmp/escaped.ZTN" << "escaped.ZTN";
    // Backslashes count as separators on every system, although on Linux they are ordinary
    // characters in a file name.
    QTest::newRow("windows separators") << "..\\..\\escaped.ZTN" << "escaped.ZTN";
    // The result is a normal name that no longer refers to the parent folder and does not begin
    // with a dot.
    QTest::newRow("parent only") << ".." << "_._";
    // On Windows a colon in a file name addresses an alternate data stream of the file, so it is
    // replaced in the suffix as well.
    QTest::newRow("unsafe suffix") << "x.ZTN:stream" << "x.ZTN_stream";
    // CON is a reserved device name on Windows, in any case and with any extension. The underscore
    // goes before the suffix, so the file is still recognised by its type.
    QTest::newRow("device name") << "con.ZTN" << "con_.ZTN";
    // Without a base name the file would be hidden on Unix systems and nameless in the list.
    QTest::newRow("no base name") << ".ZTN" << "_.ZTN";
}

void TestPcFolderList::packageItemNamesStayInTheFolder()
{
    QFETCH(QString, dataName);
    QFETCH(QString, written);
    file::PackageFile package = storedPackage(*dir_, {dataName}, "tone");
    FolderList list(folder_);
    QWidget editorList;
    data::MimeData mime(&editorList);
    mime.package = &package;
    mime.category = data::MelodyDataCategory::instance();
    mime.areas = {0};

    list.savePackageItems(&mime);

    // Exactly one file under the cleaned name; a second one would show up here, hidden or not.
    QCOMPARE(filesIn(folder_), QStringList({written}));
    QCOMPARE(contents(folder_ + "/" + written), QByteArray("tone0"));
    // The parent folder holds just what storedPackage put there. Two levels up from the list's
    // folder is the system's temporary folder, where the /tmp check below applies.
    QCOMPARE(filesIn(dir_->path()), QStringList({"crafted.ZPK", "item0.ZTN"}));
    QVERIFY(!QFile::exists("/tmp/escaped.ZTN"));
}

void TestPcFolderList::packageItemCutShortLeavesNothing_data()
{
    QTest::addColumn<int>("size");
    // An item this small may sit in the file's write buffer in full, so that the error first shows
    // when the buffer is flushed, not in the write call.
    QTest::newRow("below the buffer") << 4000;
    // Larger than the buffer, so the error comes up while the bytes are being written.
    QTest::newRow("above the buffer") << 40000;
}

// An item whose write stops part-way, as on a full volume: "File Write Error", the file of the
// same name as it was, and neither the item's name nor a temporary file left in the folder.
void TestPcFolderList::packageItemCutShortLeavesNothing()
{
    QFETCH(int, size);
    writeFile(folder_ + "/Piano.ZTN", "mine");
    // Built before the limit applies, because the package and the item's source file are
    // themselves larger than the limit allows.
    file::PackageFile package = storedPackage(*dir_, {"Piano.ZTN"}, QByteArray(size, 't'));
    FolderList list(folder_);
    QWidget editorList;
    data::MimeData mime(&editorList);
    mime.package = &package;
    mime.category = data::MelodyDataCategory::instance();
    mime.areas = {0};
    {
        // Half the item's size, 2000 or 20000 bytes, so the write begins well and then stops. The
        // limit ends with this block, before the checks.
        const FileSizeLimit limit(size / 2);
        // If the limit could not be set, the item would be written in full and the test would say
        // nothing about a write cut short.
        QVERIFY(limit.active());
        list.savePackageItems(&mime);
    }
    // Lists folders and hidden entries too, so a temporary file is found whatever it is called.
    QCOMPARE(QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Piano.ZTN"});
    QCOMPARE(contents(folder_ + "/Piano.ZTN"), QByteArray("mine"));
    QTRY_COMPARE(presenter_->boxes.size(), 1);
    QVERIFY(presenter_->texts().first().startsWith("File Write Error"));
}

namespace {

comm::BulkReceiveCommandResult received(int category, int number, const QString &name, const QByteArray &data)
{
    // Describes a receive that went well, from the user memory. failedReceiveWritesNothing starts
    // from it and then spoils single fields.
    comm::BulkReceiveCommandResult result;
    result.completed = true;
    result.errorCode = comm::CommandErrorCode::None;
    result.category = category;
    result.memType = PS::User;
    result.number = number;
    result.areaName = name;
    result.data = data;
    return result;
}

} // namespace

void TestPcFolderList::receivedFileNames_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("files");
    // The third name equals the others once the spaces around it are removed. The receives give
    // Piano, Piano(2) and Piano(3); the list here is in directory order, where '(' comes before
    // '.'.
    QTest::newRow("same name thrice") << int(PS::Melody) << QStringList({"Piano", "Piano", " Piano  "})
                                      << QStringList({"Piano(2).ZTN", "Piano(3).ZTN", "Piano.ZTN"});
    // Nothing is left after trimming, so an underscore takes the place of the base name.
    QTest::newRow("spaces only") << int(PS::Melody) << QStringList({"      "}) << QStringList({"_.ZTN"});
    QTest::newRow("inner spaces stay") << int(PS::Melody) << QStringList({"Grand Pno"})
                                       << QStringList({"Grand Pno.ZTN"});
    // Each of '/', ':' and '*' becomes an underscore of its own. The name ".." turns into "_", and
    // "con" gets an underscore because Windows reserves it.
    QTest::newRow("unsafe characters") << int(PS::Melody) << QStringList({"A/B:C*", "..", "con"})
                                       << QStringList({"A_B_C_.ZTN", "_.ZTN", "con_.ZTN"});
    // Setting areas ignore the area name and use the model and the date as yyMMdd: 7 January 2021
    // gives 210107. A second file on the same day gets "(2)".
    QTest::newRow("setting areas by date") << int(PS::Dsp) << QStringList({"Dsp", "Dsp"})
                                           << QStringList({"QN-4T_210107(2).ZST", "QN-4T_210107.ZST"});
}

void TestPcFolderList::receivedFileNames()
{
    QFETCH(int, category);
    QFETCH(QStringList, names);
    QFETCH(QStringList, files);
    // Fixes the day that the dated file names are made from; init clears it again.
    file::SetToday(QDate(2021, 1, 7));
    FolderList list(folder_);
    QSignalSpy finished(&list, SIGNAL(commandFinished(QVariant)));
    const data::DataCategory *cat = data::DataCategory::fromCategoryId(category);
    // The body has the exact size of the category's structure, so that the written file can be
    // loaded back as a proper one.
    const QByteArray body(kub::ted::data::PsGetStructSize(category), '\x5a');
    list.reload(cat);

    // The area number is 0 each time, so only the names and the files already present can make the
    // results differ.
    for (const QString &name : names)
        list.finishReceive(received(category, 0, name, body));

    QCOMPARE(finished.count(), names.size());
    QCOMPARE(filesIn(folder_), files);
    for (const QString &name : files) {
        // Reads each file back through the category's own class: load returns 0 for success, and
        // the single entry has to hold the received bytes unchanged.
        const QSharedPointer<file::AbstractFile> data = cat->createFile();
        QCOMPARE(data->load(folder_ + "/" + name), 0);
        const auto *kt = dynamic_cast<const file::KtFile *>(data.data());
        QVERIFY(kt);
        QCOMPARE(kt->entries().size(), 1);
        QCOMPARE(kt->entries().first().body, body);
    }
    QCOMPARE(list.shownNames().size(), files.size()); // reloaded
    QCoreApplication::processEvents();
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPcFolderList::failedReceiveWritesNothing_data()
{
    QTest::addColumn<bool>("completed");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QStringList>("boxes");
    // The user knows about a cancel, so it brings no message box.
    QTest::newRow("cancelled") << false << int(comm::CommandErrorCode::Cancelled) << QStringList();
    QTest::newRow("communication") << false << int(comm::CommandErrorCode::Communication)
                                   << QStringList({"Communication Error"});
    // The data arrived but the area's name did not. The completed flag alone is not enough: a
    // non-zero error code makes the receive a failure too.
    QTest::newRow("area name unread") << true << int(comm::CommandErrorCode::Communication)
                                      << QStringList({"Communication Error"});
}

void TestPcFolderList::failedReceiveWritesNothing()
{
    QFETCH(bool, completed);
    QFETCH(int, errorCode);
    QFETCH(QStringList, boxes);
    FolderList list(folder_);
    comm::BulkReceiveCommandResult result = received(PS::Melody, 0, "Piano", QByteArray(70, 'x'));
    result.completed = completed;
    result.errorCode = errorCode;
    list.finishReceive(result);
    // Another record in the variant reads as a failure too.
    QMetaObject::invokeMethod(&list, "onFinishBulkReceive", Q_ARG(QVariant, QVariant(42)));
    QTest::qWait(0);
    QCoreApplication::processEvents();
    // Also shows that the foreign variant adds no box of its own: the expected list is that of the
    // first result alone.
    QCOMPARE(presenter_->texts(), boxes);
    QVERIFY(filesIn(folder_).isEmpty());
}

void TestPcFolderList::receiveIntoAnUnwritableFolderQueuesNothing()
{
    // A folder cannot be created beneath a plain file. Unlike a removed write permission, this
    // holds for the root user as well.
    writeFile(dir_->filePath("plain"), "a file, not a folder");
    FolderList list(dir_->filePath("plain/data"));
    list.setCommunicator(communicator_);
    QSignalSpy heavy(communicator_, SIGNAL(newHeavyCommandRegistered()));
    QSignalSpy registered(&list, SIGNAL(newCommandRegistered()));
    list.receiveArea(data::MelodyDataCategory::instance(), 3, {});
    QTRY_COMPARE(presenter_->texts(), QStringList({"File Write Error"}));
    // The folder is checked before anything is queued, so the instrument is not asked for data
    // that has nowhere to go.
    QCOMPARE(heavy.count(), 0);
    QCOMPARE(registered.count(), 0);
}

void TestPcFolderList::cancelledReceiveWritesNothing()
{
    instrument_->setArea(PS::Tone, PS::User, 3, true, "Piano", kub::ted::data::PsGetStructSize(PS::Tone));
    FolderList list(folder_);
    list.setCommunicator(communicator_);
    Canceller panel;
    // The list has to know its cancel source before the drop, since the receive is queued during
    // the drop.
    list.cancelSender = &panel;
    list.cancelSignal = SIGNAL(cancelRequested());
    QSignalSpy finished(&list, SIGNAL(commandFinished(QVariant)));
    QSignalSpy registered(&list, SIGNAL(newCommandRegistered()));
    // Holds the communication thread, so the receive is still queued when the user cancels.
    communicator_->enqueueWait(300, comm::KeyboardCommunicator::kParameterQueue);
    QWidget areaList;
    data::MimeData mime(&areaList);
    // Areas are dragged by number, and each number has an entry in areaChecks, here an empty one.
    mime.areas = {3};
    mime.areaChecks.insert(3, {});
    list.reload(data::MelodyDataCategory::instance());
    list.dropItems(QModelIndex(), &mime);
    // Makes sure that there is a queued command to cancel; otherwise the test would pass without
    // testing anything.
    QCOMPARE(registered.count(), 1);

    emit panel.cancelRequested();

    // A cancelled receive still reports its end once, with completed false, so whoever counts the
    // commands of a series gets the full number.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QVERIFY(!finished.first().first().value<comm::BulkReceiveCommandResult>().completed);
    QTRY_VERIFY(communicator_->queues().firstNonEmpty() < 0);
    QCoreApplication::processEvents();
    QVERIFY(filesIn(folder_).isEmpty());
    QVERIFY(presenter_->boxes.isEmpty());
}

void TestPcFolderList::roundTripThroughTheInstrument_data()
{
    QTest::addColumn<bool>("faults");
    QTest::newRow("clean") << false;
    QTest::newRow("one packet in a hundred goes wrong") << true;
}

// As a user would on the transfer page: every user drum kit is dragged from the instrument's list
// onto the PC folder list, the kits are overwritten, the files are dragged back onto the kits and
// received again; each file comes back byte for byte, or its transfer says that it failed.
void TestPcFolderList::roundTripThroughTheInstrument()
{
    QFETCH(bool, faults);
    const data::DataCategory *drums = data::DrumDataCategory::instance();
    const int count = data::currentKeyboardInfo->areaCount(drums);
    // A drum kit is stored as two areas, one for each numbering level; ids names the category at
    // each level, and numberPath gives the kit's area number there.
    const QList<int> ids = drums->numberingCategoryIds();
    QVERIFY(count > 0 && ids.size() == 2);
    // Fixed seeds, one for each row, so every run sends the same bytes and a failure can be
    // repeated.
    QRandomGenerator random(faults ? 2 : 1);
    const auto randomBytes = [&random](int size) {
        QByteArray bytes(size, '\0');
        for (char &c : bytes)
            c = char(random.bounded(256));
        return bytes;
    };
    // Each kit's name and its bytes at every numbering level.
    QHash<QString, int> kitOfName;
    // Indexed as original[kit][level].
    QList<QList<QByteArray>> original(count);
    for (int kit = 0; kit < count; ++kit) {
        const QList<int> path = drums->numberPath(drums->localLevel(), kit);
        // Two digits with a leading zero, so "Kit 02" sorts before "Kit 10" and the file list has
        // the order of the kits.
        const QString name = QString("Kit %1").arg(kit, 2, 10, QLatin1Char('0'));
        // The receive names the file after the area, so the file name leads back to the kit.
        kitOfName.insert(name + ".ZDR", kit);
        for (int level = 0; level < ids.size(); ++level) {
            const int size = kub::ted::data::PsGetStructSize(ids.at(level));
            const auto category = PS::Category(ids.at(level));
            // The random bytes go in first and the name over them, padded with spaces to its 16
            // characters; the other way round the name would be lost.
            instrument_->setAreaData(category, PS::User, path.at(level), randomBytes(size));
            // The kit's name is the one its tone's data carries.
            for (int i = 0; category == PS::Tone && i < 16; ++i)
                instrument_->setValue(PS::Tone, PS::User, path.at(level), sysex::PsParam::Tone::TONE_TONE_NAME, {}, i,
                                      i < name.size() ? name.at(i).toLatin1() : ' ');
            // Read back from the instrument after the name was set, so the saved copy includes it.
            original[kit] << instrument_->areaData(category, PS::User, path.at(level));
        }
    }
    // A kit is back only if its areas at both levels match; one restored half does not count.
    const auto kitIsBack = [&](int kit) {
        const QList<int> path = drums->numberPath(drums->localLevel(), kit);
        for (int level = 0; level < ids.size(); ++level) {
            if (instrument_->areaData(PS::Category(ids.at(level)), PS::User, path.at(level)) != original[kit][level])
                return false;
        }
        return true;
    };

    // The kit whose area (category, number) this is; -1 for none.
    const auto kitOfArea = [&](int category, int number) {
        // Looks for the kit whose number path contains this area, the reverse of numberPath.
        for (int kit = 0; kit < count; ++kit) {
            const QList<int> path = drums->numberPath(drums->localLevel(), kit);
            for (int level = 0; level < ids.size(); ++level) {
                if (ids.at(level) == category && path.at(level) == number)
                    return kit;
            }
        }
        return -1;
    };
    // About one packet in a hundred, as the instrument takes or sends it, gets an ERR reply, a bad
    // CRC or a late reply; while the files go back, every packet of one kit is refused, more
    // often than a transfer retries.
    std::atomic_int packets{0};
    // Atomic, like the counter, so the hook may run on another thread than the test that sets it.
    // -1 means that no kit is refused.
    std::atomic_int refusedKit{-1};
    instrument_->bulk().setPacketHook([&](const platform::instrument::AreaAddress &area, bool fromProgram) {
        // The test for refusedKit >= 0 is needed because kitOfArea gives -1 for an area that
        // belongs to no kit, which would equal the idle value. Refused packets return before the
        // count, so they do not shift the other faults.
        if (fromProgram && refusedKit >= 0 && kitOfArea(area.category, area.number) == refusedKit) {
            instrument_->bulk().setErrorReplies(1);
            return;
        }
        const int n = ++packets;
        if (!faults || n % 100 != 0)
            return;
        // The faults take turns: packet 100 gives 1, a corrupt packet; packet 200 gives 2, a late
        // reply; packet 300 gives 0, an error reply.
        switch ((n / 100) % 3) {
        case 0: instrument_->bulk().setErrorReplies(1); break;
        case 1: instrument_->bulk().setCorruptPackets(1); break;
        default: instrument_->bulk().delayNextReply(30); break;
        }
    });
    // The hook refers to local variables of this test. The guard is declared after them and so
    // runs before they are destroyed, also when a failed check returns early.
    const auto noHook = qScopeGuard([this] { instrument_->bulk().setPacketHook({}); });

    // The transfer page's instrument list, tall enough to show every kit.
    gui::KeyboardTreeView areaList;
    etc::AlwaysYesChecker replaceAnswer; // the user agrees to replace the kits
    areaList.setCommunicator(communicator_);
    areaList.setReplaceChecker(&replaceAnswer);
    areaList.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    areaList.setSelectionMode(QAbstractItemView::ExtendedSelection);
    areaList.resize(400, 40 * (count + 2));
    areaList.show();
    QVERIFY(QTest::qWaitForWindowExposed(&areaList));
    QSignalSpy sendErrors(&areaList, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    const auto showKits = [&] {
        areaList.clearIgnoreRow(); // the end of a batch, as the progress panel tells it
        areaList.reload(drums);
        // Idle queues alone are not enough, since a row may still show its loading or queued text.
        // The wait gives up after 60 seconds and returns false.
        return QTest::qWaitFor([&] {
            if (communicator_->queues().firstNonEmpty() >= 0 || comm::BulkDumpCommand::isAnyRunning())
                return false;
            for (int row = 0; row < count; ++row) {
                const QString name = areaList.model()->index(row, gui::KeyboardTreeView::NameColumn).data().toString();
                if (name == gui::KeyboardTreeView::kLoadingText || name == gui::KeyboardTreeView::kQueuedText)
                    return false;
            }
            return true;
        }, 60000);
    };

    // Every kit dragged from the instrument's list onto the PC folder list.
    // Kits left overwritten carry no name of ours; strangers says how many such files may come.
    const auto receiveAll = [&](const QString &folder, int strangers) {
        // A failed check inside this lambda leaves the lambda only; the test continues after the
        // call.
        QDir().mkpath(folder);
        QVERIFY(showKits());
        areaList.selectAll();
        std::unique_ptr<data::MimeData> drag(areaList.createMimeData(areaList.selectionModel()->selectedIndexes()));
        QVERIFY(drag);
        QCOMPARE(drag->areas.size(), count);
        FolderList list(folder);
        list.setCommunicator(communicator_);
        list.reload(drums);
        QSignalSpy finished(&list, SIGNAL(commandFinished(QVariant)));
        QSignalSpy registered(&list, SIGNAL(newCommandRegistered()));
        QSignalSpy titles(&list, SIGNAL(commandStarted(QVariant)));
        QSignalSpy ended(&list, SIGNAL(multipleBulkSendEndCommandStarted()));
        // The presenter keeps the boxes of the whole test, and this lambda runs twice, so only the
        // increase counts.
        const int boxesBefore = int(presenter_->boxes.size());
        list.dropItems(QModelIndex(), drag.get());
        // Every kit is registered during the drop itself, before the first one has been received.
        QCOMPARE(registered.count(), count);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), count, 120000);
        QCOMPARE(titles.count(), count);
        // The titles have to come in kit order, each with the kit's own number.
        for (int kit = 0; kit < count; ++kit) {
            QCOMPARE(titles.at(kit).first().toString(),
                     "Receiving from Drum Tone Area " + data::currentKeyboardInfo->dataNumberText(PS::Drum, PS::User, kit));
        }
        // The instrument's bulk session ends after the last of the series.
        QVERIFY(ended.count() >= 1);
        QTRY_VERIFY(communicator_->queues().firstNonEmpty() < 0 && !comm::BulkDumpCommand::isAnyRunning());
        QCoreApplication::processEvents();
        int failed = 0;
        for (const QList<QVariant> &args : finished) {
            const auto result = args.first().value<comm::BulkReceiveCommandResult>();
            // Counted once for each result, whichever of the two signs of failure it shows.
            failed += !result.completed || result.errorCode != 0;
        }
        // Each failure was told, and only a success left a file.
        QCOMPARE(int(presenter_->boxes.size()) - boxesBefore, failed);
        QCOMPARE(int(filesIn(folder).size()), count - failed);
        // Each unknown name uses up one of the permitted strangers; with 0 permitted, the first
        // one fails the check.
        for (const QString &name : filesIn(folder)) {
            if (!kitOfName.contains(name))
                QVERIFY2(strangers-- > 0, qPrintable(name));
        }
        if (!faults)
            QCOMPARE(failed, 0);
    };

    const QString first = dir_->filePath("first");
    receiveAll(first, 0);

    // The kits are overwritten on the instrument; the files are dragged back onto their rows.
    for (int kit = 0; kit < count; ++kit) {
        const QList<int> path = drums->numberPath(drums->localLevel(), kit);
        // Same sizes, other bytes: a kit can match its original again only if a transfer wrote it.
        for (int level = 0; level < ids.size(); ++level)
            instrument_->setAreaData(PS::Category(ids.at(level)), PS::User, path.at(level),
                                     QByteArray(original[kit][level].size(), '\x11'));
    }
    QVERIFY(showKits());
    FolderList firstList(first);
    firstList.reload(drums);
    const int boxesBefore = int(presenter_->boxes.size());
    QSignalSpy sends(&areaList, SIGNAL(commandFinished(QVariant)));
    // Set only now, so that the first receive could bring in this kit like the others.
    if (faults)
        refusedKit = count / 2;
    // A joint drop fills the rows one after the other. That fits only with a complete set: without
    // Kit 03, the file of Kit 04 would land on kit 3 and each later one a row too high.
    if (filesIn(first).size() == count) {
        // All of them at once, from the first row down.
        firstList.selectAll();
        std::unique_ptr<data::MimeData> files(firstList.createMimeData(firstList.selectionModel()->selectedIndexes()));
        areaList.dropItems(areaList.model()->index(0, gui::KeyboardTreeView::NameColumn), files.get());
    } else {
        // One by one, each onto its own row, when a receive left a gap.
        for (int row = 0; row < firstList.model()->rowCount(); ++row) {
            const QModelIndex file = firstList.model()->index(row, 0);
            std::unique_ptr<data::MimeData> one(firstList.createMimeData({file}));
            // The name decides the row here, as the position in the list no longer equals the kit
            // number.
            const int kit = kitOfName.value(file.data().toString());
            areaList.dropItems(areaList.model()->index(kit, gui::KeyboardTreeView::NameColumn), one.get());
        }
    }
    // Waits until the sends have finished and the rows show their names again; only then may the
    // refusal be lifted and the areas compared.
    QVERIFY(showKits());
    refusedKit = -1;
    QSet<QString> sentBack, notBack, failed;
    int toTell = 0; // a transfer cancelled with its series is not told on its own
    // Judged by the instrument's memory, not by what the transfers reported; the two views are
    // compared below.
    for (const QString &name : filesIn(first))
        (kitIsBack(kitOfName.value(name)) ? sentBack : notBack).insert(name);
    for (const QList<QVariant> &args : std::as_const(sends)) {
        // The area list reports other commands through the same signal, so results of other types
        // are passed over.
        if (args.first().metaType() != QMetaType::fromType<comm::BulkSendCommandResult>())
            continue;
        const auto result = args.first().value<comm::BulkSendCommandResult>();
        // A cancelled transfer goes into failed below but is not counted here.
        toTell += result.errorCode != 0 && result.errorCode != comm::CommandErrorCode::Cancelled;
        if (result.errorCode != 0)
            failed.insert(QString("Kit %1.ZDR").arg(kitOfArea(result.category, result.number), 2, 10, QLatin1Char('0')));
    }
    // The kits that did not come back are exactly those whose transfer failed, and each failure
    // was told.
    QCOMPARE(notBack, failed);
    // A failure may be told through the list's signal or in a message box, so both are added up.
    // There may be more messages than failures, but not fewer.
    const int told = int(sendErrors.count() + presenter_->boxes.size() - boxesBefore);
    QVERIFY2(toTell <= told, qPrintable(QString::number(told)));
    // The kit refused on purpose must be among the failures, unless its first receive had already
    // failed and there was no file to send.
    if (faults)
        QVERIFY(!filesIn(first).contains(QString("Kit %1.ZDR").arg(count / 2, 2, 10, QLatin1Char('0')))
                || failed.contains(QString("Kit %1.ZDR").arg(count / 2, 2, 10, QLatin1Char('0'))));
    else
        QCOMPARE(int(sentBack.size()), count);

    const QString second = dir_->filePath("second");
    receiveAll(second, int(notBack.size()));
    // Received again after a clean send back, a file is the same byte for byte.
    int compared = 0;
    for (const QString &name : filesIn(second)) {
        // A kit that was not restored has nothing to be compared with.
        if (!sentBack.contains(name))
            continue;
        QCOMPARE(contents(second + "/" + name), contents(first + "/" + name));
        ++compared;
    }
    // Without this count, a loop that compared nothing would pass as well.
    if (!faults)
        QCOMPARE(compared, count);
    qInfo("%d of %d kits made the round trip, %d packets", compared, count, packets.load());
}

int main(int argc, char **argv)
{
    // Declared first, so it is destroyed last, after the application and the test that use files
    // in it.
    const QTemporaryDir home;
    // Has to come before the QApplication, so that whatever Qt or the program looks up in the
    // environment already points to the temporary home. This is also what keeps the trash test
    // away from the user's own trash.
    if (!usePrivateHome(home))
        return 1;
    QApplication app(argc, argv);
    TestPcFolderList test;
    return kub::test::exec(&test, argc, argv);
}

#include "tst_pcfolderlist.moc"

