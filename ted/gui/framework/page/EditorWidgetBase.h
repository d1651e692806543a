#pragma once

// The base of every editor page and editor unit. A page binds its controls ("parts") to elements
// of the parameters of its category, shows the values of its parameter-set container in them,
// writes each change a part reports into the container (stored and sent to the instrument),
// records it for undo and lets linked parts of sibling units follow. Pages nest: a root adopts
// units, sub-pages and detached windows, which share its container, clipboard, undo history and
// synchronizer. GUI thread only.
//
// Reloads run with the container busy, so the reports that refreshed parts make are dropped and
// a value shown is never written back.

#include <ted/gui/framework/undo/EditorClipboard.h>
#include <ted/gui/framework/undo/UndoBufferItem.h>

#include <sk/source/ps/PsCatalog.h>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;

namespace kub::skpr::gui {
class SheetLookStyle;
}

namespace kub::ted::data {
class PsDataContainer;
class PsListFile;
}

namespace kub::ted::gui {

class EditorPartsMixin;
class EditorPartsUndoBufferItem;
class LaterSetup;
class PartsSynchronizer;
class PartsSyncButton;
class UndoBuffer;
class UndoBufferItem;

using skpr::sysex::BlockNumber;

class EditorWidgetBase : public QWidget
{
    Q_OBJECT

public:
    explicit EditorWidgetBase(QWidget *parent = nullptr);
    ~EditorWidgetBase() override;

    // Binding parts. The container must be set first.
    void registerParts(EditorPartsMixin *part, uint psId, const BlockNumber &block, int index);
    void registerPartsByKey(EditorPartsMixin *part, const QString &key);
    // Drops a part from this editor's parts without touching it, for a part another widget owns
    // and may destroy first (the pointer is only compared).
    void forgetPart(const EditorPartsMixin *part);

    // Adopting child editors: they get this editor's container (and are reloaded), clipboard
    // root, undo root and synchronizer, then are set up. A child adopted after its later
    // siblings takes its place among them (position), so every walk keeps one order.
    void addChildEditor(EditorWidgetBase *child, qsizetype position = -1);
    // The same, then the child becomes a hidden top-level window.
    void addDetachedChildEditor(EditorWidgetBase *child);
    // Puts a child (a unit, a sub-page, a selector) alone into an empty container of a form,
    // through a box layout on the container, without margins.
    static void placeInContainer(QWidget *container, QWidget *child);
    // Places the child, then adopts it. In this order the move into its place meets widgets not
    // yet polished: moving a built and polished child within a styled page repolishes each of
    // its widgets.
    void adoptInContainer(QWidget *container, EditorWidgetBase *child);
    // The look of this editor's group boxes, given to them now; child editors adopted later take
    // it before they are set up and measured, as widgets below a style sheet would.
    void setGroupBoxLook(skpr::gui::SheetLookStyle *look);
    QList<EditorWidgetBase *> childEditors() const { return childEditors_; }

    // Lets setupEditor leave the parts of this editor that are not on screen for later steps
    // (off by default: everything is built at once). Each step runs as the set-up does, with the
    // container busy and undo recording suspended, and finish is given what it built.
    void allowLaterSetup(std::function<void(QWidget *built)> finish);
    int laterSetupSteps() const;
    // False when no step was left.
    bool runLaterSetupStep();
    EditorWidgetBase *parentEditor() const { return parentEditor_; }
    EditorWidgetBase *clipboardRoot() const { return clipboardRoot_; }
    EditorWidgetBase *undoRoot() const { return undoRoot_; }

    data::PsDataContainer *psDataContainer() const { return container_; }
    // The hosting editor form's parameter-set name list; the page itself does not read it.
    data::PsListFile *psNameList() const { return psNameList_; }
    void setPsNameList(data::PsListFile *list) { psNameList_ = list; }

    PartsSynchronizer *partsSynchronizer() const { return synchronizer_; }

    // While locked, whole-tree reloads are skipped. Counter: unlocking never goes below 0.
    void lockReload();
    void unlockReload();
    bool isReloadLocked() const;

