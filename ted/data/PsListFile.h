#pragma once

// The name list of the stored parameter sets of one category and list kind, one name a line.
// A line beginning with "#" is a comment, a line of white space is blank, a line beginning with
// "$group " opens a group at the next name. A list with any of those is the user's own file and
// is never rewritten.

#include <QList>
#include <QPair>
#include <QStringList>

namespace kub::ted::data {

class PsListFile {
public:
    PsListFile() = default;
    explicit PsListFile(const QStringList &names) : names(names) {}

    // Throws int 1 when the file cannot be opened; the list is then left as it was.
    void read(const QString &path);
    // Nothing when keepAsIs; else writes the names, one a line. Throws int 2 when the file
    // cannot be written, leaving an existing file as it was.
    void write(const QString &path) const;

    // Whether a name comes back as the same name at the same line after write and read: not
    // blank, no "#" or "$group " at its start, no line end or carriage return in it.
    static bool canHold(const QString &name);

    QStringList names;
    bool keepAsIs = false;
    QList<QPair<int, QString>> groups; // (position of the group's first name, group name)
};

// The name of an empty slot.
inline const QString kEmptyPsName = QStringLiteral("//NA");

// Appends empty slots until names holds count names; a longer list stays as it is.
void padPsNameList(QStringList &names, int count);

} // namespace kub::ted::data
