// psgen: turns the parameter catalog rows (sk/source/ps/catalog/*.txt) into constant C++ tables
// and a header that names every parameter id.
//
//   psgen <catalog folder> <output .cpp> <output .h>
//
// It checks the rows as it reads them (every name once, with one id and one attribute line, in
// the category its prefix names; the named counts and list orders complete) and stops with a
// message naming the offending line, so that a mistyped row fails the build instead of the app.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct Attrib {
    int count = 1, bitWidth = 0;
    qint64 min = 0, max = 1, def = 0, offset = 0;
    QList<int> blocks;
};

struct Category {
    int number = 0;
    QString displayName;
    QString prefix; // upper-case name + "_"
    int ranges[5][3] = {};
    int arrayLength = -1, namedExpected = -1;
    std::vector<QString> names;               // by id; empty for a nameless id
    std::vector<std::optional<Attrib>> attrs; // by id
    QList<int> order;                         // when not ascending
};

[[noreturn]] void fail(const QString &where, const QString &what)
{
    std::fprintf(stderr, "psgen: %s: %s\n", qPrintable(where), qPrintable(what));
    std::exit(1);
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(path, QStringLiteral("cannot be read"));
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

QList<int> parseRuns(const QString &text, const QString &where)
{
    QList<int> ids;
    for (const QString &run : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = run.trimmed().split(u'-');
        bool ok1 = false, ok2 = true;
        const int a = ends.value(0).toInt(&ok1);
        const int b = ends.size() > 1 ? ends.value(1).toInt(&ok2) : a;
        if (!ok1 || !ok2 || b < a || ends.size() > 2)
            fail(where, QStringLiteral("bad id run '%1'").arg(run));
        for (int i = a; i <= b; ++i)
            ids << i;
    }
    return ids;
}

class Catalog {
public:
    explicit Catalog(const QString &dir) : dir_(dir) {}

    void read()
    {
        readCategories();
        readArrays();
        const QStringList files = QDir(dir_).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        for (const QString &f : files) {
            if (f != u"categories.txt" && f != u"arrays.txt" && f != u"structure.txt")
                readRows(f);
        }
        readStructure();
        fillAndCheck();
    }

    void writeTables(const QString &outPath) const;
    void writeNames(const QString &outPath) const;

private:
    Category &byPrefixOf(const QString &name, const QString &where)
    {
        Category *best = nullptr;
        for (Category &c : cats_) {
            if (name.startsWith(c.prefix) && (!best || c.prefix.size() > best->prefix.size()))
                best = &c;
        }
        if (!best)
            fail(where, QStringLiteral("%1 belongs to no category").arg(name));
        return *best;
    }

    Category &byUpperName(const QString &upper, const QString &where)
    {
        for (Category &c : cats_) {
            if (c.prefix == upper + u'_')
                return c;
        }
        fail(where, QStringLiteral("no category %1").arg(upper));
    }

    void readCategories()
    {
        static const QRegularExpression row(QString::fromUtf8(
            R"re(^\| (\d+) \| "(\w+)" \| (\d+), (\d+), (\d+) \| (\d+), (\d+), (\d+) \| (\d+), (\d+), (\d+) \| (\d+), (\d+), (\d+) \| (\d+), (\d+), (\d+) \|$)re"));
        const QString path = dir_ + QStringLiteral("/categories.txt");
        for (const QString &line : readLines(path)) {
            const auto m = row.match(line);
            if (!m.hasMatch())
                continue;
            Category c;
            c.number = m.captured(1).toInt();
            c.displayName = m.captured(2);
            c.prefix = c.displayName.toUpper() + u'_';
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 3; ++k)
                    c.ranges[r][k] = m.captured(3 + r * 3 + k).toInt();
            cats_.push_back(c);
        }
        std::sort(cats_.begin(), cats_.end(), [](const Category &a, const Category &b) { return a.number < b.number; });
        if (cats_.size() != 28)
            fail(path, QStringLiteral("%1 categories, expected 28").arg(cats_.size()));
    }

    void readArrays()
    {
        static const QRegularExpression row(QString::fromUtf8(R"re(^\| (\d+) (\w+) \| (\d+) \| (\d+) \| (\d+) \|$)re"));
        const QString path = dir_ + QStringLiteral("/arrays.txt");
        for (const QString &line : readLines(path)) {
            const auto m = row.match(line);
            if (!m.hasMatch())
                continue;
            Category &c = byUpperName(m.captured(2).toUpper(), path);
            if (c.number != m.captured(1).toInt())
                fail(path, QStringLiteral("number of %1 differs").arg(m.captured(2)));
            c.arrayLength = m.captured(3).toInt();
            if (c.arrayLength > 0xFFFF)
                fail(path, QStringLiteral("ids of %1 do not fit 16 bits").arg(m.captured(2)));
            c.namedExpected = m.captured(4).toInt();
            if (c.arrayLength != c.namedExpected + m.captured(5).toInt())
                fail(path, QStringLiteral("counts of %1 do not add up").arg(m.captured(2)));
            c.names.assign(c.arrayLength, QString());
            c.attrs.assign(c.arrayLength, std::nullopt);
        }
        for (const Category &c : cats_) {
            if (c.arrayLength < 0)
                fail(path, QStringLiteral("no array length for %1").arg(c.displayName));
        }
    }

    void readRows(const QString &file)
    {
        static const QRegularExpression idLine(QString::fromUtf8(R"re(^- [^`]*\(ids? [^)]*\): )re"));
        static const QRegularExpression idName(QString::fromUtf8(R"re((\d+) `([A-Z0-9_]+)`)re"));
        static const QRegularExpression attrLine(QString::fromUtf8(
            R"re(^- (\d+) × (\d+) bits, (-?\d+)\.\.(-?\d+), default (-?\d+)(?:, offset (-?\d+))?(?:, blocks ([\d×]+))?: (.*)$)re"));
        static const QRegularExpression name(QString::fromUtf8(R"re(`([A-Z0-9_]+)`)re"));

        const QStringList lines = readLines(dir_ + u'/' + file);
        for (int n = 0; n < lines.size(); ++n) {
            const QString &line = lines[n];
            const QString where = QStringLiteral("%1:%2").arg(file).arg(n + 1);
            if (line.trimmed().isEmpty())
                continue;
            if (const auto a = attrLine.match(line); a.hasMatch()) {
                Attrib at;
                at.count = a.captured(1).toInt();
                at.bitWidth = a.captured(2).toInt();
                at.min = a.captured(3).toLongLong();
                at.max = a.captured(4).toLongLong();
                at.def = a.captured(5).toLongLong();
                at.offset = a.captured(6).isEmpty() ? 0 : a.captured(6).toLongLong();
                if (!a.captured(7).isEmpty()) {
                    for (const QString &b : a.captured(7).split(u'×'))
                        at.blocks << b.toInt();
                }
                if (at.bitWidth < 1 || at.bitWidth > 32 || at.count < 1)
                    fail(where, QStringLiteral("bad count or width"));
                auto it = name.globalMatch(a.captured(8));
                int found = 0;
                while (it.hasNext()) {
                    const QString nm = it.next().captured(1);
                    pendingAttrs_.insert(nm, {at, where});
                    ++found;
                }
                if (!found)
                    fail(where, QStringLiteral("attribute line without names"));
            } else if (idLine.match(line).hasMatch()) {
                auto it = idName.globalMatch(line);
                while (it.hasNext()) {
                    const auto m = it.next();
                    const QString nm = m.captured(2);
                    Category &c = byPrefixOf(nm, where);
                    const int id = m.captured(1).toInt();
                    if (id < 0 || id >= c.arrayLength)
                        fail(where, QStringLiteral("id %1 outside %2's array").arg(id).arg(c.displayName));
                    if (!c.names[id].isEmpty())
                        fail(where, QStringLiteral("id %1 of %2 named twice").arg(id).arg(c.displayName));
                    if (ids_.contains(nm))
                        fail(where, QStringLiteral("%1 named twice").arg(nm));
                    c.names[id] = nm;
                    ids_.insert(nm, id);
                }
            } else {
                fail(where, QStringLiteral("line is neither an id list nor an attribute line"));
            }
        }
    }

    void readStructure()
    {
        const QString path = dir_ + QStringLiteral("/structure.txt");
        for (const QString &line : readLines(path)) {
            if (line.startsWith(u'#') || line.trimmed().isEmpty())
                continue;
            const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
            if (w.value(0) == u"order" && w.size() >= 3) {
                byUpperName(w[1], path).order = parseRuns(w.mid(2).join(u' '), path);
            } else if (w.value(0) == u"copy" && w.size() == 5) {
                copies_.push_back({&byUpperName(w[1], path), w[2].toInt(), &byUpperName(w[3], path), w[4].toInt()});
            } else {
                fail(path, QStringLiteral("cannot read '%1'").arg(line));
            }
        }
    }

    void fillAndCheck()
    {
        // Attributes of the rows read.
        for (Category &c : cats_) {
            for (int id = 0; id < c.arrayLength; ++id) {
                if (c.names[id].isEmpty())
                    continue;
                const auto it = pendingAttrs_.constFind(c.names[id]);
                if (it == pendingAttrs_.constEnd())
                    fail(dir_, QStringLiteral("%1 has no attributes").arg(c.names[id]));
                c.attrs[id] = it->first;
            }
        }
        for (auto it = pendingAttrs_.cbegin(); it != pendingAttrs_.cend(); ++it) {
            if (!ids_.contains(it.key()))
                fail(it->second, QStringLiteral("%1 has attributes but no id").arg(it.key()));
        }
        // Copies of whole categories.
        for (const Copy &cp : copies_) {
            for (int n = 0; n < cp.source->arrayLength; ++n) {
                const int id = cp.firstId + n;
                if (id >= cp.target->arrayLength || !cp.target->names[id].isEmpty())
                    fail(dir_, QStringLiteral("copy of %1 does not fit at %2").arg(cp.source->displayName).arg(id));
                if (cp.source->names[n].isEmpty())
                    continue;
                cp.target->names[id] = cp.target->prefix + cp.source->names[n].mid(cp.source->prefix.size());
                Attrib a = *cp.source->attrs[n];
                if (cp.outerBlock)
                    a.blocks.prepend(cp.outerBlock);
                cp.target->attrs[id] = a;
            }
        }
        // Counts and list orders.
        for (Category &c : cats_) {
            QList<int> named;
            for (int id = 0; id < c.arrayLength; ++id) {
                if (!c.names[id].isEmpty())
                    named << id;
            }
            if (named.size() != c.namedExpected)
                fail(dir_, QStringLiteral("%1 has %2 named ids, expected %3").arg(c.displayName).arg(named.size()).arg(c.namedExpected));
            if (c.order.isEmpty()) {
                c.order = named;
            } else {
                QList<int> sorted = c.order;
                std::sort(sorted.begin(), sorted.end());
                if (sorted != named)
                    fail(dir_, QStringLiteral("list order of %1 is not its named ids").arg(c.displayName));
            }
        }
    }

    struct Copy {
        Category *target;
        int firstId;
        Category *source;
        int outerBlock;
    };

    QString dir_;
    std::vector<Category> cats_;
    QMap<QString, int> ids_;
    QMap<QString, std::pair<Attrib, QString>> pendingAttrs_;
    std::vector<Copy> copies_;
};

