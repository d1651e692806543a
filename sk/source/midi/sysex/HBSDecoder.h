#pragma once

#include <sk/source/midi/sysex/Decoder.h>
#include <sk/source/midi/sysex/MessageFields.h>

namespace kub::skpr::sysex {

// One packet of bulk data. The command number is not examined: the bulk session hands over only
// messages it has found to be HBS.
class HBSDecoder final : public Decoder {
public:
    const QByteArray &data() const { return data_; }
    const AreaBody &area() const { return area_; }

protected:
    // At least 18 bytes and a matching CRC-32 (msg_error CrcMismatch otherwise).
    void checkKind(const QByteArray &message) override;
    void parseBody(const QByteArray &message) override;

private:
    AreaBody area_;
    QByteArray data_;
};

} // namespace kub::skpr::sysex
