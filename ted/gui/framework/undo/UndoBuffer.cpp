#include <ted/gui/framework/undo/UndoBuffer.h>

#include <ted/gui/framework/undo/GroupUndoBufferItem.h>
#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <utility>

namespace kub::ted::gui {

namespace {

int suspendAllCount = 0;

// Each entry is stamped later than every entry before it, in any buffer, so that a page which
// merges the histories of its editors by time keeps their order even within one millisecond.
QDateTime nextUndoStamp()
{
    static QDateTime last;
    const QDateTime now = QDateTime::currentDateTime();
    last = last.isValid() && now <= last ? last.addMSecs(1) : now;
    return last;
}

} // namespace

UndoBuffer::UndoBuffer(QObject *parent) : QObject(parent)
{
    clear();
}

UndoBuffer::~UndoBuffer() = default;

void UndoBuffer::clear()
{
    items_ = {nullItem()};
    current_ = 0;
    grouped_.clear();
    emit changed();
}

void UndoBuffer::append(const UndoBufferItem &item)
{
    if (isSuspended() || isAllSuspended() || !item.isValid())
        return;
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
    if (groupDepth_ == 0 || --groupDepth_ > 0 || grouped_.isEmpty())
        return;
    const QList<std::shared_ptr<UndoBufferItem>> entries = std::exchange(grouped_, {});
    record(entries.size() == 1 ? entries.first() : std::make_shared<GroupUndoBufferItem>(entries));
}

void UndoBuffer::record(const std::shared_ptr<UndoBufferItem> &copy)
{
    removeItemsAfterCurrent();
    copy->time = nextUndoStamp();
    copy->owner = this;
    items_.append(copy);
    current_ = int(items_.size()) - 1;
    emit appended();
}

void UndoBuffer::removeItemsAfterCurrent()
{
    if (current_ + 1 < items_.size())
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
    items_.removeAt(index);
    if (current_ >= index)
        current_ = qMax(current_ - 1, 0);
    emit changed();
}

void UndoBuffer::removeItemsIf(const std::function<bool(const UndoBufferItem &)> &picked)
{
    QList<std::shared_ptr<UndoBufferItem>> kept{items_.first()};
    int current = 0;
    for (int i = 1; i < items_.size(); ++i) {
        if (picked(*items_.at(i)))
            continue;
        kept << items_.at(i);
        if (i <= current_)
            current = int(kept.size()) - 1;
    }
    if (kept.size() == items_.size())
        return;
    items_ = kept;
    current_ = current;
    emit changed();
}

void UndoBuffer::replaceAt(int index, const UndoBufferItem &item)
{
    if (index < 0 || index >= items_.size())
        return;
    std::shared_ptr<UndoBufferItem> copy(item.clone());
    copy->time = items_[index]->time;
    copy->owner = this;
    items_[index] = copy;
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
    UndoBufferItem *item = currentItem();
    if (current_ > 0)
        --current_;
    return item;
}

UndoBufferItem *UndoBuffer::takeRedoItem()
{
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
