// The lists' common base: drag start, drop rules and target rows, rubber band and grab scroll,
// sizes and file filters; the trash targets and the audio recorder list built on it.

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/gui/lists/AudioRecorderDataTreeView.h>
#include <sk/source/gui/lists/KeyboardTreeViewDelegate.h>
#include <sk/source/gui/lists/MimeData.h>
#include <sk/source/gui/lists/RemoteTreeView.h>
#include <sk/source/gui/lists/TrashButton.h>
#include <sk/source/gui/lists/TrashLabel.h>
#include <tests/support/TestMain.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace kub::skpr;

namespace {

// A list of `count` rows of three columns (name, number, size) that records what the base
// hands to its subclass.
class FixtureView : public gui::RemoteTreeView
{
public:
    // Three items per row make column 2 the last column, the one the last-column tests press in.
    // The size cell is only filler: row 3 reads "3 byte".
    explicit FixtureView(QWidget *parent, int count = 5) : RemoteTreeView(parent)
    {
        setColumnTitles({"Name", "No.", "Size"});
        for (int row = 0; row < count; ++row) {
            rows->appendRow({new QStandardItem(QString("Row %1").arg(row)), new QStandardItem(QString::number(row)),
                             new QStandardItem(sizeText(row))});
        }
        // Extended selection lets several rows be selected at once. The tests need that because
        // they read a drag's highlight and the rubber band's result from the selection.
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Makes scroll bar values pixels rather than rows, which rightButtonGrabsAndScrolls relies
        // on when a 40 pixel drag has to move the bar from 100 to 140.
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setAcceptDrops(true);
        // Switches off Qt's own scrolling near the edges, so that it cannot account for a scroll
        // bar that moves during a test.
        setAutoScroll(false);
    }

    using BaseTreeView::acceptableLocalFiles;
    using BaseTreeView::disableLastColumnSelection;
    using BaseTreeView::dropOnRowsOnly;
    using BaseTreeView::localFileUrls;
    using BaseTreeView::restoreViewState;
    using BaseTreeView::rubberBandActive;
    using BaseTreeView::saveViewState;
    using BaseTreeView::spaceIcon;
    using BaseTreeView::targetRows;

    // Only the pointer is kept, never a copy: the test compares it with the data it sent and must
    // do so while that data is still alive.
    void dropItems(const QModelIndex &target, const QMimeData *data) override
    {
        drops.append(target);
        dropped = data;
    }
    data::MimeData *createMimeData(const QModelIndexList &indexes) override
    {
        // Counted before the decision, so a refused request counts too. This lets a test tell
        // "never asked" (0) from "asked and given nothing" (1).
        ++mimeRequests;
        requestedRows = uniqueSortedRows(indexes);
        // The new data names this list as its source. Null means there is nothing to drag, and the
        // base must then start no drag.
        return givesData ? new data::MimeData(this) : nullptr;
    }
    bool isBusyRow(const QModelIndex &index) const override { return busyRows.contains(index.row()); }
    bool acceptsFileUrls() const override { return fileUrls; }
    // The comparison is case-sensitive: "b.txt" is refused, while "b.TXT" would be taken. The drag
    // tests use a .txt name as the file that gets no row.
    bool acceptsFileName(QString fileName) const override { return !fileName.endsWith(".txt"); }
    void dropOntoSelf(const QModelIndex &target, const QMimeData *) override { selfDrops.append(target); }
    void sendToTrash() override { ++trashCalls; }

