/*
 * Ties controls to a parameter container and turns a user's change into a stored and undoable
 * value. A control's signal enters setPsDataValueFromPartsBase, passes the change gate, has the
 * old values read where undo needs them, is written to the container and ends in
 * recordPartsChange. In the other direction the reload methods show the container's values in the
 * parts and then in the child editors. Children share one history, gate and set of held values
 * through undoRoot_, which addChildEditor hands down, and nearly all of this needs the container
 * to be set first.
 */
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/page/ActionWithEditorParts.h>
#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorPartsUndoBufferItem.h>
#include <ted/gui/framework/page/LaterSetup.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>
#include <ted/gui/framework/undo/ChangeAction.h>
#include <ted/gui/framework/undo/UserAction.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/windows/ErrorLogForm.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/SheetLookStyle.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsWholeSet.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSet>
#include <QSignalBlocker>
#include <QVariantList>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using data::PsDataContainer;

namespace {

// The input of a step being delivered to its part after the step's gate (takeStepInput); GUI thread
// only.
QEvent *stepInputDelivered = nullptr;

// The catalog's record of a parameter, or the one registered for the key in its place.
void giveParameterAttrib(EditorPartsMixin *part, int category, uint psId, const QString &key)
{
    const data::PsParameterAttribRecord *record = PsDataContainer::attribOverride(key);
    if (!record) {
        part->setParameterAttrib(&skpr::sysex::PsGetParameterAttrib(PS::Category(category), psId));
        return;
    }
    PsParameterAttrib attrib;
    attrib.count = record->count;
    attrib.bitWidth = record->bitWidth;
    attrib.min = record->min;
    attrib.max = record->max;
    attrib.defaultValue = record->defaultValue;
    attrib.displayOffset = record->displayOffset;
    // A view, not a copy: it points into the record's list, and attrib itself ends with this
    // function, so the part has to copy what it wants to keep.
    attrib.blockSizes = std::span<const quint16>(record->blockSizes.constData(), record->blockSizes.size());
    part->setParameterAttrib(&attrib);
}

// Qt 6 hands a wheel event sent by the program to no parent, so the area's viewport gets its own.
void scrollArea(QScrollArea *area, const QWheelEvent *wheel)
{
    QWidget *viewport = area->viewport();
    // The local position is worked out again for the viewport, whose origin is not the part's. The
    // event may live on the stack because sendEvent returns only after it has been handled.
    QWheelEvent forwarded(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                          wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                          wheel->phase(), wheel->inverted(), wheel->source());
    QCoreApplication::sendEvent(viewport, &forwarded);
}

// The values relays stored into a set without announcing them (set, key) during the user's
// action running now: should the action's edit of one arrive by another road after that, it finds
// the value there already, and is announced all the same. Those of an earlier action are dropped.
class QuietRelays
{
public:
    using Relay = QPair<const PsDataContainer *, QString>;
    static void note(const Relay &relay)
    {
        if (action_ != UserAction::current()) {
            action_ = UserAction::current();
            relays_.clear();
        }
        relays_.insert(relay);
    }
    // Whether it was noted; it is not any more.
    static bool take(const Relay &relay)
    {
        // Testing and forgetting are one step, so a second call for the same relay answers false
        // and the edit is announced once. Relays left from an earlier action fail the first test.
        return action_ == UserAction::current() && relays_.remove(relay);
    }

private:
    static inline int action_ = 0;
    static inline QSet<Relay> relays_;
};

// Starts at the widget itself and climbs, so the innermost area wins. Null means there is none,
// and eventFilter then treats the wheel as ordinary input to the part.
QScrollArea *enclosingScrollArea(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area;
    }
    return nullptr;
}

} // namespace

// An editor starts as its own root for clipboard and undo, so the code below can go through
// undoRoot_ without a null test. Adoption by addChildEditor replaces both roots with the parent's.
EditorWidgetBase::EditorWidgetBase(QWidget *parent) : QWidget(parent), clipboardRoot_(this), undoRoot_(this)
{
}

EditorWidgetBase::~EditorWidgetBase() = default;

// Parts ---------------------------------------------------------------------------------------

void EditorWidgetBase::registerParts(EditorPartsMixin *part, uint psId, const BlockNumber &block, int index)
{
    parts_.append(part);
    part->owner = this;

    QWidget *w = part->widget();
    // The binding goes onto the widget before anything else, because setPartItemList below reads
    // the parameter id back from the property.
    w->setProperty(kPsIdProperty, psId);
    w->setProperty(kPsIndexProperty, index);
    part->setPsBlock(block);

    setPartItemList(part);

    kub::checkedConnect(w, SIGNAL(psDataChangeRequired(QString)), this, SLOT(setPsDataValueFromPartsBase(QString)));

    // The key is built from category() and the arguments rather than from the container, so an
    // attribute override is looked up for exactly this block and index.
    giveParameterAttrib(part, category(), psId, PsDataContainer::makeKey(category(), psId, block, uint(index)));

    if (part->hasDefaultAction()) {
        auto *action = new ActionWithEditorParts(part);
        action->setText(tr("Default"));
        kub::checkedConnect(action, SIGNAL(triggered()), this, SLOT(partsToDefaultByAction()));
        part->partsMenu.addAction(action);
    }

    w->setContextMenuPolicy(Qt::CustomContextMenu);
    kub::checkedConnect(w, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(showPartsContextMenu(QPoint)));

    part->onRegistered();

    // Mouse tracking delivers moves without a pressed button, so a pointer already resting over
    // the part arms the wheel as soon as it moves, even if no Enter event was seen.
    w->installEventFilter(this);
    w->setAttribute(Qt::WA_MouseTracking);

    // Taken last, since the item names, the attributes and onRegistered may each have altered what
    // the control shows.
    part->lastValue = part->valueString();
    partsByPsIdStale_ = true;
}

void EditorWidgetBase::registerPartsByKey(EditorPartsMixin *part, const QString &key)
{
    data::PsDataKey k;
    if (!hasContainer())
        return;
    container_->splitKey(key, k);
    registerParts(part, k.psId, k.block, int(k.index));
}

void EditorWidgetBase::forgetPart(const EditorPartsMixin *part)
{
    // Compares addresses and never looks into the part, so it can be called while the part is
    // being destroyed. The lists of child editors are not searched.
    parts_.removeIf([part](const EditorPartsMixin *p) { return p == part; });
    partsByPsIdStale_ = true;
}

