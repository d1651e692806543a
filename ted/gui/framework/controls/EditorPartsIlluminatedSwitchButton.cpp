#include <ted/gui/framework/controls/EditorPartsIlluminatedSwitchButton.h>

#include <sk/source/base/CheckedConnect.h>

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace kub::ted::gui {

namespace {

// Texts that mean off, compared in lower case.
const QStringList &offWords()
{
    static const QStringList words{"", "off", "false", "x", "0", "no", "ng", "unchecked"};
    return words;
}

} // namespace

EditorPartsIlluminatedSwitchButton::EditorPartsIlluminatedSwitchButton(QWidget *parent)
    // It paints itself, so it never needs the style-sheet look.
    : IlluminatedSwitchButton(parent, false)
{
    setAttribute(Qt::WA_Hover); // the body lightens under the pointer
    kub::checkedConnect(this, SIGNAL(stateChanged(bool)), this, SLOT(emitPsDataChangeRequired(bool)));
}

void EditorPartsIlluminatedSwitchButton::setState(bool state)
{
    const bool previous = storeState(state);
    update();
    reportState(state, previous);
}

bool EditorPartsIlluminatedSwitchButton::textToState(const QString &text) const
{
    if (text == onValueText)
        return true;
    if (text == offValueText)
        return false;
    return !offWords().contains(text.toLower());
}

void EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired(QString value)
{
    emit psDataChangeRequired(value);
    lastValue = value;
}

void EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired(bool on)
{
    emitPsDataChangeRequired(on ? onValueText : offValueText);
}

void EditorPartsIlluminatedSwitchButton::setValue(const QString &value)
{
    setState(textToState(value));
}

void EditorPartsIlluminatedSwitchButton::setValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        setState(value.toBool());
        break;
    case QMetaType::QString:
        setValue(value.toString());
        break;
    default:
        // Nothing to show, but the caller still hears the current state once.
        emit stateChanged(state());
        break;
    }
}

QWidget *EditorPartsIlluminatedSwitchButton::widget()
{
    return this;
}

void EditorPartsIlluminatedSwitchButton::setItemList(const QStringList &items)
{
    const QStringList texts = items.size() < 2 ? QStringList{"0", "1"} : items;
    offValueText = texts.at(0);
    onValueText = texts.at(1);
}

QString EditorPartsIlluminatedSwitchButton::valueString() const
{
    return state() ? onValueText : offValueText;
}

void EditorPartsIlluminatedSwitchButton::setParameterAttrib(const PsParameterAttrib *attrib)
{
    if (attrib)
        setState(attrib->defaultValue != 0);
}

int EditorPartsIlluminatedSwitchButton::valueDistance(const QString &from, const QString &to) const
{
    const bool fromOn = textToState(from);
    const bool toOn = textToState(to);
    if (!fromOn && toOn)
        return 1;
    if (fromOn && !toOn)
        return -1;
    return 0;
}

QString EditorPartsIlluminatedSwitchButton::steppedValue(const QString &value, int steps) const
{
    if (steps > 0)
        return onValueText;
    if (steps < 0)
        return offValueText;
    return value;
}

void EditorPartsIlluminatedSwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBrush(underMouse() ? QColor(48, 48, 60) : QColor(32, 32, 48));
    painter.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 20, 20);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen lampPen(QColor(102, 102, 102));
    lampPen.setCosmetic(true);
    painter.setPen(lampPen);
    painter.setBrush(state() ? QColor(136, 255, 255) : QColor(102, 102, 102));
    // A lamp of at least 12 px, so that on and off can be told apart on a low switch too.
    constexpr int smallestLamp = 12;
    const int side = std::min(std::max(smallestLamp, height() - 8), std::max(height() - 2, 1));
    const int top = (height() - side) / 2;
    const int left = std::max(top, 2);
    painter.drawRoundedRect(QRect(left, top, side, side), 5, 5);
    // The form's text for the switch, beside the lamp, where it fits whole; a switch too small
    // for it has its caption on the page beside it.
    const QRect room(left + side + 4, 0, width() - (left + side + 4) - 2, height());
    if (!text().isEmpty() && painter.fontMetrics().horizontalAdvance(text()) <= room.width()) {
        painter.setPen(QColor(224, 224, 224));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

QSize EditorPartsIlluminatedSwitchButton::sizeHint() const
{
    // Lamp, gap and text side by side; no text leaves the button's own hint.
    const QSize hint = offSheetSize();
    if (text().isEmpty())
        return hint;
    const int height = std::max(hint.height(), 20);
    return {std::max(hint.width(), height + fontMetrics().horizontalAdvance(text()) + 8), height};
}

QSize EditorPartsIlluminatedSwitchButton::offSheetSize() const
{
    ensurePolished();
    // The tool button's contents: its text with a space either side, or the room of an icon.
    QSize contents = iconSize();
    if (!text().isEmpty()) {
        const QFontMetrics metrics = fontMetrics();
        contents = metrics.size(Qt::TextShowMnemonic, text());
        contents.rwidth() += 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    }
    // Around them the sheet's one-pixel border and the 3 pixels a style sheet adds to every tool
    // button.
    return contents + QSize(5, 5);
}

void EditorPartsIlluminatedSwitchButton::focusInEvent(QFocusEvent *event)
{
    IlluminatedSwitchButton::focusInEvent(event);
    update();
}

void EditorPartsIlluminatedSwitchButton::focusOutEvent(QFocusEvent *event)
{
    IlluminatedSwitchButton::focusOutEvent(event);
    update();
}

} // namespace kub::ted::gui

#include "moc_EditorPartsIlluminatedSwitchButton.cpp"
