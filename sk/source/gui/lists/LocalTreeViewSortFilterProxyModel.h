#pragma once

// The row order of the PC folder lists: file names in natural order (2a before 10a), sizes by
// their byte count rather than by the text shown.

#include <sk/source/gui/lists/SizeRole.h>

#include <QSortFilterProxyModel>

namespace kub::skpr::gui {

class LocalTreeViewSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Leading digit runs compare as numbers (of any length); equal numbers and names without
    // them go by the locale-aware base name, then by the upper-cased complete suffix.
    static bool naturalLessThan(const QString &a, const QString &b);
    static bool sizeLessThan(const QModelIndex &left, const QModelIndex &right);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace kub::skpr::gui
