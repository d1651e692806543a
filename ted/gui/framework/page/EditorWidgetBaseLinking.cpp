// The members of EditorWidgetBase that work through the parts synchronizer: a change of a linked
// part is written first for the part itself, then spread to the linked parts of the sibling
// units, and recorded as one undo entry for all of them.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/page/PartsSyncButton.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>
#include <ted/gui/framework/undo/UndoBuffer.h>

#include <ted/data/PsDataContainer.h>

#include <QHash>

namespace kub::ted::gui {

namespace {

// The undoable related parts of every linked part, in order; a part linked twice comes twice.
// A part asks its own page for its related parts.
template <typename F>
void forEachLinkedPart(EditorWidgetBase *self, const QList<EditorPartsMixin *> &synced, F f)
{
    for (EditorPartsMixin *x : synced) {
        EditorWidgetBase *page = x->owner ? x->owner : self;
        for (EditorPartsMixin *y : page->relatedParts(x))
            if (y->isUndoable())
                f(y);
    }
}

} // namespace

// Marks a linked change spreading in the undo root for a scope.
class EditorWidgetBase::SpreadingChange
{
public:
    explicit SpreadingChange(EditorWidgetBase *undoRoot) : root_(undoRoot) { ++root_->spreadingChanges_; }
    ~SpreadingChange() { --root_->spreadingChanges_; }
    SpreadingChange(const SpreadingChange &) = delete;
    SpreadingChange &operator=(const SpreadingChange &) = delete;

private:
    EditorWidgetBase *root_;
};

bool EditorWidgetBase::processSynchronizedChange(EditorPartsMixin *part, QString &value, bool writeFirst)
{
    if (!synchronizer_ || synchronizer_->isApplying())
        return false;
    const QList<EditorPartsMixin *> synced = synchronizer_->syncedParts(part);
    if (synced.isEmpty())
        return false;

    QList<EditorPartsMixin *> linked;
    forEachLinkedPart(this, synced, [&](EditorPartsMixin *y) { linked << y; });
    takeHeldValues(linked);
    QHash<EditorPartsMixin *, QString> old;
    for (EditorPartsMixin *y : std::as_const(linked)) {
        if (!old.contains(y))
            old.insert(y, y->currentPsDataValue());
    }
    const QString previous = part->lastValue;

    // One action, whoever set it off.
    const UndoBuffer::Group action(undoBuffer());
    bool ok = false;
    {
        // The linked parts' own reports are written as they come, but recorded as one entry
        // below. What an editor records itself of the values it writes beyond its parts (and
        // answers false for) is kept: the open action takes it in.
        const SpreadingChange spreading(undoRoot_);

        if (writeFirst) {
            // Stored without sending: the write below sends it. The part's report while it is
            // reloaded is not a new change.
            const UndoBuffer::Suspension quiet(undoBuffer());
            const data::PsDataContainer::SendLevelScope unsent(container_);
            container_->setValueStringByKey(part->psDataKey(container_), value);
            synchronizer_->beginApplying();
            reloadWidget(part);
            synchronizer_->endApplying();
            value = part->valueString();
        }
        ok = recallsOnly(part, value) || setPsDataValueFromParts(part->widget(), value);
        synchronizer_->propagateChange(part, previous, value);
    }

    if (ok) {
        EditorPartsUndoBufferItem item;
        forEachLinkedPart(this, synced, [&](EditorPartsMixin *y) { item.append(y, old.value(y), y->valueFromPsData(container_)); });
        recordPartsChange(item);
    }
    return true;
}

QList<EditorPartsMixin *> EditorWidgetBase::syncedParts(EditorPartsMixin *part) const
{
    return synchronizer_ ? synchronizer_->syncedParts(part) : QList<EditorPartsMixin *>{};
}

QList<PartsSyncButton *> EditorWidgetBase::syncButtons() const
{
    QList<PartsSyncButton *> buttons;
    if (synchronizer_)
        for (PartsSyncController *c : synchronizer_->controllers())
            if (auto *button = dynamic_cast<PartsSyncButton *>(c))
                buttons << button;
    return buttons;
}

void EditorWidgetBase::setAllSyncButtonState(bool on)
{
    for (PartsSyncButton *button : syncButtons())
        button->setState(on);
}

} // namespace kub::ted::gui