    // Reduces the selected cells to row numbers, so a row with one selected cell looks the same as
    // a row selected across its whole width.
    QList<int> selectedRows() const { return uniqueSortedRows(selectedIndexes()); }
    // state() is protected in QAbstractItemView, so a test can ask about an open editor only
    // through the subclass.
    bool isEditing() const { return state() == EditingState; }
    // The point is in viewport coordinates, which is why the tests send their mouse and drag
    // events to the viewport and not to the list itself.
    QPoint rowPoint(int row, int column = 0) const { return visualRect(model()->index(row, column)).center(); }
    // Adds to the present selection and leaves the current index alone. A test that needs exactly
    // these rows has to start from an empty selection.
    void selectRows(const QList<int> &list)
    {
        for (const int row : list)
            selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    bool fileUrls = true;
    // Off by default, so a mouse drag in most tests stops at the request for data. Only a test
    // that sets it gets as far as a real drag.
    bool givesData = false;
    QList<int> busyRows;
    QList<QModelIndex> drops;
    QList<QModelIndex> selfDrops;
    const QMimeData *dropped = nullptr;
    int mimeRequests = 0;
    QList<int> requestedRows;
    int trashCalls = 0;
};

QList<QUrl> files(const QStringList &names)
{
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(QUrl::fromLocalFile("/data/" + name));
    return urls;
}

// What a drag of the given kind carries.
enum class Carrier { DesktopFiles, OtherListFiles, OtherListNoFiles, OwnRows };

// The caller owns the result and must keep it alive while events carrying it are sent, because a
// drag event holds only a pointer to its data.
std::unique_ptr<QMimeData> dragData(Carrier carrier, const QStringList &names, QWidget *self, QWidget *other)
{
    if (carrier == Carrier::DesktopFiles) {
        auto plain = std::make_unique<QMimeData>();
        plain->setUrls(files(names));
        return plain;
    }
    // The source widget is what separates a list's own rows from those of another list; the type
    // of the data is the same for both.
    auto ours = std::make_unique<data::MimeData>(carrier == Carrier::OwnRows ? self : other);
    // Own rows carry file URLs as well, so a list that refuses them must do so because of their
    // source and not for want of files.
    if (carrier != Carrier::OtherListNoFiles)
        ours->setUrls(files(names));
    return ours;
}

// Sends an enter and a move at the point, as a drag over the list does; true when the move is accepted.
bool dragOver(FixtureView &view, const QMimeData *data, const QPoint &point)
{
    // The enter comes first, as in a real drag. Its own acceptance is not looked at; only the
    // answer to the move is returned.
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    return move.isAccepted();
}

// Enters the target and drops there; the application delivers drops only to a target that took the enter.
bool dropOn(QWidget *target, const QMimeData *data, const QPoint &point)
{
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Where on a list of five rows the pointer is: a row, its last column, or below every row.
constexpr int kLastColumn = -1;
// Both markers are negative, so they cannot be mistaken for a row number in the "over" column of
// the test tables.
constexpr int kBelowRows = -2;

// Turns the table's "over" value into a viewport point. The last column is tried on row 1, a row
// that would otherwise take the drop, so a refusal there is due to the column.
QPoint placeOn(const FixtureView &view, int row)
{
    // Two pixels above the bottom edge, which counts on the five rows ending higher up and leaving
    // empty space there.
    if (row == kBelowRows)
        return QPoint(10, view.viewport()->height() - 2);
    if (row == kLastColumn)
        return view.rowPoint(1, 2);
    return view.rowPoint(row);
}

// Compares pixels, because two pixmaps loaded separately from one resource are different objects.
// Two pictures that both fail to load would also compare equal, so trashPicturesAreDrawn checks
// that the trash pictures exist and differ.
bool sameImage(const QPixmap &a, const QString &resource)
{
    return a.toImage() == QPixmap(resource).toImage();
}

} // namespace

// Lets the test tables store a Carrier in a QVariant for QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace, and before the first use.
Q_DECLARE_METATYPE(Carrier)

class TestBaseTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void uniqueSortedRows_data();
    void uniqueSortedRows();
    void sizeText_data();
    void sizeText();
    void acceptableLocalFiles_data();
    void acceptableLocalFiles();
    void localFileUrlsKeepTheOrder();

    void dragMoveTargets_data();
    void dragMoveTargets();
    void targetRowsStopAtTheLastRow();
    void dragLeaveClearsATargetsHighlightOnly();
    void drop_data();
    void drop();

    void noDragWithoutSelectionOrData();
    void aDragLeavesNoEditorOpen();
    void pressInTheLastColumnClearsTheSelection();
    void rubberBandSelectsWholeRowsAndKeepsThemOnRelease();
    void rubberBandAboveTheListScrollsTheRowIntoView();
    void rightButtonGrabsAndScrolls();
    void doubleClickOnlyWithTheLeftButton();

    void alternatingColoursFollowTheEnabledState();
    void inactiveSelectionKeepsItsColours();
    void viewStateSurvivesARebuild();
    void columnsAndLastColumnSelection();
    void spaceIconIsThere();

    void trashLabelTakesOnlyDeletableRows_data();
    void trashLabelTakesOnlyDeletableRows();
    void trashButtonChecksWhileDraggedOver();
    void trashPicturesAreDrawn();

    void audioRecorderListChangesNothing();
    void progressDelegatePaintsABar();

private:
    QWidget *window = nullptr;
    // Both lists are children of the window and are deleted with it, so these pointers may be used
    // only between init and cleanup.
    FixtureView *view = nullptr;
    FixtureView *other = nullptr;
};

void TestBaseTreeView::initTestCase()
{
    // Set once before the first init, so the lists are built with a current keyboard already in
    // place.
    data::currentKeyboardInfo = data::KeyboardInfo::defaultInfo();
}

// Qt Test runs this before each test function and again before each row of a data table, so
// selections, recorded drops and busy rows never carry over from one case to the next.
void TestBaseTreeView::init()
{
    window = new QWidget;
    window->resize(600, 400);
    view = new FixtureView(window);
    view->setGeometry(0, 0, 300, 400);
    // The second list lies directly beside the first in the same window, which lets one test
    // release a drag over it using window coordinates.
    other = new FixtureView(window);
    other->setGeometry(300, 0, 300, 400);
    window->show();
    // The tests take points from laid-out rows and send mouse events to them, so the window must
    // be on screen first. If it does not appear, the test function is not run.
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestBaseTreeView::cleanup()
{
    delete window;
    window = nullptr;
}

void TestBaseTreeView::uniqueSortedRows_data()
{
    // A QPoint stands for a cell here, with x as the column. In the last case the rows are 4, 0,
    // 4, 3 and 0, which must come out as 0, 3, 4.
    QTest::addColumn<QList<QPoint>>("cells"); // (column, row)
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("nothing") << QList<QPoint>{} << QList<int>{};
    QTest::newRow("every column of one row once") << QList<QPoint>{{0, 2}, {1, 2}, {2, 2}} << QList<int>{2};
    QTest::newRow("unordered with repeats") << QList<QPoint>{{1, 4}, {0, 0}, {2, 4}, {0, 3}, {1, 0}} << QList<int>{0, 3, 4};
}

void TestBaseTreeView::uniqueSortedRows()
{
    QFETCH(QList<QPoint>, cells);
    QFETCH(QList<int>, expected);
    QModelIndexList indexes;
    // The coordinates are swapped on purpose: index() takes the row first, while the point holds
    // the column first.
    for (const QPoint &cell : cells)
        indexes.append(view->model()->index(cell.y(), cell.x()));
    QCOMPARE(view->uniqueSortedRows(indexes), expected);
}

void TestBaseTreeView::sizeText_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << quint64(0) << "0 byte";
    QTest::newRow("below a thousand") << quint64(999) << "999 byte";
    // The comma comes from the locale that main sets; under another locale the grouping could
    // differ.
    QTest::newRow("grouped") << quint64(6936) << "6,936 byte";
    QTest::newRow("two groups") << quint64(1234567) << "1,234,567 byte";
    // This is 2^64 - 1. It would come out wrong if the size passed through a signed 64-bit integer
    // or a double on its way to the text.
    QTest::newRow("largest") << std::numeric_limits<quint64>::max() << "18,446,744,073,709,551,615 byte";
}

void TestBaseTreeView::sizeText()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(view->sizeText(bytes), text);
}

