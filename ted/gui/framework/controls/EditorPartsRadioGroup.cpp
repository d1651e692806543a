/*
 * Sends each currentChanged() of the radio group on as a change of the parameter, with the item's
 * text as value. Distance and stepping work on item positions, so the order given to setItemList()
 * is the order of the values.
 */
#include <ted/gui/framework/controls/EditorPartsRadioGroup.h>

#include <sk/source/base/CheckedConnect.h>

#include <QVariant>

#include <algorithm>

namespace kub::ted::gui {

EditorPartsRadioGroup::EditorPartsRadioGroup(QWidget *parent) : RadioGroup(parent)
{
    kub::checkedConnect(this, SIGNAL(currentChanged(QString)), this, SLOT(emitPsDataChangeRequired(QString)));
}

void EditorPartsRadioGroup::setValue(const QString &value)
{
    setCurrentText(value);
}

void EditorPartsRadioGroup::setValue(const QVariant &value)
{
    const int before = currentIndex();
    if (isIntegerVariant(value))
        setCurrentIndex(value.toInt());
    else if (value.typeId() == QMetaType::QString)
        setCurrentText(value.toString());
    // Sent by hand only when the index stayed, as a change is left to the group's own signal. A
    // variant that is neither number nor text also ends here and reports the text shown.
    if (currentIndex() == before)
        emit currentChanged(currentText());
}

QWidget *EditorPartsRadioGroup::widget()
{
    return this;
}

void EditorPartsRadioGroup::setItemList(const QStringList &items)
{
    clear();
    addItems(items);
}

QString EditorPartsRadioGroup::valueString() const
{
    return currentText();
}

void EditorPartsRadioGroup::setParameterAttrib(const PsParameterAttrib *)
{
}

int EditorPartsRadioGroup::valueDistance(const QString &from, const QString &to) const
{
    const int i = indexOf(from);
    const int j = indexOf(to);
    // Signed: with items A, B, C, from A to C is 2 and from C to A is -2. An unknown text gives 0.
    return i < 0 || j < 0 ? 0 : j - i;
}

QString EditorPartsRadioGroup::steppedValue(const QString &value, int steps) const
{
    const int i = indexOf(value);
    if (i < 0)
        return value;
    // Added in 64 bits so that a large step count can't overflow before the clamp. With three
    // items, index 1 and 5 steps give 6, clamped to 2.
    return itemText(int(std::clamp<qint64>(qint64(i) + steps, 0, count() - 1)));
}

void EditorPartsRadioGroup::emitPsDataChangeRequired(QString text)
{
    emit psDataChangeRequired(text);
    lastValue = text;
}

} // namespace kub::ted::gui

#include "moc_EditorPartsRadioGroup.cpp"
