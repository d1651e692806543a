/*
 * Translates between the two states of a switch and two value texts, 0 for off and 1 for on.
 * setItemList() supplies the texts, which are empty until then, and labels the sides with them. A
 * state change is reported as the matching text.
 */
#include <ted/gui/framework/controls/EditorPartsSwitchButton.h>

#include <sk/source/base/CheckedConnect.h>

#include <QStringList>

namespace kub::ted::gui {

EditorPartsSwitchButton::EditorPartsSwitchButton(QWidget *parent) : StandardGuiSwitchButton(parent)
{
    kub::checkedConnect(this, SIGNAL(stateChanged(int)), this, SLOT(emitPsDataChangeRequired(int)));
}

void EditorPartsSwitchButton::emitPsDataChangeRequired(QString value)
{
    emit psDataChangeRequired(value);
    lastValue = value;
}

void EditorPartsSwitchButton::emitPsDataChangeRequired(int state)
{
    // A state other than 0 and 1 reports nothing.
    if (state == 0)
        emitPsDataChangeRequired(offValueText);
    else if (state == 1)
        emitPsDataChangeRequired(onValueText);
}

void EditorPartsSwitchButton::setValue(const QString &value)
{
    // With equal texts for both sides the switch goes to 0, and so it does for a text that matches
    // neither.
    setState(value == onValueText && value != offValueText ? 1 : 0);
}

QWidget *EditorPartsSwitchButton::widget()
{
    return this;
}

void EditorPartsSwitchButton::setItemList(const QStringList &items)
{
    offValueText = items.value(0);
    onValueText = items.value(1);
    setTexts(offValueText, onValueText);
}

QString EditorPartsSwitchButton::valueString() const
{
    return state() == 1 ? onValueText : offValueText;
}

void EditorPartsSwitchButton::setParameterAttrib(const PsParameterAttrib *) {}

int EditorPartsSwitchButton::valueDistance(const QString &from, const QString &to) const
{
    // Texts other than the two count as the off text.
    const bool fromOn = from == onValueText;
    const bool toOn = to == onValueText;
    // Off to on is 1 and on to off is -1, the same direction as in steppedValue().
    return fromOn == toOn ? 0 : (toOn ? 1 : -1);
}

QString EditorPartsSwitchButton::steppedValue(const QString &value, int steps) const
{
    // The step count beyond its sign doesn't matter: 1 and 5 both end at the on text. Zero steps
    // return even an unknown text unchanged.
    if (steps > 0)
        return onValueText;
    if (steps < 0)
        return offValueText;
    return value;
}

} // namespace kub::ted::gui

#include "moc_EditorPartsSwitchButton.cpp"