void TestBaseTreeView::acceptableLocalFiles_data()
{
    QTest::addColumn<QStringList>("suffixes");
    QTest::addColumn<QStringList>("expected");
    // An empty suffix list means no filter, not "accept nothing". The .txt file is expected
    // although the fixture's acceptsFileName refuses it, so this function goes by the suffixes
    // alone.
    QTest::newRow("no suffixes keep every local file")
        << QStringList{} << QStringList{"/data/a.ztn", "/data/b.ZTN", "/data/c.Ztn", "/data/d.txt", "/data/noext"};
    QTest::newRow("the suffix in any case")
        << QStringList{".ZTN"} << QStringList{"/data/a.ztn", "/data/b.ZTN", "/data/c.Ztn"};
    QTest::newRow("two suffixes") << QStringList{".TXT", ".ZTN"}
                                  << QStringList{"/data/a.ztn", "/data/b.ZTN", "/data/c.Ztn", "/data/d.txt"};
    // Not even "a.ztn" matches ".ztn": the name is compared in upper case, so a caller must pass
    // its suffixes in upper case.
    QTest::newRow("lower-case list matches nothing") << QStringList{".ztn"} << QStringList{};
}

void TestBaseTreeView::acceptableLocalFiles()
{
    QFETCH(QStringList, suffixes);
    QFETCH(QStringList, expected);
    QMimeData data;
    // The web address goes in the middle and has a matching suffix. Only its not being local can
    // keep it out, and the files after it must still be found.
    QList<QUrl> urls = files({"a.ztn", "b.ZTN"});
    urls.append(QUrl("https://example.org/web.ZTN")); // not a local file
    urls.append(files({"c.Ztn", "d.txt", "noext"}));
    data.setUrls(urls);
    QCOMPARE(view->acceptableLocalFiles(&data, suffixes), expected);
}

void TestBaseTreeView::localFileUrlsKeepTheOrder()
{
    // The paths are given against alphabetical order, so a function that sorted them would fail.
    const QList<QUrl> urls = FixtureView::localFileUrls({"/b/2.ZTN", "/a/1.ZTN"});
    QCOMPARE(urls, (QList<QUrl>{QUrl("file:///b/2.ZTN"), QUrl("file:///a/1.ZTN")}));
}

// The rule behind the table: the first acceptable file belongs to the row under the pointer and
// each further one to the next row down. The highlight shows those rows, and one busy row among
// them refuses the move.
void TestBaseTreeView::dragMoveTargets_data()
{
    QTest::addColumn<Carrier>("carrier");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("over");            // a row, kLastColumn or kBelowRows
    QTest::addColumn<QList<int>>("busy");
    QTest::addColumn<bool>("fileUrls");       // the list takes desktop files
    QTest::addColumn<bool>("rowsOnly");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("highlight");

    const QStringList three{"a.ZTN", "b.ZTN", "c.ZTN"};
    const QList<int> none;
    QTest::newRow("three files with two rows below")
        << Carrier::DesktopFiles << three << 1 << none << true << true << true << QList<int>{1, 2, 3};
    // Files 1 and 2 get rows 3 and 4 and the third has no row left. The move is still accepted;
    // the surplus file is simply not shown.
    QTest::newRow("three files over the second-to-last row")
        << Carrier::DesktopFiles << three << 3 << none << true << true << true << QList<int>{3, 4};
    QTest::newRow("three files over the last row")
        << Carrier::DesktopFiles << three << 4 << none << true << true << true << QList<int>{4};
    QTest::newRow("a busy row refuses yet shows all rows")
        << Carrier::DesktopFiles << three << 1 << QList<int>{2} << true << true << false << QList<int>{1, 2, 3};
    QTest::newRow("busy row under the pointer")
        << Carrier::DesktopFiles << three << 1 << QList<int>{1} << true << true << false << QList<int>{1, 2, 3};
    // Three files from row 0 reach rows 0 to 2, so busy row 3 lies just outside and must not
    // refuse the drag.
    QTest::newRow("busy row beyond the files is no matter")
        << Carrier::DesktopFiles << three << 0 << QList<int>{3} << true << true << true << QList<int>{0, 1, 2};
    // Of the three names only two are acceptable. The refused one leaves no gap: from row 1 the
    // highlight is 1 and 2, not 1 and 3.
    QTest::newRow("a refused name takes no row")
        << Carrier::DesktopFiles << QStringList{"a.ZTN", "b.txt", "c.ZTN"} << 1 << none << true << true << true
        << QList<int>{1, 2};
    QTest::newRow("no acceptable name")
        << Carrier::DesktopFiles << QStringList{"b.txt"} << 1 << none << true << true << false << none;
    QTest::newRow("desktop files on a list that takes none")
        << Carrier::DesktopFiles << three << 1 << none << false << true << false << none;
    QTest::newRow("desktop files anywhere on such a list")
        << Carrier::DesktopFiles << three << kBelowRows << none << false << false << false << none;
    QTest::newRow("last column") << Carrier::DesktopFiles << three << kLastColumn << none << true << true << false << none;
    QTest::newRow("below the last row") << Carrier::DesktopFiles << three << kBelowRows << none << true << true << false << none;
    // Accepted without a highlight, because there is no row under the pointer to count from.
    QTest::newRow("anywhere when drops are not limited to rows")
        << Carrier::DesktopFiles << three << kBelowRows << none << true << false << true << none;
    // The list takes no desktop files here, yet the move is accepted: that setting governs files
    // from outside, not those offered by another list.
    QTest::newRow("files of another list") << Carrier::OtherListFiles << three << 2 << none << false << true << true
                                           << QList<int>{2, 3, 4};
    QTest::newRow("rows of another list without files")
        << Carrier::OtherListNoFiles << three << 2 << none << true << true << false << none;
    // The highlighted row 0 is not a target. It is the selection made before the drag, which a
    // list must keep while its own rows are over it.
    QTest::newRow("own rows") << Carrier::OwnRows << three << 2 << none << true << true << false << QList<int>{0};
    QTest::newRow("own rows anywhere") << Carrier::OwnRows << three << kBelowRows << none << true << false << false
                                       << QList<int>{0};
}

