#pragma once

// Keeps every undo history true to the data its steps were made on. It sees every value a
// parameter set stores, however it is written (announced or not, one by one or a whole image).
// A change of a value that is not a step's own work (another tab's step, a relay from another
// action, a read, an applied image, a tone or stage setting chosen or loaded elsewhere) drops at
// once every step of each history that writes the value, done or undone; a dropped step never
// comes back. A step's own work is all its history's user action writes: the relays, read-backs,
// images and held-back work the action sets off. The history of the page where the action
// starts acts from its first write; one that records or applies a step in it acts too. The
// values an action changes are judged when it is over; a change outside any action, at once;
// an action paused while input that waited is delivered, before that input is handled. Numbers
// are compared, not texts: a value shown under other item names is the same value. A history
// asleep (its set holds another name's data) is not judged by what its set holds; when its name's
// data comes back, its steps are judged against it at the click. A write into another set that
// holds a history's name's data (a form's entry shown linked to the one loaded) is a write of that
// history's value, asleep or awake: each write that changes the number there ends its steps on the
// value, also where a later one brings back what the step left, as the click could not tell.
// GUI thread only.

#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/undo/UndoBufferItem.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <sk/source/gui/services/InputInterlude.h>
#include <ted/data/PsDataContainer.h>

#include <QHash>
#include <QList>
#include <QSet>

#include <vector>

namespace kub::ted::gui {

class UndoWatch : private data::PsDataContainer::WriteObserver, private skpr::gui::InputInterlude::Observer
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

    // Other data comes in for a scope: a read that finds the instrument on another item than the
    // sets held, another item chosen or loaded. Every value written meanwhile into those sets
    // (into every set, for a scope that names none) counts as replaced, also one that happens to
    // read the same: a step made on the data it replaced writes it no more. Nests.
    class OtherData
    {
    public:
        OtherData();
        explicit OtherData(const QList<data::PsDataContainer *> &sets);
        ~OtherData();
        OtherData(const OtherData &) = delete;
        OtherData &operator=(const OtherData &) = delete;

    private:
        bool everywhere_ = false;
        QList<data::PsDataContainer *> sets_;
    };

private:
    UndoWatch();
    static UndoWatch &instance();

    void valueStored(data::PsDataContainer *container, const QString &key, const QString &before) override;
    void dataReplaced(data::PsDataContainer *container, const QMap<QString, QString> &before,
                      const QString &nameBefore) override;
    void interludeBegins() override;
    void interludeEnds() override;

    bool isWatched(const StepValue &value) const;
    bool isOtherData(const data::PsDataContainer *set) const;
    // The histories whose name's data the set holds besides their own set.
    QList<UndoBuffer *> holdingTheirDataIn(const data::PsDataContainer *set) const;
    // The key, which held before, is written into another set holding the history's name's data:
    // a changed number (any, while other data comes in there) ends its steps on its own value;
    // within an action when it is over.
    void writtenElsewhere(UndoBuffer *buffer, data::PsDataContainer *set, const QString &key, const QString &before);
    // The values' numbers were before; those that hold another now, or into which other data
    // came, are judged: within an action when it is over, outside at once.
    void written(const QHash<StepValue, uint> &before);
    // The values changed leave every awake history but those acting in the action (and those
    // whose data just came back into the set).
    void drop(const QSet<StepValue> &values, int actingAction, const data::PsDataContainer *cameBack = nullptr);
    // The values the action underway changed so far; they are forgotten.
    QSet<StepValue> takeChanged();
    // What the action changed so far leaves the histories that do not act in it.
    void judge(int action);

    QList<UndoBuffer *> buffers_;
    // The watched values the action underway wrote, with the number each held before its first
    // write; those written while other data came in.
    QHash<StepValue, uint> touched_;
    QSet<StepValue> replaced_;
    // The values of each history the action underway changed in other sets holding its data.
    QHash<UndoBuffer *, QSet<StepValue>> changedElsewhere_;
    // Scopes of other data: for every set, and per set.
    int otherDataEverywhere_ = 0;
    QHash<const data::PsDataContainer *, int> otherDataSets_;

    // For each interlude: the instrument action it interrupts (any action's, a data command's
    // too), and the user action paused where one was underway.
    struct Paused {
        InstrumentAction::State instrument;
        bool paused = false;
        UserAction::State running;
        QList<QPair<UndoBuffer *, UndoBuffer::Acting>> acting;
        int otherDataEverywhere = 0;
        QHash<const data::PsDataContainer *, int> otherDataSets;
    };
    std::vector<Paused> interludes_;
};

} // namespace kub::ted::gui
