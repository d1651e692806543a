#pragma once

// A text file of FIR coefficient tables. Each table is a block of lines opened by a line holding
// "{" and closed by one holding "}"; a "//" comment on the line before "{" names it. A value line
// holds one hexadecimal word (an optional "0x") before its first ","; text after "//" is a comment.
// The file is Latin-1 and a NUL byte ends a line. A file is taken whole or not at all: every value
// must be a word of the table's bits and every block must hold exactly the table's words.

#include <QString>
#include <QStringList>

namespace kub::ted::gui {

struct FirTableFile {
    enum Result { Ok, ReadError, FormatError };

    Result result = Ok;
    // One per table in file order; an unnamed table is named by its number, counted from 1.
    QStringList names;
    // The value texts of all tables, table t from t * words on: upper-case hexadecimal digits
    // without a prefix, at most as many as a word has.
    QStringList values;
    // On FormatError: the line refused, with its number.
    QString errorLine;

    static FirTableFile read(const QString &path, int words, int wordBits);
};

} // namespace kub::ted::gui
