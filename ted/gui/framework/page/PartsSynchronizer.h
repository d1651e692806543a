#pragma once

// Links like units of an editor page: a change a control of one linked unit makes is applied to
// the controls of the same parameter in every other linked unit, copied (absolute mode) or moved
// by the same number of steps (relative mode). Units register their controls as groups; the
// groups' on/off controls (the "S" buttons) switch the linking. Pages subclass it to say which
// controls may not follow which. GUI thread only, apart from the process-wide suspension.

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QString>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class EditorPartsMixin;
class PartsSyncController;

class PartsSynchronizer : public QObject {
    Q_OBJECT

public:
    enum Mode { Absolute = 0, Relative = 1 };

    PartsSynchronizer(data::PsDataContainer *container, QObject *parent = nullptr);

    // True leaves target out of the changes that source makes.
    virtual bool isSyncExcluded(EditorPartsMixin *source, EditorPartsMixin *target) = 0;
    // What linked controls share of a data key: the key without its block numbers.
    virtual QString syncKey(const QString &dataKey) const;

    // Adds a unit's controls to a group; the group starts (again) unlinked.
    void registerParts(const QList<EditorPartsMixin *> &parts, const QString &groupName);
    void addController(PartsSyncController *controller);
    const QList<PartsSyncController *> &controllers() const { return controllers_; }

    // A group that was never registered is ignored.
    void setGroupSyncState(const QString &groupName, bool on);
    bool groupSyncState(const QString &groupName) const { return groupSyncStates_.value(groupName, false); }

    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }

    // The controls linked to part, part itself included; empty while suspended or applying, or
    // when part is not linked.
    QList<EditorPartsMixin *> syncedParts(EditorPartsMixin *part) const;
    // Applies part's change from oldText to newText to its linked controls. A control that
    // cannot take its value is skipped.
    void propagateChange(EditorPartsMixin *part, const QString &oldText, const QString &newText);
    bool isApplying() const { return applying_; }

    // The page brackets the reload of the changed control with these, so the control's own
    // report meanwhile is not taken for a new change.
    void beginApplying() { ++busyCount_; }
    void endApplying();
    bool isIdle() const { return busyCount_ == 0; }

    // Process-wide: undo, redo and reloads of a whole set link nothing. Nestable, any thread.
    static void suspendAll();
    static void resumeAll();
    static bool isEnabled();

private:
    QString partSyncKey(EditorPartsMixin *part) const;

    data::PsDataContainer *container_;
    QMap<QString, QMultiMap<QString, EditorPartsMixin *>> groups_;
    QMap<EditorPartsMixin *, QString> partGroups_;
    QMap<QString, bool> groupSyncStates_;
    bool applying_ = false;
    int busyCount_ = 0;
    int mode_ = Absolute;
    QList<PartsSyncController *> controllers_;
};

} // namespace kub::ted::gui