void TestBaseTreeView::dragMoveTargets()
{
    QFETCH(Carrier, carrier);
    QFETCH(QStringList, names);
    QFETCH(int, over);
    QFETCH(QList<int>, busy);
    QFETCH(bool, fileUrls);
    QFETCH(bool, rowsOnly);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, highlight);
    // The three settings must be in place before the drag, since the list consults them while it
    // handles the enter and the move.
    view->busyRows = busy;
    view->fileUrls = fileUrls;
    view->dropOnRowsOnly = rowsOnly;
    // A list dragging its own rows keeps their highlight; any other drag clears what was selected.
    view->selectRows({0});
    const std::unique_ptr<QMimeData> data = dragData(carrier, names, view, other);

    QCOMPARE(dragOver(*view, data.get(), placeOn(*view, over)), accepted);
    // The base shows its targets through the normal selection, so the selected rows are the
    // highlight.
    QCOMPARE(view->selectedRows(), highlight);
}

void TestBaseTreeView::targetRowsStopAtTheLastRow()
{
    QMimeData data;
    // Three of the four names are acceptable, so up to three rows are wanted from any starting
    // row.
    data.setUrls(files({"a.ZTN", "b.txt", "c.ZTN", "d.ZTN"}));
    // Starts as true so that the check after the call proves the function writes false and does
    // not merely leave the flag alone.
    bool busy = true;
    QCOMPARE(view->targetRows(&data, 3, &busy), (QList<int>{3, 4}));
    QVERIFY(!busy);
    view->busyRows = {4};
    // Rows 0 to 2 stop short of busy row 4. Starting from row 2 the range is 2 to 4 and includes
    // it, so the flag turns true.
    QCOMPARE(view->targetRows(&data, 0, &busy), (QList<int>{0, 1, 2}));
    QVERIFY(!busy);
    QCOMPARE(view->targetRows(&data, 2, &busy), (QList<int>{2, 3, 4}));
    QVERIFY(busy);
    // Row 5 is one past the last of the five rows: the result is empty, not cut back to the last
    // row.
    QCOMPARE(view->targetRows(&data, 5, &busy), QList<int>{});
}

void TestBaseTreeView::dragLeaveClearsATargetsHighlightOnly()
{
    QMimeData data;
    data.setUrls(files({"a.ZTN", "b.ZTN"}));
    QVERIFY(dragOver(*view, &data, view->rowPoint(1)));
    QCOMPARE(view->selectedRows(), (QList<int>{1, 2}));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view->viewport(), &leave);
    QCOMPARE(view->selectedRows(), QList<int>{});

    // The list whose drag is running keeps the rows it drags.
    view->selectRows({3});
    // Set by hand to act as a running drag, because the tests send only the events and start no
    // real drag here.
    gui::BaseTreeView::dragSource = view;
    QDragLeaveEvent leaveSource;
    QCoreApplication::sendEvent(view->viewport(), &leaveSource);
    // Reset before the comparison, since a failing QCOMPARE returns at once. The pointer is static
    // and would otherwise still name this list after cleanup has deleted it.
    gui::BaseTreeView::dragSource = nullptr;
    QCOMPARE(view->selectedRows(), QList<int>{3});
}

void TestBaseTreeView::drop_data()
{
    QTest::addColumn<Carrier>("carrier");
    QTest::addColumn<int>("over");
    QTest::addColumn<bool>("rowsOnly");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("droppedOn"); // row handed to dropItems; -1 invalid index; -2 not called
    QTest::addColumn<int>("selfDroppedOn");

    QTest::newRow("files on a row") << Carrier::DesktopFiles << 2 << true << true << 2 << -2;
    // The drop is taken although dragMoveTargets expects a move with this kind of data to be
    // refused: for the drop itself the place and the source count, not whether files are present.
    QTest::newRow("rows of another list on a row") << Carrier::OtherListNoFiles << 0 << true << true << 0 << -2;
    QTest::newRow("last column") << Carrier::DesktopFiles << kLastColumn << true << false << -2 << -2;
    QTest::newRow("below the rows") << Carrier::DesktopFiles << kBelowRows << true << false << -2 << -2;
    // No row lies under the pointer, so dropItems gets an invalid index, whose row() is -1. A
    // subclass has to be ready for that when drops are not limited to rows.
    QTest::newRow("anywhere when not limited to rows") << Carrier::DesktopFiles << kBelowRows << false << true << -1 << -2;
    QTest::newRow("own rows onto a row go to dropOntoSelf") << Carrier::OwnRows << 3 << true << true << -2 << 3;
    QTest::newRow("own rows below the rows") << Carrier::OwnRows << kBelowRows << true << false << -2 << -2;
}

