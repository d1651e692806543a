#include "BaseTreeView.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace kub::skpr::gui {

BaseTreeView::BaseTreeView(QWidget *parent) : QTreeView(parent), rows(new QStandardItemModel(this))
{
    setModel(rows);
}

void BaseTreeView::setColumns(const QStringList &headers)
{
    rows->setHorizontalHeaderLabels(headers);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < headers.size(); ++column)
        header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace kub::skpr::gui
