#include <sk/source/etc/IniFileSyntax.h>

#include <QDataStream>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>

namespace kub::skpr::etc::ini {

namespace {

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// ---- Lines

struct LineSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1; // the first "=" outside quotes; -1 for none
};

// The next line from pos on, blank lines and ";" comments passed over. Quotes carry a line over
// its line end; a backslash keeps the character after it (a line end too) in the line; ";"
// outside quotes ends it, the rest being a comment.
bool nextLine(QByteArrayView text, qsizetype &pos, LineSpan &line)
{
    const qsizetype size = text.size();
    for (;;) {
        while (pos < size && (text[pos] == ' ' || text[pos] == '\t' || isLineEnd(text[pos])))
            ++pos;
        if (pos == size)
            return false;
        if (text[pos] != ';')
            break;
        while (pos < size && !isLineEnd(text[pos]))
            ++pos;
    }
    line = LineSpan{pos, pos, -1};
    bool inQuotes = false;
    while (pos < size) {
        const char c = text[pos];
        if (!inQuotes && (isLineEnd(c) || c == ';'))
            break;
        ++pos;
        if (c == '=' && !inQuotes && line.equals < 0) {
            line.equals = pos - 1;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\\' && pos < size) {
            const char escaped = text[pos++];
            // "\r\n" and "\n\r" are one line end.
            if (pos < size && isLineEnd(escaped) && isLineEnd(text[pos]) && text[pos] != escaped)
                ++pos;
        }
    }
    line.end = pos;
    return true;
}

// What a "[section]" line puts before the keys of its lines: nothing for "General" in any case,
// else its name and "/" ("%General" naming a group "General"), as QSettings makes it: a
// section "[]" gives "/", so that its keys are none QSettings can be asked for.
QString sectionGroup(QByteArrayView line)
{
    const qsizetype close = line.indexOf(']');
    const QByteArray name = line.sliced(1, (close < 0 ? line.size() : close) - 1).toByteArray().trimmed();
    if (name.compare("General", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%General", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + QLatin1Char('/');
    return unescapedKey(name) + QLatin1Char('/');
}

// ---- Values read

// A value's texts with escapes resolved and quotes taken off. Outside quotes "," separates the
// items of a list, and spaces and tabs around an item are dropped.
struct Texts
{
    QStringList items;
    bool isList = false;
};

char16_t simpleEscape(char c)
{
    switch (c) {
    case 'a': return u'\a';
    case 'b': return u'\b';
    case 'f': return u'\f';
    case 'n': return u'\n';
    case 'r': return u'\r';
    case 't': return u'\t';
    case 'v': return u'\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return char16_t(c);
    default:
        return 0;
    }
}

Texts unescapedTexts(QByteArrayView text)
{
    Texts texts;
    QString item;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool inQuotes = false;
    bool itemQuoted = false; // a quoted item keeps its spaces
    bool dropTrailingSpaces = true;
    qsizetype keep = 0;      // what an escape or a quote put in the item stays
    const auto skipSpaces = [&] {
        while (i < size && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        keep = item.size();
    };
    const auto endItem = [&] {
        if (!itemQuoted && dropTrailingSpaces) {
            while (item.size() > keep && (item.back() == u' ' || item.back() == u'\t'))
                item.chop(1);
        }
        texts.items << item;
        item.clear();
    };
    skipSpaces();
    while (i < size) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
            if (i == size) {
                // A backslash at the end ends the value as it stands.
                dropTrailingSpaces = false;
                break;
            }
            const char escaped = text[i++];
            if (const char16_t simple = simpleEscape(escaped)) {
                item += QChar(simple);
            } else if (escaped == 'x' || isOctalDigit(escaped)) {
                // Every digit that follows belongs to the escape; the code unit wraps. "\x" without
                // a digit stands for nothing.
                const bool hex = escaped == 'x';
                if (hex && i == size) {
                    dropTrailingSpaces = false;
                    break;
                }
                if (!hex || hexValue(text[i]) >= 0) {
                    const int base = hex ? 16 : 8;
                    const auto digit = [hex](char d) { return hex ? hexValue(d) : isOctalDigit(d) ? d - '0' : -1; };
                    char16_t value = hex ? 0 : char16_t(escaped - '0');
                    for (; i < size && digit(text[i]) >= 0; ++i)
                        value = char16_t(value * base + digit(text[i]));
                    item += QChar(value);
                }
            } else if (isLineEnd(escaped)) {
                // A line continued: "\r\n" and "\n\r" are one line end.
                if (i < size && isLineEnd(text[i]) && text[i] != escaped)
                    ++i;
            }
            // Any other escaped character is dropped.
            keep = item.size();
        } else if (c == '"') {
            ++i;
            itemQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            texts.isList = true;
            endItem();
            itemQuoted = false;
            ++i;
            skipSpaces();
        } else {
            qsizetype end = i + 1;
            while (end < size && text[end] != '\\' && text[end] != '"' && text[end] != ',')
                ++end;
            item += utf8(text.sliced(i, end - i));
            i = end;
        }
    }
    endItem();
    return texts;
}

// The numbers of a "@Form(a b …)" text, split at each space; none unless there are count of them,
// each an int.
std::optional<QList<int>> formNumbers(QStringView text, qsizetype open, qsizetype count)
{
    const QList<QStringView> parts = text.sliced(open + 1, text.size() - open - 2).split(u' ');
    if (parts.size() != count)
        return std::nullopt;
    QList<int> numbers;
    for (const QStringView part : parts) {
        bool ok = false;
        numbers << part.toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return numbers;
}

// A rectangle from left, top, width and height, made from its corners: QRect keeps its right
// and bottom edges, and its width and height are computed from them, so both must fit int.
std::optional<QRect> rectangle(const QList<int> &n)
{
    constexpr qint64 lowest = std::numeric_limits<int>::min();
    constexpr qint64 highest = std::numeric_limits<int>::max();
    const auto fits = [](qint64 v) { return v >= lowest && v <= highest; };
    const qint64 right = qint64(n[0]) + n[2] - 1;
    const qint64 bottom = qint64(n[1]) + n[3] - 1;
    if (!fits(right) || !fits(bottom) || !fits(qint64(n[2]) - 1) || !fits(qint64(n[3]) - 1))
        return std::nullopt;
    return QRect(QPoint(n[0], n[1]), QPoint(int(right), int(bottom)));
}

// One text as a value: "@@" starts a text that starts with "@", "@" one of the typed forms.
std::optional<QVariant> typedValue(const QString &text)
{
    if (!text.startsWith(u'@'))
        return QVariant(text);
    if (text.startsWith(QLatin1String("@@")))
        return QVariant(text.sliced(1));
    if (text == QLatin1String("@Invalid()"))
        return QVariant();
    if (!text.endsWith(u')'))
        return std::nullopt;
    if (text.startsWith(QLatin1String("@ByteArray(")))
        return QVariant(QStringView(text).sliced(11).chopped(1).toLatin1());
    // QSettings' form of a text that holds a null character.
    if (text.startsWith(QLatin1String("@String(")))
        return QVariant(text.sliced(8).chopped(1));
    if (text.startsWith(QLatin1String("@Rect("))) {
        const auto n = formNumbers(text, 5, 4);
        const auto r = n ? rectangle(*n) : std::nullopt;
        return r ? std::optional<QVariant>(*r) : std::nullopt;
    }
    if (text.startsWith(QLatin1String("@Size("))) {
        const auto n = formNumbers(text, 5, 2);
        return n ? std::optional<QVariant>(QSize(n->at(0), n->at(1))) : std::nullopt;
    }
    if (text.startsWith(QLatin1String("@Point("))) {
        const auto n = formNumbers(text, 6, 2);
        return n ? std::optional<QVariant>(QPoint(n->at(0), n->at(1))) : std::nullopt;
    }
    // "@Variant", "@DateTime" and any other form: nothing this program stores.
    return std::nullopt;
}

// ---- Values written

QByteArray upperHex(uint value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// A value as the text QSettings keeps for it; "@" starts the typed forms, so a text that starts
// with one gets another.
QString valueText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        return QStringLiteral("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + QLatin1Char(')');
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const QString text = value.toString();
        return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    }
    case QMetaType::QRect: {
        // Width and height from the edges in 64 bits: in int they may overflow.
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %lld %lld)", r.x(), r.y(), qint64(r.right()) - r.left() + 1,
                                 qint64(r.bottom()) - r.top() + 1);
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        // Any other type streamed, in the stream versions QSettings reads them with.
        const bool dateTime = value.metaType().id() == QMetaType::QDateTime;
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stream << value;
        return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QString::fromLatin1(bytes) + QLatin1Char(')');
    }
    }
}

