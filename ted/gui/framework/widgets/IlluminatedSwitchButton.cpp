/*
 * Keeps an on/off state and the look that goes with it. A press runs toggle, which goes through
 * setState: the state is stored, the palette or style sheet is put on, and both signals are sent.
 * The colour setters take the same path when their colour belongs to the current state, so they
 * send the signals too.
 */
#include <ted/gui/framework/widgets/IlluminatedSwitchButton.h>

#include <sk/source/base/CheckedConnect.h>

#include <QStyle>
#include <QStyleFactory>

#include <utility>

namespace kub {

IlluminatedSwitchButton::IlluminatedSwitchButton(QWidget *parent) : IlluminatedSwitchButton(parent, true) {}

IlluminatedSwitchButton::IlluminatedSwitchButton(QWidget *parent, bool styleSheetLook)
    : QToolButton(parent), styleSheetMode(styleSheetLook)
{
    setPalette(QPalette());
    // Each button carries a style of its own, so a style sheet on one never reaches another.
    QStyle *ownStyle = QStyleFactory::create(QStringLiteral("Fusion"));
    // setStyle does not take ownership, so the button is made the parent and the style is deleted
    // with it.
    ownStyle->setParent(this);
    setStyle(ownStyle);
    offPalette = palette();
    setOnColor(QColor(0, 255, 255));
    // Puts on the first look; setOnColor above did not, as the state is still off. A subclass's
    // override is not reached from a constructor, which the class name makes plain.
    IlluminatedSwitchButton::setState(false);
    kub::checkedConnect(this, SIGNAL(pressed()), this, SLOT(toggle()));
}

QString IlluminatedSwitchButton::offStyleSheet()
{
    static const QString sheet = QStringLiteral(
        "QToolButton {     border: 1px solid gray;     border-radius: 1px;     background-color: #C8D5FF;     "
        "color: black;}QToolButton::hover {     border: 1px solid gray;     border-radius: 1px;     "
        "background-color: #D8E5FF;     color: black;     font: bold;}");
    return sheet;
}

QString IlluminatedSwitchButton::litStyleSheet() const
{
    // Built anew at each call because onColor can change, unlike the fixed unlit sheet. The inner
    // texts fill rgb(): cyan gives "0, 255, 255"; the hover colour is a lighter one.
    return QStringLiteral("QToolButton {     border: 1px solid gray;     border-radius: 1px;     background-color: "
                          "rgb(%1);     color: black;}QToolButton::hover {     border: 1px solid gray;     "
                          "border-radius: 1px;     background-color: rgb(%2);     color: black;     font: bold;}")
        .arg(QStringLiteral("%1, %2, %3").arg(onColor.red()).arg(onColor.green()).arg(onColor.blue()),
             QStringLiteral("%1, %2, %3")
                 .arg(onColor.lighter(110).red())
                 .arg(onColor.lighter(110).green())
                 .arg(onColor.lighter(110).blue()));
}

void IlluminatedSwitchButton::setState(bool state)
{
    // Stored before the look changes: whoever reacts to the new look (a palette change) and asks
    // for the state must hear the new one, or the look and the state part ways.
    const bool previous = storeState(state);
    // Off is lit when inverted: state false with inverted true gives lit, true with true gives
    // unlit.
    const bool lit = state != inverted;
    if (styleSheetMode)
        setStyleSheet(lit ? litStyleSheet() : offStyleSheet());
    else
        setPalette(lit ? onPalette : offPalette);
    reportState(state, previous);
}

bool IlluminatedSwitchButton::storeState(bool state)
{
    return std::exchange(switchState, state);
}

void IlluminatedSwitchButton::reportState(bool state, bool previous)
{
    // Sent for an unchanged state as well; a receiver that wants only real changes compares the
    // new state with the previous one in the second signal.
    emit stateChanged(state);
    emit stateChanged(this, previous);
}

void IlluminatedSwitchButton::toggle()
{
    // setState is virtual, so a subclass's override also handles presses.
    setState(!switchState);
}

void IlluminatedSwitchButton::setStyleSheetMode(bool on)
{
    // The look of the new mode is put on by the next setState.
    styleSheetMode = on;
    if (!on)
        setStyleSheet(QString());
}

void IlluminatedSwitchButton::setOnColor(const QColor &color)
{
    onColor = color;
    onPalette = QPalette(color);
    if (switchState)
        setState(true);
}

void IlluminatedSwitchButton::setOffColor(const QColor &color)
{
    // Seen in palette mode only: the unlit style sheet has a fixed colour of its own.
    offPalette = QPalette(color);
    if (!switchState)
        setState(false);
}

void IlluminatedSwitchButton::setInverted(bool on)
{
    inverted = on;
}

} // namespace kub

#include "moc_IlluminatedSwitchButton.cpp"