QList<EditorPartsMixin *> EditorWidgetBase::parts() const
{
    return parts_;
}

QList<EditorPartsMixin *> EditorWidgetBase::allParts() const
{
    // Own parts come first in order of registration, then those of each child, depth first, in the
    // order of childEditors_.
    QList<EditorPartsMixin *> all = parts();
    for (const EditorWidgetBase *child : childEditors_)
        all += child->allParts();
    return all;
}

QList<EditorPartsMixin *> EditorWidgetBase::partsOfPsId(uint psId) const
{
    // The index is rebuilt at the first lookup after a registration, a removal or a rewritten
    // "PSID", which eventFilter notices. Parts of one number keep their registration order, and an
    // unknown number gives an empty list.
    if (partsByPsIdStale_) {
        partsByPsId_.clear();
        for (EditorPartsMixin *part : parts_)
            partsByPsId_[partPsId(part->widget())].append(part);
        partsByPsIdStale_ = false;
    }
    return partsByPsId_.value(psId);
}

QString EditorWidgetBase::psDataKey(QWidget *partWidget) const
{
    const uint psId = partPsId(partWidget);
    const BlockNumber block = partPsBlock(partWidget);
    const uint index = partPsIndex(partWidget);
    // Without a container the key is still built, from the page's own category, so a failure can
    // be traced by key even then.
    return container_ ? container_->key(psId, block, index) : PsDataContainer::makeKey(category(), psId, block, index);
}

uint EditorWidgetBase::partPsId(QObject *part)
{
    return part->property(kPsIdProperty).toUInt();
}

uint EditorWidgetBase::partPsIndex(QObject *part)
{
    return part->property(kPsIndexProperty).toUInt();
}

BlockNumber EditorWidgetBase::partPsBlock(QObject *part)
{
    BlockNumber block;
    const QVariantList list = part->property(kPsBlockProperty).toList();
    block.reserve(list.size());
    for (const QVariant &v : list)
        block << quint16(v.toUInt());
    return block;
}

bool EditorWidgetBase::hasContainer() const
{
    // Stops a debug build at the mistake; with assertions compiled out, the false result lets the
    // callers leave without touching a null container.
    Q_ASSERT_X(container_, "EditorWidgetBase", "an editor page used before its container was set");
    return container_ != nullptr;
}

// Child editors -------------------------------------------------------------------------------

void EditorWidgetBase::addChildEditor(EditorWidgetBase *child, qsizetype position)
{
    // A negative position appends and one past the end is clamped. With three children, -1 and 9
    // both insert at 3, while 1 puts the child before the present second one.
    childEditors_.insert(position < 0 ? childEditors_.size() : qMin(position, childEditors_.size()), child);
    child->parentEditor_ = this;
    child->setPsDataContainerAndReload(container_);
    child->clipboardRoot_ = clipboardRoot_;
    child->undoRoot_ = undoRoot_;
    child->synchronizer_ = synchronizer_;
    child->reloadListsRecursively();
    child->setGroupBoxLook(groupBoxLook_);
    // Container, roots, synchronizer and look are in place before this call, so editors the child
    // adopts during its own set-up inherit the right ones. Handing them over later would leave
    // those grandchildren with a history of their own.
    child->setupEditor();
    // Boxes the set-up made take the look before the child is measured.
    child->setGroupBoxLook(groupBoxLook_);
    const QSize size = child->minimumSizeHint();
    child->setMinimumSize(size);
    child->resize(size);

    kub::checkedConnect(child, SIGNAL(otherEditorRequired(int,QString)), this,
                        SIGNAL(otherEditorRequired(int,QString)));
    kub::checkedConnect(child, SIGNAL(communicationErrorOccured()), this, SIGNAL(communicationErrorOccured()));
    kub::checkedConnect(child, SIGNAL(bulkDumpDisalbedErrorOccured()), this, SIGNAL(bulkDumpDisalbedErrorOccured()));
}

void EditorWidgetBase::allowLaterSetup(std::function<void(QWidget *built)> finish)
{
    finishLaterSetup_ = std::move(finish);
}

int EditorWidgetBase::laterSetupSteps() const
{
    return laterSetup_ ? laterSetup_->size() : 0;
}

bool EditorWidgetBase::runLaterSetupStep()
{
    return laterSetup_ && laterSetup_->runNext();
}

void EditorWidgetBase::setupLater(QWidget *shownBy, std::function<QWidget *()> step)
{
    // Without a finish callback the host has not allowed anything to be left, so the step runs at
    // once and the widget it returns is not used here.
    if (!finishLaterSetup_) {
        step();
        return;
    }
    leaveStep(
        shownBy,
        [step = std::move(step)] {
            QWidget *built = step();
            return built ? QList<QWidget *>{built} : QList<QWidget *>{};
        },
        finishLaterSetup_, true);
}

void EditorWidgetBase::setupOnFirstShow(QWidget *shownBy, std::function<QList<QWidget *>()> step)
{
    // The host's finish is for what it let the editor leave.
    leaveStep(shownBy, std::move(step), {}, false);
}

bool EditorWidgetBase::isLeftFor(const QWidget *shownBy) const
{
    return laterSetup_ && laterSetup_->waitsFor(shownBy);
}

void EditorWidgetBase::buildLeftFor(const QWidget *shownBy) const
{
    if (laterSetup_)
        laterSetup_->runFor(shownBy);
}

void EditorWidgetBase::leaveStep(QWidget *shownBy, std::function<QList<QWidget *>()> step,
                                 std::function<void(QWidget *)> finish, bool takesTurn)
{
    if (!laterSetup_)
        laterSetup_ = new LaterSetup(this);
    // The step may run long after this call, when the widget it waits for is already gone. The
    // closure therefore keeps a QPointer, which turns null by itself and is tested before use.
    laterSetup_->add(
        shownBy,
        [this, shownBy = QPointer<QWidget>(shownBy), step = std::move(step), finish = std::move(finish)] {
            buildLeftStep(step, shownBy, finish);
        },
        takesTurn);
}

