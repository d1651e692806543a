#pragma once

// The file-name rules of Windows, which the program keeps on every system so that the files it
// writes and the names it accepts stay valid where the instrument's users live.

#include <QString>

// A name Windows accepts as a file name: an empty name becomes "_", reserved device names get a
// trailing "_", dot names and a leading dot become "_", and the characters *?|\/":>< and the
// control characters (below 0x20, 0x7F, and the bidirectional controls U+061C, U+200E, U+200F,
// U+202A to U+202E and U+2066 to U+2069) become "_".
QString ToSafeFileName(const QString &name);

// A plain file name that stays in the folder it is joined to: not empty, not "." or "..", no
// separator, no ":" (Qt takes a leading one as a resource path, Windows one inside a name as a
// stream or a drive) and no control character, bidirectional ones included (the system ends a
// name at a NUL; a line end or a carriage return breaks the text lists that hold names; a
// direction override shows the name other than it is). Every name from outside the program
// passes this before it becomes a path.
bool IsPlainFileName(const QString &name);

// The longest file name, in bytes of the local encoding, that a save can write: the system's 255
// less what a save adds for its temporary file (".XXXXXX") beside the target.
inline constexpr int kMaxSavedFileNameBytes = 255 - 7;
// The length of a file name as the system counts it.
int FileNameBytes(const QString &name);
// baseName shortened by whole characters so that baseName + tail (a "(n)" and the suffix, which
// stay whole) fits in kMaxSavedFileNameBytes.
QString FitFileBaseName(const QString &baseName, const QString &tail);
