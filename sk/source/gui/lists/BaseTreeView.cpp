/*
 * Common base of the lists: a tree view over its own item model that replaces Qt's handling of
 * mouse selection and dragging. A left press is remembered, and the first move beyond the drag
 * distance either starts a drag, when the press was on an item, or draws a rubber band. The last
 * column counts as empty space throughout. Incoming drags are judged in dragMoveEvent, which also
 * highlights the landing rows, and a drop ends in dropItems. Subclasses supply the drag data and
 * the drop's effect, and can refine which rows and file names take part.
 */
#include <sk/source/gui/lists/BaseTreeView.h>

#include <sk/source/gui/lists/MimeData.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QWheelEvent>

#include <algorithm>

namespace kub::skpr::gui {

// The view whose drag is running, shared by all lists; set only while QDrag::exec runs and null
// otherwise.
BaseTreeView *BaseTreeView::dragSource = nullptr;

BaseTreeView::BaseTreeView(QWidget *parent)
    : QTreeView(parent), ted::gui::GrabbableScrollAreaMixin(this), rows(new QStandardItemModel(this))
{
    setModel(rows);
    setUniformRowHeights(true);
    setIconSize(QSize(26, 26));
    header()->setSectionsMovable(false);
    QFont listFont(QStringLiteral("MS Gothic"));
    listFont.setStyleHint(QFont::TypeWriter);
    setFont(listFont);
    updateInactivePalette();
}

QList<int> BaseTreeView::uniqueSortedRows(const QModelIndexList &indexes) const
{
    // A selection holds one index per cell, so a row turns up once per selected column: cells in
    // rows 3, 3 and 1 give 1, 3.
    QSet<int> distinct;
    for (const QModelIndex &index : indexes)
        distinct.insert(index.row());
    QList<int> sorted(distinct.begin(), distinct.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QPixmap BaseTreeView::dragPixmap(const QModelIndexList &) const
{
    return QPixmap();
}

bool BaseTreeView::isBusyRow(const QModelIndex &) const
{
    return false;
}

bool BaseTreeView::isPendingRow(const QModelIndex &) const
{
    return false;
}

void BaseTreeView::prepareLandingRows(const QList<int> &) {}

QString BaseTreeView::sizeText(quint64 bytes) const
{
    return QLocale::system().toString(bytes) + QStringLiteral(" byte");
}

bool BaseTreeView::acceptsFileName(QString) const
{
    return true;
}

bool BaseTreeView::isBeforeLastColumn(int column) const
{
    // With three columns, 0 and 1 pass and 2 does not. The column of an invalid index is -1, which
    // passes too while there are columns, so callers test the index first.
    return column != model()->columnCount() - 1;
}

void BaseTreeView::disable()
{
    setDisabled(true);
}

void BaseTreeView::enable()
{
    setEnabled(true);
}

bool BaseTreeView::beginEditSelectedItem()
{
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty())
        return false;
    edit(selected.first());
    return true;
}

void BaseTreeView::clearView()
{
    // Removes the columns and their titles along with the rows, so the titles have to be set again
    // afterwards.
    rows->clear();
}

void BaseTreeView::setColumnTitles(const QStringList &titles)
{
    // The count only grows here, so columns that already hold items are kept. It comes first
    // because a title can be set only on an existing column.
    if (rows->columnCount() < titles.size())
        rows->setColumnCount(titles.size());
    for (int column = 0; column < titles.size(); ++column) {
        rows->setHeaderData(column, Qt::Horizontal, titles.at(column), Qt::EditRole);
        resizeColumnToContents(column);
    }
}

void BaseTreeView::setColumns(const QStringList &headers)
{
    // Creates the columns; the resize modes below can be given only to sections that exist. The
    // first column then takes the width the others leave over.
    setColumnTitles(headers);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < headers.size(); ++column)
        header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void BaseTreeView::disableLastColumnSelection(QStandardItemModel *model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            QStandardItem *item = model->item(row, column);
            // The test looks at the view's own model, so the model passed in needs the same number
            // of columns. Cells that were never filled have no item and are skipped.
            if (item && !isBeforeLastColumn(column))
                item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        }
    }
}