QString blocksName(const QList<int> &blocks)
{
    QStringList parts;
    for (int b : blocks)
        parts << QString::number(b);
    return QStringLiteral("kBlocks_") + parts.join(u'_');
}

void save(const QString &outPath, const QString &text)
{
    QSaveFile f(outPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        fail(outPath, QStringLiteral("cannot be written"));
}

void Catalog::writeTables(const QString &outPath) const
{
    QString out;
    QTextStream s(&out);
    s << "// Generated by tools/psgen from sk/source/ps/catalog. Do not edit.\n\n"
         "#include <sk/source/ps/PsCatalogTables.h>\n\n"
         "namespace kub::skpr::sysex::catalog {\nnamespace {\n\n";

    QMap<QString, QList<int>> blockArrays;
    for (const Category &c : cats_) {
        for (const auto &a : c.attrs) {
            if (a && !a->blocks.isEmpty())
                blockArrays.insert(blocksName(a->blocks), a->blocks);
        }
    }
    for (auto it = blockArrays.cbegin(); it != blockArrays.cend(); ++it) {
        QStringList v;
        for (int b : *it)
            v << QString::number(b);
        s << "constexpr quint16 " << it.key() << "[] = {" << v.join(u", ") << "};\n";
    }
    s << '\n';

    for (const Category &c : cats_) {
        const QString id = c.displayName;
        s << "constexpr PsParameterAttrib kAttribs" << id << "[" << c.arrayLength << "] = {\n";
        for (int i = 0; i < c.arrayLength; ++i) {
            const Attrib a = c.attrs[i].value_or(Attrib{}); // nameless ids hold the filler record
            s << "    {" << a.count << ", " << a.bitWidth << ", " << a.min << ", "
              << (a.max == -1 ? QStringLiteral("-1") : QString::number(a.max)) << ", " << a.def << ", " << a.offset
              << ", " << (a.blocks.isEmpty() ? QStringLiteral("{}") : blocksName(a.blocks)) << "},\n";
        }
        s << "};\n\nconstexpr QStringView kNames" << id << "[" << c.arrayLength << "] = {\n";
        for (int i = 0; i < c.arrayLength; ++i)
            s << "    " << (c.names[i].isEmpty() ? QStringLiteral("{}") : QStringLiteral("u\"") + c.names[i] + u'"') << ",\n";
        s << "};\n\nconstexpr qint32 kOrder" << id << "[" << c.order.size() << "] = {";
        for (int i = 0; i < c.order.size(); ++i)
            s << (i % 16 ? " " : "\n    ") << c.order[i] << ',';
        s << "\n};\n\n";
    }

    s << "} // namespace\n\nconstinit const CategoryTable kCategoryTables[kCategoryCount] = {\n";
    for (const Category &c : cats_) {
        s << "    {PS::Category(" << c.number << "), u\"" << c.displayName << "\", {";
        for (int r = 0; r < 5; ++r)
            s << (r ? ", " : "") << '{' << c.ranges[r][0] << ", " << c.ranges[r][1] << ", " << c.ranges[r][2] << '}';
        s << "}, kAttribs" << c.displayName << ", " << c.arrayLength << ", kNames" << c.displayName << ", kOrder"
          << c.displayName << ", " << c.order.size() << "},\n";
    }
    s << "};\n\nconstinit const qint8 kCategoryIndex[kHighestCategory + 1] = {";
    for (int n = 0; n <= 48; ++n) {
        int index = -1;
        for (size_t i = 0; i < cats_.size(); ++i) {
            if (cats_[i].number == n)
                index = int(i);
        }
        s << (n % 16 ? " " : "\n    ") << index << ',';
    }
    s << "\n};\n\n} // namespace kub::skpr::sysex::catalog\n";
    s.flush();
    save(outPath, out);
}

// One namespace per category, named as the category is, whose plain enum Id holds the category's
// named ids under their catalog names: code names a parameter, and a misspelt name fails to build.
void Catalog::writeNames(const QString &outPath) const
{
    QString out;
    QTextStream s(&out);
    s << "#pragma once\n\n"
         "// Generated by tools/psgen from sk/source/ps/catalog. Do not edit.\n"
         "// PsParam::<Category>::Id names every named parameter id of the category by its catalog name.\n\n"
         "#include <QtGlobal>\n\n"
         "namespace kub::skpr::sysex::PsParam {\n";
    for (const Category &c : cats_) {
        s << "\nnamespace " << c.displayName << " {\nenum Id : quint16 {\n";
        for (int id = 0; id < c.arrayLength; ++id) {
            if (!c.names[id].isEmpty())
                s << "    " << c.names[id] << " = " << id << ",\n";
        }
        s << "};\n} // namespace " << c.displayName << '\n';
    }
    s << "\n} // namespace kub::skpr::sysex::PsParam\n\n"
         "// Every name as X(Category, NAME), for checks that walk them all.\n"
         "#define KUB_PS_PARAM_FOR_EACH(X)";
    for (const Category &c : cats_) {
        for (int id = 0; id < c.arrayLength; ++id) {
            if (!c.names[id].isEmpty())
                s << " \\\n    X(" << c.displayName << ", " << c.names[id] << ')';
        }
    }
    s << "\n";
    s.flush();
    save(outPath, out);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: psgen <catalog folder> <output .cpp> <output .h>\n");
        return 2;
    }
    Catalog catalog(args[1]);
    catalog.read();
    catalog.writeTables(args[2]);
    catalog.writeNames(args[3]);
    return 0;
}