void TestBaseTreeView::drop()
{
    QFETCH(Carrier, carrier);
    QFETCH(int, over);
    QFETCH(bool, rowsOnly);
    QFETCH(bool, accepted);
    QFETCH(int, droppedOn);
    QFETCH(int, selfDroppedOn);
    view->dropOnRowsOnly = rowsOnly;
    const std::unique_ptr<QMimeData> data = dragData(carrier, {"a.ZTN"}, view, other);
    // Gives the drop something to clear: after a drop that reaches dropItems, the selection must
    // be empty.
    view->selectRows({1});

    QCOMPARE(dropOn(view->viewport(), data.get(), placeOn(*view, over)), accepted);
    if (droppedOn == -2) {
        QVERIFY(view->drops.isEmpty());
    } else {
        // The size is checked before first() is used, because first() on an empty list is
        // undefined. A failing QCOMPARE leaves the function before that can happen.
        QCOMPARE(view->drops.size(), 1);
        QCOMPARE(view->drops.first().row(), droppedOn);
        // Compares addresses: the subclass must be handed the very object that the event carried.
        QVERIFY(view->dropped == data.get());
        QCOMPARE(view->selectedRows(), QList<int>{});
    }
    if (selfDroppedOn == -2) {
        QVERIFY(view->selfDrops.isEmpty());
    } else {
        QCOMPARE(view->selfDrops.size(), 1);
        QCOMPARE(view->selfDrops.first().row(), selfDroppedOn);
    }
}

void TestBaseTreeView::noDragWithoutSelectionOrData()
{
    QSignalSpy started(view, SIGNAL(dragStarted()));
    QSignalSpy ended(view, SIGNAL(dragEnded()));
    // A string-based spy on a misspelt signal would only stay empty, and the checks for zero
    // signals below would then pass for the wrong reason.
    QVERIFY(started.isValid() && ended.isValid());
    const QPoint from = view->rowPoint(1);
    // Five pixels beyond the distance at which Qt counts a movement as a drag. The move is
    // horizontal, so the pointer stays at the height of the pressed row.
    const QPoint beyond = from + QPoint(QApplication::startDragDistance() + 5, 0);

    // The press selects the row; with the selection gone no drag starts.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    view->clearSelection();
    QTest::mouseMove(view->viewport(), beyond);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, beyond);
    QCOMPARE(view->mimeRequests, 0);

    // With a selection the list is asked for drag data; none refuses the drag.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(view->selectedRows(), QList<int>{1});
    // Within the drag distance nothing happens yet.
    QTest::mouseMove(view->viewport(), from + QPoint(1, 0));
    QCOMPARE(view->mimeRequests, 0);
    QTest::mouseMove(view->viewport(), beyond);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, beyond);
    // Asked exactly once, and the null answer came before dragStarted, so neither signal was sent.
    // The refused drag must not turn into a rubber band either.
    QCOMPARE(view->mimeRequests, 1);
    QCOMPARE(view->requestedRows, QList<int>{1});
    QCOMPARE(started.size(), 0);
    QCOMPARE(ended.size(), 0);
    QVERIFY(!view->rubberBandActive);
}

// A row dragged out and dropped on another list leaves no rename editor open in the list it came
// from: the current row keeps only its focus frame.
void TestBaseTreeView::aDragLeavesNoEditorOpen()
{
    view->givesData = true;
    QSignalSpy started(view, SIGNAL(dragStarted()));
    QSignalSpy ended(view, SIGNAL(dragEnded()));
    QVERIFY(started.isValid() && ended.isValid());
    const QPoint from = view->rowPoint(1);
    // Where the platform runs the drag until the button goes up, it goes up over the other list.
    QTimer drop;
    // The timer fires inside the event loop that the drag runs. It repeats, so a release that
    // comes before the drag is ready for it is followed by another.
    drop.setInterval(50);
    connect(&drop, &QTimer::timeout, this, [&] {
        // Sent to the native window, in window coordinates. The other list is a direct child of
        // the window, so its geometry is already in those coordinates.
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, other->geometry().center());
    });
    drop.start();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view->viewport(), from + QPoint(QApplication::startDragDistance() + 5, 0));
    // Stopped as soon as the move returns, so no further release reaches the window while the
    // results are being checked.
    drop.stop();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // Lets queued events run first, so an editor opened with a delay would be there to be found.
    QApplication::processEvents();

    QCOMPARE(started.size(), 1);
    QCOMPARE(ended.size(), 1);
    QVERIFY(!view->isEditing());
    // Looks through the whole widget tree under the list. An editor that is hidden but not yet
    // deleted is allowed; only a visible one fails.
    for (const QLineEdit *editor : view->findChildren<QLineEdit *>())
        QVERIFY(!editor->isVisible());
}

void TestBaseTreeView::pressInTheLastColumnClearsTheSelection()
{
    // Gives the list the focus first, so that the press has something to take away.
    view->setFocus();
    view->selectRows({0, 2});
    // Row 3 is not among the selected rows. The press must neither select it nor keep rows 0 and
    // 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->rowPoint(3, 2));
    QCOMPARE(view->selectedRows(), QList<int>{});
    QVERIFY(!view->hasFocus());
}

