#include "AudioSizeText.h"

#include <QLocale>

namespace kub::skpr::gui {

QString audioSizeText(quint64 bytes)
{
    constexpr quint64 megabyte = 1024 * 1024;
    const quint64 megabytes = bytes == 0 ? 0 : qMax<quint64>(1, bytes / megabyte);
    return QLocale::system().toString(megabytes) + QStringLiteral(" MB");
}

} // namespace kub::skpr::gui
