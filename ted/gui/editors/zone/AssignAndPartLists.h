#pragma once

// Constant lists the stage-setting editors share, each built on its first use (from any
// thread) and kept until the process ends; callers get copies they may extend.

#include <QList>
#include <QStringList>

#include <optional>

namespace kub::ted::gui {

// The control change names offered as assign targets: style 1 "CC00:Bank MSB" to "CC97:" (98
// entries), style 2 "CC000:Bank MSB" to "CC101:RPN MSB" with unnamed numbers as "CC 12:" (102
// entries); any other style none.
QStringList controlChangeNames(int style);

// The part parameters the zone units and the mixer's part units mirror to each other: volume,
// pan, fine tune, coarse tune, resonance on/off and resonance return level.
QList<int> part1234ParameterIds();

// The part's effect send (PATCH_PART_*_SEND) that a zone tone's system effect send
// (TONE_TONE_SYS_FX_SEND_*_SEND) stands for, and the other way round; none for any other id.
std::optional<uint> partSendOfToneSend(uint toneSendId);
std::optional<uint> toneSendOfPartSend(uint partSendId);

} // namespace kub::ted::gui
