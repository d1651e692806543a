#pragma once

#include "FileWindow.h"

namespace kub::skpr::audio {

// A working array of doubles in a temporary file of its own.
class DoubleWindow : public FileWindow<double>
{
public:
    DoubleWindow();
    // Opens the temporary file and gives it n elements; false when either fails.
    bool setLength(qint64 elements);
};

} // namespace kub::skpr::audio
