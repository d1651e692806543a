#pragma once

#include <QStringList>

namespace kub::ted::data {

// The 128 MIDI note names, index = note number: "C -1", "C#-1", ... "C  4", ... "G  9".
QStringList noteNames();

} // namespace kub::ted::data
