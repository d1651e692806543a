#include <ted/gui/framework/undo/UndoWatch.h>

#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <utility>

namespace kub::ted::gui {

UndoWatch::UndoWatch()
{
    data::PsDataContainer::setWriteObserver(this);
}

UndoWatch &UndoWatch::instance()
{
    // Lives to the end of the program: containers report to it up to their last write.
    static UndoWatch *const watch = new UndoWatch;
    return *watch;
}

void UndoWatch::watch(UndoBuffer *buffer)
{
    instance().buffers_.append(buffer);
}

void UndoWatch::forget(UndoBuffer *buffer)
{
    instance().buffers_.removeAll(buffer);
}

uint UndoWatch::valueNow(const StepValue &value)
{
    return value.set->valueByKey(value.key);
}

bool UndoWatch::isWatched(const StepValue &value) const
{
    for (const UndoBuffer *buffer : buffers_)
        if (buffer->writes(value))
            return true;
    return false;
}

void UndoWatch::valueStored(data::PsDataContainer *container, const QString &key, const QString &before)
{
    const StepValue value{container, key};
    if (isWatched(value))
        written(value, container->valueFromStringByKey(before, key));
}

void UndoWatch::dataReplaced(data::PsDataContainer *container, const QMap<QString, QString> &before)
{
    QSet<QString> keys;
    for (const UndoBuffer *buffer : std::as_const(buffers_))
        keys.unite(buffer->keysWrittenIn(container));
    // A key the set did not hold read as its default.
    for (const QString &key : std::as_const(keys))
        written({container, key}, container->valueFromStringByKey(before.value(key), key));
}

void UndoWatch::written(const StepValue &value, uint before)
{
    if (UserAction::underway() != 0) {
        if (!touched_.contains(value))
            touched_.insert(value, before);
        if (otherData_ > 0)
            replaced_.insert(value);
        return;
    }
    if (otherData_ > 0 || valueNow(value) != before)
        drop({value}, 0);
}

void UndoWatch::drop(const QList<StepValue> &values, int actingAction)
{
    if (values.isEmpty())
        return;
    // Each drop tells its buffer's listeners, who may end up here again: the list is a copy.
    const QList<UndoBuffer *> buffers = buffers_;
    for (UndoBuffer *buffer : buffers)
        if (buffers_.contains(buffer) && (actingAction == 0 || buffer->lastAction() != actingAction))
            buffer->dropStepsWriting(values);
}

void UndoWatch::actionOver(int action)
{
    UndoWatch &self = instance();
    const QHash<StepValue, uint> touched = std::exchange(self.touched_, {});
    const QSet<StepValue> replaced = std::exchange(self.replaced_, {});
    QList<StepValue> changed;
    for (auto it = touched.cbegin(); it != touched.cend(); ++it)
        // A set gone meanwhile took its histories with it.
        if (self.isWatched(it.key()) && (replaced.contains(it.key()) || valueNow(it.key()) != it.value()))
            changed << it.key();
    self.drop(changed, action);
    const QList<UndoBuffer *> buffers = self.buffers_;
    for (UndoBuffer *buffer : buffers)
        if (self.buffers_.contains(buffer) && buffer->lastAction() == action)
            buffer->settle();
}

UndoWatch::OtherData::OtherData()
{
    ++instance().otherData_;
}

UndoWatch::OtherData::~OtherData()
{
    --instance().otherData_;
}

} // namespace kub::ted::gui