void EditorWidgetBase::buildLeftStep(const std::function<QList<QWidget *>()> &step, const QPointer<QWidget> &shownBy,
                                     const std::function<void(QWidget *)> &finish)
{
    QList<QWidget *> built;
    {
        // While the container is busy, setPsDataValueFromPartsBase ignores the signals the new
        // controls emit as they are filled, so building a page does not write its first values
        // back as changes. The histories are suspended for the same stretch and resumed by the
        // guard even if the step throws.
        const PsDataContainer::BusyScope busy(container_);
        UndoBuffer::suspendAll();
        const auto resume = qScopeGuard([] { UndoBuffer::resumeAll(); });
        built = step();
        // Their parts were registered after their adoption's reload: they show the container's
        // values only now.
        for (QWidget *widget : std::as_const(built))
            if (auto *unit = qobject_cast<EditorWidgetBase *>(widget))
                unit->reloadAllParts();
    }
    // Runs after the busy scope and the suspension have ended. Only a widget whose visibility
    // nobody has set is shown: one hidden or shown on purpose carries WA_WState_ExplicitShowHide
    // and keeps its state.
    for (QWidget *widget : std::as_const(built)) {
        if (finish)
            finish(widget);
        // Built as its widget shows: it goes on screen now, not after a first paint without it.
        if (shownBy && shownBy->isVisible() && widget->isHidden()
            && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->show();
    }
}

void EditorWidgetBase::setGroupBoxLook(skpr::gui::SheetLookStyle *look)
{
    // Remembered even when null, since children adopted later are given this value. Applying it
    // again is how boxes created after the first call get the look.
    groupBoxLook_ = look;
    if (look)
        look->applyTo(this);
}

void EditorWidgetBase::addDetachedChildEditor(EditorWidgetBase *child)
{
    // Adopted like an embedded child, so it shares the container, the reloads and the history, and
    // only then turned into a window of its own that stays hidden until someone shows it.
    addChildEditor(child);
    child->setWindowFlags(Qt::Window);
    child->hide();
}

// Reloading -----------------------------------------------------------------------------------

void EditorWidgetBase::lockReload()
{
    // Counts nested locks: two locks and one unlock leave 1, which is still locked. The qMax calls
    // keep the count at 0 or above, so a surplus unlock cannot cancel a later lock.
    reloadLock_ = qMax(reloadLock_, 0) + 1;
}

void EditorWidgetBase::unlockReload()
{
    reloadLock_ = qMax(reloadLock_ - 1, 0);
}

bool EditorWidgetBase::isReloadLocked() const
{
    return reloadLock_ > 0;
}

void EditorWidgetBase::reloadAllParts()
{
    // A locked editor also leaves out its children here. A child's own lock is tested in its own
    // call, so one branch can be held while the rest is redrawn.
    if (isReloadLocked() || !hasContainer())
        return;
    // Controls report program-made changes too. The busy mark makes setPsDataValueFromPartsBase
    // drop those reports, which would otherwise come back as edits by the user.
    PsDataContainer::BusyScope busy(container_);
    for (EditorPartsMixin *part : std::as_const(parts_))
        reloadWidget(part);
    for (EditorWidgetBase *child : std::as_const(childEditors_))
        child->reloadAllParts();
}

void EditorWidgetBase::reloadPartIfRegistered(EditorPartsMixin *part)
{
    if (isReloadLocked() || !hasContainer())
        return;
    PsDataContainer::BusyScope busy(container_);
    // An undo entry may name a part this page has forgotten since; it is compared by address and
    // skipped without being called.
    if (parts_.contains(part))
        reloadWidget(part);
}

void EditorWidgetBase::reloadPartsByKey(const QString &key)
{
    if (isReloadLocked() || !hasContainer())
        return;
    data::PsDataKey parsed;
    // The parts of the key's number (parameter names are unique); for a key that names no
    // parameter, every part.
    const QList<EditorPartsMixin *> candidates = container_->splitKey(key, parsed) ? partsOfPsId(parsed.psId)
                                                                                   : parts_;
    PsDataContainer::BusyScope busy(container_);
    for (EditorPartsMixin *part : candidates) {
        // The candidates share only the parameter number. The full key also tells block and index
        // apart, so the same parameter shown for another block is not redrawn.
        if (psDataKey(part->widget()) == key)
            reloadWidget(part);
    }
    for (EditorWidgetBase *child : std::as_const(childEditors_))
        child->reloadPartsByKey(key);
}

void EditorWidgetBase::showRelayedValue(const QString &key, uint value)
{
    storeRelayedValue(key, value, false);
}

void EditorWidgetBase::showReadValue(const QString &key, uint value)
{
    // With Redraw::Changed, a value whose text was already stored redraws only the parts that show
    // something else, instead of all parts of the key.
    storeRelayedValue(key, value, false, Redraw::Changed);
}

void EditorWidgetBase::relayValue(const QString &key, uint value)
{
    // The user's scope alone tells the edit. Whether the announcing set was sending meanwhile
    // says nothing of it: a relay before this one stores with its set's sending held.
    storeRelayedValue(key, value, UserAction::isRunning());
}

void EditorWidgetBase::storeRelayedValue(const QString &key, uint value, bool announced, Redraw redraw)
{
    if (!hasContainer())
        return;
    // Stays in force until the method returns, redraw included, so storing a relayed value does
    // not set the synchronizers off again. The guard resumes them on a throw as well.
    PartsSynchronizer::suspendAll();
    const auto resume = qScopeGuard([] { PartsSynchronizer::resumeAll(); });
    bool changed = false;
    {
        const PsDataContainer::SendLevelScope unsent(container_);
        std::optional<PsDataContainer::ChangeBlockScope> unannounced;
        if (!announced)
            unannounced.emplace(container_);
        const QString before = container_->valueStringByKey(key);
        container_->setValueByKey(value, key);
        // Compared as the container's texts around the store, so a value that is stored under the
        // same text counts as unchanged.
        changed = container_->valueStringByKey(key) != before;
        const QuietRelays::Relay relay{container_, key};
        // For example, within one action an unannounced relay changes 5 to 7 and is noted. When
        // the action's own relay of 7 arrives, nothing changes any more, but the note is taken and
        // the change is announced here by hand. While current() is 0 there is no action to match
        // and nothing is noted.
        if (!announced && changed && UserAction::current() != 0) {
            QuietRelays::note(relay);
        } else if (announced && !changed && UserAction::current() != 0 && QuietRelays::take(relay)) {
            // Only shown by a relay the action reached first, the edit is announced now.
            data::PsDataKey parsed;
            if (container_->splitKey(key, parsed))
                container_->emitChanged(parsed.psId, parsed.block, parsed.index);
        }
    }
    // Placed after the inner block, so the container's sending and announcing are back to what
    // they were before the controls are redrawn.
    if (redraw == Redraw::Key || changed)
        reloadPartsByKey(key);
    else
        reloadStalePartsByKey(key);
}

void EditorWidgetBase::storeDerivedValue(const QString &text, uint psId, const BlockNumber &block, uint index,
                                         DerivedUndo undo)
{
    if (!hasContainer())
        return;
    const QString key = PsDataContainer::makeKey(container_->category(), psId, block, index);
    const QString before = container_->valueStringByKey(key);
    // Stored with the last argument false, where setValueToPsData passes true to send. The text is
    // read back afterwards, so the entry holds what the container made of it and not the text
    // passed in.
    container_->setValueString(text, psId, block, index, false);
    const QString after = container_->valueStringByKey(key);
    // A drag derives the value at every step: the step its release records goes back to the
    // value before the first.
    QList<DerivedValue> &pending = undoRoot_->pendingDerived_;
    const auto same = std::find_if(pending.begin(), pending.end(), [&](const DerivedValue &d) {
        return d.editor == this && d.value.key == key;
    });
    // Only the new text is replaced: steps from 10 to 12 and then from 12 to 15 end as one value
    // going from 10 to 15. The list lives at the root, where recordPartsChange empties it.
    if (same != pending.end())
        same->value.newText = after;
    else
        pending.append({this, PastedValue{key, before, after}, undo});
}

void EditorWidgetBase::setShowsUnreadData(bool unread)
{
    // The held values are dropped whichever way the flag is set, so keys noted under the former
    // state do not vouch for data shown after the switch.
    undoRoot_->showsUnreadData_ = unread;
    undoRoot_->heldValues_.clear();
}

void EditorWidgetBase::setChangeGate(std::function<BeforeChange()> gate)
{
    undoRoot_->changeGate_ = std::move(gate);
}

EditorWidgetBase::BeforeChange EditorWidgetBase::passChangeGate()
{
    // Without a gate a change is always Ready. The gate belongs to the root, so setting it on any
    // editor sets it for the whole tree.
    return undoRoot_->changeGate_ ? undoRoot_->changeGate_() : BeforeChange::Ready;
}

bool EditorWidgetBase::mayChangePage()
{
    // Both Ready and Read let the change go on. After a refusal the parts are redrawn, because a
    // control may already show the value that was turned down.
    if (passChangeGate() != BeforeChange::Refused)
        return true;
    reloadAllParts();
    return false;
}

void EditorWidgetBase::pressDrag(EditorPartsMixin *part, const std::function<void(bool refused)> &pressed)
{
    // The scope covers the gate and the reads below. The old values of all parts the drag can move
    // are fetched at the press, before its first step overwrites them. pressed runs after a
    // refusal too, so that the control learns it has to ignore the rest of the drag.
    const ChangeAction press;
    const bool refused = passChangeGate() == BeforeChange::Refused;
    if (!refused)
        takeHeldValues(affectedParts(part).values());
    pressed(refused);
}

void EditorWidgetBase::stepPart(EditorPartsMixin *part, const std::function<void()> &step)
{
    const ChangeAction change;
    // A refused step is never run. The redraw is left to the page that registered the part, since
    // this editor may only be passing the step on for it.
    if (passChangeGate() == BeforeChange::Refused) {
        (part->owner ? part->owner : this)->reloadPartIfRegistered(part);
        return;
    }
    step();
}

void EditorWidgetBase::forgetHeldValues()
{
    // While unread data is still shown, a value forgotten here has to be read or changed again
    // before a later change of it can be undone.
    undoRoot_->heldValues_.clear();
}

bool EditorWidgetBase::holdsInstrumentValue(PsDataContainer *set, const QString &key) const
{
    // A page that shows no unread data counts each value as held. Otherwise only the keys read
    // from the instrument or changed since the flag was last set do.
    return !undoRoot_->showsUnreadData_ || undoRoot_->heldValues_.contains({set, key});
}

void EditorWidgetBase::takeHeldValues(const QList<EditorPartsMixin *> &parts)
{
    if (!undoRoot_->showsUnreadData_)
        return;
    // The parts' own controls are not redrawn: they show what the user is setting.
    for (EditorPartsMixin *part : parts) {
        // A related part may belong to another page with another container, so its keys are taken
        // from that one. A null container yields no keys.
        PsDataContainer *set = part->owner ? part->owner->psDataContainer() : container_;
        for (const QString &key : set ? part->writtenKeys(set, part->psBlock()) : QStringList())
            takeHeldKey(set, key);
    }
}

void EditorWidgetBase::takeHeldKeys(const QStringList &keys)
{
    if (!undoRoot_->showsUnreadData_ || !hasContainer())
        return;
    // Shown, so that what the page derives from its controls is derived from them.
    for (const QString &key : keys) {
        // True only when a value was really fetched, so keys that were held already, or could not
        // be read, cause no redraw.
        if (takeHeldKey(container_, key))
            reloadPartsByKey(key);
    }
}

bool EditorWidgetBase::takeHeldKey(PsDataContainer *set, const QString &key)
{
    data::PsDataKey k;
    if (holdsInstrumentValue(set, key) || !set->splitKey(key, k))
        return false;
    // A change is never held up by what it asks only for its undo: an instrument that stopped
    // answering is not asked (the action asks in passing as it ends, and whatever it answers ends
    // that), and an action whose request went unanswered waits for none after it.
    if (comm::KeyboardCommunicatorTed::WaitOnce::asksNothing() || !comm::KeyboardCommunicatorTed::isAnswering())
        return false;
    bool ok = false;
    const int held = comm::KeyboardCommunicatorTed::instance()->requestParameterValue(
        set->category(), int(k.psId), int(k.index), set->number, k.block, set->memType, &ok);
    // The key stays out of heldValues_, so the change itself can go on while heldEntries leaves it
    // out of the history, where an undo would write a value that was never read.
    if (!ok) {
        skpr::gui::MessageDialog::request(
            skpr::gui::MessageDialog::CommunicationError,
            tr("The instrument did not answer: Undo cannot restore the values it held before this change."));
        return false;
    }
    undoRoot_->heldValues_.insert({set, key});
    // A read: neither sent back nor announced to the other pages, whose own values it is not.
    const PsDataContainer::SendLevelScope unsent(set);
    const PsDataContainer::ChangeBlockScope unannounced(set);
    set->setValue(uint(held), k.psId, k.block, k.index, false);
    return true;
}

EditorPartsUndoBufferItem EditorWidgetBase::heldEntries(const EditorPartsUndoBufferItem &item)
{
    if (!undoRoot_->showsUnreadData_)
        return item;
    const auto held = [this](const EditorPartsUndoBufferItem::Entry &e) {
        const QList<StepValue> values = EditorPartsUndoBufferItem::writtenValuesOf(e);
        // A part that writes several keys is kept only if all of them are held; one unread key
        // drops the entry, as undo would write that key too.
        return std::all_of(values.cbegin(), values.cend(),
                           [this](const StepValue &v) { return undoRoot_->heldValues_.contains(v); });
    };
    // Filtered before the loop below marks the changed keys as held. A first change from an unread
    // 20 to 30 is therefore not recorded, but 30 is now known, so the next change to 40 is
    // recorded with 30 as its old text.
    const EditorPartsUndoBufferItem kept = item.filtered(held);
    for (const EditorPartsUndoBufferItem::Entry &e : item.entries()) {
        if (e.oldValue != e.newValue)
            for (const StepValue &v : EditorPartsUndoBufferItem::writtenValuesOf(e))
                undoRoot_->heldValues_.insert(v);
    }
    return kept;
}

QList<PastedValue> EditorWidgetBase::heldPastedValues(const QList<PastedValue> &written)
{
    if (!undoRoot_->showsUnreadData_ || !hasContainer())
        return written;
    QList<PastedValue> kept;
    // Two passes for the same reason as in heldEntries: each value is judged by what was held
    // before this write, so a key listed twice does not vouch for itself. The result can be empty.
    for (const PastedValue &value : written) {
        if (undoRoot_->heldValues_.contains({container_, value.key}))
            kept << value;
    }
    for (const PastedValue &value : written) {
        if (value.oldText != value.newText)
            undoRoot_->heldValues_.insert({container_, value.key});
    }
    return kept;
}

bool EditorWidgetBase::recallsOnly(EditorPartsMixin *part, const QString &value) const
{
    if (!part->writeRecalls || !hasContainer())
        return false;
    const QString key = part->psDataKey(container_);
    // The numbers are compared, not the texts, so two spellings of one value count as no change.
    // When the value is not held the answer is false, because what the page shows then says
    // nothing about the instrument.
    return holdsInstrumentValue(container_, key)
           && container_->valueByKey(key) == container_->valueFromStringByKey(value, key);
}

void EditorWidgetBase::reloadStaleOwnParts(const QString &key)
{
    data::PsDataKey changed;
    // The container is used without a test here, so callers must have checked it. A key that
    // cannot be split redraws nothing, unlike in reloadPartsByKey, which then compares every part.
    if (isReloadLocked() || !container_->splitKey(key, changed))
        return;
    PsDataContainer::BusyScope busy(container_);
    for (EditorPartsMixin *part : partsOfPsId(changed.psId)) {
        if (psDataKey(part->widget()) == key && part->valueString() != partValueOrDefault(part))
            reloadWidget(part);
    }
}

void EditorWidgetBase::reloadStalePartsByKey(const QString &key)
{
    if (!hasContainer())
        return;
    reloadStaleOwnParts(key);
    for (EditorWidgetBase *child : std::as_const(childEditors_))
        child->reloadStalePartsByKey(key);
}

void EditorWidgetBase::reloadListsRecursively()
{
    if (!hasContainer())
        return;
    {
        PsDataContainer::BusyScope busy(container_);
        // The page's own lists are refreshed before the parts get their item names. Both happen
        // under the busy mark, since new items can make a control report a changed value.
        reloadLists();
        for (EditorPartsMixin *part : std::as_const(parts_))
            setPartItemList(part);
    }
    for (EditorWidgetBase *child : std::as_const(childEditors_))
        child->reloadListsRecursively();
}

void EditorWidgetBase::setPartItemList(EditorPartsMixin *part)
{
    part->setItemList(data::PsItemStringTable::instance().items(category(), int(partPsId(part->widget()))));
}

QString EditorWidgetBase::partValueOrDefault(EditorPartsMixin *part)
{
    if (!hasContainer())
        return QString();
    QString value = part->valueFromPsData(container_);
    // Tests for null, not for empty: an empty text is a value of its own, such as the one an
    // unbound part returns, and must not be replaced by the default.
    if (value.isNull())
        value = defaultValue(part);
    return value;
}

void EditorWidgetBase::reloadWidget(EditorPartsMixin *part)
{
    const QString value = partValueOrDefault(part);
    // A control throws the text it cannot show. Catching it per part lets a reload go on with the
    // next one instead of leaving half the page unfilled.
    try {
        part->setValue(value);
    } catch (const QString &text) {
        traceFailedValue(part, text);
    }
}

void EditorWidgetBase::traceFailedValue(EditorPartsMixin *part, const QString &text)
{
    const QString where = container_ ? container_->displayName() + QLatin1Char(' ') + part->psDataKey(container_)
                                     : psDataKey(part->widget());
    data::debugPrintKeyValue(where, QStringLiteral("Failed to Set Value: ") + text);
    ErrorLogForm::onErrorLogged();
}

// Propagation ---------------------------------------------------------------------------------

void EditorWidgetBase::propagatePsDataChanged(PsDataContainer *changed, const QString &key)
{
    QPointer<PsDataContainer> unsentGuard;
    propagatePsDataChanged(changed, key, unsentGuard);
}

void EditorWidgetBase::propagatePsDataChanged(PsDataContainer *changed, const QString &key,
                                              QPointer<PsDataContainer> &unsentGuard)
{
    if (container_) {
        // A value another editor of this container wrote to the instrument (a write around this
        // one) shows here too. Values stored without sending (an image applied, a relay) are
        // shown by whoever stores them.
        if (changed == container_ && changed->sendLevel >= 0)
            reloadStaleOwnParts(key);
        // Values written while this editor follows another container are stored, not sent.
        struct Scope {
            // The destructor lowers the flag even if applyPsDataChanged throws. Each editor raises
            // only its own, and it is down again before the children are visited.
            EditorWidgetBase *editor;
            explicit Scope(EditorWidgetBase *e) : editor(e) { editor->propagating_ = true; }
            ~Scope() { editor->propagating_ = false; }
        } scope(this);
        const PsDataContainer::SendLevelScope unsent(unsentGuard, container_);
        applyPsDataChanged(changed, key);
    }
    // Outside the test above, so the change reaches children that have a container even when this
    // editor has none.
    for (EditorWidgetBase *child : std::as_const(childEditors_))
        child->propagatePsDataChanged(changed, key, unsentGuard);
}

bool EditorWidgetBase::isNotPropagating(const QString &) const
{
    return !propagating_;
}

void EditorWidgetBase::applyPsDataChanged(PsDataContainer *, const QString &)
{
}

// The instrument ------------------------------------------------------------------------------

bool EditorWidgetBase::isBulkDumpEnabled()
{
    // There are three outcomes: no answer and an answer of 0 each emit their own signal and return
    // false, and another number returns true. ok has to be tested first, because without an answer
    // the returned number means nothing.
    bool ok = false;
    const int enabled = comm::KeyboardCommunicatorTed::instance()->requestParameterValue(
        PS::System, skpr::sysex::PsParam::System::SYSTEM_BULK_SESSION_ENABLE, 0, 0, {}, PS::Work, &ok);
    if (!ok) {
        emit communicationErrorOccured();
        return false;
    }
    if (enabled == 0) {
        emit bulkDumpDisalbedErrorOccured();
        return false;
    }
    return true;
}

void EditorWidgetBase::sendPsDataByBulkDump()
{
    if (hasContainer())
        data::PsSendByBulkDump(container_, PS::Work, container_->number);
}

// Plain virtual operations ----------------------------------------------------------------------

void EditorWidgetBase::prepareToExport()
{
}

uint EditorWidgetBase::envelopePointPart(uint, uint, bool)
{
    return 0;
}

QString EditorWidgetBase::partsStyleSheet(const QString &selector) const
{
    static const QString style = QStringLiteral(
        "%1 { background-color: qlineargradient( x1: 0, y1: 0, x2: 0.2, y2: 1, stop: 0 #F0F0F0, stop: 1 #D0D0D0); "
        "color: black; border: 1px solid #666666; border-radius: 3px; } "
        "%1::hover { background-color: #F0F0F0; font: bold; }\n");
    // replace works in place, so it is run on a copy; the shared template must keep its two %1
    // marks for the next call.
    return QString(style).replace(QLatin1String("%1"), selector);
}

void EditorWidgetBase::setupEditor()
{
}

void EditorWidgetBase::setPsDataContainer(PsDataContainer *container)
{
    container_ = container;
}

void EditorWidgetBase::setPsDataContainerAndReload(PsDataContainer *container)
{
    // Only this editor's pointer changes in the base version. Children are redrawn too, but from
    // the container they already have, so a page with children has to hand the new one on.
    setPsDataContainer(container);
    reloadAllParts();
}

void EditorWidgetBase::setPartsViewMode(bool on)
{
    for (EditorPartsMixin *part : std::as_const(parts_))
        part->setViewMode(on);
    for (EditorWidgetBase *child : std::as_const(childEditors_))
        child->setPartsViewMode(on);
}

void EditorWidgetBase::hidePopupWindows()
{
    for (EditorWidgetBase *child : std::as_const(childEditors_))
        child->hidePopupWindows();
}

QSet<QString> EditorWidgetBase::psDataKeys() const
{
    return {};
}

bool EditorWidgetBase::sendsPsDataSeparately() const
{
    return false;
}

QList<EditorWidgetBase *> EditorWidgetBase::editorUnits() const
{
    return {};
}

QString EditorWidgetBase::defaultValue(EditorPartsMixin *part)
{
    return hasContainer() ? container_->defaultValueString(part->psDataKey(container_)) : QString();
}

void EditorWidgetBase::reloadLists()
{
}

QList<EditorPartsMixin *> EditorWidgetBase::relatedParts(EditorPartsMixin *part)
{
    // writePartChange records the old and new texts of exactly these parts, so an override has to
    // include the part itself as well as the others its write changes, or undo will miss them.
    return {part};
}

void EditorWidgetBase::setDetachedWindowVisibles(bool visible)
{
    for (EditorWidgetBase *child : std::as_const(childEditors_))
        child->setDetachedWindowVisibles(visible);
}

void EditorWidgetBase::resetWidgetTabPosition()
{
}

// Layout helpers ------------------------------------------------------------------------------

void EditorWidgetBase::adjustMinimumHeight(QWidget *widget)
{
    widget->setMinimumHeight(widget->minimumSizeHint().height());
}

void EditorWidgetBase::placeInContainer(QWidget *container, QWidget *child)
{
    auto *layout = new QHBoxLayout(container);
    layout->addWidget(child);
    container->setContentsMargins(0, 0, 0, 0);
}

void EditorWidgetBase::adoptInContainer(QWidget *container, EditorWidgetBase *child)
{
    // The layout comes first, so the child already sits in its parent widget when addChildEditor
    // sets it up and measures it.
    placeInContainer(container, child);
    addChildEditor(child);
}

void EditorWidgetBase::embedInGrid(QWidget *host, QWidget *widget, bool noMargins)
{
    auto *grid = new QGridLayout(host);
    grid->addWidget(widget, 0, 0);
    // The expanding spacer in the opposite corner takes up the spare room, so the widget stays at
    // the top left instead of being stretched.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 1);
    if (noMargins)
        grid->setContentsMargins(0, 0, 0, 0);
    widget->resize(widget->minimumSizeHint());
    // Clearing the flags turns a former window back into an embedded widget. Qt hides a widget
    // when its flags change, which is why show has to follow.
    widget->setWindowFlags(Qt::WindowFlags());
    widget->show();
}

// Units ---------------------------------------------------------------------------------------

void EditorWidgetBase::focusUnitPart(int position)
{
    // Units can differ in length: position 7 in a unit with five parts leaves the focus where it
    // is.
    const QList<EditorPartsMixin *> list = parts();
    if (position >= 0 && position < list.size())
        list.at(position)->widget()->setFocus(Qt::OtherFocusReason);
}

void EditorWidgetBase::setEditorUnitNext()
{
    moveToUnit(1);
}

void EditorWidgetBase::setEditorUnitPrev()
{
    moveToUnit(-1);
}

void EditorWidgetBase::moveToUnit(int step)
{
    // A cast across to the second base: it gives null when nothing has the focus or when the
    // focused widget is not itself a part, and the move is then dropped.
    auto *part = dynamic_cast<EditorPartsMixin *>(QApplication::focusWidget());
    if (!part)
        return;
    const QList<EditorWidgetBase *> units = editorUnits();
    const BlockNumber block = part->psBlock();
    if (units.isEmpty() || block.isEmpty())
        return;
    const int unit = block.first();
    const int target = unit + step;
    // The first block number is the unit's place in the list, and there is no wrapping. With four
    // units, a step of 1 from unit 3 gives 4, which is outside, so nothing happens.
    if (unit >= units.size() || target < 0 || target >= units.size())
        return;
    // The counterpart is found by place in the registration order, so the units must register
    // their parts in the same order for the focus to land on the matching control.
    const int position = int(units.at(unit)->parts().indexOf(part));
    if (position >= 0)
        units.at(target)->focusUnitPart(position);
}

// Events --------------------------------------------------------------------------------------

bool EditorWidgetBase::eventFilter(QObject *watched, QEvent *event)
{
    // A part given another number leaves its place in the index by number.
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == kPsIdProperty)
        partsByPsIdStale_ = true;
    // A step's input delivered after its gate goes to the part as it came (the read may have taken
    // the pointer's place over the part meanwhile).
    if (event == stepInputDelivered)
        return false;
    if (auto *part = dynamic_cast<EditorPartsMixin *>(watched)) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            part->wheelArmed = true;
            break;
        case QEvent::Leave:
            part->wheelArmed = false;
            break;
        case QEvent::Wheel:
            // An unarmed part inside a scroll area hands the wheel to the area, and the original
            // event is swallowed so that the value does not move as well. Without such an area the
            // event falls through to the step test.
            if (!part->wheelArmed) {
                if (QScrollArea *area = enclosingScrollArea(part->widget())) {
                    scrollArea(area, static_cast<QWheelEvent *>(event));
                    return true;
                }
            }
            if (part->stepsFromShownValue(event))
                return takeStepInput(part, watched, event);
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            // The true result keeps Qt from delivering the original event; the part receives it
            // through the nested send in takeStepInput, once the gate has let it through.
            if (part->stepsFromShownValue(event))
                return takeStepInput(part, watched, event);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool EditorWidgetBase::takeStepInput(EditorPartsMixin *part, QObject *widget, QEvent *event)
{
    // The gate's read runs the event loop: the widget is asked for again after it.
    stepPart(part, [target = QPointer<QObject>(widget), event] {
        // The send below comes back through eventFilter, which recognises the event by this
        // pointer and lets it pass. Without the mark each delivery would ask the gate again and
        // never reach the part. The rollback restores the former mark also when a handler throws.
        const QScopedValueRollback<QEvent *> again(stepInputDelivered, event);
        if (target)
            QCoreApplication::sendEvent(target, event);
    });
    // Delivered (and passed on to the widget's parents where it ignored it) or refused: the input
    // goes no further.
    event->accept();
    return true;
}

void EditorWidgetBase::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Emitted after the base class has handled the event, so the argument tells listeners whether
    // the close was accepted.
    emit closed(event->isAccepted());
}

