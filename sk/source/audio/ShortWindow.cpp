/*
 * Fixes FileWindow's second argument to true for 16-bit temporary-file windows.
 */
#include "ShortWindow.h"

#include <QTemporaryFile>

namespace kub::skpr::audio {

ShortWindow::ShortWindow(QTemporaryFile *file) : FileWindow<qint16>(file, true) {}

} // namespace kub::skpr::audio
