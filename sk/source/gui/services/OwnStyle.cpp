/*
 * Makes a separate Fusion style object per call; QWidget::setStyle takes no ownership, so the
 * parent set here frees it.
 */
#include <sk/source/gui/services/OwnStyle.h>

#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace kub::skpr::gui {

QStyle *setOwnFusionStyle(QWidget *widget, QObject *owner)
{
    QStyle *style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style)
        return nullptr;
    style->setParent(owner);
    widget->setStyle(style);
    return style;
}

} // namespace kub::skpr::gui