QString hexEscape(char16_t c)
{
    return QStringLiteral("\\x") + QString::number(c, 16);
}

// One value text, escaped and quoted so that the reader gives it back unchanged.
void appendText(QByteArray &out, const QString &text)
{
    // The byte forms hold their bytes as Latin-1 characters, each kept as one byte; other text
    // is UTF-8.
    const bool bytes = text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("))
            || text.startsWith(QLatin1String("@DateTime("));
    QString escaped;
    escaped.reserve(text.size());
    // The reader takes every hex digit after "\x" into the escape, so one that follows is
    // escaped as well.
    bool afterHexEscape = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (afterHexEscape && isHexDigit(u)) {
            escaped += hexEscape(u);
            continue;
        }
        afterHexEscape = false;
        switch (u) {
        case u'\a': escaped += QLatin1String("\\a"); break;
        case u'\b': escaped += QLatin1String("\\b"); break;
        case u'\f': escaped += QLatin1String("\\f"); break;
        case u'\n': escaped += QLatin1String("\\n"); break;
        case u'\r': escaped += QLatin1String("\\r"); break;
        case u'\t': escaped += QLatin1String("\\t"); break;
        case u'\v': escaped += QLatin1String("\\v"); break;
        case u'"':
        case u'\\':
            escaped += QLatin1Char('\\');
            escaped += c;
            break;
        default:
            // A byte order mark as such would be dropped where it begins what the reader decodes
            // in one piece (after an escape).
            if (u < 0x20 || u == 0xFEFF || (bytes && u >= 0x7F)) {
                escaped += hexEscape(u);
                afterHexEscape = true;
            } else {
                escaped += c;
            }
        }
    }
    // Unquoted, "," splits a list, ";" starts a comment and spaces at either end are dropped.
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char(';'))
            || text.contains(QLatin1Char('=')) || escaped.startsWith(QLatin1Char(' '))
            || escaped.endsWith(QLatin1Char(' '));
    if (quoted)
        out += '"';
    out += bytes ? escaped.toLatin1() : escaped.toUtf8();
    if (quoted)
        out += '"';
}

} // namespace

