#include <ted/data/PsParameterList.h>

#include <ted/data/PsDataContainer.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QTextStream>

#include <memory>

namespace kub::ted::data {

namespace {

// Each file's rows carry the template's three header lines only once, before the first file.
QByteArrayView withoutHeader(QByteArrayView text)
{
    for (int line = 0; line < 3; ++line) {
        const qsizetype end = text.indexOf('\n');
        text = text.sliced(end < 0 ? text.size() : end + 1);
    }
    return text;
}

// All elements of a parameter as one text: each value's low 8 bits as a Latin-1 character.
QString elementsAsText(PsDataContainer &container, const QString &inner)
{
    const QString prefix = inner.chopped(4); // "|DSP_DSP_NAME|"
    const uint psId = container.parameterIdOfKey(inner);
    const int count = skpr::sysex::PsGetParameterAttrib(container.category(), psId).count;
    QString text;
    for (int k = 0; k < count; ++k) {
        QString value = container.valueStringByKey(prefix + QString::number(k));
        if (value.isEmpty())
            value = container.defaultValueString(inner);
        text += QChar(char16_t(value.toUInt() & 0xFF));
    }
    return text;
}

QString replacement(PsDataContainer &container, const QString &inner, int fileIndex, const QString &path)
{
    if (inner.contains(QLatin1String("FILE-#")))
        return QString::number(fileIndex);
    if (inner.contains(QLatin1String("FILE-NAME")))
        return QFileInfo(path).fileName();
    if (inner.endsWith(QLatin1String("TEXT")))
        return elementsAsText(container, inner);
    const QString value = container.valueStringByKey(inner);
    return value.isEmpty() ? container.defaultValueString(inner) : value;
}

bool isPlaceholderCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '|' || c == ':' || c == '-' || c == '#' || c == '_';
}

// The next placeholder ("<", one or more of "|:-#_0-9A-Z", ">") at or after from; empty when
// there is none.
QByteArrayView nextPlaceholder(QByteArrayView text, qsizetype from)
{
    for (qsizetype open = text.indexOf('<', from); open >= 0; open = text.indexOf('<', open + 1)) {
        qsizetype end = open + 1;
        while (end < text.size() && isPlaceholderCharacter(text[end]))
            ++end;
        if (end > open + 1 && end < text.size() && text[end] == '>')
            return text.sliced(open, end + 1 - open);
    }
    return {};
}

// Writes the template text with every placeholder replaced, in one pass: what was substituted is
// never searched again, so a value that holds placeholder text is written as it stands, and a
// placeholder that occurs several times is worked out once.
void writeFilledIn(QTextStream &stream, QByteArrayView text, PsDataContainer &container, int fileIndex,
                   const QString &path)
{
    QHash<QByteArrayView, QString> replacements;
    qsizetype copied = 0;
    for (QByteArrayView placeholder = nextPlaceholder(text, 0); !placeholder.isEmpty();
         placeholder = nextPlaceholder(text, copied)) {
        const qsizetype start = placeholder.data() - text.data();
        stream << QLatin1StringView(text.sliced(copied, start - copied));
        auto found = replacements.constFind(placeholder);
        if (found == replacements.cend())
            found = replacements.insert(placeholder, replacement(container, QString::fromLatin1(placeholder.sliced(1).chopped(1)),
                                                                 fileIndex, path));
        stream << *found;
        copied = start + placeholder.size();
    }
    stream << QLatin1StringView(text.sliced(copied));
}

} // namespace

QByteArray PsReadParameterListTemplate(int category)
{
    QFile file(QStringLiteral(":/tmpl/ParameterList_%1.csv.tmpl")
                   .arg(skpr::sysex::PsGetCategoryInfo(PS::Category(category)).name.toLower()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PsOutputParameterListCsv(int category, int memType, const QStringList &files, QIODevice *device)
{
    const auto container = std::make_unique<PsDataContainer>(category);
    container->endBusy();
    container->sendLevel = -1; // exporting never talks to the instrument
    const QByteArray tmpl = PsReadParameterListTemplate(category);
    if (!device->open(QIODevice::WriteOnly))
        throw device->errorString();
    QTextStream stream(device);
    const qsizetype nul = tmpl.indexOf('\0');
    const QByteArrayView wholeText = QByteArrayView(tmpl).first(nul < 0 ? tmpl.size() : nul);
    for (int i = 0; i < files.size(); ++i) {
        try {
            container->load(files[i], QString(), PS::MemType(memType), i);
        } catch (...) {
            container->resetToInitialData(false);
        }
        writeFilledIn(stream, i > 0 ? withoutHeader(wholeText) : wholeText, *container, i, files[i]);
    }
    stream.flush();
    device->close();
}

} // namespace kub::ted::data