void EditorWidgetBase::showPartsContextMenu(const QPoint &pos)
{
    auto *part = dynamic_cast<EditorPartsMixin *>(sender());
    // The position arrives in the coordinates of the part's widget and is mapped to the screen for
    // the menu. A menu without entries is not opened.
    if (part && !part->partsMenu.actions().isEmpty())
        part->partsMenu.menu()->exec(part->widget()->mapToGlobal(pos));
}

void EditorWidgetBase::appendSynchronizerUndoBufferItem(QWidget *, bool)
{
}

// The change path -----------------------------------------------------------------------------

void EditorWidgetBase::setPsDataValueFromPartsBase(QString value)
{
    // A busy container means that the program is filling the controls; what they report then is
    // not an edit and must not be written back.
    if (!hasContainer() || container_->isBusy())
        return;
    auto *part = dynamic_cast<EditorPartsMixin *>(sender());
    if (!part)
        return;
    // One action from the read the gate may make through the write: input that waits behind the
    // read comes after the write.
    const ChangeAction change;
    // Kept before the gate is asked, since a read made there redraws the control and the user's
    // value would be lost from it.
    const QString shown = part->valueString();
    // The rest of a drag whose press was refused asks no gate again: the press told the user.
    const BeforeChange before = part->isChangeRefused() ? BeforeChange::Refused : passChangeGate();
    if (before == BeforeChange::Refused) {
        (part->owner ? part->owner : this)->reloadPartIfRegistered(part);
        return;
    }
    if (before == BeforeChange::Read) {
        // The read redrew the part with the instrument's value: the user's goes back on it, since
        // a page may convert from what its control shows.
        const QSignalBlocker quiet(part->widget());
        // With the widget's signals blocked, this call cannot emit psDataChangeRequired and enter
        // the change path a second time.
        part->setValue(shown);
    }
    // What the change sets off (a correction, a hidden switch, spread keys) is undone with it,
    // recorded before the action is over.
    const UserAction user(undoBuffer());
    const UndoBuffer::Group action(undoBuffer());
    runGuarded(part, [&] { writePartChange(part, value); });
}

