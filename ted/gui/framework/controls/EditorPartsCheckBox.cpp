/*
 * Couples a check box to the text of an on/off parameter. A state change, whether from a click or
 * from a setter, arrives through stateChanged at the int slot, is turned into "1" or "0" and
 * leaves as psDataChangeRequired. The setters and the distance read texts through the same helper,
 * so they agree on what counts as off.
 */
#include <ted/gui/framework/controls/EditorPartsCheckBox.h>

#include <sk/source/base/CheckedConnect.h>

namespace kub::ted::gui {

EditorPartsCheckBox::EditorPartsCheckBox(QWidget *parent) : QCheckBox(parent)
{
    kub::checkedConnect(this, SIGNAL(stateChanged(int)), this, SLOT(emitPsDataChangeRequired(int)));
}

const QStringList &EditorPartsCheckBox::offTexts()
{
    static const QStringList texts{QString(""),        QStringLiteral("false"), QStringLiteral("x"),
                                   QStringLiteral("0"), QStringLiteral("no"),    QStringLiteral("ng"),
                                   QStringLiteral("unchecked")};
    return texts;
}

Qt::CheckState EditorPartsCheckBox::checkStateFromText(const QString &text)
{
    // The whole text must match an entry: "No" and "FALSE" read as off, while "yes" and "2" read
    // as on.
    return offTexts().contains(text.toLower()) ? Qt::Unchecked : Qt::Checked;
}

QString EditorPartsCheckBox::textFromCheckState(int state)
{
    return state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
}

void EditorPartsCheckBox::setValue(const QString &value)
{
    // Reports only if the state really changes, because Qt stays silent otherwise; the QVariant
    // overload makes up for that.
    setCheckState(checkStateFromText(value));
}

void EditorPartsCheckBox::setValue(const QVariant &value)
{
    // Remembered so that the end of the method can tell whether Qt has already emitted
    // stateChanged.
    const Qt::CheckState before = checkState();
    if (isIntegerVariant(value)) {
        // A number that is no check state shows checked, so it must not report "0" as Qt's own
        // emission of the raw number would.
        const qlonglong n = value.toLongLong();
        // Integers are taken as Qt check states, not as parameter texts: 0 is unchecked, 2 is
        // checked, and 7 becomes checked and reports "1". The integer 1 means partially checked
        // and reports "0", although the text "1" reads as checked.
        setCheckState(n == Qt::Unchecked ? Qt::Unchecked : n == Qt::PartiallyChecked ? Qt::PartiallyChecked
                                                                                     : Qt::Checked);
    } else if (value.typeId() == QMetaType::Bool) {
        setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
    } else if (value.typeId() == QMetaType::QString) {
        setValue(value.toString());
    }
    // Also reached by a variant of another type, which leaves the state alone and reports it once
    // more.
    if (checkState() == before)
        emit stateChanged(checkState());
}

QWidget *EditorPartsCheckBox::widget()
{
    return this;
}

void EditorPartsCheckBox::setItemList(const QStringList &)
{
}

QString EditorPartsCheckBox::valueString() const
{
    return textFromCheckState(checkState());
}

void EditorPartsCheckBox::setParameterAttrib(const PsParameterAttrib *)
{
}

int EditorPartsCheckBox::valueDistance(const QString &from, const QString &to) const
{
    const bool fromOn = checkStateFromText(from) == Qt::Checked;
    const bool toOn = checkStateFromText(to) == Qt::Checked;
    // Off to on is 1, on to off is -1, and two texts of the same meaning, such as "no" and "0",
    // are 0 apart.
    return fromOn == toOn ? 0 : toOn ? 1 : -1;
}

QString EditorPartsCheckBox::steppedValue(const QString &value, int steps) const
{
    // Only the sign counts: five steps up give "1" just as one does.
    if (steps > 0)
        return QStringLiteral("1");
    if (steps < 0)
        return QStringLiteral("0");
    return value;
}

void EditorPartsCheckBox::emitPsDataChangeRequired(QString value)
{
    // Emitted before lastValue is updated, so receivers connected directly run while it still
    // holds the earlier value.
    emit psDataChangeRequired(value);
    lastValue = value;
}

void EditorPartsCheckBox::emitPsDataChangeRequired(int state)
{
    emitPsDataChangeRequired(textFromCheckState(state));
}

} // namespace kub::ted::gui

#include "moc_EditorPartsCheckBox.cpp"
