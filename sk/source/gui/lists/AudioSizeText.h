#pragma once

#include <QString>
#include <QtGlobal>

namespace kub::skpr::gui {

// Whole megabytes of audio; a non-zero size below one megabyte counts as 1.
quint64 audioMegabytes(quint64 bytes);

// The size of audio as the card and wave lists show it: whole megabytes in the system locale,
// followed by " MB"; a non-zero size below one megabyte shows 1.
QString audioSizeText(quint64 bytes);

} // namespace kub::skpr::gui
