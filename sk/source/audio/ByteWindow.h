#pragma once

#include <sk/source/audio/FileWindow.h>

namespace kub::skpr::audio {

// The bytes of a file that the caller opened and keeps.
class ByteWindow : public FileWindow<char>
{
public:
    explicit ByteWindow(QIODevice *device) : FileWindow<char>(device) {}
};

} // namespace kub::skpr::audio
