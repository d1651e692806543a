/*
 * Supplies the default behaviour of a parameter-bound control and the conversion between its
 * widget's dynamic properties and the container's data keys. Reads go from the properties through
 * psDataKey to the container's text; writes hand the same id, block and index to setValueString,
 * so both meet at one key. A step is run by the owner page, or directly when there is none.
 */
#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/data/PsDataContainer.h>

#include <QVariantList>
#include <QWidget>

namespace kub::ted::gui {

EditorPartsMixin::EditorPartsMixin() = default;

EditorPartsMixin::~EditorPartsMixin() = default;

void EditorPartsMixin::setViewMode(bool)
{
}

bool EditorPartsMixin::hasDefaultAction() const
{
    return true;
}

QString EditorPartsMixin::valueFromPsData(data::PsDataContainer *container)
{
    // The text returned is empty but not null, so EditorWidgetBase::partValueOrDefault, which
    // tests isNull, does not put a default in its place.
    if (!psidProperty().isValid())
        return QLatin1String("");
    return psDataValue(container);
}

void EditorPartsMixin::setValueToPsData(data::PsDataContainer *container, const QString &value)
{
    QWidget *w = widget();
    container->setValueString(value, EditorWidgetBase::partPsId(w), psBlock(), EditorWidgetBase::partPsIndex(w), true);
}

QStringList EditorPartsMixin::writtenKeys(data::PsDataContainer *container, const BlockNumber &block)
{
    QWidget *w = widget();
    // Has to name what setValueToPsData writes, because the undo entries and the held-value
    // bookkeeping work from these keys; override the two together.
    return {container->key(EditorWidgetBase::partPsId(w), block, EditorWidgetBase::partPsIndex(w))};
}

void EditorPartsMixin::onRegistered()
{
}

bool EditorPartsMixin::isValueSettled() const
{
    return true;
}

bool EditorPartsMixin::isChangeRefused() const
{
    return false;
}

QString EditorPartsMixin::currentPsDataValue()
{
    data::PsDataContainer *container = owner ? owner->psDataContainer() : nullptr;
    return container ? psDataValue(container) : QString();
}

bool EditorPartsMixin::isUndoable() const
{
    return true;
}

bool EditorPartsMixin::stepsFromShownValue(const QEvent *) const
{
    return false;
}

void EditorPartsMixin::takeStep(const std::function<void()> &step)
{
    if (owner)
        owner->stepPart(this, step);
    else
        step();
}

BlockNumber EditorPartsMixin::psBlock()
{
    return EditorWidgetBase::partPsBlock(widget());
}

void EditorPartsMixin::setPsBlock(const BlockNumber &block)
{
    // Each number is widened to int here and cast back to quint16 by partPsBlock, so 0 to 65535
    // survive the round trip and an empty block comes back empty.
    QVariantList list;
    list.reserve(block.size());
    for (quint16 b : block)
        list << QVariant(int(b));
    widget()->setProperty(kPsBlockProperty, list);
}

QString EditorPartsMixin::psDataKey(data::PsDataContainer *container)
{
    QWidget *w = widget();
    return container->key(EditorWidgetBase::partPsId(w), psBlock(), EditorWidgetBase::partPsIndex(w));
}

QVariant EditorPartsMixin::psidProperty()
{
    return widget()->property(kPsIdProperty);
}

QString EditorPartsMixin::psDataValue(data::PsDataContainer *container)
{
    return container->valueStringByKey(psDataKey(container));
}

bool EditorPartsMixin::isIntegerVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace kub::ted::gui
