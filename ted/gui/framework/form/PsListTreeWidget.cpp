/*
 * Fills a two-column tree with one row per name and later changes the look or visibility of those
 * rows by comparing the text in the name column. The names live only in the rows, so setList
 * starts afresh and forgets earlier highlights and filtering.
 */
#include <ted/gui/framework/form/PsListTreeWidget.h>

#include <QHeaderView>

namespace kub::ted::gui {

namespace {

constexpr int kPositionColumn = 0;
constexpr int kNameColumn = 1;

int decimalDigits(qsizetype n)
{
    return int(QString::number(n).size());
}

} // namespace

PsListTreeWidget::PsListTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    header()->setSectionsMovable(false);
}

void PsListTreeWidget::setList(const QStringList &names, const QHash<QString, bool> &marked)
{
    setUpdatesEnabled(false);
    // Deletes the old rows, so item pointers taken before this call must not be used again.
    clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *row = new QTreeWidgetItem;
        row->setText(kPositionColumn, QString::number(i));
        row->setData(kPositionColumn, Qt::TextAlignmentRole, int(Qt::AlignRight));
        row->setText(kNameColumn, names[i]);
        // Comes after both texts are set, because a row outside the tree has only the columns it
        // was given and setItemHighlighted walks those.
        if (const auto mark = marked.constFind(names[i]); mark != marked.cend())
            setItemHighlighted(row, *mark);
        rows << row;
    }
    addTopLevelItems(rows);
    // Room for the widest position and one character more.
    const int digitWidth = fontMetrics().horizontalAdvance(QLatin1Char('8'));
    // For 250 names this is (3 + 1) digit widths; an empty list still gets two, as 0 has one
    // digit.
    const int width = (decimalDigits(names.size()) + 1) * digitWidth;
    // The style's smallest section would widen a short list's column.
    header()->setMinimumSectionSize(qMin(header()->minimumSectionSize(), width));
    header()->setSectionResizeMode(kPositionColumn, QHeaderView::Fixed);
    header()->resizeSection(kPositionColumn, width);
    header()->setSectionResizeMode(kNameColumn, QHeaderView::Interactive);
    setUpdatesEnabled(true);
}

void PsListTreeWidget::setItemHighlighted(QTreeWidgetItem *item, bool on)
{
    const QTreeWidgetItem plain; // the look of a new row
    for (int column = 0; column < item->columnCount(); ++column) {
        if (on) {
            item->setBackground(column, QBrush(Qt::yellow, Qt::SolidPattern));
        } else {
            // Clearing resets the foreground too, though highlighting sets only the background.
            item->setBackground(column, plain.background(0));
            item->setForeground(column, plain.foreground(0));
        }
    }
}

void PsListTreeWidget::setItemHighlightedByName(const QString &name, bool on)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem *row = topLevelItem(i); row->text(kNameColumn) == name)
            setItemHighlighted(row, on);
}

void PsListTreeWidget::changeItemVisibleByName(QString text)
{
    const QString wanted = text.toLower();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        row->setHidden(!row->text(kNameColumn).toLower().contains(wanted));
    }
}

// Drops the event before QTreeWidget sees it; calling the base here would bring drag selection
// back.
void PsListTreeWidget::mouseMoveEvent(QMouseEvent *)
{
}

} // namespace kub::ted::gui

#include "moc_PsListTreeWidget.cpp"
