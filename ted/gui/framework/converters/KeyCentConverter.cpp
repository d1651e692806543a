#include <ted/gui/framework/converters/KeyCentConverter.h>

namespace kub::ted::gui {

void KeyCentConverter::toKeyAndCent(quint32 value, qint64 &key, qint64 &cent) const
{
    const qint64 full = qint64(1) << centBits_;
    const qint64 half = full / 2;
    qint64 k = (value & 0xFFFF) >> centBits_;
    qint64 c = value & (full - 1);
    if (c > half) {
        // The highest semitone has no next one to carry into.
        if (k == 63) {
            key = 127;
            cent = c + full;
            return;
        }
        k += 1;
        c -= full;
    } else if (k == 64) {
        // Semitone -64 is shown as -63 with a negative cent, so the key fader keeps to 1..127.
        k = 65;
        c -= full;
    }
    key = k <= 63 ? k + 64 : k - 64;
    cent = c + full;
}

qint64 KeyCentConverter::fromKeyAndCent(qint64 key, qint64 cent) const
{
    const qint64 full = qint64(1) << centBits_;
    qint64 semitone = key - 64;
    qint64 c = cent - full;
    if (c < 0) {
        semitone -= 1;
        c = cent;
    }
    if (semitone < keyMinimum())
        return qint64(keyMinimum() & 0x7F) << centBits_;
    if (semitone > keyMaximum())
        return (qint64(keyMaximum()) << centBits_) | (full - 1);
    return ((semitone & 0x7F) << centBits_) | (c & (full - 1));
}

} // namespace kub::ted::gui
