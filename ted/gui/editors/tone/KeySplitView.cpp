#include <ted/gui/editors/tone/KeySplitView.h>

#include <QPainter>
#include <QRegion>

#include <cmath>

namespace kub::ted::gui {

namespace {

constexpr int kHighestKey = 127;
constexpr double kBlackKeyWidthRatio = 0.7;
constexpr double kBlackKeyHeightRatio = 0.6;
constexpr int kSplitAlpha = 128;
constexpr QColor kOutlineColor(0, 0, 1);

// Nearest integer, halves going up.
int nearest(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

// Lays the split's colour over its region as the rectangle (0, 0, w, h) drawn with the outline
// pen and clipped to the region would: translucent inside, the pen's colour on the widget's top
// row and left column. Filling the region's rectangles is many times faster than a clipped draw.
void KeySplitView::fillSplit(QPainter &painter, const QRegion &region, const QColor &color) const
{
    const QRect topRow(0, 0, width() + 1, 1);
    const QRect leftColumn(0, 0, 1, height() + 1);
    for (const QRect &rect : region) {
        painter.fillRect(rect, color);
        painter.fillRect(rect & topRow, kOutlineColor);
        painter.fillRect(rect & leftColumn, kOutlineColor);
    }
}

KeySplitView::KeySplitView(QWidget *parent) : QWidget(parent) {}

void KeySplitView::setHighKeys(const QList<int> &highKeys)
{
    splitHighKeys = highKeys;
}

const QList<QColor> &KeySplitView::splitColors()
{
    static const QList<QColor> colors = [] {
        QList<QColor> list;
        for (int i = 0; i < 16; ++i)
            list << QColor::fromHsv(static_cast<int>(22.5 * (i / 3) + 120 * i) % 360, 255, 255);
        return list;
    }();
    return colors;
}

int KeySplitView::whiteIndexInOctave(int key)
{
    static constexpr int kIndexes[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    return key < 0 ? -1 : kIndexes[key % 12];
}

int KeySplitView::blackIndexInOctave(int key)
{
    static constexpr int kIndexes[10] = {0, -1, 1, -1, -1, 2, -1, 3, -1, 4};
    const int pitch = key % 12;
    return pitch >= 1 && pitch <= 10 ? kIndexes[pitch - 1] : -1;
}

bool KeySplitView::isWhiteKey(int key)
{
    return key >= 0 && whiteIndexInOctave(key) != -1;
}

bool KeySplitView::isBlackKey(int key)
{
    return !isWhiteKey(key);
}

int KeySplitView::whiteKeyNumber(int key)
{
    return isWhiteKey(key) ? 7 * (key / 12) + whiteIndexInOctave(key) : -1;
}

int KeySplitView::blackKeyNumber(int key)
{
    const int index = blackIndexInOctave(key);
    return isBlackKey(key) && index != -1 ? 5 * (key / 12) + index : -1;
}

double KeySplitView::whiteKeyWidth() const
{
    return static_cast<double>(width()) / kWhiteKeyCount;
}

double KeySplitView::blackKeyWidth() const
{
    return whiteKeyWidth() * kBlackKeyWidthRatio;
}

QRect KeySplitView::keyRect(int key) const
{
    if (key < 0)
        return QRect();
    const double ww = whiteKeyWidth();
    if (isWhiteKey(key))
        return QRect(nearest(ww * whiteKeyNumber(key)), 0, nearest(ww), height());
    // A black key sits on the right edge of the white key below it.
    const QRect below = keyRect(key - 1);
    const double bw = blackKeyWidth();
    return QRect(below.right() - nearest(bw * 0.5) + 1, 0, nearest(bw), nearest(height() * kBlackKeyHeightRatio));
}

void KeySplitView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const double ww = whiteKeyWidth();
    const double bw = blackKeyWidth();

    painter.setPen(QPen(kOutlineColor));
    painter.setBrush(Qt::white);
    painter.fillRect(0, 0, w, h, Qt::white);
    painter.drawRect(0, 0, w - 1, h - 1);
    for (int i = 1; i < kWhiteKeyCount; ++i) {
        const int x = static_cast<int>(ww * i);
        painter.drawLine(x, 0, x, h);
        if (i % 7 != 0 && i % 7 != 3) // no black key at the B-C and E-F boundaries
            painter.drawRect(static_cast<int>(x - 0.5 * bw), 0, static_cast<int>(bw),
                             static_cast<int>(h * kBlackKeyHeightRatio) + 1);
    }

    int low = 0;
    int last = 0;
    for (int j = 0; j < splitHighKeys.size(); ++j) {
        const int high = splitHighKeys.at(j);
        if (high >= low) {
            // Keys above the highest lie right of the widget: they add nothing to the picture.
            QRegion region;
            for (int key = low; key <= qMin(high, kHighestKey); ++key)
                region += keyRect(key);
            // Cut the neighbouring black keys out of the split's outer white keys.
            if (low > 0 && isWhiteKey(low))
                region -= keyRect(low - 1);
            if (high != kHighestKey && isWhiteKey(high))
                region -= keyRect(high + 1);
            QColor color = splitColors().at(j % splitColors().size());
            color.setAlpha(kSplitAlpha);
            fillSplit(painter, region, color);
            last = high;
        }
        if (j == splitHighKeys.size() - 1 || last > kHighestKey - 1)
            break;
        // A split never starts below the lowest key, whatever the entry before it says.
        low = qMax(0, splitHighKeys.at(j) + 1);
    }
}

} // namespace kub::ted::gui

#include "moc_KeySplitView.cpp"
