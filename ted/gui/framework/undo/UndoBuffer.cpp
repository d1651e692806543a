/*
 * Keeps an undo history as a list with a cursor and refuses to apply a step whose values have
 * changed since it was last through. An appended item is cloned, held back while a group is open,
 * then recorded: the redo tail goes, the copy is stamped, and the values it writes are counted in
 * written_. Steps join that count through adopt and leave it through release, while clear empties
 * everything at once. Within a user action the numbers are read late: the steps gather in acting_
 * until settle notes what their values hold.
 */
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <ted/gui/framework/undo/GroupUndoBufferItem.h>
#include <ted/gui/framework/undo/UndoWatch.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <algorithm>
#include <utility>

namespace kub::ted::gui {

namespace {

// Shared by all buffers and checked in append beside each buffer's own suspension_; either one
// above 0 stops recording.
int suspendAllCount = 0;

// Each entry is stamped later than every entry before it, in any buffer, so that a page which
// merges the histories of its editors by time keeps their order even within one millisecond.
QDateTime nextUndoStamp()
{
    static QDateTime last;
    const QDateTime now = QDateTime::currentDateTime();
    // The clock may stand still or be set back: three entries made at millisecond 500 are stamped
    // 500, 501 and 502.
    last = last.isValid() && now <= last ? last.addMSecs(1) : now;
    return last;
}

} // namespace

UndoBuffer::UndoBuffer(QObject *parent) : QObject(parent)
{
    UndoWatch::watch(this);
    clear();
}

UndoBuffer::~UndoBuffer()
{
    UndoWatch::forget(this);
}

void UndoBuffer::clear()
{
    items_ = {nullItem()};
    current_ = 0;
    grouped_.clear();
    written_.clear();
    // Only the steps go; the action number stays, so lastAction still names the action that last
    // acted here.
    acting_.steps.clear();
    emit changed();
}

void UndoBuffer::append(const UndoBufferItem &item)
{
    if (isSuspended() || isAllSuspended() || !item.isValid())
        return;
    // The history owns its clone, so it does not depend on the caller's item living on; clone
    // leaves the owner unset, hence the next line.
    std::shared_ptr<UndoBufferItem> copy(item.clone());
    copy->owner = this;
    if (groupDepth_ > 0)
        grouped_ << copy;
    else
        record(copy);
}

void UndoBuffer::beginGroup()
{
    ++groupDepth_;
}

void UndoBuffer::endGroup()
{
    // A close without an open group is ignored, and closing an inner one only lowers the depth:
    // from 2 to 1 nothing is recorded.
    if (groupDepth_ == 0 || --groupDepth_ > 0 || grouped_.isEmpty())
        return;
    // Emptied before recording, because record emits appended() and a listener may append or open
    // a group again.
    const QList<std::shared_ptr<UndoBufferItem>> entries = std::exchange(grouped_, {});
    record(entries.size() == 1 ? entries.first() : std::make_shared<GroupUndoBufferItem>(entries));
}

void UndoBuffer::record(const std::shared_ptr<UndoBufferItem> &copy)
{
    // The redo tail goes first, so that the new entry directly follows the current one and is the
    // last in the list.
    removeItemsAfterCurrent();
    copy->time = nextUndoStamp();
    copy->owner = this;
    items_.append(copy);
    current_ = int(items_.size()) - 1;
    adopt(copy);
    emit appended();
}

void UndoBuffer::adopt(const std::shared_ptr<UndoBufferItem> &item)
{
    const QList<StepValue> values = item->writtenValues();
    item->held.clear();
    item->held.reserve(values.size());
    // Most steps write one value; only a longer list needs a look-up to keep each value once.
    QSet<StepValue> seen;
    for (const StepValue &value : values) {
        if (values.size() > 1) {
            if (seen.contains(value))
                continue;
            seen.insert(value);
        }
        // The 0 only fills the field until note reads the value.
        item->held.append({value, 0});
        ++written_[value.set][value.key];
    }
    item->held.squeeze();
    noteWhenActed(item);
}

void UndoBuffer::release(const UndoBufferItem &item)
{
    for (const HeldValue &held : item.held) {
        QHash<QString, int> &keys = written_[held.value.set];
        // When two steps write a key, releasing one takes the count from 2 to 1 and the key stays.
        // At 0 the key goes, and an emptied set with it, so writes and keysWrittenIn stop
        // answering for it.
        if (--keys[held.value.key] <= 0)
            keys.remove(held.value.key);
        if (keys.isEmpty())
            written_.remove(held.value.set);
    }
    // settle must not note a step that has left the history.
    acting_.steps.removeIf([&item](const std::shared_ptr<UndoBufferItem> &a) { return a.get() == &item; });
}

void UndoBuffer::act(int action)
{
    // Another action starts with an empty list; the same one keeps the steps gathered so far.
    if (acting_.action != action)
        acting_ = {action, {}};
}

void UndoBuffer::noteWhenActed(const std::shared_ptr<UndoBufferItem> &item)
{
    const int action = UserAction::underway();
    // Without an action underway there is no end to wait for, so the numbers are read now.
    if (action == 0) {
        note(*item);
        return;
    }
    act(action);
    // A step recorded and then undone within one action is listed once.
    if (!acting_.steps.contains(item))
        acting_.steps << item;
}

void UndoBuffer::note(UndoBufferItem &item)
{
    for (HeldValue &held : item.held)
        held.number = UndoWatch::valueNow(held.value);
}

void UndoBuffer::settle()
{
    // The list is taken out but the action number is kept, so lastAction still answers it.
    for (const std::shared_ptr<UndoBufferItem> &item : std::exchange(acting_.steps, {}))
        note(*item);
}

UndoBuffer::Acting UndoBuffer::takeActing()
{
    // Leaves action 0 and no steps, so input delivered meanwhile starts afresh here.
    return std::exchange(acting_, {});
}

void UndoBuffer::giveBackActing(const Acting &acting)
{
    acting_ = {acting.action, {}};
    for (const std::shared_ptr<UndoBufferItem> &step : acting.steps)
        if (items_.contains(step))
            acting_.steps << step;
}

bool UndoBuffer::stillHolds(const UndoBufferItem &item) const
{
    // An entry that writes no values passes, since all_of is true for an empty list.
    return std::all_of(item.held.cbegin(), item.held.cend(),
                       [](const HeldValue &held) { return UndoWatch::valueNow(held.value) == held.number; });
}

void UndoBuffer::bindTo(data::PsDataContainer *set, const QString &name)
{
    boundSet_ = set;
    boundName_ = name;
    bound_ = true;
}

bool UndoBuffer::isAwake() const
{
    // A set gone took its data with it: nothing written anywhere is the history's any more.
    return !bound_ || (boundSet_ && boundSet_->name == boundName_);
}

bool UndoBuffer::isBoundTo(const data::PsDataContainer *set) const
{
    return bound_ && boundSet_ == set;
}

bool UndoBuffer::isItsDataIn(const data::PsDataContainer *set) const
{
    return bound_ && boundSet_ && set != boundSet_ && !boundName_.isEmpty() && set->name == boundName_
        && set->category() == boundSet_->category();
}

bool UndoBuffer::writes(const StepValue &value) const
{
    // constFind adds nothing on a miss, where operator[] would leave an empty entry for the set.
    const auto set = written_.constFind(value.set);
    return set != written_.cend() && set->contains(value.key);
}

QSet<QString> UndoBuffer::keysWrittenIn(data::PsDataContainer *set) const
{
    const auto keys = written_.constFind(set);
    return keys != written_.cend() ? QSet<QString>(keys->keyBegin(), keys->keyEnd()) : QSet<QString>();
}

void UndoBuffer::dropStepsWriting(const QSet<StepValue> &values)
{
    // The history's count of the keys its steps write spares a walk over it for values it never
    // writes.
    if (std::none_of(values.cbegin(), values.cend(), [this](const StepValue &v) { return writes(v); }))
        return;
    dropSteps([&values](const UndoBufferItem &item) {
        return std::any_of(item.held.cbegin(), item.held.cend(),
                           [&values](const HeldValue &held) { return values.contains(held.value); });
    });
}

void UndoBuffer::dropSteps(const std::function<bool(const UndoBufferItem &)> &dropped)
{
    // In place, the order kept: a long history that loses nothing costs one pass and no copy.
    int kept = 1;
    // Follows the last kept step at or before the old current. With null, A, B, C and current 3,
    // dropping B moves C to index 2 and current to 2; had current been 2, it would become 1, at A.
    int current = 0;
    for (int i = 1; i < items_.size(); ++i) {
        if (dropped(*items_.at(i))) {
            release(*items_.at(i));
            continue;
        }
        if (kept != i)
            items_[kept] = std::move(items_[i]);
        if (i <= current_)
            current = kept;
        ++kept;
    }
    if (kept == items_.size())
        return;
    items_.resize(kept);
    current_ = current;
    emit changed();
}

void UndoBuffer::applyStep(bool redo)
{
    // With current 2, undo applies entry 2 and leaves current at 1; redo then applies entry 2
    // again.
    const int at = redo ? current_ + 1 : current_;
    if (at < 1 || at >= items_.size()) {
        // Brought back into the list, as taking the null item does.
        redo ? takeRedoItem() : takeUndoItem();
        return;
    }
    // A shared pointer of its own keeps the entry alive through apply, even if the history drops
    // it meanwhile.
    const std::shared_ptr<UndoBufferItem> item = items_.at(at);
    if (!stillHolds(*item)) {
        dropSteps([&item](const UndoBufferItem &other) { return &other == item.get(); });
        return;
    }
    // The step's own writes are those of an action, judged and noted when it is over.
    const UserAction applying(this);
    // Moved before apply, so that an exception from it finds the history already moved on.
    current_ = redo ? at : at - 1;
    noteWhenActed(item);
    item->apply(redo);
}

void UndoBuffer::removeItemsAfterCurrent()
{
    if (current_ + 1 >= items_.size())
        return;
    // Starts at 1 at the lowest, because the null item was never adopted.
    for (int i = qMax(current_ + 1, 1); i < items_.size(); ++i)
        release(*items_.at(i));
    items_.resize(qMax(current_ + 1, 0));
}

void UndoBuffer::removeItemsAfterCurrentAndNotify()
{
    removeItemsAfterCurrent();
    emit changed();
}

void UndoBuffer::removeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    if (index > 0)
        release(*items_.at(index));
    items_.removeAt(index);
    // Removing entry 1 with current 3 gives 2, the same entry as before; removing the current
    // entry itself selects the one before it.
    if (current_ >= index)
        current_ = qMax(current_ - 1, 0);
    emit changed();
}

