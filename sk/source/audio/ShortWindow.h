#pragma once

#include "FileWindow.h"

class QTemporaryFile;

namespace kub::skpr::audio {

// 16-bit samples in a temporary file handed over by the caller.
class ShortWindow : public FileWindow<qint16>
{
public:
    explicit ShortWindow(QTemporaryFile *file);
};

} // namespace kub::skpr::audio
