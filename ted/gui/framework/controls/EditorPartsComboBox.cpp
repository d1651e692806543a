/*
 * Ties a combo box's current item to the text of an enumerated parameter. Index changes made by
 * the user, by a setter or by a refill all reach the int slot and leave as the current item's
 * text. Text lookups share exactIndexOf, and only setValueFromString falls back on reading the
 * text as an index. Because a refill clears the box first, one setItemList call can send several
 * reports.
 */
#include <ted/gui/framework/controls/EditorPartsComboBox.h>

#include <sk/source/base/CheckedConnect.h>

#include <QDebug>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace kub::ted::gui {

EditorPartsComboBox::EditorPartsComboBox(QWidget *parent) : QComboBox(parent)
{
    kub::checkedConnect(this, SIGNAL(currentIndexChanged(int)), this, SLOT(emitPsDataChangeRequired(int)));
    // A style of its own, so the boxes look alike whatever style the page has.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        // QWidget::setStyle does not take ownership, so the box is made the style's parent to have
        // it deleted along with the box.
        style->setParent(this);
        setStyle(style);
    }
}

int EditorPartsComboBox::exactIndexOf(const QString &text) const
{
    // MatchFixedString alone ignores case; the second flag makes "Hall" and "hall" different
    // items. The result is -1 when nothing matches.
    return findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

void EditorPartsComboBox::setValueFromString(const QString &text)
{
    if (text.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    const QString trimmed = text.trimmed();
    // Item texts win over indexes: in a list of "1", "2", "3", the text "2" selects the item at
    // index 1, not the one at index 2.
    if (const int i = exactIndexOf(trimmed); i >= 0) {
        setCurrentIndex(i);
        return;
    }
    bool isNumber = false;
    const int n = trimmed.toInt(&isNumber, 10);
    if (isNumber && n < count()) {
        setCurrentIndex(n);
        return;
    }
    qDebug("throw from EditorPartsComboBox::setValueFromString");
    throw trimmed;
}

void EditorPartsComboBox::setValue(const QString &value)
{
    setValueFromString(value);
}

void EditorPartsComboBox::setValue(const QVariant &value)
{
    const int before = currentIndex();
    // An integer is an index straight away, so 3 selects the fourth item even if another item
    // reads "3"; only a string goes through the text lookup.
    if (isIntegerVariant(value))
        setCurrentIndex(value.toInt());
    else if (value.typeId() == QMetaType::QString)
        setValue(value.toString());
    // QComboBox emits nothing when the index stays the same, so the report is sent by hand.
    if (currentIndex() == before)
        emit currentIndexChanged(currentIndex());
}

QWidget *EditorPartsComboBox::widget()
{
    return this;
}

void EditorPartsComboBox::setItemList(const QStringList &items)
{
    // Both must be read before replaceItems, which clears the box.
    const int oldIndex = currentIndex();
    const QString oldText = currentText();
    QStringList trimmed;
    trimmed.reserve(items.size());
    for (const QString &item : items)
        trimmed << item.trimmed();
    replaceItems(trimmed);
    // The old position is tried first because texts may repeat: with "A", "B", "A" and index 2
    // current, a search alone would jump to index 0. A text that is gone gives -1 and clears the
    // selection.
    if (oldIndex >= 0 && oldIndex < count() && itemText(oldIndex) == oldText)
        setCurrentIndex(oldIndex);
    else
        setCurrentIndex(exactIndexOf(oldText));
}

void EditorPartsComboBox::replaceItems(const QStringList &items)
{
    clear();
    addItems(items);
}

QString EditorPartsComboBox::valueString() const
{
    return currentText();
}

void EditorPartsComboBox::setParameterAttrib(const PsParameterAttrib *)
{
}

int EditorPartsComboBox::valueDistance(const QString &from, const QString &to) const
{
    const int i = exactIndexOf(from);
    const int j = exactIndexOf(to);
    // In a list A, B, C, going from C to A is -2; a text that is no item counts as no distance.
    return i >= 0 && j >= 0 ? j - i : 0;
}

QString EditorPartsComboBox::steppedValue(const QString &value, int steps) const
{
    const int i = exactIndexOf(value);
    if (i < 0)
        return value;
    // Added in 64 bits so that a large step count cannot overflow before the clamp. With four
    // items, five steps up from index 2 stop at 3.
    return itemText(int(std::clamp<qint64>(qint64(i) + steps, 0, count() - 1)));
}

bool EditorPartsComboBox::stepsFromShownValue(const QEvent *event) const
{
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

bool EditorPartsComboBox::keepRangeOrder(QComboBox *sender, QComboBox *low, QComboBox *high, bool allowEqual)
{
    const int lo = low->currentIndex();
    const int hi = high->currentIndex();
    if (allowEqual ? lo <= hi : lo < hi)
        return false;
    if (sender == low) {
        // When equality is not allowed, a low box moved to 7 against a high box at 5 goes back to
        // 4. This emits another index change; if its handler calls here again, the pair is in
        // order and the call returns false.
        low->setCurrentIndex(allowEqual ? hi : hi - 1);
        return true;
    }
    if (sender == high) {
        high->setCurrentIndex(allowEqual ? lo : lo + 1);
        return true;
    }
    // A sender that is neither box moves nothing, even though the pair is out of order.
    return false;
}

void EditorPartsComboBox::emitPsDataChangeRequired(QString value)
{
    emit psDataChangeRequired(value);
    lastValue = value;
}

void EditorPartsComboBox::emitPsDataChangeRequired(int)
{
    emitPsDataChangeRequired(currentText());
}

} // namespace kub::ted::gui

#include "moc_EditorPartsComboBox.cpp"
