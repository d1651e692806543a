/*
 * Turns a category's catalog parameters into an ordered layout and flattens that layout into keyed
 * fields. layoutOf groups the parameters, walk visits every array element of the result in a fixed
 * order, and fieldsOf runs walk with a collector that keeps each key and bit width. The order
 * matters as much as the content, since the bit placements are packed in the order fieldsOf
 * returns.
 */
#include <tools/resgen/CategoryLayout.h>

#include <algorithm>

namespace resgen {

using namespace kub::skpr::sysex;

// Rounds up to a whole C type: 8 bits stay 8, 9 become 16, 17 become 32.
int storageBits(int bitWidth)
{
    return bitWidth <= 8 ? 8 : bitWidth <= 16 ? 16 : 32;
}

CategoryLayout layoutOf(PS::Category category)
{
    CategoryLayout layout;
    layout.category = category;
    layout.name = PsGetCategoryInfo(category).name;
    for (const qint32 id : PsGetValidParameterIds(category)) {
        const PsParameterAttrib &attrib = PsGetParameterAttrib(category, quint32(id));
        const Member member{PsGetParameterName(category, quint32(id)), attrib.count, attrib.bitWidth};
        if (attrib.blockSizes.empty()) {
            layout.plain << member;
            continue;
        }
        const QList<quint16> sizes(attrib.blockSizes.begin(), attrib.blockSizes.end());
        // Parameters share a record only when all their block sizes match in the same order;
        // records stay in order of first appearance.
        auto record = std::find_if(layout.records.begin(), layout.records.end(),
                                   [&](const RecordArray &r) { return r.sizes == sizes; });
        if (record == layout.records.end())
            record = layout.records.insert(layout.records.end(), RecordArray{sizes, {}});
        record->members << member;
    }
    // Widest storage goes first. Comparing storage rather than bit width, with a stable sort,
    // keeps a 3-bit and a 7-bit member in id order.
    for (RecordArray &record : layout.records)
        std::stable_sort(record.members.begin(), record.members.end(), [](const Member &a, const Member &b) {
            return storageBits(a.bitWidth) > storageBits(b.bitWidth);
        });
    return layout;
}

// Blocks {2, 0}, name X and index 3 give "2:0|X|3"; without blocks the key starts with the bar,
// "|X|0". takeCopyField splits keys at these separators.
QString dataKey(const QList<quint16> &blocks, const QString &name, int index)
{
    QStringList parts;
    for (const quint16 b : blocks)
        parts << QString::number(b);
    return parts.join(u':') + u'|' + name + u'|' + QString::number(index);
}

namespace {

void walkMember(const Member &member, const QList<quint16> &blocks, LayoutVisitor &visitor)
{
    if (member.count == 1) {
        visitor.element(dataKey(blocks, member.name, 0), member, true);
        return;
    }
    visitor.beginValues(member);
    for (int index = 0; index < member.count; ++index)
        visitor.element(dataKey(blocks, member.name, index), member, false);
    visitor.endValues(member);
}

// On entry blocks holds the indices of the outer levels, and its size picks the dimension to loop
// over. Sizes {4, 3} open "Block4x3", then "Block3" inside each of its 4 elements.
void walkRecords(const RecordArray &record, QList<quint16> &blocks, LayoutVisitor &visitor)
{
    const auto level = blocks.size();
    QStringList dims;
    for (auto i = level; i < record.sizes.size(); ++i)
        dims << QString::number(record.sizes[i]);
    visitor.beginRecords(QStringLiteral("Block") + dims.join(u'x'));
    for (int i = 0; i < record.sizes[level]; ++i) {
        visitor.beginElement(i);
        blocks << quint16(i);
        if (blocks.size() < record.sizes.size())
            walkRecords(record, blocks, visitor);
        else
            for (const Member &member : record.members)
                walkMember(member, blocks, visitor);
        // Restores blocks for the next index and for the caller, which shares the list.
        blocks.removeLast();
        visitor.endElement(i);
    }
    visitor.endRecords();
}

class FieldCollector : public LayoutVisitor {
public:
    QList<Field> fields;
    void element(const QString &key, const Member &member, bool) override { fields << Field{key, member.bitWidth}; }
};

} // namespace

// Records come before plain members; swapping them would move the packed bits.
void walk(const CategoryLayout &layout, LayoutVisitor &visitor)
{
    QList<quint16> blocks;
    for (const RecordArray &record : layout.records)
        walkRecords(record, blocks, visitor);
    for (const Member &member : layout.plain)
        walkMember(member, blocks, visitor);
}

QList<Field> fieldsOf(const CategoryLayout &layout)
{
    FieldCollector collector;
    walk(layout, collector);
    return collector.fields;
}

} // namespace resgen
