/*
 * Collects the generated resources in memory by path and writes them out in one go at the end of
 * the run. Any error goes through fail, which ends the process with exit code 1.
 */
#include <tools/resgen/ResourceSet.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace resgen {

void fail(const QString &what)
{
    std::fprintf(stderr, "resgen: %s\n", qPrintable(what));
    std::exit(1);
}

void ResourceSet::add(const QString &path, const QByteArray &bytes)
{
    // QMap::insert would silently replace the earlier bytes.
    if (entries_.contains(path))
        fail(QStringLiteral("%1 is generated twice").arg(path));
    entries_.insert(path, bytes);
}

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile puts the data under the final name only on commit, so a failed write leaves an
    // existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("%1 cannot be written").arg(path));
}

} // namespace

void ResourceSet::write(const QString &folder, const QString &qrcName) const
{
    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    // QMap iterates in path order, so the list does not depend on the order of the generators.
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        writeFile(folder + u'/' + it.key(), it.value());
        qrc += "    <file>" + it.key().toUtf8() + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    writeFile(folder + u'/' + qrcName, qrc);
}

} // namespace resgen
