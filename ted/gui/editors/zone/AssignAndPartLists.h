#pragma once

// Two constant lists the stage-setting editors share, each built on its first use (from any
// thread) and kept until the process ends; callers get copies they may extend.

#include <QList>
#include <QStringList>

namespace kub::ted::gui {

// The control change names offered as assign targets: style 1 "CC00:Bank MSB" to "CC97:" (98
// entries), style 2 "CC000:Bank MSB" to "CC101:RPN MSB" with unnamed numbers as "CC 12:" (102
// entries); any other style none.
QStringList controlChangeNames(int style);

// The part parameters the zone units and the mixer's part units mirror to each other: volume,
// pan, fine tune, coarse tune, resonance on/off and resonance return level.
QList<int> part1234ParameterIds();

} // namespace kub::ted::gui
