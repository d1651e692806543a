/*
 * Gives group boxes or tab widgets the look of a style sheet without setting a sheet on them. One
 * hidden sample widget carries the sheet; applyTo() installs this style on the real widgets, and
 * when Qt asks it to draw or measure one, the call goes to the sample's style with the sample in
 * the widget's place. Other widgets and elements fall through to the base style. Group box titles
 * get the sheet's weight in the box's own font, for measuring and drawing alike.
 */
#include <sk/source/gui/services/SheetLookStyle.h>

#include <sk/source/data/KeyboardInfo.h>

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabWidget>

namespace kub::skpr::gui {

namespace {

std::unique_ptr<QWidget> makeSample(SheetLookStyle::Kind kind)
{
    if (kind == SheetLookStyle::Kind::GroupBox)
        return std::make_unique<QGroupBox>();
    return std::make_unique<QTabWidget>();
}

// The title's width and height in the title's font, where the box measured it in its own.
QSize titleSizeIn(const QFont &font, const QFont &boxFont, const QString &title, const QSize &measured)
{
    const QFontMetrics titleMetrics(font);
    const QFontMetrics boxMetrics(boxFont);
    const auto width = [&title](const QFontMetrics &metrics) {
        return metrics.horizontalAdvance(title) + metrics.horizontalAdvance(QLatin1Char(' '));
    };
    // Adds only the difference between the fonts, so anything else in the measured size stays. A
    // title 54 by 16 in the box's font and 60 by 17 in the title's font turns 54 by 16 into 60 by
    // 17.
    return measured + QSize(width(titleMetrics) - width(boxMetrics), titleMetrics.height() - boxMetrics.height());
}

} // namespace

SheetLookStyle::SheetLookStyle(Kind kind, const QString &baseStyleKey, const QString &sheet, QObject *owner)
    : QProxyStyle(QStyleFactory::create(baseStyleKey)), kind_(kind), sample_(makeSample(kind))
{
    setParent(owner);
    // The sample draws through a base of its own: through this style's base, whose proxy is
    // this style, a sample's call would come back here.
    QStyle *sampleBase = QStyleFactory::create(baseStyleKey);
    // As a child object it is deleted after the member sample_, so the sample never outlives its
    // base style.
    sampleBase->setParent(this);
    sample_->setStyle(sampleBase);
    // Set after the style: Qt wraps the widget's present style in one that knows the sheet, and
    // sheetStyle() returns that wrapper.
    sample_->setStyleSheet(sheet);
    // Polishing resolves the sheet's font into the sample's font, from which titleFont() reads the
    // weight.
    sample_->ensurePolished();
}

SheetLookStyle::~SheetLookStyle() = default;

QList<QWidget *> SheetLookStyle::applyTo(QWidget *root)
{
    QList<QWidget *> styled;
    if (isOfKind(root))
        styled.append(root);
    // Covers the children present now; widgets added later need another call. The returned list
    // also holds those that had this style already.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (isOfKind(widget))
            styled.append(widget);
    }
    for (QWidget *widget : styled) {
        if (widget->style() != this)
            widget->setStyle(this);
    }
    return styled;
}

bool SheetLookStyle::isOfKind(const QWidget *widget) const
{
    // Qt may ask a style without naming a widget. The sample is left out so that its own calls are
    // not redirected to itself.
    if (!widget || widget == sample_.get())
        return false;
    return kind_ == Kind::GroupBox ? qobject_cast<const QGroupBox *>(widget) != nullptr
                                   : qobject_cast<const QTabWidget *>(widget) != nullptr;
}

QStyle *SheetLookStyle::sheetStyle() const
{
    return sample_->style();
}

QFont SheetLookStyle::titleFont(const QWidget *box) const
{
    QFont font = box->font();
    // Only the weight comes from the sheet; family and size stay the box's.
    font.setWeight(sample_->font().weight());
    return font;
}

QStyleOptionGroupBox SheetLookStyle::titledOption(const QStyleOptionGroupBox &option, const QWidget *box) const
{
    QStyleOptionGroupBox titled(option);
    // The title's place is worked out from the option's metrics, so they must belong to the font
    // it is drawn in.
    titled.fontMetrics = QFontMetrics(titleFont(box));
    return titled;
}

void SheetLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    // The sample goes along because the sheet's rules are looked up by widget, and the real widget
    // has no sheet.
    if (element == PE_FrameTabWidget && isOfKind(widget))
        return sheetStyle()->drawPrimitive(element, option, painter, sample_.get());
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SheetLookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box || !isOfKind(widget))
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const QStyleOptionGroupBox titled = titledOption(*box, widget);
    painter->save();
    // The title is drawn in the painter's font; save and restore keep the change from whatever is
    // painted next.
    painter->setFont(titleFont(widget));
    sheetStyle()->drawComplexControl(control, &titled, painter, sample_.get());
    painter->restore();
}

QRect SheetLookStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                     SubControl subControl, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box || !isOfKind(widget))
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    // The same adjusted option as in drawing, so the rectangles reported to the box match what is
    // painted.
    const QStyleOptionGroupBox titled = titledOption(*box, widget);
    return sheetStyle()->subControlRect(control, &titled, subControl, sample_.get());
}

QRect SheetLookStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    // Only the parts that the sheet can move for these two kinds are redirected; the rest keep the
    // base style's geometry.
    switch (element) {
    case SE_TabWidgetTabBar:
    case SE_TabWidgetTabPane:
    case SE_TabWidgetTabContents:
    case SE_TabWidgetLeftCorner:
    case SE_TabWidgetRightCorner:
    case SE_GroupBoxLayoutItem:
        if (isOfKind(widget))
            return sheetStyle()->subElementRect(element, option, sample_.get());
        break;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QSize SheetLookStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                       const QWidget *widget) const
{
    if (!isOfKind(widget) || (type != CT_GroupBox && type != CT_TabWidget))
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    QSize measured = contentsSize;
    // The box measured its title in its own font; without this correction a bolder title could be
    // cut off. Tab widgets pass their size on unchanged.
    if (const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option); box && type == CT_GroupBox)
        measured = titleSizeIn(titleFont(widget), widget->font(), box->text, contentsSize);
    return sheetStyle()->sizeFromContents(type, option, measured, sample_.get());
}

SheetLookStyle *modelGroupBoxLook()
{
    // Built once, at the first call, from the application style and keyboard model of that moment;
    // later changes to either do not alter it. Both must therefore be set before the first call.
    static SheetLookStyle *look =
        new SheetLookStyle(SheetLookStyle::Kind::GroupBox, QApplication::style()->name(),
                           data::currentKeyboardInfo->buttonStyleSheet(QStringLiteral("QGroupBox")), qApp);
    return look;
}

} // namespace kub::skpr::gui
