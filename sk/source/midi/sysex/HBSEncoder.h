#pragma once

#include <sk/source/midi/sysex/Encoder.h>
#include <sk/source/midi/sysex/MessageFields.h>

namespace kub::skpr::sysex {

// One packet of bulk data: area, data length, the data packed 8-to-7, CRC-32.
class HBSEncoder final : public Encoder {
public:
    HBSEncoder(int category, int memType, quint16 number);

    // The unpacked data; at most 16383 bytes, the reach of the 14-bit length field.
    void setData(const QByteArray &data) { data_ = data; }

    const AreaBody &area() const { return area_; }
    const QByteArray &data() const { return data_; }

protected:
    void writeBody(QByteArray &out) const override;

private:
    AreaBody area_;
    QByteArray data_;
};

} // namespace kub::skpr::sysex