QString normalisedKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QList<Line> lines(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // QSettings reads a section's lines after those of every section of a shorter name: of two
    // lines of one key ("b" in [a], "a\b" in [General]) the one in the longer section holds,
    // wherever it stands in the file.
    struct Found
    {
        Line line;
        qsizetype groupSize;
    };
    QList<Found> found;
    QString group; // "group/", or empty for [General]
    qsizetype pos = 0;
    LineSpan span;
    while (nextLine(text, pos, span)) {
        const QByteArrayView line = text.sliced(span.start, span.end - span.start);
        if (line.startsWith('[')) {
            group = sectionGroup(line);
            continue;
        }
        if (span.equals < 0)
            continue;
        const QByteArrayView keyText = line.first(span.equals - span.start).trimmed();
        found << Found{Line{group + unescapedKey(keyText), keyText.toByteArray(),
                            line.sliced(span.equals - span.start + 1).toByteArray()},
                       group.size()};
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found &a, const Found &b) { return a.groupSize < b.groupSize; });
    QList<Line> result;
    result.reserve(found.size());
    for (Found &f : found)
        result << std::move(f.line);
    return result;
}

bool readsBackAsWritten(QByteArrayView keyText, QByteArrayView valueText)
{
    const QByteArray line = keyText.toByteArray() + '=' + valueText.toByteArray() + '\n';
    qsizetype pos = 0;
    LineSpan span;
    return !line.startsWith('[') && nextLine(line, pos, span) && span.start == 0 && span.equals == keyText.size()
            && span.end == line.size() - 1;
}

// Letters, digits, "_", "-" and "." as they are, "/" as "\", every other character as "%" and
// two hex digits, or "%U" and four beyond Latin-1. A last "/" is "%2F": a backslash there would
// escape the "=" after it.
void appendKey(QByteArray &out, QStringView key)
{
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        const char16_t u = c.unicode();
        if (u == u'/' && i + 1 < key.size())
            out += '\\';
        else if (u < 0x80 && (c.isLetterOrNumber() || u == u'_' || u == u'-' || u == u'.'))
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + upperHex(u, 2);
        else
            out += "%U" + upperHex(u, 4);
    }
}

// "\" as "/", "%" with two hex digits or "U" and four as that character; a "%" without them
// stays.
QString unescapedKey(QByteArrayView text)
{
    const QString utf8 = QString::fromUtf8(text);
    QString key;
    key.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size();) {
        const QChar c = utf8[i];
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < utf8.size()) {
            const bool wide = utf8[i + 1] == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code = first + digits <= utf8.size() ? QStringView(utf8).sliced(first, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                key += QChar(code);
                i = first + digits;
                continue;
            }
        }
        key += c;
        ++i;
    }
    return key;
}

std::optional<QVariant> decodedValue(QByteArrayView text)
{
    Texts texts = unescapedTexts(text);
    if (!texts.isList)
        return typedValue(texts.items.first());
    // A list of texts unless an item is of a typed form: then a list of values.
    const bool typed = std::any_of(texts.items.cbegin(), texts.items.cend(), [](const QString &item) {
        return item.startsWith(u'@') && !item.startsWith(QLatin1String("@@"));
    });
    if (!typed) {
        for (QString &item : texts.items) {
            if (item.startsWith(u'@'))
                item.remove(0, 1);
        }
        return QVariant(texts.items);
    }
    QVariantList values;
    for (const QString &item : std::as_const(texts.items)) {
        const std::optional<QVariant> value = typedValue(item);
        if (!value)
            return std::nullopt;
        values << *value;
    }
    return QVariant(values);
}

void appendValue(QByteArray &out, const QVariant &value)
{
    // A list of one would read back as its item; QSettings streams a variant list of one, and so
    // does valueText, and reads a string list of one as its text, which converts back.
    const int type = value.metaType().id();
    if (type != QMetaType::QStringList && (type != QMetaType::QVariantList || value.toList().size() == 1)) {
        appendText(out, valueText(value));
        return;
    }
    const QVariantList items = value.toList();
    // An empty list reads back as no value, which converts to an empty list.
    if (items.isEmpty())
        out += "@Invalid()";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendText(out, valueText(items.at(i)));
    }
}

} // namespace kub::skpr::etc::ini
