#include "PsParameterList.h"

#include "PsDataContainer.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>

namespace kub::ted::data {

namespace {

// Each file's rows carry the template's three header lines only once, before the first file.
QString withoutHeader(QString text)
{
    for (int line = 0; line < 3; ++line) {
        const qsizetype end = text.indexOf(u'\n');
        text.remove(0, end < 0 ? text.size() : end + 1);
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
    static const QRegularExpression placeholderPattern(QStringLiteral("(<[\\|:\\-#_0-9A-Z]+>)"));
    for (int i = 0; i < files.size(); ++i) {
        const qsizetype nul = tmpl.indexOf('\0');
        QString text = QString::fromLatin1(nul < 0 ? tmpl : tmpl.left(nul));
        if (i > 0)
            text = withoutHeader(text);
        try {
            container->load(files[i], QString(), PS::MemType(memType), i);
        } catch (...) {
            container->resetToInitialData(false);
        }
        for (QRegularExpressionMatch m = placeholderPattern.match(text); m.hasMatch();
             m = placeholderPattern.match(text)) {
            const QString placeholder = m.captured(1);
            const QString inner = QString(placeholder).remove(u'<').remove(u'>');
            text.replace(placeholder, replacement(*container, inner, i, files[i]));
        }
        stream << text;
    }
    stream.flush();
    device->close();
}

} // namespace kub::ted::data