void EditorWidgetBase::runGuarded(EditorPartsMixin *part, const std::function<void()> &step)
{
    // A slot lets nothing escape: the change is lost, not the program.
    try {
        step();
    } catch (const QString &text) {
        traceFailedValue(part, text);
    } catch (const std::exception &e) {
        data::debugPrintKeyValue(psDataKey(part->widget()), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        data::debugPrintKeyValue(psDataKey(part->widget()), QStringLiteral("Failed to Write Value"));
    }
}

void EditorWidgetBase::writePartChange(EditorPartsMixin *part, const QString &value)
{
    QString shown = value;
    // Works on a copy, so value stays the text the control reported. A true result ends the path:
    // this method then reads, writes and records nothing itself.
    if (processSynchronizedChange(part, shown, false))
        return;

    const QList<EditorPartsMixin *> related = relatedParts(part);
    // Has to come before the old texts are collected: a read replaces the container's values, and
    // the replaced ones are what undo has to bring back.
    takeHeldValues(related);
    if (recallsOnly(part, value)) {
        // Nothing written: the related parts show what the instrument holds, as taken.
        for (EditorPartsMixin *p : related)
            (p->owner ? p->owner : this)->reloadPartIfRegistered(p);
        return;
    }
    QHash<EditorPartsMixin *, QString> old;
    // Collected for all related parts before the single write below, which may change several of
    // them at once. Parts that are not undoable are left out here and again afterwards.
    for (EditorPartsMixin *p : related) {
        if (p->isUndoable())
            old.insert(p, p->currentPsDataValue());
    }

    // A page that answers false has not made the change, so no undo entry is put together.
    if (!setPsDataValueFromParts(part->widget(), value))
        return;

    EditorPartsUndoBufferItem item;
    for (EditorPartsMixin *p : related) {
        // The new text is read from the container instead of taken from value, so a write that was
        // corrected or converted is recorded as it ended up.
        if (p->isUndoable())
            item.append(p, old.value(p), p->valueFromPsData(container_));
    }
    recordPartsChange(item);
}

void EditorWidgetBase::recordPartsChange(const EditorPartsUndoBufferItem &item)
{
    UndoBuffer *buffer = undoBuffer();
    // Nothing a page writes while every history is quiet (a change handed between pages) is the
    // user's: what it derived must not ride with the next change.
    if (UndoBuffer::isAllSuspended())
        undoRoot_->pendingDerived_.clear();
    // An unsettled item, a step in the middle of a drag, leaves here with pendingDerived_
    // untouched, so the values derived on the way wait for the step that the release records.
    if (buffer->isSuspended() || UndoBuffer::isAllSuspended() || undoRoot_->spreadingChanges_ > 0
        || (!item.isEmpty() && !item.isSettled()))
        return;
    // Undone last first: the derived values after the parts' own, which they may depend on.
    for (const DerivedValue &d : std::exchange(undoRoot_->pendingDerived_, {})) {
        // Called before the tests below because it also marks a changed key as held, which has to
        // happen whether or not an entry is recorded.
        const QList<PastedValue> derived = d.editor->heldPastedValues({d.value});
        if (item.isValid() && d.value.newText != d.value.oldText && !derived.isEmpty())
            buffer->append(CopyAndPasteUndoBufferItem(d.editor, derived,
                                                      d.undo == DerivedUndo::Send
                                                          ? CopyAndPasteUndoBufferItem::Delivery::Send
                                                          : CopyAndPasteUndoBufferItem::Delivery::StoreOnly));
    }
    // An entry whose old value the page never held from the instrument would write it there.
    if (const EditorPartsUndoBufferItem held = heldEntries(item); !held.isEmpty())
        buffer->append(held);
}

void EditorWidgetBase::setPsDataValue(QWidget *partWidget, const QString &value)
{
    if (hasContainer())
        container_->setValueStringByKey(psDataKey(partWidget), value);
}

bool EditorWidgetBase::setPsDataValueFromParts(QWidget *partWidget, const QString &value)
{
    // The base version writes the text as it came and reports success, which lets writePartChange
    // go on to the undo entry.
    setPsDataValue(partWidget, value);
    return true;
}

void EditorWidgetBase::partsToDefault(EditorPartsMixin *part)
{
    if (!hasContainer())
        return;
    const QString key = part->psDataKey(container_);
    QString text = container_->defaultValueString(key);
    if (processSynchronizedChange(part, text, true))
        return;

    // Same order as in writePartChange: the instrument's value is fetched first, so that the old
    // text read below is the one undo should restore.
    takeHeldValues({part});
    if (recallsOnly(part, text)) {
        reloadWidget(part);
        return;
    }
    const QString old = container_->valueStringByKey(key);
    container_->setValueStringByKey(key, text);
    // Here the change did not start at the control, so it still shows the former value until it is
    // redrawn.
    reloadWidget(part);

    EditorPartsUndoBufferItem item;
    item.append(part, old, container_->valueStringByKey(key));
    recordPartsChange(item);
}

void EditorWidgetBase::partsToDefaultByAction()
{
    auto *action = qobject_cast<ActionWithEditorParts *>(sender());
    if (!action)
        return;
    EditorPartsMixin *part = action->part();
    const ChangeAction change;
    // No redraw is needed after a refusal: choosing a menu entry has not altered what the control
    // shows.
    if (passChangeGate() == BeforeChange::Refused)
        return;
    const UserAction user(undoBuffer());
    const UndoBuffer::Group one(undoBuffer());
    runGuarded(part, [&] { partsToDefault(part); });
}

QSet<EditorPartsMixin *> EditorWidgetBase::affectedParts(EditorPartsMixin *part)
{
    // Starts from the part and the parts synchronized with it and adds the related parts of each,
    // asked of the page that owns it. The set drops duplicates and keeps no order.
    QList<EditorPartsMixin *> sources = syncedParts(part);
    sources.prepend(part);
    QSet<EditorPartsMixin *> affected;
    for (EditorPartsMixin *x : std::as_const(sources)) {
        affected.insert(x);
        EditorWidgetBase *page = x->owner ? x->owner : this;
        for (EditorPartsMixin *y : page->relatedParts(x))
            affected.insert(y);
    }
    return affected;
}

// Undo recording ------------------------------------------------------------------------------

UndoBuffer *EditorWidgetBase::undoBuffer()
{
    // Children record into the root's history, so one undo sequence covers the whole tree in the
    // order the changes were made.
    if (undoRoot_ != this)
        return undoRoot_->undoBuffer();
    // One history is kept per container name: going from A to B and back to A finds the steps of A
    // again. Without a container the name is the empty string.
    const QString name = container_ ? container_->name : QString();
    std::shared_ptr<UndoBuffer> &buffer = undoBuffers_[name];
    if (!buffer) {
        buffer = std::make_shared<UndoBuffer>();
        // Connected only when the history is created; doing it on each call would make one
        // appended step emit undoBufferAppended several times.
        kub::checkedConnect(buffer.get(), SIGNAL(appended()), this, SIGNAL(undoBufferAppended()));
        kub::checkedConnect(buffer.get(), SIGNAL(changed()), this, SIGNAL(undoBufferChanged()));
    }
    // The history is made on the data the root's set holds under the name.
    if (container_ && !buffer->isBoundTo(container_))
        buffer->bindTo(container_, name);
    return buffer.get();
}

void EditorWidgetBase::appendUndoBufferItem(const UndoBufferItem &item)
{
    undoBuffer()->append(item);
}

void EditorWidgetBase::suspendUndoRecording()
{
    // Acts on the history of the container name in force now. Resume under the same name, or the
    // call goes to another history and this one stays suspended.
    undoBuffer()->suspend();
}

void EditorWidgetBase::resumeUndoRecording()
{
    undoBuffer()->resume();
}

void EditorWidgetBase::clearUndoBuffer()
{
    // Clears the history of the current container name only; those kept under other names remain.
    undoBuffer()->clear();
}

} // namespace kub::ted::gui

#include "moc_EditorWidgetBase.cpp"