void TestBaseTreeView::rubberBandSelectsWholeRowsAndKeepsThemOnRelease()
{
    // From the last column of row 1 down to row 3: a band, not a drag.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->rowPoint(1, 2));
    QTest::mouseMove(view->viewport(), view->rowPoint(3, 2));
    QCOMPARE(view->mimeRequests, 0);
    QVERIFY(view->rubberBandActive);
    QCOMPARE(view->selectedRows(), (QList<int>{1, 2, 3}));
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    // Nine cells, three rows by three columns. selectedRows() alone would also be satisfied by one
    // cell in each row.
    QCOMPARE(selected.size(), 3 * 3); // whole rows

    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->rowPoint(3, 2));
    QVERIFY(!view->rubberBandActive);
    QCOMPARE(view->selectedRows(), (QList<int>{1, 2, 3}));
    // A current index left behind would mark one row of the band with a focus frame, so none may
    // remain.
    QVERIFY(!view->currentIndex().isValid());
}

void TestBaseTreeView::rubberBandAboveTheListScrollsTheRowIntoView()
{
    // Sixty rows do not fit into 200 pixels, which gives the list something to scroll. The window
    // owns it and deletes it in cleanup.
    auto *longList = new FixtureView(window, 60);
    longList->setGeometry(0, 0, 300, 200);
    longList->show();
    QScrollBar *bar = longList->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Starts in the middle, so the list has room to move up when the band is dragged above it, and
    // room to move down if the wheel were obeyed.
    bar->setValue(bar->maximum() / 2);
    const int start = bar->value();
    // Pressed in the last column of the row at the top of the viewport, then dragged above it.
    const QPoint top(longList->viewport()->width() - 5, 3);
    QTest::mousePress(longList->viewport(), Qt::LeftButton, Qt::NoModifier, top);
    const QPoint wheelPosition(top.x(), 100);

    QTest::mouseMove(longList->viewport(), QPoint(top.x(), -10));
    QVERIFY(bar->value() < start);
    QVERIFY(longList->rubberBandActive);
    const int scrolled = bar->value();

    // The wheel does not scroll while the band is drawn.
    QWheelEvent wheel(wheelPosition, longList->viewport()->mapToGlobal(wheelPosition), QPoint(), QPoint(0, -120),
                      Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // A delta of -120 is one notch towards the end of the list and would normally raise the bar's
    // value.
    QCoreApplication::sendEvent(longList->viewport(), &wheel);
    QCOMPARE(bar->value(), scrolled);

    // At the top of the list nothing moves any more.
    bar->setValue(0);
    // Two pixels further than the last move, so the pointer really changes place. The bar is at
    // its minimum and has to stay there.
    QTest::mouseMove(longList->viewport(), QPoint(top.x(), -12));
    QCOMPARE(bar->value(), 0);
    QTest::mouseRelease(longList->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(top.x(), -12));
    QVERIFY(!longList->rubberBandActive);
}

void TestBaseTreeView::rightButtonGrabsAndScrolls()
{
    auto *longList = new FixtureView(window, 60);
    longList->setGeometry(0, 0, 300, 200);
    longList->show();
    QScrollBar *bar = longList->verticalScrollBar();
    bar->setValue(100);
    const Qt::CursorShape before = longList->cursor().shape();
    const QPoint inside(50, 100);
    const QPoint global = longList->viewport()->mapToGlobal(inside);

    // The real cursor is moved along with the events, so a list that reads the cursor's global
    // position sees the same movement as one that reads the event.
    QCursor::setPos(global);
    QTest::mousePress(longList->viewport(), Qt::RightButton, Qt::NoModifier, inside);
    // The content follows the pointer: dragging 40 pixels up shows what lay 40 pixels further down.
    QCursor::setPos(global - QPoint(0, 40));
    // Built by hand because a move has no button that caused it, while the right button has to
    // show as held down.
    QMouseEvent move(QEvent::MouseMove, QPointF(inside - QPoint(0, 40)), QPointF(global - QPoint(0, 40)),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(longList->viewport(), &move);
    // 100 plus the 40 pixels the pointer went up. The direction is the reverse of the pointer's
    // movement.
    QCOMPARE(bar->value(), 140);
    QCOMPARE(longList->cursor().shape(), Qt::OpenHandCursor);
    QVERIFY(!longList->rubberBandActive);
    QVERIFY(longList->selectedRows().isEmpty());

    // Releasing must put back the cursor shape noted before the press, whatever shape that was.
    QTest::mouseRelease(longList->viewport(), Qt::RightButton, Qt::NoModifier, inside - QPoint(0, 40));
    QCOMPARE(longList->cursor().shape(), before);

    // A left drag never grabs.
    QCursor::setPos(global);
    QTest::mousePress(longList->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
    QCursor::setPos(global - QPoint(0, 40));
    QTest::mouseMove(longList->viewport(), inside - QPoint(0, 40));
    QTest::mouseRelease(longList->viewport(), Qt::LeftButton, Qt::NoModifier, inside - QPoint(0, 40));
    QCOMPARE(bar->value(), 140);
}

void TestBaseTreeView::doubleClickOnlyWithTheLeftButton()
{
    QSignalSpy spy(view, SIGNAL(doubleClicked(QModelIndex)));
    const QPoint row = view->rowPoint(2);
    const auto doubleClick = [&](Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(row), QPointF(view->viewport()->mapToGlobal(row)), button,
                          button, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    // QAbstractItemView reports a double click only on the index that was pressed last. Without
    // this click, zero signals for the right button would prove nothing.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    doubleClick(Qt::RightButton);
    QCOMPARE(spy.size(), 0);
    doubleClick(Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
}

void TestBaseTreeView::alternatingColoursFollowTheEnabledState()
{
    // Disabled first and enabled afterwards, so both changes are seen whatever state the list
    // starts in.
    view->disable();
    QVERIFY(!view->isEnabled());
    QVERIFY(!view->alternatingRowColors());
    view->enable();
    QVERIFY(view->alternatingRowColors());
}

void TestBaseTreeView::inactiveSelectionKeepsItsColours()
{
    QPalette colours = window->palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 30));
    colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
    colours.setColor(QPalette::Active, QPalette::HighlightedText, QColor(250, 240, 230));
    // Set on the window after the list was built, so the list has to derive its colours again when
    // it inherits the change. The grey inactive highlight must give way to the active one.
    window->setPalette(colours);
    const QPalette seen = view->palette();
    QCOMPARE(seen.color(QPalette::Inactive, QPalette::Highlight), QColor(10, 20, 30));
    QCOMPARE(seen.color(QPalette::Inactive, QPalette::HighlightedText), QColor(250, 240, 230));
}

void TestBaseTreeView::viewStateSurvivesARebuild()
{
    auto *longList = new FixtureView(window, 60);
    longList->setGeometry(0, 0, 300, 200);
    longList->show();
    longList->setColumnWidth(0, 123);
    longList->verticalScrollBar()->setValue(77);
    longList->saveViewState();
    longList->clearView();
    QCOMPARE(longList->model()->rowCount(), 0);
    // The same number of rows as before, because a scroll bar cuts a value to its range and 77
    // could not be restored on a shorter list.
    for (int row = 0; row < 60; ++row)
        static_cast<QStandardItemModel *>(longList->model())->appendRow({new QStandardItem("x"), new QStandardItem("y"), new QStandardItem("z")});
    // Moves the width away from the saved 123, so finding 123 afterwards shows that it was
    // restored and not just left alone.
    longList->setColumnWidth(0, 40);
    longList->restoreViewState();
    QCOMPARE(longList->columnWidth(0), 123);
    QCOMPARE(longList->verticalScrollBar()->value(), 77);
}

void TestBaseTreeView::columnsAndLastColumnSelection()
{
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QString("No."));
    QVERIFY(view->isBeforeLastColumn(1));
    QVERIFY(!view->isBeforeLastColumn(2));
    view->disableLastColumnSelection(static_cast<QStandardItemModel *>(view->model()));
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        // Column 1 is checked as well, so taking the flag from the whole row would fail.
        QVERIFY(view->model()->flags(view->model()->index(row, 1)) & Qt::ItemIsSelectable);
        QVERIFY(!(view->model()->flags(view->model()->index(row, 2)) & Qt::ItemIsSelectable));
    }
    // With nothing selected there is nothing to edit and the call reports false. With row 2
    // selected it reports true and opens its line edit as a child of the viewport.
    QVERIFY(!view->beginEditSelectedItem());
    view->selectRows({2});
    QVERIFY(view->beginEditSelectedItem());
    QVERIFY(view->viewport()->findChild<QLineEdit *>());
}

void TestBaseTreeView::spaceIconIsThere()
{
    const QIcon icon = FixtureView::spaceIcon();
    QVERIFY(!icon.isNull());
    // value(0) gives an invalid size when the icon offers none, so the comparison fails cleanly
    // instead of reading past the end of a list.
    QCOMPARE(icon.availableSizes().value(0), QSize(24, 24));
    // Equal cache keys mean that both calls hand out the same icon and do not draw a new one each
    // time.
    QCOMPARE(FixtureView::spaceIcon().cacheKey(), icon.cacheKey());
}

void TestBaseTreeView::trashLabelTakesOnlyDeletableRows_data()
{
    QTest::addColumn<int>("kind"); // 0 rows of a list, 1 not deletable, 2 desktop files, 3 from another widget
    QTest::addColumn<bool>("entered");
    QTest::addColumn<int>("trashCalls");
    QTest::newRow("rows of a list") << 0 << true << 1;
    QTest::newRow("setting areas") << 1 << false << 0;
    QTest::newRow("files from the file manager") << 2 << false << 0;
    // The target lets this data in, since it is marked deletable, but its source is no list and so
    // has no sendToTrash to call.
    QTest::newRow("drag data of a widget that is no list") << 3 << true << 0;
}

void TestBaseTreeView::trashLabelTakesOnlyDeletableRows()
{
    QFETCH(int, kind);
    QFETCH(bool, entered);
    QFETCH(int, trashCalls);
    gui::TrashLabel trash(window);
    trash.setAcceptDrops(true);
    // Declared before the data that names it as source, so it is destroyed after that data.
    QLabel notAList;
    std::unique_ptr<QMimeData> data;
    if (kind == 2) {
        data = std::make_unique<QMimeData>();
        data->setUrls(files({"a.ZTN"}));
    } else {
        auto ours = std::make_unique<data::MimeData>(kind == 3 ? static_cast<QWidget *>(&notAList) : view);
        ours->deletable = kind != 1;
        data = std::move(ours);
    }
    QVERIFY(sameImage(trash.pixmap(), ":/images/trash.png"));

    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&trash, &enter);
    QCOMPARE(enter.isAccepted(), entered);
    QVERIFY(sameImage(trash.pixmap(), entered ? ":/images/trash2.png" : ":/images/trash.png"));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&trash, &leave);
    QVERIFY(sameImage(trash.pixmap(), ":/images/trash.png"));

    // dropOn sends an enter of its own, which is needed again after the leave. If the target
    // refuses that enter, the drop does not reach it and the count stays 0.
    dropOn(&trash, data.get(), QPoint(5, 5));
    QVERIFY(sameImage(trash.pixmap(), ":/images/trash.png"));
    QCOMPARE(view->trashCalls, trashCalls);
}

