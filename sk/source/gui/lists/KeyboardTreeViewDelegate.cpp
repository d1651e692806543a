/*
 * Paints each cell as a horizontal progress bar filling the cell, at the fixed value and text from
 * the header, without reading the index.
 */
#include <sk/source/gui/lists/KeyboardTreeViewDelegate.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace kub::skpr::gui {

KeyboardTreeViewDelegate::KeyboardTreeViewDelegate(QAbstractItemView *view, QObject *parent)
    : QStyledItemDelegate(parent), view(view)
{
}

void KeyboardTreeViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &) const
{
    QStyleOptionProgressBar bar;
    bar.rect = option.rect;
    // The horizontal flag is what tells the style to lay the bar along the row.
    bar.state = option.state | QStyle::State_Horizontal;
    bar.direction = option.direction;
    bar.fontMetrics = option.fontMetrics;
    bar.palette = option.palette;
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = kValue;
    bar.text = kText;
    bar.textAlignment = Qt::AlignCenter;
    bar.textVisible = true;
    // The view may be null; the application's style then draws the bar.
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, view);
}

} // namespace kub::skpr::gui

#include "moc_KeyboardTreeViewDelegate.cpp"
