/*
 * Draws the tuning curves over the full key range, aligned with the key strip. The strip supplies
 * the key sizes and positions; the key unit supplies the span, the selected key and the values at
 * each paint. The sizes must be taken before anything is measured or drawn, so the constructor
 * already does it and setupEditor repeats it.
 */
#include <ted/gui/editors/envelope/StretchTuneGraphWidget.h>

#include <ted/gui/editors/envelope/AbstractStretchTuneEditorWidget.h>
#include <ted/gui/editors/envelope/StretchTuneKeyUnitWidget.h>
#include <ted/gui/editors/envelope/StretchTuneKeyWidget.h>

#include <QPainter>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {
// Matches the strip's default keys: 52 white keys of 16 pixels make 832, and twice the height of
// 60 makes 120.
constexpr QSize graphSize(832, 120);
constexpr int whiteKeyCount = 52;
constexpr int centreValue = 512;
} // namespace

StretchTuneGraphWidget::StretchTuneGraphWidget(StretchTuneKeyUnitWidget *unit, StretchTuneKeyWidget *keyWidget)
    : EditorWidgetBase(unit), unit(unit), keyWidget(keyWidget)
{
    resize(graphSize);
    setMinimumSize(graphSize);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    takeKeySizes();
}

int StretchTuneGraphWidget::category() const
{
    return PS::StretchTune;
}

void StretchTuneGraphWidget::setupEditor()
{
    takeKeySizes();
}

QSize StretchTuneGraphWidget::sizeHint() const
{
    return minimumSizeHint();
}

QSize StretchTuneGraphWidget::minimumSizeHint() const
{
    return {graphWidth, graphHeight};
}

void StretchTuneGraphWidget::takeKeySizes()
{
    // Width and height are derived from the strip's keys, so the graph's points stay above the
    // keys if their sizes change.
    keyWidget->keySizes(&whiteKeyWidth, &whiteKeyHeight, &blackKeyWidth, &blackKeyHeight);
    graphHeight = 2 * whiteKeyHeight;
    graphWidth = whiteKeyCount * whiteKeyWidth;
}

int StretchTuneGraphWidget::keyX(int key) const
{
    bool black = false;
    const int left = keyWidget->keyRect(key, &black);
    // A black key 10 wide with its left edge at 11 gives 16, the boundary between two white keys
    // of width 16.
    return left + (black ? blackKeyWidth / 2 : whiteKeyWidth / 2);
}

int StretchTuneGraphWidget::valueY(int value, int span, int height)
{
    // With span 100 and height 120, value 512 gives 50 * 120 / 100 = 60 and value 537 gives 25 *
    // 120 / 100 = 30, so higher values lie further up. Multiplying before dividing keeps the
    // integer precision. The span must not be 0.
    return (span / 2 - value + centreValue) * height / span;
}

void StretchTuneGraphWidget::paintEvent(QPaintEvent *)
{
    const int height = graphHeight;
    const int span = unit->rangeSpan();
    const int selected = unit->currentKey();
    const QPen gridPen(Qt::gray, 2, Qt::DotLine);
    const QPen otherPen(Qt::gray, 2);
    const QPen currentPen(Qt::green, 2);
    const QPen markerPen(Qt::red, 8);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(0, 0, graphWidth, height, Qt::white);

    // One line under every key's point: the 52 white-key centres and the 36 boundaries that
    // carry a black key.
    painter.setPen(gridPen);
    for (int key = 0; key < AbstractStretchTuneEditorWidget::KeyCount; ++key)
        painter.drawLine(keyX(key), 0, keyX(key), height);

    QPoint current;
    QPoint other;
    for (int key = 0; key < AbstractStretchTuneEditorWidget::KeyCount; ++key) {
        // Both start at 0, so the second is defined even when a page fills in just one.
        int values[2] = {0, 0};
        const int edited = unit->keyTuneValues(key, values);
        const int x = keyX(key);
        // An answer of 1 makes the second value the edited one. Any other answer takes the first,
        // including -1, which means that there is no other curve to draw.
        const QPoint currentPoint(x, valueY(values[edited == 1 ? 1 : 0], span, height));
        const QPoint otherPoint(x, valueY(values[edited == 1 ? 0 : 1], span, height));
        // The other layer's segment lies under the edited one's.
        if (key > 0) {
            // The first key has no predecessor, so 88 points give 87 segments.
            if (edited != -1) {
                painter.setPen(otherPen);
                painter.drawLine(other, otherPoint);
            }
            painter.setPen(currentPen);
            painter.drawLine(current, currentPoint);
        }
        current = currentPoint;
        other = otherPoint;
        if (key == selected) {
            painter.setPen(markerPen);
            painter.drawPoint(currentPoint);
        }
    }
}

} // namespace kub::ted::gui

#include "moc_StretchTuneGraphWidget.cpp"
