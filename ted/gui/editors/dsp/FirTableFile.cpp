/*
 * Parses the whole file in one pass over its lines, tracking whether a table is open and where its
 * values begin in the common list. The word count is checked at each brace that ends a table and
 * again at the end of the file. The first error drops the names and values gathered so far and
 * ends the parse.
 */
#include <ted/gui/editors/dsp/FirTableFile.h>

#include <QFile>
#include <QRegularExpression>

namespace kub::ted::gui {

namespace {

QString codePart(const QString &line)
{
    const qsizetype comment = line.indexOf(QLatin1String("//"));
    return comment < 0 ? line : line.left(comment);
}

// The text between the line's first "//" and its next one (or its end); null without "//".
QString commentName(const QString &line)
{
    const qsizetype start = line.indexOf(QLatin1String("//"));
    if (start < 0)
        return {};
    // "// low // old" gives "low".
    const qsizetype end = line.indexOf(QLatin1String("//"), start + 2);
    return line.mid(start + 2, end < 0 ? -1 : end - start - 2).trimmed();
}

} // namespace

FirTableFile FirTableFile::read(const QString &path, int words, int wordBits)
{
    FirTableFile file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.result = ReadError;
        return file;
    }
    const QList<QByteArray> lines = in.readAll().split('\n');
    // readAll returns whatever it got before an error, so a partial read shows up only here.
    if (in.error() != QFileDevice::NoError) {
        file.result = ReadError;
        return file;
    }

    bool inTable = false;
    qsizetype blockStart = 0;
    QString previous; // the line before, for a table's name
    int number = 0;
    static const QRegularExpression kHexWord(QStringLiteral("^(?:0[xX])?([0-9A-Fa-f]+)$"));
    const int digits = wordBits / 4;
    // For 20 bits the mask is 0xFFFFF and a word has 5 digits.
    const quint64 wordMask = (quint64(1) << wordBits) - 1;
    auto refuse = [&file](int at, const QString &text) {
        file.result = FormatError;
        file.names.clear();
        file.values.clear();
        file.errorLine = QStringLiteral("line %1: %2").arg(at).arg(text.trimmed());
        return file;
    };
    auto blockMiscounted = [&] { return inTable && file.values.size() - blockStart != words; };
    auto miscount = [&](int at, const QString &line) {
        return refuse(at, QStringLiteral("%1 (a table of %2 values)").arg(line.trimmed())
                                  .arg(file.values.size() - blockStart));
    };

    for (QByteArray bytes : lines) {
        ++number;
        if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
            bytes.truncate(nul);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = QString::fromLatin1(bytes);
        QString code = codePart(line);
        bool valueLine = inTable;
        // A "{" while a table is still open ends that table, so its count is checked first. Text
        // after the brace is parsed as a value line, so the first word may stand beside it.
        if (const qsizetype open = code.indexOf(QLatin1Char('{')); open >= 0) {
            if (blockMiscounted())
                return miscount(number, line);
            inTable = true;
            valueLine = true;
            blockStart = file.values.size();
            code = code.mid(open + 1);
            const QString name = commentName(previous);
            file.names << (name.isNull() ? QString::number(file.names.size() + 1) : name);
        } else if (code.contains(QLatin1Char('}'))) {
            if (blockMiscounted())
                return miscount(number, line);
            inTable = false;
            valueLine = false;
        }

        previous = line;
        if (!valueLine)
            continue;
        const QStringList pieces = code.split(QLatin1Char(','));
        const QString first = pieces.first().trimmed();
        // Inside a table the line is remembered without its comment, so a value's remark cannot
        // name a table opened on the next line.
        previous = first;
        // A word counts only with a comma after it, the last one of a table included.
        if (pieces.size() < 2 || first.isEmpty())
            continue;
        const QRegularExpressionMatch match = kHexWord.match(first);
        bool ok = false;
        const quint64 value = match.hasMatch() ? match.captured(1).toULongLong(&ok, 16) : 0;
        if (!ok || (value & ~wordMask))
            return refuse(number, line);
        // Surplus leading zeros are cut but none are added: "0x00012ab" becomes "012AB", "1f"
        // becomes "1F".
        file.values << match.captured(1).right(digits).toUpper();
    }
    // A last table without its "}" is accepted if its count is right.
    if (blockMiscounted())
        return miscount(number, QStringLiteral("end of file"));
    return file;
}

} // namespace kub::ted::gui