void UndoBuffer::replaceAt(int index, const UndoBufferItem &item)
{
    if (index < 0 || index >= items_.size())
        return;
    std::shared_ptr<UndoBufferItem> copy(item.clone());
    copy->time = items_[index]->time;
    copy->owner = this;
    // The old entry's values are uncounted before the copy's are counted, which keeps written_ in
    // step with the list.
    if (index > 0)
        release(*items_.at(index));
    items_[index] = copy;
    adopt(copy);
    emit changed();
}

UndoBufferItem *UndoBuffer::currentItem()
{
    if (current_ < 0) {
        current_ = 0;
        return nullItem().get();
    }
    if (current_ >= items_.size()) {
        current_ = int(items_.size()) - 1;
        return nullItem().get();
    }
    return items_[current_].get();
}

UndoBufferItem *UndoBuffer::setCurrentIndex(int index)
{
    current_ = index;
    return currentItem();
}

UndoBufferItem *UndoBuffer::itemAt(int index) const
{
    return index < 0 || index >= items_.size() ? nullItem().get() : items_[index].get();
}

UndoBufferItem *UndoBuffer::takeUndoItem()
{
    // Read before current moves back; at index 0 this is the null item and current stays.
    UndoBufferItem *item = currentItem();
    if (current_ > 0)
        --current_;
    return item;
}

UndoBufferItem *UndoBuffer::takeRedoItem()
{
    // At the end this steps outside the list, and currentItem brings it back: with 3 items,
    // current goes from 2 to 3 and back to 2, and the null item is returned.
    ++current_;
    return currentItem();
}

void UndoBuffer::suspend()
{
    ++suspension_;
}

void UndoBuffer::resume()
{
    suspension_ = qMax(suspension_ - 1, 0);
}

bool UndoBuffer::isSuspended() const
{
    return suspension_ > 0;
}

void UndoBuffer::suspendAll()
{
    ++suspendAllCount;
}

void UndoBuffer::resumeAll()
{
    suspendAllCount = qMax(suspendAllCount - 1, 0);
}

bool UndoBuffer::isAllSuspended()
{
    return suspendAllCount > 0;
}

std::shared_ptr<UndoBufferItem> UndoBuffer::nullItem()
{
    static const std::shared_ptr<UndoBufferItem> item = std::make_shared<NullUndoBufferItem>();
    return item;
}

} // namespace kub::ted::gui

#include "moc_UndoBuffer.cpp"
