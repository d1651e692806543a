/*
 * Draws a keyboard from fixed key sizes and converts between key indexes and pixel positions. One
 * layout table per keyboard type drives both the painting and the hit tests, so they agree on
 * where a key lies. The constructor stores the sizes and the type, and setupEditor must then set
 * the white-key count, since size, painting and hit tests depend on it. A mouse press goes through
 * keyAtPoint to the virtual keyClicked, which by default stores the key that paintEvent
 * highlights.
 */
#include <ted/gui/editors/zone/KeyboadWidget.h>

#include "ui_KeyboadWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace kub::ted::gui {

namespace {

// One keyboard layout. A group of twelve keys covers seven white keys; step s of a group lies on
// white slot whiteSlot[s]; black steps sit on the boundary after their slot.
struct KeyLayout {
    // Steps count semitones from the group's first key, slots count its white keys from 0. The
    // four arrays describe the same twelve keys in both directions and must be changed together.
    int whiteSlot[12];
    bool black[12];
    int blackStepAfterSlot[7]; // -1: no black key after this slot
    int whiteStepOfSlot[7];
    int keyCount;
};

// Type 1: A to G sharp, 88 keys from A0.
constexpr KeyLayout pianoLayout{{0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6},
                                {false, true, false, false, true, false, true, false, false, true, false, true},
                                {1, -1, 4, 6, -1, 9, 11},
                                {0, 2, 3, 5, 7, 8, 10},
                                88};
// Type 2: C to B, the 128 MIDI notes from C-1.
constexpr KeyLayout midiLayout{{0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6},
                               {false, true, false, true, false, false, true, false, true, false, true, false},
                               {1, 3, -1, 6, 8, 10, -1},
                               {0, 2, 4, 5, 7, 9, 11},
                               128};

// Seven full groups give 49 white keys and the remaining four keys add three: 52. For type 2, ten
// groups give 70 and the remaining eight keys add five: 75.
constexpr int pianoWhiteKeys = 52;
constexpr int midiWhiteKeys = 75;

const KeyLayout *layoutOf(int keyboardType)
{
    // The constructor's default type 0 has no layout. The white-key count then stays 0, the size
    // hint is empty and nothing is drawn.
    switch (keyboardType) {
    case 1:
        return &pianoLayout;
    case 2:
        return &midiLayout;
    default:
        return nullptr;
    }
}

} // namespace

KeyboadWidget::KeyboadWidget(EditorWidgetBase *parent, int whiteKeyWidth, int whiteKeyHeight, int blackKeyWidth,
                             int blackKeyHeight, int keyboardType)
    : EditorWidgetBase(parent), ui(new Ui::KeyboadWidget), editor(parent), whiteKeyWidth(whiteKeyWidth),
      whiteKeyHeight(whiteKeyHeight), blackKeyWidth(blackKeyWidth), blackKeyHeight(blackKeyHeight),
      keyboardType(keyboardType)
{
    ui->setupUi(this);
}

KeyboadWidget::~KeyboadWidget()
{
    delete ui;
}

void KeyboadWidget::setupEditor()
{
    selectionDisplay = 1;
    if (keyboardType == 1)
        whiteKeyCount = pianoWhiteKeys;
    else if (keyboardType == 2)
        whiteKeyCount = midiWhiteKeys;
}

void KeyboadWidget::keyClicked(int key)
{
    setSelectedKey(key);
}

void KeyboadWidget::setSelectedKey(int key)
{
    selectedKey_ = key;
}

QSize KeyboadWidget::sizeHint() const
{
    return minimumSizeHint();
}

QSize KeyboadWidget::minimumSizeHint() const
{
    // Zero before setupEditor or for a type without a layout. Type 1 with white keys 16 by 60
    // gives 832 by 60.
    return whiteKeyCount > 0 ? QSize(whiteKeyWidth * whiteKeyCount, whiteKeyHeight) : QSize(0, 0);
}

int KeyboadWidget::keyRect(int key, bool *isBlack) const
{
    *isBlack = false;
    const KeyLayout *layout = layoutOf(keyboardType);
    if (!layout || key < 0 || key >= layout->keyCount)
        return -1;
    const int step = key % 12;
    // A black key takes the index of the white key to its left and is centred on that key's right
    // edge. With widths 16 and 10 in type 1, key 1 has white index 0 and starts at 16 - 5 = 11,
    // while key 39 is white, has index 23 and starts at 368.
    const int whiteIndex = 7 * (key / 12) + layout->whiteSlot[step];
    *isBlack = layout->black[step];
    return *isBlack ? (whiteIndex + 1) * whiteKeyWidth - blackKeyWidth / 2 : whiteIndex * whiteKeyWidth;
}

