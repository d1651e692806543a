#pragma once

// The constant tables behind the catalog lookups, generated at build time from the rows in
// catalog/. Only the catalog's own code reads them.

#include <sk/source/ps/PsCatalog.h>

#include <QStringView>

namespace kub::skpr::sysex::catalog {

struct CategoryTable {
    PS::Category category;
    QStringView displayName;
    PsAreaRange ranges[5]; // Preset, User, Preset2, Work, all
    const PsParameterAttrib *attribs;
    quint32 attribCount;
    const QStringView *names; // attribCount entries, null for a nameless id
    const qint32 *listOrder;  // the named ids in list order
    quint32 listCount;
};

inline constexpr int kCategoryCount = 28;
inline constexpr int kHighestCategory = 48;

// The 28 categories in ascending number.
extern const CategoryTable kCategoryTables[kCategoryCount];
// Index into kCategoryTables by category number, -1 for a number that is no category.
extern const qint8 kCategoryIndex[kHighestCategory + 1];

// Index of a category's table, or -1 for any number that is no category.
inline int tableIndex(PS::Category category)
{
    const qint32 n = category;
    return n < 0 || n > kHighestCategory ? -1 : kCategoryIndex[n];
}

inline const CategoryTable *tableOf(PS::Category category)
{
    const int i = tableIndex(category);
    return i < 0 ? nullptr : &kCategoryTables[i];
}

} // namespace kub::skpr::sysex::catalog
