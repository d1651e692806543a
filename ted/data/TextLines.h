#pragma once

// Line-based text files in the local 8-bit encoding: read with LF or CR LF line ends, written
// whole or not at all.

#include <QMap>
#include <QStringList>

#include <optional>

namespace kub::ted::data {

// Every line of the file, empty lines included, without line ends; nothing when the file
// cannot be opened.
std::optional<QStringList> readTextLines(const QString &path);

// The parameter-set text format: key and value of every line made of exactly two fields split
// by a tab (other lines are skipped), a later line of a key replacing an earlier one; nothing
// when the file cannot be opened.
std::optional<QMap<QString, QString>> readKeyValueLines(const QString &path);

// Writes each line followed by a line end through a temporary file beside the target, which
// replaces the target only once everything is written; creates missing folders. A failure
// leaves an existing file as it was and returns false.
bool writeTextLines(const QString &path, const QStringList &lines);

} // namespace kub::ted::data
