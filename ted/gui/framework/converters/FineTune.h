#pragma once

// The 10-bit fine tune of the stage setting and mixer (0..1023, centre 512) and the cents a dial
// shows for it (-99..+99), through two constant tables. Arguments outside a table are taken as its
// nearest end.

#include <QtGlobal>

namespace kub::ted::gui {

int FineTuneValueToCent(int value);
int CentToFineTuneValue(int cent);

} // namespace kub::ted::gui
