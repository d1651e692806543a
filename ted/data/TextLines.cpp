/*
 * Turns text files into lists of lines or key/value pairs and back. The key/value reader works on
 * the line reader's result, and the writer builds all its bytes before one writeWholeFile call.
 */
#include <ted/data/TextLines.h>

#include <platform/win32/WholeFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kub::ted::data {

std::optional<QStringList> readTextLines(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QByteArray> raw = file.readAll().split('\n');
    // split() gives at least one part even for an empty file, so last() is valid: "a\n" splits
    // into "a" and "", leaving one line, and an empty file leaves none.
    if (raw.last().isEmpty())
        raw.removeLast(); // nothing follows the last line end
    QStringList lines;
    lines.reserve(raw.size() + 1);
    for (QByteArray &line : raw) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLocal8Bit(line);
    }
    return lines;
}

std::optional<QMap<QString, QString>> readKeyValueLines(const QString &path)
{
    const std::optional<QStringList> lines = readTextLines(path);
    if (!lines)
        return std::nullopt;
    QMap<QString, QString> values;
    for (const QString &line : *lines) {
        const QStringList fields = line.split(u'\t');
        // "k\t" still counts, with an empty value.
        if (fields.size() == 2)
            values[fields[0]] = fields[1];
    }
    return values;
}

bool writeTextLines(const QString &path, const QStringList &lines)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QByteArray text;
    for (const QString &line : lines)
        text += line.toLocal8Bit() + '\n';
    return writeWholeFile(path, text);
}

} // namespace kub::ted::data
