/*
 * Finds the parts linked to a changed part and carries the change over to them. registerParts
 * files each part in its group under its sync key; propagateChange gets from syncedParts the parts
 * with the same key in the groups that are switched on, and writes to each. Nothing is carried
 * over while another change is being applied, while the container or this object is busy, or
 * during the process-wide suspension.
 */
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <ted/gui/framework/page/EditorPartsMixin.h>

#include <ted/data/PsDataContainer.h>

#include <QMutexLocker>
#include <QRecursiveMutex>

namespace kub::ted::gui {

namespace {

QRecursiveMutex suspensionMutex;
// Each suspendAll() needs its own resumeAll(): after two suspensions and one resume the count is 1
// and linking stays off.
int suspensionCount = 0;

} // namespace

PartsSynchronizer::PartsSynchronizer(data::PsDataContainer *container, QObject *parent)
    : QObject(parent), container_(container)
{
}

QString PartsSynchronizer::syncKey(const QString &dataKey) const
{
    // "0:3|Level" gives "Level", so the same parameter of different blocks shares one key.
    const qsizetype bar = dataKey.indexOf(u'|');
    return bar < 0 ? dataKey : dataKey.mid(bar + 1);
}

QString PartsSynchronizer::partSyncKey(EditorPartsMixin *part) const
{
    return syncKey(part->psDataKey(container_));
}

void PartsSynchronizer::registerParts(const QList<EditorPartsMixin *> &parts, const QString &groupName)
{
    QMultiMap<QString, EditorPartsMixin *> group = groups_.value(groupName);
    for (EditorPartsMixin *part : parts) {
        partGroups_[part] = groupName;
        // A multimap, since several parts of one group may share a key; they are then linked to
        // each other too.
        group.insert(partSyncKey(part), part);
    }
    groups_[groupName] = group;
    groupSyncStates_[groupName] = false;
}

void PartsSynchronizer::addController(PartsSyncController *controller)
{
    controllers_ << controller;
}

void PartsSynchronizer::setGroupSyncState(const QString &groupName, bool on)
{
    if (groups_.contains(groupName))
        groupSyncStates_[groupName] = on;
}

QList<EditorPartsMixin *> PartsSynchronizer::syncedParts(EditorPartsMixin *part) const
{
    QList<EditorPartsMixin *> linked;
    const auto group = partGroups_.constFind(part);
    // The source's own group must be switched on, not just the groups of its targets.
    if (!isEnabled() || busyCount_ > 0 || group == partGroups_.cend() || !groupSyncState(*group))
        return linked;
    const QString key = partSyncKey(part);
    for (auto g = groups_.cbegin(); g != groups_.cend(); ++g) {
        if (!groupSyncState(g.key()))
            continue;
        linked << g->values(key);
    }
    return linked;
}

void PartsSynchronizer::propagateChange(EditorPartsMixin *part, const QString &oldText, const QString &newText)
{
    if (applying_ || container_->isBusy())
        return;
    // Clears the flag on every way out, also when valueDistance() throws; a flag left set would
    // stop all later changes.
    struct Applying {
        bool &flag;
        explicit Applying(bool &f) : flag(f) { flag = true; }
        ~Applying() { flag = false; }
    } applying(applying_);

    // Counted once from the source. With a distance of 3, each target moves 3 steps from its own
    // value rather than taking the source's.
    const int steps = mode_ == Relative ? part->valueDistance(oldText, newText) : 0;
    for (EditorPartsMixin *target : syncedParts(part)) {
        if (target == part || isSyncExcluded(part, target))
            continue;
        try {
            if (mode_ == Absolute)
                target->setValue(newText);
            else if (mode_ == Relative)
                target->setValue(target->steppedValue(target->valueString(), steps));
        } catch (...) {
            // A control that cannot show the value keeps its own; the others still follow.
        }
    }
}

void PartsSynchronizer::endApplying()
{
    // A surplus call stays at 0; a negative count would make isIdle() false.
    if (busyCount_ > 0)
        --busyCount_;
}

void PartsSynchronizer::suspendAll()
{
    QMutexLocker lock(&suspensionMutex);
    ++suspensionCount;
}

void PartsSynchronizer::resumeAll()
{
    QMutexLocker lock(&suspensionMutex);
    if (suspensionCount > 0)
        --suspensionCount;
}

bool PartsSynchronizer::isEnabled()
{
    QMutexLocker lock(&suspensionMutex);
    return suspensionCount == 0;
}

} // namespace kub::ted::gui

#include "moc_PartsSynchronizer.cpp"
