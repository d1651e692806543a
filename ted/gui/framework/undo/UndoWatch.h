#pragma once

// Keeps every undo history true to the data its steps were made on. It sees every value a
// parameter set stores, however it is written (announced or not, one by one or a whole image).
// A change of a value that is not a step's own work (another tab's step, a relay from another
// action, a read, an applied image, a tone or stage setting chosen or loaded elsewhere) drops at
// once every step of each history that writes the value, done or undone; a dropped step never
// comes back. A step's own work is all its history's user action writes while it records or
// applies the step: the relays, read-backs, images and held-back work the action sets off. Which
// history acted is known only when the action is over, so the values an action changes are
// judged then; a change outside any action, at once. Numbers are compared, not texts: a value
// shown under other item names is the same value. GUI thread only.

#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <ted/data/PsDataContainer.h>

#include <QHash>
#include <QList>
#include <QSet>

namespace kub::ted::gui {

class UndoBuffer;

class UndoWatch : private data::PsDataContainer::WriteObserver
{
public:
    // The buffers whose steps are watched, from their construction to their destruction.
    static void watch(UndoBuffer *buffer);
    static void forget(UndoBuffer *buffer);
    // The number the value holds now.
    static uint valueNow(const StepValue &value);
    // The outermost user action is over: the values it changed leave every history that did not
    // act in it, and the histories that did note what their steps left or found.
    static void actionOver(int action);

    // Other data comes in for a scope: a read that finds the instrument on another item, another
    // item chosen or loaded. Every value written meanwhile counts as replaced, also one that
    // happens to read the same: a step made on the data it replaced writes it no more. Nests.
    class OtherData
    {
    public:
        OtherData();
        ~OtherData();
        OtherData(const OtherData &) = delete;
        OtherData &operator=(const OtherData &) = delete;
    };

private:
    UndoWatch();
    static UndoWatch &instance();

    void valueStored(data::PsDataContainer *container, const QString &key, const QString &before) override;
    void dataReplaced(data::PsDataContainer *container, const QMap<QString, QString> &before) override;
    bool isWatched(const StepValue &value) const;
    // The value's number was before; it holds another now, or other data came in.
    void written(const StepValue &value, uint before);
    void drop(const QList<StepValue> &values, int actingAction);

    QList<UndoBuffer *> buffers_;
    // The watched values the action underway wrote, with the number each held before its first
    // write; those written while other data came in.
    QHash<StepValue, uint> touched_;
    QSet<StepValue> replaced_;
    int otherData_ = 0;
};

} // namespace kub::ted::gui
