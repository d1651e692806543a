#pragma once

// The base of every librarian list: a flat table of files or areas from a standard item model.
// It settles once for all lists how a drag of the selected rows starts, where rows of another
// list and files from the desktop may be dropped, how a rubber band selects rows when the left
// button is dragged over empty space or the last column, how the right button scrolls the list by
// grabbing it, and how sizes are written. Each list supplies what is its own through the virtual
// operations below.

#include <sk/source/data/DataCategory.h>
#include <ted/gui/framework/widgets/GrabbableScrollAreaMixin.h>

#include <QIcon>
#include <QList>
#include <QModelIndexList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTreeView>
#include <QUrl>
#include <QVariant>

#include <optional>

class QMimeData;
class QStandardItemModel;

namespace kub::skpr::comm {
class KeyboardCommunicator;
}

namespace kub::skpr::data {
class MimeData;
}

namespace kub::skpr::gui {

class BaseTreeView : public QTreeView, public ted::gui::GrabbableScrollAreaMixin
{
    Q_OBJECT

public:
    explicit BaseTreeView(QWidget *parent);

    void setCommunicator(comm::KeyboardCommunicator *communicator) { this->communicator = communicator; }

    // Handles a drop from another list or from the desktop on the index under the pointer
    // (invalid when the drop is not over a row and the list takes drops anywhere).
    virtual void dropItems(const QModelIndex &target, const QMimeData *data) = 0;
    // The drag data of the selected indexes, with this view as source; null refuses the drag.
    virtual data::MimeData *createMimeData(const QModelIndexList &indexes) = 0;
    // The distinct rows of the indexes, ascending.
    virtual QList<int> uniqueSortedRows(const QModelIndexList &indexes) const;
    virtual QPixmap dragPixmap(const QModelIndexList &indexes) const;
    // A busy row takes no dropped file.
    virtual bool isBusyRow(const QModelIndex &index) const;
    // A busy row whose state is not known yet (not read): a move over it is accepted, and the
    // view judges the drop once the row is known.
    virtual bool isPendingRow(const QModelIndex &index) const;
    // The rows a drag over the view would land on, so the view can get them known.
    virtual void prepareLandingRows(const QList<int> &rows);
    // A byte count as the system locale writes numbers, followed by " byte".
    virtual QString sizeText(quint64 bytes) const;
    // Whether files dragged from outside the program may be dropped.
    virtual bool acceptsFileUrls() const = 0;
    // Whether a dragged file takes a row of this list.
    virtual bool acceptsFileName(QString fileName) const;
    virtual bool isBeforeLastColumn(int column) const;

    // Where a drag of the view's rows is running; null while no list drags.
    static BaseTreeView *dragSource;

    QObject *cancelSender = nullptr;
    const char *cancelSignal = "";
    QObject *suspendSender = nullptr;
    const char *suspendSignal = "";
    const data::DataCategory *category = nullptr;

public slots:
    void disable();
    void enable();
    // Starts editing the first selected index; false when nothing is selected.
    virtual bool beginEditSelectedItem();
    // Deletes what is selected; the trash targets call it on the list a drag came from.
    virtual void sendToTrash() = 0;
    void clearView();

signals:
    void dragStarted();
    void dragEnded();
    void allReloadRequired();
    void commandStarted(QVariant info);
    void commandProgress(int current, int max);
    void commandFinished(QVariant result);
    void newCommandRegistered();

protected:
    // Sets each column's header title and fits the column to its contents.
    void setColumnTitles(const QStringList &titles);
    // An empty list that already shows its columns, the first one stretched.
    void setColumns(const QStringList &headers);
    // Makes the items of the last column unselectable, so a click there acts as on empty space.
    void disableLastColumnSelection(QStandardItemModel *model);
    // Call before rebuilding the model, and restoreViewState after it.
    void saveViewState();
    void restoreViewState();

    // The rows that the files among the data's URLs take when dropped from startRow on: each
    // accepted file takes the next row while rows are left. busy tells whether one of them is busy
    // for good (a pending row is not).
    QList<int> targetRows(const QMimeData *data, int startRow, bool *busy = nullptr) const;
    // The local files named by the data's URLs, kept when suffixes is empty or holds the file's
    // upper-case suffix with its dot (".ZTN").
    QStringList acceptableLocalFiles(const QMimeData *data, const QStringList &suffixes) const;
    // True for the librarian's own drag data that started in this view.
    bool comesFromThisView(const QMimeData *data) const;

    static QIcon spaceIcon();
    static QList<QUrl> localFileUrls(const QStringList &paths);

    QPoint toContentPosition(const QPoint &viewportPosition) const;
    QPoint toViewportPosition(const QPoint &contentPosition) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void changeEvent(QEvent *event) override;

    comm::KeyboardCommunicator *communicator = nullptr;
    QStandardItemModel *rows;

    // Drops are limited to rows and tested row by row; lists that take drops anywhere clear it.
    bool dropOnRowsOnly = true;
    std::optional<QPoint> savedScrollPosition; // horizontal, vertical
    QList<int> savedColumnWidths;
    QRect rubberBand;                          // viewport coordinates
    bool rubberBandActive = false;
    QPoint pressPosition;                      // content coordinates
    QPoint movePosition;                       // content coordinates

private:
    void startItemDrag();
    void drawRubberBand(const QPoint &pointer);
    void updateInactivePalette();

    bool updatingPalette = false;
};

} // namespace kub::skpr::gui
