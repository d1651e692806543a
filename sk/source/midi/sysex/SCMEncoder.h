#pragma once

// Messages whose body is one area: category, memory type, area number.

#include <sk/source/midi/sysex/Encoder.h>
#include <sk/source/midi/sysex/MessageFields.h>

namespace kub::skpr::sysex {

class SCMEncoder : public Encoder {
public:
    const AreaBody &area() const { return area_; }

protected:
    SCMEncoder(int command, int category, int memType, quint16 number);
    void writeBody(QByteArray &out) const override;

private:
    AreaBody area_;
};

// Request of an area's bulk data.
class HBREncoder final : public SCMEncoder {
public:
    HBREncoder(int category, int memType, quint16 number);
};

// Acknowledgement.
class ACKEncoder final : public SCMEncoder {
public:
    ACKEncoder(int category, int memType, quint16 number);
};

// Rejection / abort.
class RJCEncoder final : public SCMEncoder {
public:
    RJCEncoder(int category, int memType, quint16 number);
};

// End of one item's data.
class ESSEncoder final : public SCMEncoder {
public:
    ESSEncoder(int category, int memType, quint16 number);
};

// End of a series of bulk sessions.
class EBSEncoder final : public SCMEncoder {
public:
    EBSEncoder(int category, int memType, quint16 number);
};

} // namespace kub::skpr::sysex