    void reloadPartIfRegistered(EditorPartsMixin *part);
    void reloadPartsByKey(const QString &key);
    // Shows a value that arrived from elsewhere (another page, a broadcast, a reload): stored
    // under key without being sent or announced, shown on this editor's controls of the key, spread
    // to no linked control and recorded for no undo. Where a value comes from decides this, so
    // every relay goes through here.
    void showRelayedValue(const QString &key, uint value);
    // Shows a value read from the instrument as showRelayedValue does, but redraws only what the
    // read changes: the controls of the key where the stored value changed, else only those that
    // show something else than the page would (a control of a value the set did not hold). The
    // value is stored either way: the undo watch sees a write of an equal value too.
    void showReadValue(const QString &key, uint value);
    // Relays a value of data this editor's item holds that another page's container announced
    // (a zone's send written on the Mixer, a tone's send on its tone tab). The user's edit there,
    // written inside a UserAction, is taken over: stored and shown as a relayed value, but
    // announced, so that the tab holding the item marks it edited and keeps it with its other
    // edits, however many pages the value passed on the way and whether or not a relay stored it
    // here first during the action. Anything else (a read, a load, a recall, an image applied
    // inside an action) is only shown.
    void relayValue(const QString &key, uint value);
    // Stores a value the instrument derives itself from the one just written (not sent), recorded
    // for undo with the change of the part that wrote it, so that the user's action puts it back
    // with the rest of what it wrote: in the same step, also when the part was dragged or the
    // change spread to linked units. Undo and redo store it again where the instrument derives it
    // back from what they send (Store), and send it where it cannot (Send: the old value is not
    // what the old source gives).
    enum class DerivedUndo { Store, Send };
    void storeDerivedValue(const QString &text, uint psId, const skpr::sysex::BlockNumber &block, uint index,
                           DerivedUndo undo);
    // A page whose set shows its defaults, not data read from the instrument (nothing read yet):
    // before a change of it is sent, the values the change writes are taken from the instrument
    // (stored unsent and unannounced, each key once), so that the change's undo puts back what
    // the instrument held, not what the page showed. Off by default; held by the undo root for
    // the whole tree, and set again (either way) the keys are taken afresh.
    // An instrument that does not answer is asked nothing before a change (the action whose
    // request went unanswered says so in one box): a value the page could not take is left out
    // of the step, which then writes nothing the instrument never held.
    void setShowsUnreadData(bool unread);
    // The data behind a page that shows none read changed on the instrument (another tone on the
    // zone, another stage setting): what the page took of it no longer holds.
    void forgetHeldValues();
    // The page holds the instrument's value of the key of the set: always where it shows data
    // read; on a page that shows none, where it took the value or the user's change wrote it.
    bool holdsInstrumentValue(data::PsDataContainer *set, const QString &key) const;
    // Whoever shows the page may have it read its data before the user's change of it is written
    // (a tab that shows none it read): asked as each of the user's changes begins, held by the
    // undo root for the whole tree. Answered Read, the page's values are the instrument's now;
    // Refused, the change writes nothing and the page shows its values again. Every caller holds a
    // ChangeAction from before the gate through its write, so that input waiting behind the read
    // comes after the change.
    enum class BeforeChange { Ready, Read, Refused };
    void setChangeGate(std::function<BeforeChange()> gate);
    BeforeChange passChangeGate();
    // The same for a change of the whole page (a paste, a switch that writes several values):
    // false where it is refused, the page's controls shown again.
    bool mayChangePage();
    // The press of a drag of the part, one change with the read the gate may make before it: where
    // the gate lets the drag on, the values it writes are taken (takeHeldValues); then pressed is
    // told whether the gate refused, before any input that waited behind the read (the drag's first
    // moves) comes.
    void pressDrag(EditorPartsMixin *part, const std::function<void(bool refused)> &pressed);
    // A step the user gives the part from the value it shows (the wheel, an arrow or page key, a
    // click beside a slider's handle, a fader's drag strip): one change whose gate may read first,
    // so that step, run after it, counts from the value read. Refused, the part shows its value
    // again and step does not run. The editors' own event filter takes the input parts name so
    // (EditorPartsMixin::stepsFromShownValue); input that passes no filter of a page's comes
    // through EditorPartsMixin::takeStep.
    void stepPart(EditorPartsMixin *part, const std::function<void()> &step);
    // Takes the values the parts write from the instrument while the page shows unread data.
    void takeHeldValues(const QList<EditorPartsMixin *> &parts);
    // The same for keys of the page's set that a change derives its values from, or derives from
    // what it writes (as the instrument does, once the change is sent): taken before the change is
    // sent, and shown.
    void takeHeldKeys(const QStringList &keys);
    // The values of the page's set a change writes (a paste): those whose old values the page
    // holds as the instrument does, for the step; each counts as held from now on, written.
    QList<PastedValue> heldPastedValues(const QList<PastedValue> &written);
    void reloadListsRecursively();
    void setPartItemList(EditorPartsMixin *part);
    // The part's text from the container; the editor's default only for a null text.
    QString partValueOrDefault(EditorPartsMixin *part);

