/*
 * Answers lookups in the constant parameter-set tables by category, name, parameter id or area
 * number. A category number is first turned into a table through tableIndex or tableOf, and an
 * unknown one ends there with a neutral answer, so it never indexes an array. Lookups by parameter
 * id read the constant arrays directly. Name hashes, category records and the record list instead
 * live in static PsLazyTable objects, filled by the lambda given to get. References returned from
 * here point to static data, so callers need not copy them to keep them valid.
 */
#include <sk/source/ps/PsCatalog.h>

#include <sk/source/ps/PsCatalogInternal.h>
#include <sk/source/ps/PsCatalogTables.h>
#include <sk/source/ps/PsLazyTable.h>

#include <QHash>

#include <algorithm>
#include <array>

namespace kub::skpr::sysex {

using catalog::CategoryTable;
using catalog::kCategoryCount;
using catalog::kCategoryTables;
using catalog::tableIndex;
using catalog::tableOf;

bool operator==(const PsParameterAttrib &a, const PsParameterAttrib &b)
{
    // Block sizes are compared by content, because std::span has no equality operator and two
    // records may point to different arrays.
    return a.count == b.count && a.bitWidth == b.bitWidth && a.min == b.min && a.max == b.max
        && a.defaultValue == b.defaultValue && a.displayOffset == b.displayOffset
        && std::ranges::equal(a.blockSizes, b.blockSizes);
}

namespace {

// The names are constant data for the life of the process: wrap them without copying.
QString rawString(QStringView name)
{
    // The string refers to the caller's characters, so this may be used only for names that are
    // never freed or changed. The null test keeps a nameless id's result a null string.
    return name.isNull() ? QString() : QString::fromRawData(name.data(), name.size());
}

using NameTable = QHash<QString, PS::Category>;
using IdTable = QHash<QString, qint32>;

PsLazyTable<NameTable> &categoryNameTable()
{
    static PsLazyTable<NameTable> table;
    return table;
}

const NameTable &categoryNames()
{
    return categoryNameTable().get([](NameTable &t) {
        // Keys are stored in upper case and PsGetCategoryByName folds its argument the same way;
        // both sides must use the same folding.
        for (const CategoryTable &c : kCategoryTables)
            t.insert(c.displayName.toString().toUpper(), c.category);
    });
}

std::array<PsLazyTable<IdTable>, kCategoryCount> &idTableSlots()
{
    static std::array<PsLazyTable<IdTable>, kCategoryCount> tables;
    return tables;
}

const IdTable &idTable(int index)
{
    const CategoryTable &c = kCategoryTables[index];
    return idTableSlots()[index].get([&c](IdTable &t) {
        t.reserve(c.listCount);
        // listOrder holds ids, not names: position i gives an id, and that id indexes names. Ids
        // outside the list therefore cannot be found by name. Should a name occur twice, the later
        // list entry wins, as QHash::insert replaces the value.
        for (quint32 i = 0; i < c.listCount; ++i) {
            const qint32 id = c.listOrder[i];
            t.insert(rawString(c.names[id]), id);
        }
    });
}

const PsCategoryInfo &emptyCategoryInfo()
{
    static const PsCategoryInfo empty;
    return empty;
}

const PsParameterAttrib &emptyAttrib()
{
    static constexpr PsParameterAttrib empty{};
    return empty;
}

} // namespace

PS::Category PsGetCategoryByName(const QString &name)
{
    return categoryNames().value(name.toUpper(), PS::NoCategory);
}

QString PsGetMemTypeName(PS::MemType memType)
{
    switch (memType) {
    case PS::Preset:
        return QStringLiteral("Preset");
    case PS::User:
        return QStringLiteral("User");
    case PS::Preset2:
        return QStringLiteral("Preset2");
    case PS::Work:
        return QStringLiteral("Work");
    default:
        return QStringLiteral("##ERROR##");
    }
}

QString PsGetBitPlacementPath(PS::Category category)
{
    const CategoryTable *c = tableOf(category);
    if (!c)
        return {};
    return QStringLiteral(":/bitplace/") + c->displayName.toString().toLower() + QStringLiteral(".csv");
}

const PsCategoryInfo &PsGetCategoryInfo(PS::Category category)
{
    const int index = tableIndex(category);
    if (index < 0)
        return emptyCategoryInfo();
    static std::array<PsLazyTable<PsCategoryInfo>, kCategoryCount> records;
    return records[index].get([index](PsCategoryInfo &info) {
        const CategoryTable &c = kCategoryTables[index];
        info.category = c.category;
        info.name = c.displayName.toString();
        // The memory type values double as indices into ranges, with the range over all types at
        // index 4. Renumbering PS::MemType would break this.
        info.preset = c.ranges[PS::Preset];
        info.user = c.ranges[PS::User];
        info.preset2 = c.ranges[PS::Preset2];
        info.work = c.ranges[PS::Work];
        info.all = c.ranges[4];
        info.attribs = c.attribs;
        info.attribCount = c.attribCount;
    });
}

QList<PsCategoryInfo> PsGetCategoryInfoList()
{
    static PsLazyTable<QList<PsCategoryInfo>> list;
    return list.get([](QList<PsCategoryInfo> &l) {
        // The filler appends, so it must run just once per list. It goes through
        // PsGetCategoryInfo, which fills the single records on the way.
        for (const CategoryTable &c : kCategoryTables)
            l.append(PsGetCategoryInfo(c.category));
    });
}

QPair<PS::MemType, qint32> PsGetNumberLocation(PS::Category category, qint32 number)
{
    const PsCategoryInfo &info = PsGetCategoryInfo(category);
    if (number < 0)
        return {PS::NoMemType, 0};
    // The order must match PS::Preset to PS::Work, as the loop variable is both the index here and
    // the memory type returned.
    const PsAreaRange *ranges[] = {&info.preset, &info.user, &info.preset2, &info.work};
    for (int m = PS::Preset; m <= PS::Work; ++m) {
        const PsAreaRange &r = *ranges[m];
        // Empty ranges are skipped: their first..last names no set.
        if (r.count > 0 && r.first <= number && number <= r.last)
            return {PS::MemType(m), number - r.first};
    }
    return {PS::NoMemType, 0};
}

QString PsGetParameterName(PS::Category category, quint32 id)
{
    const CategoryTable *c = tableOf(category);
    // The id is unsigned, so a negative number converted to it becomes huge and fails this test
    // too.
    if (!c || id >= c->attribCount)
        return {};
    return rawString(c->names[id]);
}

std::optional<qint32> PsFindParameterId(PS::Category category, const QString &name)
{
    const int index = tableIndex(category);
    if (index < 0)
        return std::nullopt;
    const IdTable &t = idTable(index);
    // The name is looked up as given, without the case folding used for category names.
    const auto it = t.constFind(name);
    if (it == t.constEnd())
        return std::nullopt;
    return *it;
}

qint32 PsGetParameterId(PS::Category category, const QString &name)
{
    // A result of 0 means either parameter 0 or no match.
    return PsFindParameterId(category, name).value_or(0);
}

QList<qint32> PsGetValidParameterIds(PS::Category category)
{
    const CategoryTable *c = tableOf(category);
    if (!c)
        return {};
    // Copies the ids in list order, which need not be ascending.
    return QList<qint32>(c->listOrder, c->listOrder + c->listCount);
}

const PsParameterAttrib &PsGetParameterAttrib(PS::Category category, quint32 id)
{
    const CategoryTable *c = tableOf(category);
    // Ids arrive from the instrument and from files: one past the array gets the empty record.
    if (!c || id >= c->attribCount)
        return emptyAttrib();
    return c->attribs[id];
}

namespace catalog {

qsizetype categoryNameTableSize()
{
    // Asking for the size goes through the same accessor as a lookup, so it also builds the table
    // if that has not happened yet.
    return categoryNames().size();
}

qsizetype parameterIdTableSize(PS::Category category)
{
    const int index = tableIndex(category);
    return index < 0 ? 0 : idTable(index).size();
}

} // namespace catalog

} // namespace kub::skpr::sysex
