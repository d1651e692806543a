#pragma once

// The undo history of one parameter set: entries oldest first, behind the shared null item at
// index 0, and the index of the entry that undo would apply next (0: nothing to undo). Recording
// drops the redo tail. Appends are ignored while the buffer or all buffers are suspended, and an
// entry that is not valid is never recorded. GUI thread only.

#include <QList>
#include <QObject>

#include <memory>

namespace kub::ted::gui {

class UndoBufferItem;

class UndoBuffer : public QObject
{
    Q_OBJECT

public:
    explicit UndoBuffer(QObject *parent = nullptr);
    ~UndoBuffer() override;

    // Drops every entry; the null item alone is left, current 0.
    void clear();
    // Records a copy of the item, stamped with the time, unless suspended or the item is invalid.
    void append(const UndoBufferItem &item);
    // Drops every entry after the current one; no signal.
    void removeItemsAfterCurrent();
    void removeItemsAfterCurrentAndNotify();

    const QList<std::shared_ptr<UndoBufferItem>> &items() const { return items_; }
    int currentIndex() const { return current_; }

    // Counters: resuming never goes below 0.
    void suspend();
    void resume();
    bool isSuspended() const;
    static void suspendAll();
    static void resumeAll();
    static bool isAllSuspended();

    // The one process-wide null item every buffer starts with.
    static std::shared_ptr<UndoBufferItem> nullItem();

signals:
    void appended();
    void changed();

private:
    QList<std::shared_ptr<UndoBufferItem>> items_;
    int current_ = 0;
    int suspension_ = 0;
};

} // namespace kub::ted::gui
