/*
 * Edits a name that is stored as one character code per element. Typing only marks the text as
 * edited; finishing the edit trims it, pads it with spaces and reports it element by element
 * through the part's index property. Reading and writing the container run over the same elements,
 * so the length taken from the parameter's attributes must be set first.
 */
#include <ted/gui/framework/controls/EditorPartsLineEdit.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/data/PsDataContainer.h>

#include <QVariant>

namespace kub::ted::gui {

namespace {

// Names are stored as one 8-bit code per element (Latin-1; a character beyond it gives 0).
QString codeText(QChar c)
{
    // Through uchar, codes above 127 stay positive: é gives "233", not "-23" where char is signed.
    return QString::number(uchar(c.toLatin1()));
}

QChar codeCharacter(const QString &text)
{
    // Only the low eight bits count, so "321" gives 'A' (65); a text that is no number gives the
    // NUL character.
    return QChar::fromLatin1(char(text.toUInt() & 0xFF));
}

// Short names are filled up with spaces, four at a time.
QString padded(QString text, int length)
{
    // The result can be longer than asked: "Lead" for 6 elements becomes 8 characters. Callers
    // read just the first length characters, which are sure to exist.
    while (text.size() < length)
        text += QStringLiteral("    ");
    return text;
}

} // namespace

EditorPartsLineEdit::EditorPartsLineEdit(QWidget *parent) : QLineEdit(parent)
{
    kub::checkedConnect(this, SIGNAL(textEdited(QString)), this, SLOT(onTextEdited(QString)));
    kub::checkedConnect(this, SIGNAL(editingFinished()), this, SLOT(onEditingFinished()));
}

QString EditorPartsLineEdit::normalizedText(const QString &text) const
{
    return text.trimmed().left(length);
}

void EditorPartsLineEdit::setValue(const QString &value)
{
    setText(normalizedText(value));
}

void EditorPartsLineEdit::setValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return;
    setValue(normalizedText(value.toString()));
    // setText() does not emit textEdited, so the mark is set by hand; without it the report below
    // would return at once.
    edited = true;
    emitPsDataChangeRequired();
}

QWidget *EditorPartsLineEdit::widget()
{
    return this;
}

void EditorPartsLineEdit::setItemList(const QStringList &)
{
}

QString EditorPartsLineEdit::valueString() const
{
    return normalizedText(text());
}

void EditorPartsLineEdit::setParameterAttrib(const PsParameterAttrib *attrib)
{
    length = attrib ? attrib->count : 1;
}

int EditorPartsLineEdit::valueDistance(const QString &, const QString &) const
{
    return 0;
}

QString EditorPartsLineEdit::steppedValue(const QString &value, int) const
{
    return value;
}

bool EditorPartsLineEdit::hasDefaultAction() const
{
    return false;
}

QString EditorPartsLineEdit::valueFromPsData(data::PsDataContainer *container)
{
    // Unbound, like every part: the empty text, not a name of NUL characters.
    if (!psidProperty().isValid())
        return {};
    // The index property selects the element for each read and is put back afterwards, because the
    // reporting code uses it too.
    const QVariant index = property(kPsIndexProperty);
    QString name;
    for (int i = 0; i < length; ++i) {
        setProperty(kPsIndexProperty, i);
        name += codeCharacter(EditorPartsMixin::valueFromPsData(container));
    }
    setProperty(kPsIndexProperty, index);
    return name;
}

void EditorPartsLineEdit::setValueToPsData(data::PsDataContainer *container, const QString &value)
{
    const QString name = padded(value, length);
    const uint psId = property(kPsIdProperty).toUInt();
    const auto block = psBlock();
    for (int i = 0; i < length; ++i)
        container->setValue(uchar(name.at(i).toLatin1()), psId, block, uint(i), true);
}

QStringList EditorPartsLineEdit::writtenKeys(data::PsDataContainer *container, const BlockNumber &block)
{
    const uint psId = property(kPsIdProperty).toUInt();
    QStringList keys;
    for (int i = 0; i < length; ++i)
        keys << container->key(psId, block, uint(i));
    return keys;
}

QString EditorPartsLineEdit::currentPsDataValue()
{
    return previousText;
}

bool EditorPartsLineEdit::isUndoable() const
{
    return undoable;
}

void EditorPartsLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setText(normalizedText(text()));
}

void EditorPartsLineEdit::focusOutEvent(QFocusEvent *event)
{
    // Tidied before the base class runs, since that may emit editingFinished and so start the
    // report.
    setText(normalizedText(text()));
    QLineEdit::focusOutEvent(event);
}

void EditorPartsLineEdit::onTextEdited(QString)
{
    edited = true;
}

void EditorPartsLineEdit::onEditingFinished()
{
    setText(normalizedText(text()));
    emitPsDataChangeRequired();
}

void EditorPartsLineEdit::emitPsDataChangeRequired(QString text)
{
    emit psDataChangeRequired(text);
    lastValue = text;
}

void EditorPartsLineEdit::emitPsDataChangeRequired()
{
    if (!edited)
        return;
    // Cleared before the first report, so a second editingFinished for the same edit reports
    // nothing.
    edited = false;
    const QString name = padded(normalizedText(text()), length);
    const QVariant index = property(kPsIndexProperty);
    // The whole name as stored before: the old value of the one undo step this report makes.
    data::PsDataContainer *container = owner ? owner->psDataContainer() : nullptr;
    // Read before the loop, while the container still has the name from before these reports.
    previousText = container ? valueFromPsData(container) : QString();
    // Each report names its own element; only the last one is recorded for undo.
    for (int i = 0; i < length; ++i) {
        setProperty(kPsIndexProperty, i);
        // For a name of 12 elements this is true just at index 11.
        undoable = i == length - 1;
        emitPsDataChangeRequired(codeText(name.at(i)));
    }
    undoable = false;
    setProperty(kPsIndexProperty, index);
}

} // namespace kub::ted::gui

#include "moc_EditorPartsLineEdit.cpp"