int KeyboadWidget::blackKeyAfter(int whiteIndex) const
{
    const KeyLayout *layout = layoutOf(keyboardType);
    // No black key follows the last white key.
    if (!layout || whiteIndex < 0 || whiteIndex >= whiteKeyCount - 1)
        return -1;
    const int step = layout->blackStepAfterSlot[whiteIndex % 7];
    return step < 0 ? -1 : 12 * (whiteIndex / 7) + step;
}

int KeyboadWidget::whiteKey(int whiteIndex) const
{
    const KeyLayout *layout = layoutOf(keyboardType);
    // The index is not checked, so callers must pass one from 0 to whiteKeyCount - 1. In type 1,
    // index 51 gives 12 * 7 + 3 = 87, the last key.
    return layout ? 12 * (whiteIndex / 7) + layout->whiteStepOfSlot[whiteIndex % 7] : -1;
}

int KeyboadWidget::lastKey() const
{
    const KeyLayout *layout = layoutOf(keyboardType);
    return layout ? layout->keyCount - 1 : -1;
}

int KeyboadWidget::keyAtPoint(int x, int y) const
{
    // Also turns away every point while the white-key count is 0, before anything is divided by
    // the key width.
    if (!layoutOf(keyboardType) || y < 0 || y >= whiteKeyHeight || x < 0 || x >= whiteKeyWidth * whiteKeyCount)
        return -1;
    const int half = blackKeyWidth / 2;
    if (y < blackKeyHeight) {
        // [B - w/2, B + w/2) around the boundary B after white key j.
        const int j = (x + half) / whiteKeyWidth - 1;
        const int boundary = (j + 1) * whiteKeyWidth;
        const int black = blackKeyAfter(j);
        if (black >= 0 && x >= boundary - half && x < boundary + half)
            return black;
    }
    return whiteKey(x / whiteKeyWidth);
}

int KeyboadWidget::keyAt(int x) const
{
    if (!layoutOf(keyboardType))
        return -1;
    const int halfWhite = whiteKeyWidth / 2;
    const int halfBlack = blackKeyWidth / 2;
    // The two end tests come first so that positions dragged beyond either edge still yield a key
    // and the division at the end gets an x inside the keyboard.
    if (x <= halfWhite)
        return 0;
    if (x >= whiteKeyWidth * whiteKeyCount - halfWhite)
        return lastKey();
    for (int j = 0; j < whiteKeyCount - 1; ++j) {
        const int boundary = (j + 1) * whiteKeyWidth;
        // Open on the left, unlike keyAtPoint: with widths 16 and 10 the black key at boundary 16
        // takes 12 to 21 here, but 11 to 20 for a press.
        if (x > boundary - halfBlack && x <= boundary + halfBlack) {
            const int black = blackKeyAfter(j);
            if (black >= 0)
                return black;
        }
    }
    // Subtracting one puts a position exactly on a boundary with the white key to its left: x = 32
    // at width 16 gives index 1.
    return whiteKey((x - 1) / whiteKeyWidth);
}

void KeyboadWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    bool selectedBlack = false;
    const int selectedX = keyRect(selectedKey_, &selectedBlack);
    // A selected key outside the layout, such as -1, makes keyRect return -1 and so shows no
    // highlight.
    const bool highlight = selectionDisplay != 0 && selectedX >= 0;

    for (int x = 0; x < whiteKeyWidth * whiteKeyCount; x += whiteKeyWidth)
        painter.drawRect(x, 0, whiteKeyWidth, whiteKeyHeight);
    // A highlighted white key is drawn before the black keys, which then cover part of it.
    if (highlight && !selectedBlack) {
        painter.setBrush(QColor(255, 255, 0));
        painter.drawRect(selectedX, 0, whiteKeyWidth, whiteKeyHeight);
    }

    painter.setBrush(Qt::black);
    // x is the left edge of a black key centred on the boundary after white key j, so j and x must
    // advance together, also across boundaries that have no black key.
    for (int j = 0, x = whiteKeyWidth - blackKeyWidth / 2; x < (whiteKeyCount - 1) * whiteKeyWidth;
         ++j, x += whiteKeyWidth) {
        if (blackKeyAfter(j) >= 0)
            painter.drawRect(x, 0, blackKeyWidth, blackKeyHeight);
    }
    // Painted after the black keys, otherwise the black rectangle would cover the highlight.
    if (highlight && selectedBlack) {
        painter.setBrush(QColor(255, 255, 0));
        painter.drawRect(selectedX, 0, blackKeyWidth, blackKeyHeight);
    }
}

void KeyboadWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int key = keyAtPoint(pos.x(), pos.y());
    // A press outside the keys leaves the selection as it is. keyClicked is virtual, so a subclass
    // can react without replacing the hit test.
    if (key >= 0)
        keyClicked(key);
}

} // namespace kub::ted::gui

#include "moc_KeyboadWidget.cpp"
