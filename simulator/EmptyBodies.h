#pragma once

// What a clear writes into an area of a category whose data are no parameter structure
// (arpeggio, phrase, song): the body of the model's empty data file. A structure's empty data
// are its defaults, which the instrument knows from the placement.

#include <QByteArray>

namespace platform::instrument {

// Empty for a category without such a file. The files are read once, on first use.
QByteArray emptyBody(int category);

} // namespace platform::instrument
