/*
 * Makes a scaled copy of a pixmap with one uniform opacity, working on a QImage because the alpha
 * channel is replaced there.
 */
#include <sk/source/gui/TranslucentPixmap.h>

#include <QColor>
#include <QImage>

namespace kub::skpr::gui {

QPixmap scaledTranslucentPixmap(const QPixmap &source, double scale, double opacity)
{
    // The fraction is cut off, so an opacity of 0.5 gives 127. Opacity has to lie within 0 to 1,
    // as the grey built from it below takes channels of 0 to 255.
    const int alpha = int(opacity * 255);
    const QPixmap scaled = source.scaled(int(source.width() * scale), int(source.height() * scale),
                                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Without its own alpha, which setAlphaChannel would multiply with the new one.
    QImage image = scaled.toImage().convertToFormat(QImage::Format_RGB32);
    QImage alphaChannel(image.size(), QImage::Format_Grayscale8);
    alphaChannel.fill(QColor(alpha, alpha, alpha));
    image.setAlphaChannel(alphaChannel);
    return QPixmap::fromImage(image);
}

} // namespace kub::skpr::gui
