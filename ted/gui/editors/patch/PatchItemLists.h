#pragma once

#include <QStringList>

namespace kub::ted::gui {

// The decimal numbers "0" to count - 1, as the stage setting's number lists offer them.
QStringList decimalItems(int count);

} // namespace kub::ted::gui
