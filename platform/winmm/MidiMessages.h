#pragma once

// The ALSA sequencer carries events, not bytes: its encoder keeps the state of a message it has
// not seen the end of, and RtMidi stops a buffer at the first piece it cannot encode, holding back
// what it had encoded before. So a buffer goes to it as whole messages only. Internal to the layer.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace platform::winmm {

// The messages of buffer in order: channel messages (with running status inside the buffer
// spelt out), system messages, real-time bytes (also those inside a system-exclusive message) and
// system-exclusive messages, one with no F7 closed by one. Stray data bytes, a channel or system
// message cut short by the next status byte or the end, a lone F7 and the undefined status bytes
// (F4, F5, F9, FD) are left out.
QList<QByteArray> wholeMidiMessages(QByteArrayView buffer);

} // namespace platform::winmm
