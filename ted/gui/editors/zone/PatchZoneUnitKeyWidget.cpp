#include <ted/gui/editors/zone/PatchZoneUnitKeyWidget.h>

#include <ted/gui/editors/zone/PatchZoneWidget.h>

#include <sk/source/ps/PsCatalog.h>
#include <ted/gui/framework/undo/ChangeAction.h>

#include <QMouseEvent>
#include <QPainter>

namespace kub::ted::gui {

namespace {

constexpr int kLastKey = 127;
// A handle reaches 5 pixels before and 6 after the bar's row and the end's x (12 x 12).
constexpr int kHandleBefore = 5;
constexpr int kHandleAfter = 6;
constexpr int kPenWidth = 8;
constexpr int kBarAlpha = 150;
const QColor kEnabledColor(70, 130, 180);
const QColor kDisabledColor(169, 169, 169);

} // namespace

PatchZoneUnitKeyWidget::PatchZoneUnitKeyWidget(PatchZoneWidget *zonePage, int whiteKeyWidth, int whiteKeyHeight,
                                               int blackKeyWidth, int blackKeyHeight, int keyboardType)
    : KeyboadWidget(zonePage, whiteKeyWidth, whiteKeyHeight, blackKeyWidth, blackKeyHeight, keyboardType),
      zonePage_(zonePage)
{
    // Moves without a button arrive, so the cursor can change over a handle.
    setMouseTracking(true);
}

void PatchZoneUnitKeyWidget::setupEditor()
{
    KeyboadWidget::setupEditor();
    for (int zone = 0; zone < kZones; ++zone) {
        lows_[zone] = 0;
        highs_[zone] = kLastKey;
    }
}

int PatchZoneUnitKeyWidget::category() const
{
    return skpr::sysex::PS::Patch;
}

void PatchZoneUnitKeyWidget::keyClicked(int key)
{
    setSelectedKey(key);
    update();
}

int PatchZoneUnitKeyWidget::barY(int zone) const
{
    return (zone + 1) * whiteKeyHeight / 5;
}

int PatchZoneUnitKeyWidget::endX(int key) const
{
    // A box without an item draws its end where key 0's lies; the keyboard itself knows no -1.
    bool black = false;
    const int x = keyRect(qMax(key, 0), &black);
    return x + (black ? blackKeyWidth : whiteKeyWidth) / 2;
}

bool PatchZoneUnitKeyWidget::withinHandleRows(int y, int zone) const
{
    return y >= barY(zone) - kHandleBefore && y <= barY(zone) + kHandleAfter;
}

bool PatchZoneUnitKeyWidget::onHandle(int x, int y, int zone, int key) const
{
    const int end = endX(key);
    return withinHandleRows(y, zone) && x >= end - kHandleBefore && x <= end + kHandleAfter;
}

void PatchZoneUnitKeyWidget::readZoneEnables()
{
    zonePage_->zoneEnables(enables_);
}

void PatchZoneUnitKeyWidget::readZoneRanges()
{
    zonePage_->zoneKeyRanges(lows_, highs_);
}

void PatchZoneUnitKeyWidget::writeZoneRange(int zone)
{
    zonePage_->setZoneKeyRange(lows_[zone], highs_[zone], zone);
}

void PatchZoneUnitKeyWidget::paintEvent(QPaintEvent *event)
{
    selectionDisplay = 0;
    KeyboadWidget::paintEvent(event);
    readZoneEnables();
    // While a drag runs, the ranges are not stale: the widget draws its own copy.
    if (rangesStale_) {
        readZoneRanges();
        rangesStale_ = false;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int zone = 0; zone < kZones; ++zone) {
        const QColor color = enables_[zone] ? kEnabledColor : kDisabledColor;
        QColor barColor = color;
        barColor.setAlpha(kBarAlpha);
        const QPen pointPen(color, kPenWidth);
        const QPen barPen(barColor, kPenWidth);
        const int y = barY(zone);
        const QPoint low(endX(lows_[zone]), y);
        const QPoint high(endX(highs_[zone]), y);
        painter.setPen(pointPen);
        painter.drawPoint(low);
        painter.drawPoint(high);
        // The translucent bar lies over the end points.
        painter.setPen(barPen);
        painter.drawLine(low, high);
    }
}

void PatchZoneUnitKeyWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    for (int zone = 0; zone < kZones; ++zone) {
        if (onHandle(pos.x(), pos.y(), zone, lows_[zone])) {
            draggedLow_ = zone;
            setCursor(Qt::ClosedHandCursor);
            setMouseTracking(false);
            pressX_ = pos.x();
        }
        if (onHandle(pos.x(), pos.y(), zone, highs_[zone])) {
            draggedHigh_ = zone;
            setCursor(Qt::ClosedHandCursor);
            setMouseTracking(false);
            pressX_ = pos.x();
        }
    }
}

void PatchZoneUnitKeyWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int x = pos.x();
    bool overHandle = false;
    for (int zone = 0; zone < kZones; ++zone) {
        if (withinHandleRows(pos.y(), zone)) {
            if (onHandle(x, pos.y(), zone, lows_[zone]) || onHandle(x, pos.y(), zone, highs_[zone])) {
                setCursor(Qt::OpenHandCursor);
                overHandle = true;
            }
        } else if (!overHandle) {
            setCursor(Qt::ArrowCursor);
        }
    }

    for (int zone = 0; zone < kZones; ++zone) {
        if (draggedLow_ == zone && draggedHigh_ == zone) {
            // Both ends held: the first move decides which one follows, unclamped this once.
            if (x < pressX_) {
                draggedHigh_ = -1;
                lows_[zone] = keyAt(x);
            } else if (x > pressX_) {
                draggedLow_ = -1;
                highs_[zone] = keyAt(x);
            } else {
                continue;
            }
        } else if (draggedLow_ == zone) {
            lows_[zone] = qMin(keyAt(x), highs_[zone]);
        } else if (draggedHigh_ == zone) {
            highs_[zone] = qMax(keyAt(x), lows_[zone]);
        } else {
            continue;
        }
        setCursor(Qt::ClosedHandCursor);
        update();
    }
}

void PatchZoneUnitKeyWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    // One change: the page may read the stage setting first, and the dragged end goes onto the
    // ranges then held, every other end as it is; refused, nothing is written and the bars show
    // the ranges held.
    const ChangeAction change;
    const bool refused = zonePage_->passChangeGate() == EditorWidgetBase::BeforeChange::Refused;
    readZoneRanges();
    for (int zone = 0; zone < kZones && !refused; ++zone) {
        if (draggedLow_ == zone) {
            lows_[zone] = qMin(keyAt(x), highs_[zone]);
            setCursor(Qt::ArrowCursor);
            writeZoneRange(zone);
        }
        if (draggedHigh_ == zone) {
            highs_[zone] = qMax(keyAt(x), lows_[zone]);
            setCursor(Qt::ArrowCursor);
            writeZoneRange(zone);
        }
    }
    draggedLow_ = draggedHigh_ = -1;
    pressX_ = -1;
    setMouseTracking(true);
    update();
}

} // namespace kub::ted::gui

#include "moc_PatchZoneUnitKeyWidget.cpp"
