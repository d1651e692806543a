#pragma once

namespace kub::skpr::sysex {

// What a decoder throws, by value, for a message it does not accept.
class msg_error {
public:
    enum Code : int {
        Malformed = 1,   // header, command, trailer, length, or a reply that answers no request
        CrcMismatch = 2, // the checksum of a bulk packet
    };

    explicit msg_error(int code) : code_(code) {}

    int code() const { return code_; }

private:
    int code_;
};

} // namespace kub::skpr::sysex