void BaseTreeView::saveViewState()
{
    savedScrollPosition = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Emptied first, so that repeated saves do not pile up widths of earlier layouts.
    savedColumnWidths.clear();
    for (int column = 0; column < header()->count(); ++column)
        savedColumnWidths.append(columnWidth(column));
}

void BaseTreeView::restoreViewState()
{
    // The scroll bars take their ranges from the rebuilt rows first.
    executeDelayedItemsLayout();
    // The last column's width is left to the header: of saved widths 200, 80 and 60, only the
    // first two are set again. With nothing saved the loop does not run.
    for (int column = 0; column + 1 < savedColumnWidths.size(); ++column)
        setColumnWidth(column, savedColumnWidths.at(column));
    if (savedScrollPosition) {
        horizontalScrollBar()->setValue(savedScrollPosition->x());
        verticalScrollBar()->setValue(savedScrollPosition->y());
    }
}

// Gives each accepted file the next row from startRow on; a refused file uses up no row. Three
// files dropped at row 4, the second refused, take rows 4 and 5. Files beyond the last row get
// none, so the result can be shorter than the list of files.
QList<int> BaseTreeView::targetRows(const QMimeData *data, int startRow, bool *busy) const
{
    QList<int> taken;
    bool anyBusy = false;
    int row = startRow;
    for (const QUrl &url : data->urls()) {
        if (row >= model()->rowCount(rootIndex()))
            break;
        if (!acceptsFileName(url.toLocalFile()))
            continue;
        taken.append(row);
        const QModelIndex index = model()->index(row, 0, rootIndex());
        // A busy row that is also pending does not block the drop. The row is listed as taken in
        // either case.
        if (isBusyRow(index) && !isPendingRow(index))
            anyBusy = true;
        ++row;
    }
    if (busy)
        *busy = anyBusy;
    return taken;
}

QStringList BaseTreeView::acceptableLocalFiles(const QMimeData *data, const QStringList &suffixes) const
{
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        // Suffixes are expected in upper case with their dot, such as ".WAV"; an empty list lets
        // every local file through. Only the part after the last dot counts.
        if (suffixes.isEmpty() || suffixes.contains(QLatin1Char('.') + file.suffix().toUpper()))
            paths.append(file.absoluteFilePath());
    }
    return paths;
}

bool BaseTreeView::comesFromThisView(const QMimeData *data) const
{
    // Data from another program is no MimeData, so the cast gives null and the answer is false.
    const auto *ours = qobject_cast<const data::MimeData *>(data);
    return ours && ours->source == this;
}

QIcon BaseTreeView::spaceIcon()
{
    static const QIcon icon(QStringLiteral(":/images/space24.png"));
    return icon;
}

QList<QUrl> BaseTreeView::localFileUrls(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

QPoint BaseTreeView::toContentPosition(const QPoint &viewportPosition) const
{
    // Adding the scroll values ties a point to the content. A y of 30 with the vertical bar at 200
    // is kept as 230; once the bar stands at 250, toViewportPosition turns it into -20, above the
    // visible part.
    return viewportPosition + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint BaseTreeView::toViewportPosition(const QPoint &contentPosition) const
{
    return contentPosition - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void BaseTreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The base class selects first, so that the clearing for the last column below has the
        // final say. A right press does not reach it and leaves the selection alone.
        QTreeView::mousePressEvent(event);
        const QPoint pos = event->position().toPoint();
        pressPosition = movePosition = toContentPosition(pos);
        // A click in the last column acts as a click on empty space.
        const QModelIndex index = indexAt(pos);
        if (index.isValid() && !isBeforeLastColumn(index.column())) {
            clearSelection();
            clearFocus();
        }
    } else if (event->button() == Qt::RightButton) {
        beginGrabScroll();
    }
}

// The base class is deliberately not called: its own drag and selection by moving would compete
// with startItemDrag and the rubber band. The buttons are compared exactly, so holding both does
// neither.
void BaseTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::RightButton)
        grabScroll();
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Measured between content positions, so scrolling since the press counts as movement as well.
    if ((pressPosition - toContentPosition(pos)).manhattanLength() <= QApplication::startDragDistance())
        return;
    // The place of the press decides, not the place of the pointer: a press on an item drags it,
    // while one on the last column or on empty space opens the band.
    const QModelIndex pressed = indexAt(toViewportPosition(pressPosition));
    if (pressed.isValid() && isBeforeLastColumn(pressed.column())) {
        startItemDrag();
        return;
    }
    drawRubberBand(pos);
}