    // This editor's parts, then each child's allParts() in adoption order.
    QList<EditorPartsMixin *> allParts() const;
    // The synchronizer's controllers that are sync buttons; empty without synchronizer. A page
    // that builds its units late builds them first.
    virtual QList<PartsSyncButton *> syncButtons() const;

    QString psDataKey(QWidget *partWidget) const;
    static uint partPsId(QObject *part);
    static uint partPsIndex(QObject *part);
    static BlockNumber partPsBlock(QObject *part);

    // Reads System 183 from the instrument; a missing reply or 0 is reported by a signal.
    bool isBulkDumpEnabled();
    // Tells this editor and then its children that an item of a container changed; writes made
    // meanwhile are stored without being sent.
    void propagatePsDataChanged(data::PsDataContainer *changed, const QString &key);
    // False while this editor's applyPsDataChanged runs; the key is not compared.
    bool isNotPropagating(const QString &key) const;

    static void adjustMinimumHeight(QWidget *widget);
    static void embedInGrid(QWidget *host, QWidget *widget, bool noMargins);
    void focusUnitPart(int position);

    // The change path.
    // Applies a change of a linked part; true when the synchronizer handled it (the caller then
    // does nothing more). May replace value by the text the part shows. False without synchronizer.
    bool processSynchronizedChange(EditorPartsMixin *part, QString &value, bool writeFirst);
    // The part, its linked parts and the related parts of each, every part once.
    QSet<EditorPartsMixin *> affectedParts(EditorPartsMixin *part);

    // Undo recording, all in the undo root.
    // The buffer of the root container's current name, created on first use.
    UndoBuffer *undoBuffer();
    void appendUndoBufferItem(const UndoBufferItem &item);
    void suspendUndoRecording();
    void resumeUndoRecording();
    bool canUndo();
    bool canRedo();
    // When the entry that undo (redo) would apply was recorded; null for none.
    QDateTime undoItemTime();
    QDateTime redoItemTime();

    // Copy and paste, through the clipboard root's clipboard.
    // The one context action every call answers: without text, connected to nothing and added to
    // no widget, so the entries pages declare with it are not offered to the user.
    QAction *addContextAction(const QString &text, const char *slot, QWidget *target);
    // Declares a copy group: the items whose keys match regExp, copied under title.
    void addCopyAndPasteActions(QWidget *target, const QString &title, const QString &regExp);
    // Writes the items copied under copyKey back (stored and sent) as one undo entry.
    void pasteByKey(const QString &copyKey);
    // The user's copy of the items of one block whose parameter name begins with a match of
    // namePattern. A page that shows no data read yet reads it first, as a change does, so that the
    // copy holds what the instrument plays; where that is refused the clipboard stays as it was and
    // the answer is false. A copy of several blocks holds one ChangeAction around them all.
    bool copyBlockData(const BlockNumber &block, const QString &namePattern, const QString &copyKey);
    // Writes copied block items into another block (stored and sent); no undo entry, no reload.
    // A value whose write would only make the instrument recall what it plays already (a zone's
    // own tone, its Work edits then gone) is not written. Answers what was written, for a caller
    // that records the paste as one undo entry: on a page that shows no data read yet, the values
    // whose old texts the instrument held (taken first).
    QList<PastedValue> pasteBlockData(const BlockNumber &block, const QString &copyKey);
    // What such a paste writes, taken from the instrument while the page shows unread data; for a
    // caller that notes the old texts itself first.
    void takeHeldBlockKeys(const BlockNumber &block, const QString &copyKey);

