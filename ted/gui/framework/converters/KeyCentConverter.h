#pragma once

// The 16-bit key-and-cent pitch (a signed 7-bit semitone above 9 bits of 1/512 semitone) shown on
// two faders: the key fader holds the semitone + 64, the cent fader the cent + 512. A cent above
// half a semitone is shown as the next semitone with a negative cent.

#include <QtGlobal>

namespace kub::ted::gui {

class KeyCentConverter
{
public:
    void toKeyAndCent(quint32 value, qint64 &key, qint64 &cent) const;
    // Pairs below semitone -64 give the lowest pitch (0x8000), pairs above +63 semitones and
    // 511/512 the highest (0x7FFF): the 7-bit field would otherwise wrap to the other end.
    qint64 fromKeyAndCent(qint64 key, qint64 cent) const;

    static int keyMaximum() { return 63; }
    static int keyMinimum() { return -64; }
    // Bits of the cent field below the semitone.
    int centBits() const { return centBits_; }

private:
    int centBits_ = 9;
};

} // namespace kub::ted::gui
