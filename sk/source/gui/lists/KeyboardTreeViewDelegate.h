#pragma once

// Draws every cell of the instrument area list as a progress bar in the list's style, at a fixed
// value: a painter for showing a row's progress, which the list does not install.

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace kub::skpr::gui {

class KeyboardTreeViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kValue = 35;
    static inline const QString kText = QStringLiteral("test");

    KeyboardTreeViewDelegate(QAbstractItemView *view, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QAbstractItemView *view;
};

} // namespace kub::skpr::gui