    // Virtual operations.
    virtual QList<EditorPartsMixin *> parts() const;
    virtual void prepareToExport();
    // The level (level true) or time of one point of an envelope (0 pitch, 1 filter, 2 amplifier)
    // on the envelope graphs' 0..128 scale; 0 here.
    virtual uint envelopePointPart(uint point, uint envelopeKind, bool level);
    // The parts' style sheet template with "%1" replaced by the selector.
    virtual QString partsStyleSheet(const QString &selector) const;
    virtual void partsToDefault(EditorPartsMixin *part);
    virtual void setupEditor();
    virtual void reloadAllParts();
    virtual void setPsDataContainer(data::PsDataContainer *container);
    virtual void setPsDataContainerAndReload(data::PsDataContainer *container);
    virtual void setPartsViewMode(bool on);
    virtual void hidePopupWindows();
    virtual void sendPsDataByBulkDump();
    virtual QSet<QString> psDataKeys() const;
    virtual bool sendsPsDataSeparately() const;
    virtual QList<EditorWidgetBase *> editorUnits() const;
    virtual void setPsDataValue(QWidget *partWidget, const QString &value);
    // False keeps the framework's entry of the change out of the undo history; what the editor
    // records itself of its own writes stays in the action, also when the change spreads to
    // linked parts.
    virtual bool setPsDataValueFromParts(QWidget *partWidget, const QString &value);
    virtual QString defaultValue(EditorPartsMixin *part);
    virtual void reloadLists();
    virtual QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part);
    virtual void applyPsDataChanged(data::PsDataContainer *changed, const QString &key);
    virtual void reloadWidget(EditorPartsMixin *part);
    virtual int category() const = 0;

signals:
    void closed(bool accepted);
    void valueSettingRequired(QWidget *part, QString value);
    void otherEditorRequired(int category, QString psName);
    void listItemsReloaded();
    void undoBufferAppended();
    void undoBufferChanged();
    void bulkDumpDisalbedErrorOccured();
    void communicationErrorOccured();

public slots:
    // Undo and redo link nothing meanwhile and swallow what an entry throws.
    void undoCurrentData();
    void redoCurrentData();
    void clearUndoBuffer();
    void removeUndoBufferItemsAfterCurrent();
    virtual void setDetachedWindowVisibles(bool visible);
    virtual void setAllSyncButtonState(bool on);
    void partsToDefaultByAction();
    virtual void setEditorUnitNext();
    virtual void setEditorUnitPrev();
    virtual void resetWidgetTabPosition();

protected slots:
    void copyData();
    void pasteData();
    void showPartsContextMenu(const QPoint &pos);
    // A sync button's change never enters the undo history.
    void appendSynchronizerUndoBufferItem(QWidget *button, bool on);

protected:
    // In setupEditor: builds now, or, where the host allows it, in a later step, or as soon as
    // shownBy (the widget it fills; null for none) is about to show, whichever comes first. The
    // step answers the widget it built.
    void setupLater(QWidget *shownBy, std::function<QWidget *()> step);
    // In setupEditor, whatever the host allows: builds what fills shownBy as soon as it is about
    // to show, or when buildLeftFor asks, never in a later step. The step answers the widgets it
    // built.
    void setupOnFirstShow(QWidget *shownBy, std::function<QList<QWidget *>()> step);
    // Whether something left for later still waits to fill shownBy.
    bool isLeftFor(const QWidget *shownBy) const;
    // Builds now what waits to fill shownBy, in its order. Const for the accessors that answer
    // what it builds.
    void buildLeftFor(const QWidget *shownBy) const;
    // A page that links its units creates its synchronizer in setupEditor, before it adopts them.
    void setPartsSynchronizer(PartsSynchronizer *synchronizer) { synchronizer_ = synchronizer; }
    // The clipboard root's clipboard, shared by the tree.
    EditorClipboard &clipboard() { return clipboardRoot_->clipboard_; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void setPsDataValueFromPartsBase(QString value);

private:
    // Reports of a page used before it has a container are dropped (asserted in debug builds).
    bool hasContainer() const;
    void writePartChange(EditorPartsMixin *part, const QString &value);
    // Records a change made through parts, after the derived values that wait for it. While the
    // change is not settled (a drag), the history is quiet or a linked change spreads (linked
    // units writing under the change that spreads to them, which records them all) the derived
    // values keep waiting; a settled change that records nothing drops them.
    void recordPartsChange(const EditorPartsUndoBufferItem &item);
    class SpreadingChange;
    // Redrawn after the store: every control of the key, or only what the store changed.
    enum class Redraw { Key, Changed };
    void storeRelayedValue(const QString &key, uint value, bool announced, Redraw redraw = Redraw::Key);
    // Reloads this editor's own controls of key that show something else than the container.
    void reloadStaleOwnParts(const QString &key);
    // The same through this editor and its children.
    void reloadStalePartsByKey(const QString &key);
    // Input on the part's widget that steps it, taken through stepPart: delivered to the widget
    // again after the gate. False for that delivery itself.
    bool takeStepInput(EditorPartsMixin *part, QObject *widget, QEvent *event);
    // This editor's own parts whose "PSID" is psId, in registration order. Looked up in an index
    // by number, built on first use and again after a part was registered, forgotten or given
    // another number; block and index stay on the widget, so a part moved to another block or
    // element (units stepping through blocks, a name field through its characters) needs no
    // upkeep: callers compare its key.
    QList<EditorPartsMixin *> partsOfPsId(uint psId) const;
    // propagatePsDataChanged through this editor and its children, which hold their containers
    // unsent through one guard: the units of a page share the page's.
    void propagatePsDataChanged(data::PsDataContainer *changed, const QString &key,
                                QPointer<data::PsDataContainer> &unsentGuard);
    // Runs a step of a slot; a text thrown is traced as a failed value, anything else traced too.
    void runGuarded(EditorPartsMixin *part, const std::function<void()> &step);
    void moveToUnit(int step);
    void traceFailedValue(EditorPartsMixin *part, const QString &text);
    // The synchronizer's linked parts of part (part included); empty without synchronizer.
    QList<EditorPartsMixin *> syncedParts(EditorPartsMixin *part) const;
    void applyUndoItem(bool redo);
    // Leaves a build for later; finish is given each widget it built.
    void leaveStep(QWidget *shownBy, std::function<QList<QWidget *>()> step, std::function<void(QWidget *)> finish,
                   bool takesTurn);
    // A build left for later, made as setupEditor makes it: with the container busy, so what the
    // new controls report is neither written nor sent, and undo recording suspended. The units it
    // built then show the container's values, are finished and, where shownBy shows, go on
    // screen.
    void buildLeftStep(const std::function<QList<QWidget *>()> &step, const QPointer<QWidget> &shownBy,
                       const std::function<void(QWidget *)> &finish);

    // What a broadcast reads of every editor it passes, side by side.
    data::PsDataContainer *container_ = nullptr;
    QList<EditorWidgetBase *> childEditors_;
    // Set while a change from another container is handed through this editor.
    bool propagating_ = false;
    data::PsListFile *psNameList_ = nullptr;
    QList<EditorPartsMixin *> parts_;
    mutable QHash<uint, QList<EditorPartsMixin *>> partsByPsId_;
    mutable bool partsByPsIdStale_ = true;
    EditorClipboard clipboard_;
    EditorWidgetBase *clipboardRoot_;
    EditorWidgetBase *undoRoot_;
    EditorWidgetBase *parentEditor_ = nullptr;
    PartsSynchronizer *synchronizer_ = nullptr;
    skpr::gui::SheetLookStyle *groupBoxLook_ = nullptr;
    qint32 reloadLock_ = 0;
    std::function<void(QWidget *)> finishLaterSetup_;
    LaterSetup *laterSetup_ = nullptr;
    QHash<QString, std::shared_ptr<UndoBuffer>> undoBuffers_;
    // In the undo root: the values derived since the last recorded change, each with the text it
    // had before the first of them.
    struct DerivedValue {
        EditorWidgetBase *editor;
        PastedValue value;
        DerivedUndo undo;
    };
    QList<DerivedValue> pendingDerived_;
    // In the undo root: the set shows unread data, and the values taken from the instrument or
    // written by the user's changes since.
    bool showsUnreadData_ = false;
    QSet<StepValue> heldValues_;
    // In the undo root: see setChangeGate.
    std::function<BeforeChange()> changeGate_;
    // One key from the instrument into the set, once; true where it was taken now.
    bool takeHeldKey(data::PsDataContainer *set, const QString &key);
    // The entries whose old values the page holds as the instrument does; every value the change
    // wrote counts as held from now on.
    EditorPartsUndoBufferItem heldEntries(const EditorPartsUndoBufferItem &item);
    // The part's write would recall the data it names (a zone's tone) and change nothing else:
    // the instrument plays that value already (read, or taken before the change). Written, the
    // same tone too, it would drop the tone's Work edits.
    bool recallsOnly(EditorPartsMixin *part, const QString &value) const;
    // The keys of a paste into the block that would recall only, so.
    QSet<QString> recallingOnlyKeys(const BlockNumber &block, const QString &copyKey);
    // In the undo root, while a linked change spreads: the linked parts' own entries are left to
    // the one entry of the whole change.
    int spreadingChanges_ = 0;
};

} // namespace kub::ted::gui
