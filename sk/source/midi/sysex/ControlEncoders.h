#pragma once

// The bulk session's small control messages.

#include <sk/source/midi/sysex/Encoder.h>

namespace kub::skpr::sysex {

// Start of a bulk session; the session uses modes 3 and 2.
class SBSEncoder final : public Encoder {
public:
    explicit SBSEncoder(int mode);
    int mode() const { return mode_; }

protected:
    void writeBody(QByteArray &out) const override;

private:
    int mode_;
};

// Error report: 0 for a missing reply, otherwise the msg_error code of a refused message.
class ERREncoder final : public Encoder {
public:
    explicit ERREncoder(int errorNumber);
    int errorNumber() const { return errorNumber_; }

protected:
    void writeBody(QByteArray &out) const override;

private:
    int errorNumber_;
};

// Exit: closes a bulk exchange; also the keep-alive of a waiting session. No body.
class EXIEncoder final : public Encoder {
public:
    EXIEncoder();
};

} // namespace kub::skpr::sysex
