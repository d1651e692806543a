#include <ted/gui/framework/controls/PsListComboBox.h>

#include <QCompleter>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

namespace kub::ted::gui {

PsListComboBox::PsListComboBox(QWidget *parent) : EditorPartsComboBox(parent)
{
    auto *list = new QTreeView(this);
    list->header()->hide();
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    setView(list);

    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setModelColumn(1);
    auto *completer = new QCompleter(model(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCompletionColumn(1);
    setCompleter(completer);
}

void PsListComboBox::setPsList(const QStringList &names)
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    Q_ASSERT(items); // the box's own model
    items->clear();
    setUpdatesEnabled(false);
    for (qsizetype row = 0; row < names.size(); ++row) {
        auto *number = new QStandardItem(QString::asprintf("%4d:", int(row)));
        number->setFlags(number->flags() & ~Qt::ItemIsSelectable);
        items->appendRow({number, new QStandardItem(names.at(row))});
    }
    setUpdatesEnabled(true);
    static_cast<QTreeView *>(view())->resizeColumnToContents(0);
}

} // namespace kub::ted::gui

#include "moc_PsListComboBox.cpp"