void BaseTreeView::drawRubberBand(const QPoint &pointer)
{
    movePosition = toContentPosition(pointer);
    const QModelIndex index = indexAt(pointer);
    // Beyond the upper or lower edge the list scrolls, which lets the band reach rows that were
    // out of sight.
    if (pointer.y() < 0) {
        if (index.isValid())
            scrollTo(index);
        else
            scrollToTop();
    } else if (pointer.y() > viewport()->height()) {
        if (index.isValid())
            scrollTo(index);
        else
            scrollToBottom();
    }
    // Over empty space the band and its selection stay as they last were.
    if (!index.isValid())
        return;
    clearSelection();
    // The press point as it lies now, after any scrolling above.
    rubberBand = QRect(toViewportPosition(pressPosition), pointer).normalized();
    rubberBandActive = true;
    setSelection(rubberBand, QItemSelectionModel::Select);
    // A copy, because the loop changes the selection it walks through. It widens each covered cell
    // to its whole row.
    const QModelIndexList covered = selectionModel()->selectedIndexes();
    for (const QModelIndex &selected : covered)
        selectionModel()->select(selected, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    viewport()->update();
}

void BaseTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        QTreeView::mouseReleaseEvent(event);
        // Without a band this was a plain click, and the selection made by the base class stands.
        if (rubberBandActive) {
            rubberBandActive = false;
            rubberBand = QRect();
            // Resetting drops the current index and the band; the rows the band covered stay.
            const QItemSelection selection = selectionModel()->selection();
            reset();
            selectionModel()->select(selection, QItemSelectionModel::Select);
        }
    } else if (event->button() == Qt::RightButton) {
        endGrabScroll();
    }
}

void BaseTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        QTreeView::mouseDoubleClickEvent(event);
}

void BaseTreeView::wheelEvent(QWheelEvent *event)
{
    // Taken, so that neither the list nor a scrolling parent moves under the band.
    if (rubberBandActive) {
        event->accept();
        return;
    }
    QTreeView::wheelEvent(event);
}

void BaseTreeView::startItemDrag()
{
    // The two early returns come before dragStarted, so each dragStarted is followed by a
    // dragEnded.
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    data::MimeData *mimeData = createMimeData(indexes);
    if (!mimeData)
        return;
    // Held by a QPointer because Qt may delete the drag object itself once exec is over; the
    // delete at the end then meets null and does nothing. The drag owns mimeData from setMimeData
    // on.
    QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(mimeData);
    drag->setPixmap(dragPixmap(indexes));
    emit dragStarted();
    dragSource = this;
    // Blocks until the drop or the cancel, while events are still delivered. The drag handlers of
    // this and the other lists run within this call and can rely on dragSource.
    drag->exec(Qt::CopyAction);
    dragSource = nullptr;
    clearSelection();
    emit dragEnded();
    delete drag.data();
}

void BaseTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    QTreeView::dragEnterEvent(event);
    // Accepted, so that move events follow; they decide.
    event->accept();
    // A drag from elsewhere will show its landing rows as the selection, so the old one goes. For
    // the list's own drag it marks the dragged rows and stays.
    if (!comesFromThisView(event->mimeData()))
        clearSelection();
}

void BaseTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    // The list a drag started from keeps the highlight of its rows; a target drops the one it offered.
    if (dragSource != this)
        clearSelection();
}

void BaseTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    // Refused from the start, whatever the base class decided; each return before an accept leaves
    // it that way.
    event->ignore();
    const QMimeData *data = event->mimeData();
    if (!qobject_cast<const data::MimeData *>(data) && !(data->hasUrls() && acceptsFileUrls()))
        return;
    if (comesFromThisView(data))
        return;
    // Lists that take drops anywhere need no landing rows, so no row is checked or highlighted for
    // them.
    if (!dropOnRowsOnly) {
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    if (!isBeforeLastColumn(index.column())) {
        clearSelection();
        return;
    }
    bool busy = false;
    const QList<int> taken = targetRows(data, index.row(), &busy);
    if (taken.isEmpty())
        return;
    // One busy row among the landing rows refuses the whole drop, not just the file meant for it.
    if (!busy)
        event->accept();
    prepareLandingRows(taken);
    // Shows where the items will land, busy rows included.
    QItemSelection landing;
    const int lastColumn = model()->columnCount(rootIndex()) - 1;
    for (const int row : taken)
        landing.select(model()->index(row, 0, rootIndex()), model()->index(row, lastColumn, rootIndex()));
    selectionModel()->select(landing, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void BaseTreeView::dropEvent(QDropEvent *event)
{
    QTreeView::dropEvent(event);
    event->ignore();
    if (comesFromThisView(event->mimeData()))
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // The move refused these places already; a drop delivered there anyway is refused too.
    if (dropOnRowsOnly && (!index.isValid() || !isBeforeLastColumn(index.column()))) {
        event->ignore();
        return;
    }
    // The index may be invalid when dropOnRowsOnly is off, so dropItems has to cope with a drop on
    // empty space.
    dropItems(index, event->mimeData());
    clearSelection();
    event->accept();
}

void BaseTreeView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!rubberBandActive)
        return;
    // Opened only after the base class has finished painting, as one device takes one painter at a
    // time; the band thus lies over the rows.
    QPainter painter(viewport());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(palette().color(QPalette::Active, QPalette::Highlight), Qt::Dense5Pattern));
    painter.drawRect(rubberBand);
}

void BaseTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Items are drawn as for an option that names no widget, so the view's own style
    // decorations (hover frames and the like) stay out of the rows.
    QStyleOptionViewItem basic;
    basic.state = option.state;
    basic.direction = option.direction;
    basic.rect = option.rect;
    basic.fontMetrics = option.fontMetrics;
    basic.palette = option.palette;
    basic.displayAlignment = option.displayAlignment;
    basic.decorationAlignment = option.decorationAlignment;
    basic.textElideMode = option.textElideMode;
    basic.decorationPosition = option.decorationPosition;
    basic.decorationSize = option.decorationSize;
    basic.font = option.font;
    basic.showDecorationSelected = option.showDecorationSelected;
    QTreeView::drawRow(painter, basic, index);
}

void BaseTreeView::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        updateInactivePalette();
        break;
    case QEvent::EnabledChange:
        // Rows alternate in colour only while the list is enabled, so a disabled one looks plain.
        setAlternatingRowColors(isEnabled());
        break;
    default:
        break;
    }
}

void BaseTreeView::updateInactivePalette()
{
    // Setting the palette causes a palette change of its own.
    if (updatingPalette)
        return;
    updatingPalette = true;
    // Starts from the parent's palette, so a change of theme comes through instead of the colours
    // set here last time. A list without a parent builds on its own.
    QPalette colours = parentWidget() ? parentWidget()->palette() : palette();
    // The inactive group gets the active colours, so selected rows look the same when the window
    // is not the active one.
    colours.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(colours.color(QPalette::Active, QPalette::Highlight)));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     QBrush(colours.color(QPalette::Active, QPalette::HighlightedText)));
    setPalette(colours);
    updatingPalette = false;
}

} // namespace kub::skpr::gui

#include "moc_BaseTreeView.cpp"
