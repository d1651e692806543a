/*
 * Orders the rows by column: lessThan sends column 0 to naturalLessThan and column 1 to
 * sizeLessThan. The name order first tries the leading digit runs as numbers and falls back to
 * text when they don't decide. Both comparisons are static and keep no state, so they depend only
 * on their two arguments.
 */
#include <sk/source/gui/lists/LocalTreeViewSortFilterProxyModel.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace kub::skpr::gui {

namespace {

QString leadingDigits(const QString &name)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]+)(.*)"));
    const QRegularExpressionMatch match = number.match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString withoutLeadingZeros(const QString &digits)
{
    // A run of only zeros becomes an empty string, which is shorter than any other number and so
    // sorts first.
    static const QRegularExpression zeros(QStringLiteral("^0*(.*)"));
    return zeros.match(digits).captured(1);
}

// -1, 0 or 1 as the numbers written by two digit runs of equal length compare. The runs are read
// sixteen digits at a time, so no length overflows.
int compareEqualLengthNumbers(const QString &a, const QString &b)
{
    // Equal lengths line the chunks up digit for digit, so the first unequal pair decides.
    constexpr qsizetype chunk = 16;
    for (qsizetype at = 0; at < a.size(); at += chunk) {
        const qint64 left = a.mid(at, chunk).toLongLong();
        const qint64 right = b.mid(at, chunk).toLongLong();
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

} // namespace

bool LocalTreeViewSortFilterProxyModel::naturalLessThan(const QString &a, const QString &b)
{
    const QString runA = leadingDigits(a);
    const QString runB = leadingDigits(b);
    if (!runA.isEmpty() && !runB.isEmpty()) {
        const QString numberA = withoutLeadingZeros(runA);
        const QString numberB = withoutLeadingZeros(runB);
        // Without leading zeros the longer run is the larger number: "007x" gives "7", one digit
        // against the two of "10a", so it sorts first.
        if (numberA.size() != numberB.size())
            return numberA.size() < numberB.size();
        if (const int order = compareEqualLengthNumbers(numberA, numberB); order != 0)
            return order < 0;
    }
    // Equal numbers such as "2a" and "02a" also get here, with their digits still in the text.
    // baseName() ends at the first dot, so "a.b.mid" compares as "a", then "B.MID".
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    if (const int order = QString::localeAwareCompare(infoA.baseName(), infoB.baseName()); order != 0)
        return order < 0;
    return QString::localeAwareCompare(infoA.completeSuffix().toUpper(), infoB.completeSuffix().toUpper()) < 0;
}

bool LocalTreeViewSortFilterProxyModel::sizeLessThan(const QModelIndex &left, const QModelIndex &right)
{
    return left.data(SizeRole).toLongLong() < right.data(SizeRole).toLongLong();
}

bool LocalTreeViewSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() != right.column())
        return QSortFilterProxyModel::lessThan(left, right);
    switch (left.column()) {
    case 0:
        return naturalLessThan(left.data().toString(), right.data().toString());
    case 1:
        return sizeLessThan(left, right);
    // Rows compared by another column count as equal.
    default:
        return false;
    }
}

} // namespace kub::skpr::gui

#include "moc_LocalTreeViewSortFilterProxyModel.cpp"
