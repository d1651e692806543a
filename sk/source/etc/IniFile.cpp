#include <sk/source/etc/IniFile.h>

#include <platform/win32/WholeFile.h>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>

namespace kub::skpr::etc {

namespace {

QString normalisedKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QByteArray upperHex(uint value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// A key or a section name: letters, digits, "_", "-" and "." as they are, "/" as "\", every other
// character as "%" and two hex digits, or "%U" and four beyond Latin-1.
void appendKey(QByteArray &out, QStringView key)
{
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/')
            out += '\\';
        else if (u < 0x80 && (c.isLetterOrNumber() || u == u'_' || u == u'-' || u == u'.'))
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + upperHex(u, 2);
        else
            out += "%U" + upperHex(u, 4);
    }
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
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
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
            if (u < 0x20 || (bytes && u >= 0x7F)) {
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

} // namespace

IniFile::IniFile(const QString &path) : path_(path)
{
    // With no value set, QSettings neither locks nor writes the file.
    const QSettings file(path, QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        values_.insert(key, file.value(key));
}

QVariant IniFile::value(const QString &key, const QVariant &defaultValue) const
{
    return values_.value(normalisedKey(key), defaultValue);
}

void IniFile::setValue(const QString &key, const QVariant &value)
{
    values_.insert(normalisedKey(key), value);
}

QStringList IniFile::childKeys(const QString &group) const
{
    const QString prefix = normalisedKey(group) + QLatin1Char('/');
    QStringList keys;
    for (auto it = values_.lowerBound(prefix); it != values_.cend() && it.key().startsWith(prefix); ++it) {
        const QString key = it.key().mid(prefix.size());
        if (!key.contains(QLatin1Char('/')))
            keys << key;
    }
    return keys;
}

bool IniFile::save() const
{
    // The whole-file writer makes no folder; the first save of a new user has none.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return writeWholeFile(path_, text());
}

QByteArray IniFile::text() const
{
    // The keys without a group under [General], then a section for each group; in a section a
    // key keeps any further groups as "\".
    QByteArray general;
    QMap<QString, QByteArray> sections;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        QByteArray &lines = slash < 0 ? general : sections[it.key().left(slash)];
        appendKey(lines, QStringView(it.key()).mid(slash + 1));
        lines += '=';
        appendValue(lines, it.value());
        lines += '\n';
    }
    QByteArray text;
    const auto appendSection = [&text](const QByteArray &name, const QByteArray &lines) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + name + "]\n" + lines;
    };
    if (!general.isEmpty())
        appendSection("General", general);
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        QByteArray name;
        appendKey(name, it.key());
        // A section named General holds the keys without a group; "%" keeps a group of that name.
        if (name.compare("General", Qt::CaseInsensitive) == 0)
            name.prepend('%');
        appendSection(name, it.value());
    }
    return text;
}

} // namespace kub::skpr::etc
