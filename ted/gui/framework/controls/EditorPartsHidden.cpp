/*
 * Holds a text for a part that is never drawn by its own code. Setting a value only stores it,
 * while setData() stores it and then reports it through psDataChangeRequired. Stepping leaves a
 * text unchanged.
 */
#include <ted/gui/framework/controls/EditorPartsHidden.h>

#include <QVariant>

namespace kub::ted::gui {

EditorPartsHidden::EditorPartsHidden(QWidget *parent) : QWidget(parent)
{
    hide();
}

void EditorPartsHidden::setData(QString s)
{
    // Stored before the report, so a slot that reads valueString() during the signal gets the new
    // text.
    setValue(s);
    emitPsDataChangeRequired(s);
}

void EditorPartsHidden::setValue(const QString &value)
{
    data = value;
}

void EditorPartsHidden::setValue(const QVariant &value)
{
    setValue(value.toString());
}

QWidget *EditorPartsHidden::widget()
{
    return this;
}

void EditorPartsHidden::setItemList(const QStringList &)
{
}

QString EditorPartsHidden::valueString() const
{
    return data;
}

void EditorPartsHidden::setParameterAttrib(const PsParameterAttrib *)
{
}

int EditorPartsHidden::valueDistance(const QString &, const QString &) const
{
    return 0;
}

QString EditorPartsHidden::steppedValue(const QString &value, int) const
{
    return value;
}

void EditorPartsHidden::emitPsDataChangeRequired(QString text)
{
    emit psDataChangeRequired(text);
    lastValue = text;
}

} // namespace kub::ted::gui

#include "moc_EditorPartsHidden.cpp"
