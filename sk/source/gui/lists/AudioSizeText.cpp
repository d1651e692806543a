/*
 * Turns byte counts into the megabyte figures shown to the user, rounding down.
 */
#include <sk/source/gui/lists/AudioSizeText.h>

#include <QLocale>

namespace kub::skpr::gui {

quint64 audioMegabytes(quint64 bytes)
{
    constexpr quint64 megabyte = 1024 * 1024;
    // 3,000,000 bytes give 2, 500 bytes give 1, and only 0 gives 0.
    return bytes == 0 ? 0 : qMax<quint64>(1, bytes / megabyte);
}

QString audioSizeText(quint64 bytes)
{
    return QLocale::system().toString(audioMegabytes(bytes)) + QStringLiteral(" MB");
}

} // namespace kub::skpr::gui
