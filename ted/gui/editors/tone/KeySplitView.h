#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

namespace kub::ted::gui {

// A passive picture of the 128 MIDI keys as a piano keyboard across the whole width, with the
// key range of each wave split laid over it in its own translucent colour. The splits are given
// by their high keys in split order; each split starts one key above the previous entry.
class KeySplitView : public QWidget
{
    Q_OBJECT

public:
    // Number of white keys over the 128 keys: 10 octaves of 7 and 5 more.
    static constexpr int kWhiteKeyCount = 75;

    explicit KeySplitView(QWidget *parent = nullptr);

    // Replaces the high keys of the splits; the caller repaints.
    void setHighKeys(const QList<int> &highKeys);
    QList<int> highKeys() const { return splitHighKeys; }

    // The split colours: 16 hues at full saturation and value, colour i for split i.
    static const QList<QColor> &splitColors();

    static int whiteIndexInOctave(int key);
    static int blackIndexInOctave(int key);
    static bool isWhiteKey(int key);
    static bool isBlackKey(int key);
    static int whiteKeyNumber(int key);
    static int blackKeyNumber(int key);

    double whiteKeyWidth() const;
    double blackKeyWidth() const;
    // The rectangle of a key from the current size; empty for keys below 0, right of the
    // widget for keys above 127.
    QRect keyRect(int key) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> splitHighKeys;
};

} // namespace kub::ted::gui
