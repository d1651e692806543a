#pragma once

// Paints group boxes from a picture of their last look. Under the model's style sheet a group
// box (rounded corners, borders of unequal width, a gradient) costs more to paint than all the
// controls inside it, and an editor page that retargets every unit at once repaints dozens of
// them with unchanged looks. A look (size, title, state) is painted directly the first time and
// from a picture from its second paint on; a changed style, palette or font drops the picture.
// Checkable and very large boxes always paint themselves. The pictures are bounded: a box that
// hides (with its tab or page) lets its picture go, and all caches together hold at most
// kPictureBudget bytes; a box beyond that paints itself.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class QGroupBox;
class QWidget;

namespace kub::ted::gui {

class GroupBoxPaintCache : public QObject
{
public:
    // Boxes larger than this (in pixels) paint themselves.
    static constexpr qint64 kLargestPicturedArea = 200'000;
    // What the pictures of every cache may hold together, in bytes.
    static constexpr qint64 kPictureBudget = 12 * 1024 * 1024;

    // Caches every group box below root that exists now; the cache is a child of root.
    static GroupBoxPaintCache *installOn(QWidget *root);
    ~GroupBoxPaintCache() override;

    // How many pictures were made, for tests.
    int picturesMade() const { return picturesMade_; }
    // The bytes the pictures of every cache hold now, for tests.
    static qint64 bytesHeld() { return bytesHeld_; }
    // Lowers the budget (below kPictureBudget only), for tests; 0 restores it.
    static void setBudgetForTests(qint64 bytes) { budget_ = bytes > 0 ? bytes : kPictureBudget; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit GroupBoxPaintCache(QObject *parent);

    struct Look {
        QSize size;
        qreal ratio = 0;
        QString title;
        int state = -1; // the style option's: enabled, focus, active window, …
        QRgb titleColor = 0;
        int features = 0;
        bool operator==(const Look &) const = default;
    };
    struct Picture {
        QPixmap pixmap; // made at the second paint of the same look
        Look look;
    };

    // The picture of the box's look, or nullptr when the box is to paint itself this time.
    const QPixmap *pictureOf(const QGroupBox *box);
    void drop(const QObject *box);

    QHash<const QObject *, Picture> pictures_;
    int picturesMade_ = 0;
    static inline qint64 bytesHeld_ = 0;
    static inline qint64 budget_ = kPictureBudget;
};

} // namespace kub::ted::gui