void TestBaseTreeView::trashButtonChecksWhileDraggedOver()
{
    gui::TrashButton trash(window);
    trash.setAcceptDrops(true);
    data::MimeData rows(view);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&trash, &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(trash.isChecked());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&trash, &leave);
    QVERIFY(!trash.isChecked());
    // The button is checkable only while something is dragged over it, so an ordinary click cannot
    // leave it pressed in.
    QVERIFY(!trash.isCheckable());

    dropOn(&trash, &rows, QPoint(5, 5));
    QVERIFY(!trash.isChecked());
    QCOMPARE(view->trashCalls, 1);
    // Setting areas are never thrown away, whatever the target lets in.
    rows.deletable = false;
    dropOn(&trash, &rows, QPoint(5, 5));
    // Still 1 from the drop before, so the second drop added nothing.
    QCOMPARE(view->trashCalls, 1);
}

void TestBaseTreeView::trashPicturesAreDrawn()
{
    for (const QString resource : {":/images/trash.png", ":/images/trash2.png"}) {
        const QImage image(resource);
        QCOMPARE(image.size(), QSize(32, 32));
        // Counts the pixels that are not fully transparent. More than 100 of the 1024 must be, so
        // an empty picture of the right size fails.
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(drawn > 100, qPrintable(resource));
    }
    // If the two were the same, the other trash tests could not notice whether the picture changes
    // during a drag.
    QVERIFY(QImage(":/images/trash.png") != QImage(":/images/trash2.png"));
}

