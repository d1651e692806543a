#pragma once

namespace kub::skpr::midi {

// Called by an input port, on its receiving thread, right after it has queued a message.
class IMidiInHandler {
public:
    virtual ~IMidiInHandler() = default;
    virtual void handleMidiIn() = 0;
};

} // namespace kub::skpr::midi
