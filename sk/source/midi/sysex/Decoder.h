#pragma once

#include <QByteArray>

namespace kub::skpr::sysex {

// Base of every decoder of received messages. A decoder checks the whole message before it
// takes out any field; on msg_error its result fields keep what the last accepted message gave
// and are not to be used. Plain value objects.
class Decoder {
public:
    virtual ~Decoder() = 0;

    // Checks header, kind and trailer, then takes out the body; throws msg_error.
    void decode(const QByteArray &message);

    // The command number (byte 5); msg_error Malformed for fewer than 6 bytes.
    static int commandOf(const QByteArray &message);

protected:
    Decoder() = default;
    Decoder(const Decoder &) = default;
    Decoder &operator=(const Decoder &) = default;

    // At least 5 bytes beginning F0 7D 17 02.
    static void checkHeader(const QByteArray &message);
    virtual void checkKind(const QByteArray &message) = 0;
    // The last byte is F7.
    static void checkTrailer(const QByteArray &message);
    virtual void parseBody(const QByteArray &message) = 0;
};

} // namespace kub::skpr::sysex
