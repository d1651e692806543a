#pragma once

// A 16-bit signed cent shown on a fader or dial that centres on an offset (256), and back.
// The cent dial functions are the same conversion around the same centre.

#include <QtGlobal>

namespace kub::ted::gui {

class CentConverter
{
public:
    int offset() const { return offset_; }
    // The stored value read as a signed 16-bit number plus the offset, kept in 32 bits.
    qint64 toFaderValue(int value) const;
    // The fader value minus the offset, cut to 16 bits.
    qint64 toPsValue(qint64 fader) const;

private:
    int offset_ = 256;
};

qint64 CentToDialValue(int value);
qint64 DialValueToCent(qint64 dial);

} // namespace kub::ted::gui
