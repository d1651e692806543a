#pragma once

#include <sk/source/midi/sysex/ParameterEncoder.h>

#include <QList>

namespace kub::skpr::sysex {

// Parameter values: a write to the instrument, or the instrument's reply to an IPR. Each value
// is a field of the parameter's bit width. A new encoder holds no value; it needs at least one.
class IPSEncoder final : public ParameterEncoder {
public:
    IPSEncoder(int category, int memType);

    // Copied and brought to four entries (0 appended, entries past the fourth dropped).
    void setBlocks(const BlockNumber &blocks) { setBlockList(blocks); }
    void setValues(const QVector<int> &values) { values_ = values; }
    void appendValue(int value) { values_.append(value); }

    // The header as sent: its length is the count of values - 1.
    ParameterHeader header() const { return headerWithLength(quint16(values_.size() - 1)); }
    const QVector<int> &values() const { return values_; }

    // At least one value, and at most IP_MESSAGE_MAX_LENGTH bytes with the F7.
    bool fits() const override;

protected:
    void writeBody(QByteArray &out) const override;

private:
    QVector<int> values_;
};

} // namespace kub::skpr::sysex
