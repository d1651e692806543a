#pragma once

#include <sk/source/midi/sysex/Decoder.h>
#include <sk/source/midi/sysex/MessageFields.h>

#include <QList>

namespace kub::skpr::sysex {

// Parameter values from the instrument, either the reply to a kept IPR or, with no request
// kept, any well-formed IPS (the simulated instrument decodes the system's writes with it).
class IPSDecoder final : public Decoder {
public:
    // Keeps the first 24 bytes of the IPR that was sent: only a reply that repeats category,
    // memory type, area, blocks, parameter id, index and count is accepted from then on.
    void setRequest(const QByteArray &ipr);
    void clearRequest() { request_.clear(); }

    const QVector<int> &values() const { return values_; }
    // The decoded header; its length is the count of values - 1.
    const ParameterHeader &header() const { return header_; }

protected:
    void checkKind(const QByteArray &message) override;
    void parseBody(const QByteArray &message) override;

private:
    QByteArray request_;
    ParameterHeader header_;
    QVector<int> values_;
};

} // namespace kub::skpr::sysex
