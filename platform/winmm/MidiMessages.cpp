#include <platform/winmm/MidiMessages.h>

namespace platform::winmm {

namespace {

constexpr quint8 kSysexStart = 0xF0;
constexpr quint8 kSysexEnd = 0xF7;

bool isRealTime(quint8 b)
{
    return b >= 0xF8;
}

bool isUndefined(quint8 b)
{
    return b == 0xF4 || b == 0xF5 || b == 0xF9 || b == 0xFD;
}

// Data bytes after the status byte; -1 for the system-exclusive start.
int dataLength(quint8 status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    case 0xF0: break;
    default: return 2;
    }
    switch (status) {
    case kSysexStart: return -1;
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0; // F6, and the lone F7 that is dropped before
    }
}

} // namespace

QList<QByteArray> wholeMidiMessages(QByteArrayView buffer)
{
    QList<QByteArray> messages;
    QByteArray pending; // the message being read, its status byte first
    quint8 runningStatus = 0;
    auto closeSysex = [&] {
        if (!pending.isEmpty() && quint8(pending[0]) == kSysexStart)
            messages << pending + char(kSysexEnd);
        pending.clear();
    };
    for (const char c : buffer) {
        const auto b = quint8(c);
        if (isUndefined(b))
            continue;
        if (isRealTime(b)) {
            messages << QByteArray(1, c);
            continue;
        }
        if (b == kSysexEnd) {
            closeSysex();
            runningStatus = 0;
            continue;
        }
        if (b & 0x80) {
            closeSysex(); // any other cut-short message is dropped
            pending = QByteArray(1, c);
            runningStatus = b < 0xF0 ? b : 0;
        } else if (pending.isEmpty()) {
            if (!runningStatus)
                continue; // a stray data byte
            pending = QByteArray(1, char(runningStatus)) + c;
        } else {
            pending += c;
        }
        const int length = dataLength(quint8(pending[0]));
        if (length >= 0 && pending.size() == length + 1) {
            messages << pending;
            pending.clear();
        }
    }
    closeSysex();
    return messages;
}

} // namespace platform::winmm
