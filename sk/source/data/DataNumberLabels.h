#pragma once

// The tone groups of the melody category and the short labels with which views and transfer
// titles show a data number ("PNO:P:05", "DRM:U:23", "3-7").

#include <QString>

namespace kub::skpr::data {

// The group (0 to 5) of a melody user number; -1 for any other number.
int ToneGroupOfNumber(int number);
// "Piano", "EPiano", "Organ", "Strings", "Guitar", "Various", "Unknown" for -1, else empty.
QString ToneGroupName(int group);
// memoryType is 0 Preset or 1 User; numbers are printed as they are, from 0.
QString dataNumberLabel(int categoryId, int memoryType, int number);

} // namespace kub::skpr::data
