#include <sk/source/gui/services/WindowPlacement.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kub::skpr::gui {

namespace {

// One side of a frame fitted into the area from low to high (edges inclusive): its new low edge
// and length.
struct Span {
    qint64 low;
    qint64 length;
};

Span fitted(qint64 low, qint64 length, qint64 areaLow, qint64 areaHigh)
{
    length = std::clamp<qint64>(length, 1, areaHigh - areaLow + 1);
    const qint64 high = low + length - 1;
    if (areaHigh < high)
        low += areaHigh - high;
    return {std::max(low, areaLow), length};
}

} // namespace

void centerOnPrimaryScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QRect fittedWindowGeometry(const QRect &geometry, const QMargins &frame, const QRect &available)
{
    // QRect keeps the edges; its width and height, computed from them in int, may overflow.
    const qint64 width = qint64(geometry.right()) - geometry.left() + 1;
    const qint64 height = qint64(geometry.bottom()) - geometry.top() + 1;
    const Span x = fitted(qint64(geometry.left()) - frame.left(), width + frame.left() + frame.right(),
                          available.left(), available.right());
    const Span y = fitted(qint64(geometry.top()) - frame.top(), height + frame.top() + frame.bottom(),
                          available.top(), available.bottom());
    // Inside the area now, so within int.
    return QRect(int(x.low + frame.left()), int(y.low + frame.top()),
                 int(std::max<qint64>(x.length - frame.left() - frame.right(), 1)),
                 int(std::max<qint64>(y.length - frame.top() - frame.bottom(), 1)));
}

} // namespace kub::skpr::gui