void TestBaseTreeView::audioRecorderListChangesNothing()
{
    gui::AudioRecorderDataTreeView list(window);
    list.setGeometry(0, 0, 300, 200);
    // Drops are switched on explicitly, so the list staying unchanged is not merely due to a
    // widget that takes no drops.
    list.setAcceptDrops(true);
    static_cast<QStandardItemModel *>(list.model())->appendRow(new QStandardItem("take"));
    list.show();

    // The caller owns what createMimeData returns when no drag takes it over, hence the
    // unique_ptr.
    const std::unique_ptr<data::MimeData> dragged(list.createMimeData({list.model()->index(0, 0)}));
    QVERIFY(dragged);
    QCOMPARE(dragged->source, static_cast<QWidget *>(&list));
    QVERIFY(dragged->filePaths.isEmpty() && dragged->areas.isEmpty() && !dragged->hasUrls());

    QMimeData desktop;
    desktop.setUrls(files({"a.ZTN"}));
    const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
    // Three attempts to change the list follow: desktop files, its own row and the trash. The
    // single row must survive them with its text intact.
    dropOn(list.viewport(), &desktop, row);
    dropOn(list.viewport(), dragged.get(), row);
    list.sendToTrash();
    QCOMPARE(list.model()->rowCount(), 1);
    QCOMPARE(list.model()->index(0, 0).data().toString(), QString("take"));
}

// Every cell as a bar at 35 % with the text "test", in the list's style: not an item.
void TestBaseTreeView::progressDelegatePaintsABar()
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Grand Piano")));
    QTreeView view;
    view.setModel(&model);
    gui::KeyboardTreeViewDelegate delegate(&view, nullptr);
    QStyleOptionViewItem option;
    // Takes the state, palette, font and direction from the view, so the delegate and the
    // reference bar draw under the same conditions.
    option.initFrom(&view);
    option.rect = QRect(0, 0, 200, 24);
    const auto painted = [&option](auto draw) {
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Without the fill, places that the drawing leaves
        // out could differ at random between two images.
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(&painter);
        return image;
    };
    const QImage cell = painted([&](QPainter *p) { delegate.paint(p, option, model.index(0, 0)); });
    // Draws the expected bar through the view's own style instead of a stored picture, so the
    // comparison holds under whichever style the test runs.
    const auto bar = [&](int value, const QString &text) {
        return painted([&](QPainter *p) {
            QStyleOptionProgressBar reference;
            reference.rect = option.rect;
            reference.state = option.state | QStyle::State_Horizontal;
            reference.direction = option.direction;
            reference.fontMetrics = option.fontMetrics;
            reference.palette = option.palette;
            // With the maximum at 100 the progress value reads directly as per cent, so 35 is 35
            // %.
            reference.maximum = 100;
            reference.progress = value;
            reference.text = text;
            reference.textAlignment = Qt::AlignCenter;
            reference.textVisible = true;
            view.style()->drawControl(QStyle::CE_ProgressBar, &reference, p, &view);
        });
    };
    QCOMPARE(cell, bar(35, QStringLiteral("test")));
    // Guards against a match between two blank drawings: the cell must also differ from an empty
    // bar without text.
    QVERIFY(cell != bar(0, QString()));
}

int main(int argc, char **argv)
{
    // Sizes are written in the system locale's digit grouping.
    qputenv("LC_ALL", "en_US.UTF-8");
    // Created after LC_ALL is set, so the locale is in place before Qt reads it, and before the
    // test object, since widgets need an application.
    QApplication app(argc, argv);
    TestBaseTreeView test;
    return kub::test::exec(&test, argc, argv);
}

#include "tst_basetreeview.moc"
