/*
 * Keeps name lists as text, one name a line, and turns the lines that are not names into groups or
 * a keepAsIs mark that stops write() from touching the file.
 */
#include <ted/data/PsListFile.h>

#include <ted/data/TextLines.h>

namespace kub::ted::data {

namespace {

const QString groupTag = QStringLiteral("$group ");

} // namespace

bool PsListFile::canHold(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.startsWith(u'#') && !name.startsWith(groupTag) && !name.contains(u'\n')
        && !name.contains(u'\r');
}

void PsListFile::read(const QString &path)
{
    const std::optional<QStringList> lines = readTextLines(path);
    if (!lines)
        throw 1;
    // Filled apart and assigned at the end, so groups and marks of an earlier read don't linger.
    PsListFile list;
    for (const QString &line : *lines) {
        if (line.startsWith(u'#') || line.trimmed().isEmpty()) {
            list.keepAsIs = true;
        } else if (line.startsWith(groupTag)) {
            list.keepAsIs = true;
            // The position is the count of names so far: for lines "A", "$group X", "B" it is (1,
            // "X"), pointing at "B".
            list.groups << qMakePair(int(list.names.size()), line.mid(groupTag.size()).trimmed());
        } else {
            list.names << line;
        }
    }
    *this = list;
}

void PsListFile::write(const QString &path) const
{
    if (keepAsIs)
        return;
    if (!writeTextLines(path, names))
        throw 2;
}

void padPsNameList(QStringList &names, int count)
{
    while (names.size() < count)
        names << kEmptyPsName;
}

} // namespace kub::ted::data
