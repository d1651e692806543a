#pragma once

// What a clear writes into an area of a category whose data is no parameter structure (arpeggio,
// phrase, song): the body of the model's empty data file. A parameter structure's is its defaults.

#include <QByteArray>
#include <QHash>

namespace platform::instrument {

class EmptyBodies {
public:
    // Reads the empty files; on the thread that creates the instrument, before it answers anything.
    EmptyBodies();

    // Empty for a category that has no such file.
    QByteArray body(int category) const { return bodies_.value(category); }

private:
    QHash<int, QByteArray> bodies_;
};

} // namespace platform::instrument
