#include <tools/resgen/CategoryLayout.h>
#include <tools/resgen/Generators.h>

#include <functional>

namespace resgen {

using namespace kub::skpr::sysex;

namespace {

// Names exported as one text cell rather than one cell per character.
bool exportedAsText(const QString &name)
{
    return name == QLatin1String("DSP_DSP_NAME") || name == QLatin1String("PATCH_ETC_NAME");
}

// "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL": group "tone/keyon/split/param/offset/pitch/env",
// column "level"; the leading category word is left out.
QString groupOf(const QString &name)
{
    QStringList words = name.toLower().split(u'_');
    return words.mid(1, words.size() - 2).join(u'/');
}

QString columnOf(const QString &name)
{
    return name.toLower().section(u'_', -1);
}

QString indexSuffix(const QList<quint16> &numbers)
{
    QString s;
    for (const quint16 n : numbers)
        s += u'[' + QString::number(n) + u']';
    return s;
}

// Every combination of block numbers below the outermost level, in walk order.
QList<QList<quint16>> innerBlocks(const QList<quint16> &sizes)
{
    QList<QList<quint16>> combos{{}};
    for (qsizetype level = 1; level < sizes.size(); ++level) {
        QList<QList<quint16>> next;
        for (const auto &c : combos)
            for (quint16 i = 0; i < sizes[level]; ++i)
                next << c + QList<quint16>{i};
        combos = next;
    }
    return combos;
}

struct Cell {
    QString group;
    QString column;
    QList<QString> placeholders; // one per row; empty: an empty cell
};

// The cells of one member at the given inner blocks; rows holds the placeholder per row.
void addMember(QList<Cell> &cells, const Member &member, const QList<quint16> &inner,
               const std::function<QString(int row, int index)> &key, int rows, int rowsUsed)
{
    const auto placeholders = [&](int index) {
        QList<QString> p;
        for (int row = 0; row < rows; ++row)
            p << (row < rowsUsed ? u'<' + key(row, index) + u'>' : QString());
        return p;
    };
    if (exportedAsText(member.name)) {
        cells << Cell{groupOf(member.name), columnOf(member.name), placeholders(-1)};
        return;
    }
    for (int index = 0; index < member.count; ++index) {
        const QList<quint16> numbers = member.count > 1 ? inner + QList<quint16>{quint16(index)} : inner;
        cells << Cell{groupOf(member.name), columnOf(member.name) + indexSuffix(numbers), placeholders(index)};
    }
}

// The rule: one row per element of the widest outermost block (one row without blocks); a row
// holds that block element of every record array that has it, and the first row also the
// parameters without blocks. Columns FILE-# and FILE-NAME lead every row.
QByteArray parameterListTemplate(const CategoryLayout &layout)
{
    int rows = 1;
    for (const RecordArray &record : layout.records)
        rows = qMax(rows, int(record.sizes.first()));
    const QString prefix = layout.name.toUpper();
    QList<Cell> cells;
    cells << Cell{QStringLiteral("file"), QStringLiteral("FILE-#"), QList<QString>(rows, "<|" + prefix + "_FILE-#|0>")};
    cells << Cell{QStringLiteral("file"), QStringLiteral("FILE-NAME"),
                  QList<QString>(rows, "<|" + prefix + "_FILE-NAME|0>")};
    for (const RecordArray &record : layout.records) {
        for (const QList<quint16> &inner : innerBlocks(record.sizes))
            for (const Member &member : record.members)
                addMember(
                    cells, member, inner,
                    [&](int row, int index) {
                        const QList<quint16> blocks = QList<quint16>{quint16(row)} + inner;
                        return index < 0 ? dataKey(blocks, member.name, 0).section(u'|', 0, 1) + QStringLiteral("|TEXT")
                                         : dataKey(blocks, member.name, index);
                    },
                    rows, record.sizes.first());
    }
    for (const Member &member : layout.plain)
        addMember(
            cells, member, {},
            [&](int, int index) {
                return index < 0 ? u'|' + member.name + QStringLiteral("|TEXT") : dataKey({}, member.name, index);
            },
            rows, 1);

    QStringList lines{layout.name};
    QStringList groups, columns;
    for (const Cell &c : cells) {
        groups << c.group;
        columns << c.column;
    }
    lines << groups.join(u',') << columns.join(u',');
    for (int row = 0; row < rows; ++row) {
        QStringList line;
        for (const Cell &c : cells)
            line << c.placeholders[row];
        lines << line.join(u',');
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

} // namespace

void addParameterListTemplates(ResourceSet &out)
{
    for (const auto &info : PsGetCategoryInfoList()) {
        const CategoryLayout layout = layoutOf(PS::Category(info.category));
        out.add(QStringLiteral("tmpl/ParameterList_%1.csv.tmpl").arg(layout.name.toLower()), parameterListTemplate(layout));
    }
}

} // namespace resgen
