#include <ted/data/PsTemplate.h>

#include <sk/source/ps/PsCatalog.h>

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

namespace kub::ted::data {

// The templates are compiled in, compressed, and never change, so each is unpacked once.
QByteArray PsReadSourceTemplate(int category)
{
    static QMutex mutex;
    static QHash<int, QByteArray> read;
    QMutexLocker lock(&mutex);
    auto it = read.find(category);
    if (it == read.end()) {
        const QString name = skpr::sysex::PsGetCategoryInfo(skpr::sysex::PS::Category(category)).name.toLower();
        QFile file(QStringLiteral(":/tmpl/ps_%1.c.tmpl").arg(name));
        it = read.insert(category, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *it;
}

namespace {

QStringList scanTemplateKeys(int category)
{
    static const QRegularExpression placeholder(QStringLiteral("\\$\\$([A-Z0-9\\|:_]+)\\$\\$"));
    const QByteArray bytes = PsReadSourceTemplate(category);
    const QString text = QString::fromLatin1(bytes.constData(), qsizetype(qstrnlen(bytes.constData(), bytes.size())));
    QStringList keys;
    // Each search starts one character after the previous match began. The text came from
    // Latin-1, so checking it for valid UTF-16 on every search would only cost time.
    const auto search = [&](qsizetype from) {
        return placeholder.match(text, from, QRegularExpression::NormalMatch,
                                 QRegularExpression::DontCheckSubjectStringMatchOption);
    };
    for (QRegularExpressionMatch m = search(0); m.hasMatch(); m = search(m.capturedStart() + 1))
        keys << m.captured(1);
    return keys;
}

} // namespace

// Each template is scanned once.
QStringList PsGetTemplateKeys(int category)
{
    static QMutex mutex;
    static QHash<int, QStringList> scanned;
    QMutexLocker lock(&mutex);
    auto it = scanned.find(category);
    if (it == scanned.end())
        it = scanned.insert(category, scanTemplateKeys(category));
    return *it;
}

namespace {

QSet<QPair<int, int>> &prioritySet()
{
    static QSet<QPair<int, int>> set;
    return set;
}

} // namespace

void PsAddPriorityParameter(int category, int psId)
{
    prioritySet().insert({category, psId});
}

bool PsIsPriorityParameter(int category, int psId)
{
    return prioritySet().contains({category, psId});
}

} // namespace kub::ted::data
