#pragma once

// The system's icons for file types, as the file manager shows them. They come from the widget
// style, so they live with the views rather than with the files.

#include <QIcon>
#include <QString>

namespace kub::skpr::gui {

// The system's icon for files with this suffix (without dot, compared exactly); looked up once
// per suffix. GUI thread.
QIcon FileTypeIcon(const QString &suffix);
QIcon MidiFileIcon();
QIcon WaveFileIcon();

} // namespace kub::skpr::gui
