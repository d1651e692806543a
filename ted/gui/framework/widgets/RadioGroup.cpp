/*
 * Keeps a list of radio buttons in the order of adding and reports changes of the checked one. The
 * buttons' toggled signals and the removals both end in onSelect(), which compares the checked
 * button with the one last reported and emits only on a difference. The setters therefore just
 * check or uncheck buttons and leave the reporting to that path.
 */
#include <ted/gui/framework/widgets/RadioGroup.h>

#include <sk/source/base/CheckedConnect.h>

#include <QRadioButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace kub {

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
}

void RadioGroup::setTitle(const QString &title)
{
    QGroupBox::setTitle(title);
}

void RadioGroup::addItem(const QString &text)
{
    // The group box is the parent and owns the button. Radio buttons with the same parent exclude
    // each other by default, so no button group is needed.
    auto *button = new QRadioButton(text, this);
    kub::checkedConnect(button, SIGNAL(toggled(bool)), this, SLOT(onSelect()));
    buttons.append(button);
    layout()->addWidget(button);
    setMinimumSize(minimumSizeHint());
}

void RadioGroup::addItems(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text);
}

void RadioGroup::removeItem(int index)
{
    if (isOutOfRange(index))
        return;
    // The pointer leaves the list before the delete, so onSelect() cannot meet a deleted button.
    delete buttons.takeAt(index);
    // Deleting a button emits no toggled signal, so the loss of the checked one is reported from
    // here, as -1 and an empty text.
    onSelect();
}

void RadioGroup::removeItem(const QString &text)
{
    // An unknown text gives -1, which the index version ignores; of several equal texts the first
    // goes.
    removeItem(indexOf(text));
}

void RadioGroup::removeItems(const QStringList &texts)
{
    for (const QString &text : texts)
        removeItem(text);
}

void RadioGroup::clear()
{
    // The member list is already empty while the buttons are deleted, so a lookup in between finds
    // nothing rather than a dangling pointer.
    const QList<QRadioButton *> gone = std::exchange(buttons, {});
    qDeleteAll(gone);
    onSelect();
}

int RadioGroup::count() const
{
    return int(buttons.size());
}

bool RadioGroup::isOutOfRange(int index) const
{
    return index < 0 || index >= count();
}

int RadioGroup::indexOf(const QString &text) const
{
    for (int i = 0; i < count(); ++i)
        if (buttons.at(i)->text() == text)
            return i;
    return -1;
}

QString RadioGroup::itemText(int index) const
{
    return isOutOfRange(index) ? QString() : buttons.at(index)->text();
}

int RadioGroup::currentIndex() const
{
    for (int i = 0; i < count(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    return -1;
}

QString RadioGroup::currentText() const
{
    return itemText(currentIndex());
}

void RadioGroup::setCurrentIndex(int index)
{
    if (index < 0) {
        for (QRadioButton *button : std::as_const(buttons))
            button->setChecked(false);
    } else if (index < count()) {
        buttons.at(index)->setChecked(true);
    }
}

void RadioGroup::setCurrentText(const QString &text)
{
    setCurrentIndex(indexOf(text));
}

void RadioGroup::onSelect()
{
    const int index = currentIndex();
    QRadioButton *button = index < 0 ? nullptr : buttons.at(index);
    if (button != currentButton) {
        // Checking a button toggles two; the first toggle already finds the new one checked, so
        // only it reports and the second finds nothing changed.
        currentButton = button;
        // The new button is stored before the signals go out, so a slot that changes the choice
        // again is compared with the new state.
        emit currentChanged(index);
        emit currentChanged(button ? button->text() : QString());
    }
}

void RadioGroup::wheelEvent(QWheelEvent *event)
{
    // Towards the user (negative delta) moves down the list.
    int index = currentIndex() + (event->angleDelta().y() < 0 ? 1 : -1);
    // With three items, a step down from 2 gives 3 and is held at 2. A step up from 0 gives -1,
    // which setCurrentIndex() takes as a request to uncheck.
    if (index >= count())
        index = count() - 1;
    setCurrentIndex(index);
}

} // namespace kub

#include "moc_RadioGroup.cpp"
