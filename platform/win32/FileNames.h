#pragma once

// The file-name rules of Windows, which the program keeps on every system so that the files it
// writes and the names it accepts stay valid where the instrument's users live.

#include <QString>

// A name Windows accepts as a file name: an empty name becomes "_", reserved device names get a
// trailing "_", dot names and a leading dot become "_", and the characters *?|\/":>< become "_".
QString ToSafeFileName(const QString &name);
