#include <ted/gui/framework/widgets/GroupBoxPaintCache.h>

#include <QEvent>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace kub::ted::gui {

namespace {

// What QGroupBox paints with, for a box that cannot be checked (so never hovered nor pressed in
// its own sense).
QStyleOptionGroupBox optionOf(const QGroupBox *box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    option.state.setFlag(QStyle::State_MouseOver, false);
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    if (!option.palette.isBrushSet(box->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText))
        option.textColor = QColor(QRgb(box->style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, box)));
    if (!option.text.isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    return option;
}

qint64 bytesOf(const QPixmap &pixmap)
{
    return qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
}

} // namespace

GroupBoxPaintCache::GroupBoxPaintCache(QObject *parent) : QObject(parent) {}

GroupBoxPaintCache::~GroupBoxPaintCache()
{
    for (const Picture &picture : std::as_const(pictures_))
        bytesHeld_ -= bytesOf(picture.pixmap);
}

GroupBoxPaintCache *GroupBoxPaintCache::installOn(QWidget *root)
{
    auto *cache = new GroupBoxPaintCache(root);
    for (QGroupBox *box : root->findChildren<QGroupBox *>()) {
        box->installEventFilter(cache);
        connect(box, &QObject::destroyed, cache, [cache](QObject *gone) { cache->drop(gone); });
    }
    return cache;
}

const QPixmap *GroupBoxPaintCache::pictureOf(const QGroupBox *box)
{
    const QStyleOptionGroupBox option = optionOf(box);
    const Look look{box->size(), box->devicePixelRatioF(), option.text, int(option.state),
                    option.textColor.rgba(), int(option.features)};
    Picture &picture = pictures_[box];
    if (!(picture.look == look)) {
        // A new look is painted directly: a box whose title follows a key group or a value
        // would otherwise make a picture at every paint and use it never.
        bytesHeld_ -= bytesOf(picture.pixmap);
        picture = {QPixmap(), look};
        return nullptr;
    }
    if (picture.pixmap.isNull()) {
        const QSize pixels = look.size * look.ratio;
        if (bytesHeld_ + qint64(pixels.width()) * pixels.height() * 4 > budget_)
            return nullptr;
        QPixmap pixmap(pixels);
        pixmap.setDevicePixelRatio(look.ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // As a painter opened on the box itself starts.
        painter.setPen(box->palette().color(box->foregroundRole()));
        painter.setFont(box->font());
        painter.setLayoutDirection(box->layoutDirection());
        box->style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, box);
        painter.end();
        picture.pixmap = pixmap;
        bytesHeld_ += bytesOf(pixmap);
        ++picturesMade_;
    }
    return &picture.pixmap;
}

void GroupBoxPaintCache::drop(const QObject *box)
{
    const auto picture = pictures_.constFind(box);
    if (picture == pictures_.constEnd())
        return;
    bytesHeld_ -= bytesOf(picture->pixmap);
    pictures_.erase(picture);
}

bool GroupBoxPaintCache::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        auto *box = qobject_cast<QGroupBox *>(watched);
        // A checkable box paints its check box hovered and pressed, which this cache cannot
        // see: it paints itself. So does a tall box, mostly scrolled out of sight, whose picture
        // would hold megabytes.
        if (!box || box->isCheckable() || qint64(box->width()) * box->height() > kLargestPicturedArea)
            return false;
        const QPixmap *pixmap = pictureOf(box);
        if (!pixmap)
            return false;
        QPainter painter(box);
        painter.setClipRegion(static_cast<QPaintEvent *>(event)->region());
        painter.drawPixmap(0, 0, *pixmap);
        return true;
    }
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
    // A box hidden with its tab may not be seen again for long; its picture is made anew.
    case QEvent::Hide:
        drop(watched);
        break;
    default:
        break;
    }
    return false;
}

} // namespace kub::ted::gui
