#pragma once

// Draws one kind of widget (group boxes or tab widgets) as a style sheet draws it, for the widgets
// given this style one by one, while their children keep the plain style.
//
// A style sheet set on a page styles every widget below it through Qt's style-sheet style, which
// polishes each of them, caches rules for each and gives each its sheet's font: on the parameter
// edit pages thousands of widgets, to draw the frames of a few hundred boxes and panes. Here one
// hidden sample widget of the kind carries the sheet, and its style answers for the frame, the
// title, the pane and their geometry, so the look comes from the same sheet, drawn the same way.

#include <QList>
#include <QProxyStyle>
#include <QString>

#include <memory>

class QFont;
class QStyleOptionGroupBox;

namespace kub::skpr::gui {

class SheetLookStyle : public QProxyStyle
{
public:
    enum class Kind { GroupBox, TabWidget };

    // Draws on a new style of baseStyleKey (the style the widgets had); sheet is as it would be
    // set on an ancestor of the widgets. The style is a child of owner.
    SheetLookStyle(Kind kind, const QString &baseStyleKey, const QString &sheet, QObject *owner);
    ~SheetLookStyle() override;

    // Gives this style to root and to every widget of the kind in its tree; returns those widgets.
    QList<QWidget *> applyTo(QWidget *root);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget = nullptr) const override;

private:
    bool isOfKind(const QWidget *widget) const;
    QStyle *sheetStyle() const;
    // The sheet's rule may give a group box a font of its own (bold) for its title; the box's
    // children keep theirs, so the box itself keeps its font and the title is measured and
    // drawn in this one.
    QFont titleFont(const QWidget *box) const;
    // The box's option, measuring its title in the title's font.
    QStyleOptionGroupBox titledOption(const QStyleOptionGroupBox &option, const QWidget *box) const;

    Kind kind_;
    std::unique_ptr<QWidget> sample_;
};

// The look the current model gives the group boxes of its editors, one style for the program.
SheetLookStyle *modelGroupBoxLook();

} // namespace kub::skpr::gui
