#pragma once

// The frame every message to and from the instrument shares:
// F0 7D 17 02 7F <command> <body> F7.

#include <QtGlobal>

namespace kub::skpr::sysex {

// Command numbers (byte 5). 2, 3, 6, 7 and 12 are not used.
namespace Command {
enum T : int {
    IPR = 0,  // request of parameter values
    IPS = 1,  // parameter values: a write, or the reply to an IPR
    HBR = 4,  // request of an area's bulk data
    HBS = 5,  // one packet of bulk data
    SBS = 8,  // start of a bulk session
    EXI = 9,  // exit; also the keep-alive of a waiting session
    ACK = 10, // acknowledgement
    RJC = 11, // rejection / abort
    ESS = 13, // end of one item's data
    EBS = 14, // end of a series of bulk sessions
    ERR = 15, // error report
};
} // namespace Command

// The header before the command number; receivers verify only its first four bytes.
inline constexpr char kFramePrefix[] = {char(0xF0), 0x7D, 0x17, 0x02, 0x7F};
inline constexpr qsizetype kCheckedPrefixLength = 4;
inline constexpr char kSysexEnd = char(0xF7);
inline constexpr qsizetype kCommandOffset = 5;
inline constexpr qsizetype kBodyOffset = 6;

} // namespace kub::skpr::sysex
