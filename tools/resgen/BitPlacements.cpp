#include <tools/resgen/CategoryLayout.h>
#include <tools/resgen/Generators.h>
#include <tools/resgen/Placement.h>

#include <QHash>

namespace resgen {

using namespace kub::skpr::sysex;

namespace {

bool withinFourBytes(quint32 first, quint32 width)
{
    return first % 8 + width <= 32;
}

// The placement rule, applied to the fields in template order from bit `from` on: each field
// takes the storage of its C type (8, 16 or 32 bits, so every field starts on a byte) when all of
// them fit up to bit `to` that way; otherwise each takes just its bit width, moved to the next
// byte when it would touch a fifth byte (unless mayNarrow is false: then fields that do not fit
// stop the tool). Every category is placed by this rule alone except the stage setting, which
// places its zone copies apart (placeStageSetting).
QList<Placed> pack(const QList<Field> &fields, quint32 from, quint32 to, const QString &what, bool mayNarrow = true)
{
    quint64 storage = 0;
    for (const Field &field : fields)
        storage += quint64(storageBits(field.bitWidth));
    const bool byStorage = !mayNarrow || storage <= quint64(to - from) + 1;
    QList<Placed> placed;
    quint32 next = from;
    for (const Field &field : fields) {
        const quint32 width = quint32(byStorage ? storageBits(field.bitWidth) : field.bitWidth);
        if (!withinFourBytes(next, width))
            next = (next / 8 + 1) * 8;
        placed << Placed{field.key, next, next + width - 1};
        next += width;
    }
    if (next > to + 1)
        fail(QStringLiteral("%1 (%2 fields) pass bit %3").arg(what).arg(fields.size()).arg(to));
    return placed;
}

// The last field moves up to end on bit `to`, leaving the space before it reserved.
void endOn(QList<Placed> &placed, quint32 to, const QString &what)
{
    if (placed.isEmpty())
        fail(QStringLiteral("%1 are none").arg(what));
    Placed &last = placed.last();
    const quint32 width = last.last - last.first + 1;
    const quint32 previousEnd = placed.size() > 1 ? placed[placed.size() - 2].last + 1 : 0;
    if (to + 1 - width < previousEnd || !withinFourBytes(to + 1 - width, width))
        fail(QStringLiteral("the last of %1 cannot end on bit %2").arg(what).arg(to));
    last.first = to + 1 - width;
    last.last = to;
}

QList<Placed> placeByRule(const QList<Field> &fields, const PlacementFigures &figures)
{
    QList<Placed> placed;
    if (figures.sharedFirstBit) {
        for (const Field &field : fields)
            placed << Placed{field.key, *figures.sharedFirstBit, figures.highestBit};
        return placed;
    }
    const QString what = QStringLiteral("the fields of category %1").arg(figures.category);
    placed = pack(fields, 0, figures.highestBit, what);
    endOn(placed, figures.highestBit, what);
    return placed;
}

// The stage-setting keys of one zone copy: for each key of the copied category, the copy's key.
using ZoneKeys = QHash<QString, QString>;

// Sorts a stage-setting field into its zone copy: true when its name has a copy's prefix. The
// copied category must place the field's counterpart, or the copy could not be a whole image.
bool takeCopyField(const Field &field, const ZoneCopyFigures &copy, QList<ZoneKeys> &zones)
{
    const QString name = field.key.section(u'|', 1, 1);
    if (!name.startsWith(QLatin1String(copy.copyPrefix)))
        return false;
    const QString categoryName = QLatin1String(copy.categoryPrefix) + name.mid(QLatin1String(copy.copyPrefix).size());
    const std::optional<qint32> id = PsFindParameterId(copy.category, categoryName);
    if (!id)
        fail(QStringLiteral("the stage-setting key %1 has no key %2 in category %3")
                 .arg(field.key, categoryName)
                 .arg(copy.category));
    QStringList blocks = field.key.section(u'|', 0, 0).split(u':', Qt::SkipEmptyParts);
    const qsizetype depth = qsizetype(PsGetParameterAttrib(copy.category, quint32(*id)).blockSizes.size());
    const int zone = blocks.size() == depth + 1 ? blocks.takeFirst().toInt() : 0;
    if (blocks.size() != depth || zone >= copy.zones)
        fail(QStringLiteral("the stage-setting key %1 names no zone of %2 copies").arg(field.key).arg(copy.zones));
    QList<quint16> numbers;
    for (const QString &b : std::as_const(blocks))
        numbers << quint16(b.toUInt());
    zones[zone].insert(dataKey(numbers, categoryName, field.key.section(u'|', 2, 2).toInt()), field.key);
    return true;
}

// The one exception to the rule: the stage setting holds whole images of its zones' tones,
// layer tones and drum at the fixed offsets of kStageSettingZoneCopies, each placed exactly as
// its own category's file places it, so that a zone's data can be cut out of a stage setting.
// Its other fields go before the copies in their storage widths (the head), its additional
// fields after them by the rule (the tail), the last of those ending on the highest bit. The head
// is never narrowed: that would move every field the stored stage settings hold, so a catalog
// that outgrows it stops the tool instead.
QList<Placed> placeStageSetting(const QList<Field> &fields, const PlacementFigures &figures)
{
    QList<Field> head, tail;
    QList<QList<ZoneKeys>> copies;
    for (const ZoneCopyFigures &copy : kStageSettingZoneCopies)
        copies << QList<ZoneKeys>(copy.zones);
    for (const Field &field : fields) {
        bool copied = false;
        for (qsizetype c = 0; c < copies.size() && !copied; ++c)
            copied = takeCopyField(field, kStageSettingZoneCopies[size_t(c)], copies[c]);
        if (!copied)
            (field.key.section(u'|', 1, 1).startsWith(QLatin1String(kStageSettingTailPrefix)) ? tail : head) << field;
    }

    const quint32 firstCopyBit = quint32(kStageSettingZoneCopies.front().offsets.front()) * 8;
    QList<Placed> placed = pack(head, 0, firstCopyBit - 1, QStringLiteral("the stage setting's own fields"), false);
    quint32 copiesEnd = firstCopyBit;
    for (qsizetype c = 0; c < copies.size(); ++c) {
        const ZoneCopyFigures &copy = kStageSettingZoneCopies[size_t(c)];
        const QList<Placed> image = placementOf(copy.category);
        for (int zone = 0; zone < copy.zones; ++zone) {
            const quint32 shift = quint32(copy.offsets[size_t(zone)]) * 8;
            if (shift < copiesEnd)
                fail(QStringLiteral("zone %1 of the copies of category %2 overlaps what goes before it")
                         .arg(zone)
                         .arg(copy.category));
            for (const Placed &p : image) {
                const QString key = copies[c][zone].value(p.key);
                if (key.isEmpty())
                    fail(QStringLiteral("zone %1 of the stage setting has no copy of %2").arg(zone).arg(p.key));
                placed << Placed{key, p.first + shift, p.last + shift};
            }
            if (image.size() != copies[c][zone].size())
                fail(QStringLiteral("zone %1 of the stage setting copies more than category %2 places")
                         .arg(zone)
                         .arg(copy.category));
            copiesEnd = shift + quint32(structBytes(copy.category)) * 8;
        }
    }
    const quint32 tailBit = quint32(kStageSettingTailByte) * 8;
    if (copiesEnd > tailBit)
        fail(QStringLiteral("the stage setting's zone copies pass byte %1").arg(kStageSettingTailByte));
    const QString what = QStringLiteral("the stage setting's additional fields");
    QList<Placed> after = pack(tail, tailBit, figures.highestBit, what);
    endOn(after, figures.highestBit, what);
    return placed + after;
}

} // namespace

QList<Placed> placementOf(PS::Category category)
{
    for (const PlacementFigures &figures : kPlacements) {
        if (figures.category != category)
            continue;
        const QList<Field> fields = fieldsOf(layoutOf(category)).first(figures.fields);
        return category == PS::Patch ? placeStageSetting(fields, figures) : placeByRule(fields, figures);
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
