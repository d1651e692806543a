#pragma once

// The undo history of one parameter set: entries oldest first, behind the shared null item at
// index 0, and the index of the entry that undo would apply next (0: nothing to undo). Recording
// drops the redo tail. Appends are ignored while the buffer or all buffers are suspended, and an
// entry that is not valid is never recorded. While a group is open the entries appended are held
// back and recorded as one entry when the outermost group closes: one action, one undo step.
// A step applies only to the data it was made on: the history keeps what each value it writes
// held when the step was last through, undo and redo apply it only where every value still
// holds that, and a change of one of them that is not the history's own work (UndoWatch) drops
// every step that writes it. A history is made on its set's data under one name: while the set
// holds another name's data, nothing written there is its data; a write into another set holding
// the name's data (a form's entry shown linked to the one loaded) is. GUI thread only.

#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <ted/data/PsDataContainer.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

namespace kub::ted::gui {

class UndoBuffer : public QObject
{
    Q_OBJECT

public:
    explicit UndoBuffer(QObject *parent = nullptr);
    ~UndoBuffer() override;

    // Drops every entry; the null item alone is left, current 0.
    void clear();
    // Records a copy of the item, stamped with the time, unless suspended or the item is invalid.
    // Stamps strictly increase across all buffers (a burst within one millisecond runs ahead).
    void append(const UndoBufferItem &item);
    // Drops every entry after the current one; no signal.
    void removeItemsAfterCurrent();
    void removeItemsAfterCurrentAndNotify();

    // Both move current back when it is at or after index; an index outside the list changes
    // nothing. The replacement keeps the replaced entry's time.
    void removeAt(int index);
    void replaceAt(int index, const UndoBufferItem &item);

    const QList<std::shared_ptr<UndoBufferItem>> &items() const { return items_; }
    int currentIndex() const { return current_; }

    // The entry at current. A current index outside the list is first brought back to the
    // nearest end, and the null item is answered.
    UndoBufferItem *currentItem();
    UndoBufferItem *setCurrentIndex(int index);
    // What currentItem() would answer at index, without moving current.
    UndoBufferItem *itemAt(int index) const;
    UndoBufferItem *previousItem() const { return itemAt(current_ - 1); }
    UndoBufferItem *nextItem() const { return itemAt(current_ + 1); }
    // The entry to undo; current moves back, not below 0.
    UndoBufferItem *takeUndoItem();
    // The entry to redo: current moves forward, not past the last entry.
    UndoBufferItem *takeRedoItem();
    // Undoes (redoes) the entry undo (redo) would apply when every value it writes still holds
    // what the entry left (found); an entry that finds another value leaves the history and
    // nothing is applied. Applying is a user action (within the caller's, when one runs): what
    // the entry holds afterwards is noted when the outermost is over. What apply throws goes on
    // to the caller, the history moved on.
    void applyStep(bool redo);
    bool isAtFirst() const { return current_ == 0; }
    bool isAtLast() const { return current_ == items_.size() - 1; }

    // Counters: resuming never goes below 0.
    void suspend();
    void resume();
    bool isSuspended() const;
    static void suspendAll();
    static void resumeAll();
    static bool isAllSuspended();

    // Groups nest; closing the outermost one records what was appended meanwhile: nothing, the
    // single entry itself, or a GroupUndoBufferItem of all of them in order.
    void beginGroup();
    void endGroup();

    // The history is made on the data the set holds under the name; while it holds another
    // name's, the history is asleep. Unbound, it is always awake.
    void bindTo(data::PsDataContainer *set, const QString &name);
    bool isAwake() const;
    bool isBoundTo(const data::PsDataContainer *set) const;
    // Another set than the history's own that holds its name's data, of the same category: a key
    // written there is the history's value of that key in its own set, asleep or awake. Unnamed
    // data is no name's.
    bool isItsDataIn(const data::PsDataContainer *set) const;
    data::PsDataContainer *boundSet() const { return boundSet_; }

    // The history's part in UndoWatch: whether a step writes the value, the keys of the set its
    // steps write, and the steps that write any of the values dropped, done or undone (current
    // moves back by those it passes; changed() when any went).
    bool writes(const StepValue &value) const;
    QSet<QString> keysWrittenIn(data::PsDataContainer *set) const;
    void dropStepsWriting(const QSet<StepValue> &values);

    // The user action the history acts in, and the steps it recorded or applied in it.
    struct Acting {
        int action = 0;
        QList<std::shared_ptr<UndoBufferItem>> steps;
    };
    // The history acts in the action: a user action that starts on its page, from its first
    // write, whether or not it records a step; one that records or applies a step here.
    void act(int action);
    // The user action that last acted here; 0 for none yet.
    int lastAction() const { return acting_.action; }
    // That action is over: the steps it recorded or applied note what their values hold.
    void settle();
    // An action paused while input that waited is delivered: its part here is taken out and
    // given back when it goes on, less the steps that left meanwhile.
    Acting takeActing();
    void giveBackActing(const Acting &acting);

    // The one process-wide null item every buffer starts with.
    static std::shared_ptr<UndoBufferItem> nullItem();

    // Records nothing in a buffer for a scope (an entry being applied); a null buffer is left alone.
    class Suspension
    {
    public:
        explicit Suspension(UndoBuffer *buffer) : buffer_(buffer)
        {
            if (buffer_)
                buffer_->suspend();
        }
        ~Suspension()
        {
            if (buffer_)
                buffer_->resume();
        }
        Suspension(const Suspension &) = delete;
        Suspension &operator=(const Suspension &) = delete;

    private:
        UndoBuffer *buffer_;
    };

    // Makes everything a scope records one undo entry (one user action); a null buffer is left alone.
    class Group
    {
    public:
        explicit Group(UndoBuffer *buffer) : buffer_(buffer)
        {
            if (buffer_)
                buffer_->beginGroup();
        }
        ~Group()
        {
            if (buffer_)
                buffer_->endGroup();
        }
        Group(const Group &) = delete;
        Group &operator=(const Group &) = delete;

    private:
        UndoBuffer *buffer_;
    };

signals:
    void appended();
    void changed();

private:
    void record(const std::shared_ptr<UndoBufferItem> &copy);
    // A step joins the history (its values watched, noted now or when the action is over) or
    // leaves it.
    void adopt(const std::shared_ptr<UndoBufferItem> &item);
    void release(const UndoBufferItem &item);
    // The step is noted when the user's action underway is over; at once outside one.
    void noteWhenActed(const std::shared_ptr<UndoBufferItem> &item);
    static void note(UndoBufferItem &item);
    bool stillHolds(const UndoBufferItem &item) const;
    // Drops the recorded steps the test picks, done or undone; current moves back by those it
    // passes, so that undo and redo go on with the steps kept. changed() when any went.
    void dropSteps(const std::function<bool(const UndoBufferItem &)> &dropped);

    QList<std::shared_ptr<UndoBufferItem>> items_;
    int current_ = 0;
    int suspension_ = 0;
    int groupDepth_ = 0;
    QList<std::shared_ptr<UndoBufferItem>> grouped_;
    // How many steps write each key, per set.
    QHash<data::PsDataContainer *, QHash<QString, int>> written_;
    Acting acting_;
    QPointer<data::PsDataContainer> boundSet_;
    QString boundName_;
    bool bound_ = false;
};

} // namespace kub::ted::gui
