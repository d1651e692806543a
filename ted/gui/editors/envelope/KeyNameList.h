#pragma once

#include <QStringList>

namespace kub::ted::gui {

// The names of the 88 piano keys, "A  0", "Bb 0", "B  0", "C  1", … "C  8": a copy of one
// process-wide list, built on first use from any thread.
QStringList KeyNameList();

} // namespace kub::ted::gui
