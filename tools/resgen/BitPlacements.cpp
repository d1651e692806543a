#include <tools/resgen/CategoryLayout.h>
#include <tools/resgen/Generators.h>
#include <tools/resgen/Placement.h>

namespace resgen {

namespace {

bool withinFourBytes(quint32 first, quint32 width)
{
    return first % 8 + width <= 32;
}

// The placement rule, applied to the fields in template order: each field takes the storage of
// its C type (8, 16 or 32 bits, so every field starts on a byte) when all of them fit below the
// highest bit that way; otherwise each takes just its bit width, moved to the next byte when it
// would touch a fifth byte. The last field then moves up to end on the highest bit, leaving the
// rest of the image as reserved space before it.
QList<Placed> place(const QList<Field> &fields, const PlacementFigures &figures)
{
    QList<Placed> placed;
    if (figures.sharedFirstBit) {
        for (const Field &field : fields)
            placed << Placed{field.key, *figures.sharedFirstBit, figures.highestBit};
        return placed;
    }
    quint64 storage = 0;
    for (const Field &field : fields)
        storage += quint64(storageBits(field.bitWidth));
    const bool byStorage = storage <= quint64(figures.highestBit) + 1;
    quint32 next = 0;
    for (const Field &field : fields) {
        const quint32 width = quint32(byStorage ? storageBits(field.bitWidth) : field.bitWidth);
        if (!withinFourBytes(next, width))
            next = (next / 8 + 1) * 8;
        placed << Placed{field.key, next, next + width - 1};
        next += width;
    }
    Placed &last = placed.last();
    const quint32 width = last.last - last.first + 1;
    const quint32 previousEnd = placed.size() > 1 ? placed[placed.size() - 2].last + 1 : 0;
    if (next > figures.highestBit + 1 || figures.highestBit + 1 - width < previousEnd ||
        !withinFourBytes(figures.highestBit + 1 - width, width))
        fail(QStringLiteral("the %1 fields of category %2 do not fit below bit %3")
                 .arg(fields.size())
                 .arg(figures.category)
                 .arg(figures.highestBit));
    last.first = figures.highestBit + 1 - width;
    last.last = figures.highestBit;
    return placed;
}

} // namespace

QList<Placed> placementOf(PS::Category category)
{
    for (const PlacementFigures &figures : kPlacements) {
        if (figures.category == category)
            return place(fieldsOf(layoutOf(category)).first(figures.fields), figures);
    }
    return {};
}

void addBitPlacements(ResourceSet &out)
{
    for (const PlacementFigures &figures : kPlacements) {
        QByteArray text;
        for (const Placed &p : placementOf(figures.category))
            text += p.key.toLatin1() + ',' + QByteArray::number(p.first) + ',' + QByteArray::number(p.last) + '\n';
        out.add(QStringLiteral("bitplace/%1.csv").arg(layoutOf(figures.category).name.toLower()), text);
    }
}

} // namespace resgen
