#pragma once

#include <QByteArray>

namespace kub::skpr::sysex {

// Base of every outgoing message: construct, set the fields, encode. Plain value objects.
class Encoder {
public:
    // Longest IPS, F7 included; an IPR may ask only for what makes its reply at most 47 bytes.
    static constexpr int IP_MESSAGE_MAX_LENGTH = 48;

    virtual ~Encoder() = 0;

    // Appends F0 7D 17 02 7F, the command number, the body and F7 to out, which is empty on
    // entry. A message that breaks its size limit (fits() false) is a caller's error: it asserts
    // in debug builds and leaves out untouched in release builds, so nothing over-long is sent.
    void encode(QByteArray &out) const;
    QByteArray encode() const;

    int command() const { return command_; }

    // Whether the message keeps its size limit; only the parameter messages have one.
    virtual bool fits() const;

protected:
    explicit Encoder(int command) : command_(command) {}
    Encoder(const Encoder &) = default;
    Encoder &operator=(const Encoder &) = default;

    // Appends the body; out holds the message from its first byte up to the command number.
    virtual void writeBody(QByteArray &out) const;

private:
    int command_;
};

} // namespace kub::skpr::sysex
