#pragma once

// One tab of the parameter edit page: a tool bar of data commands above a stack of pages, each
// page holding the editor of one data category. This is the frame: how editors and pages are
// attached, the keyboard shortcuts, the data-name area and page switching. The tab edits one data
// item at a time (its PC current area); area -1 means nothing is selected.

#include <sk/source/base/CommandErrorCode.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QMenu;
class QToolButton;

namespace Ui {
class ParameterEditorWidget;
}

namespace kub::skpr::gui {
class WaitingNotifierWindow;
}
namespace kub::skpr::data {
class AreaSwitchInfo;
class KeyboardInfo;
}
namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ped::gui {

class ParameterEditorPage;
class ParameterEditorRootWidget;

class ParameterEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterEditorWidget(QWidget *parent = nullptr);
    ~ParameterEditorWidget() override;

    // Gives the editor a parameter-set container of its own (a child of the editor) for the
    // area number and builds the editor.
    void prepareEditor(ted::gui::EditorWidgetBase *editor, int area = 0);
    // The data label carries the edited mark.
    bool isParameterEdited() const { return parameterEdited; }
    // Adds the pages to the stack (the first becomes current), wires each editor to the tab and
    // creates the shortcuts. categories has one entry per page.
    void setupPages(const QList<ParameterEditorPage *> &pages, const QList<skpr::sysex::PS::Category> &categories);
    void setupPage(ParameterEditorPage *page);
    // The parent for a new page: one made here joins the stack where it is, while moving a
    // built page restyles every widget in it.
    QWidget *pageStack() const;
    // Shows the line edit in the data-name area in place of the one there; null changes nothing.
    void showDataNameEdit(QLineEdit *edit);
    // The file, store and reset buttons are enabled while an area is selected; a hidden data
    // button is never enabled, so that its shortcut cannot click it.
    void updateDataButtonsEnabled();
    // The Mixer and System Setting tabs: no data selection, files, store or reset.
    void hideDataButtons();
    void showFileButtons();
    // "reloadData" becomes a plain button; the menu stays a child of the tab.
    void removeReloadMenu();

    void setRootWidget(ParameterEditorRootWidget *root) { rootWidget = root; }
    void setZoneIndex(int zone) { zoneIndex = zone; }

    // The Stage Setting tab before a read on any tab: when the instrument plays another stage
    // setting than the one the tab shows (chosen on its panel), the tab takes it over as its
    // Reload does, its edits kept under their label, so that what the read brings meets the stage
    // setting it belongs to on every tab. True at once when nothing is selected; false, after a
    // box, when the instrument's could not be read or taken over (the read must not go on).
    bool followKeyboardStageSetting();
    // The Stage Setting tab after a read showed the stage setting on its page: unmarked, that is
    // the stage setting as last shown, which later edits are judged against.
    void noteStageSettingShown();

    // The tab's part of the root's broadcast of a changed value: the shown page's editors adapt,
    // and a tone tab whose zone the stage setting gave another tone reloads (after an undo or
    // redo step, once the step is through).
    void applyBroadcastChange(ted::data::PsDataContainer *container, const QString &key);
    // A tone tab, after another tab's read, store or choice found the stage setting, or a read
    // found another tone on the zone: the tab reads its zone again. Where the instrument still
    // holds the stage setting and the zone's tone the tab read, its undo history stays (a step
    // ends only where a value of it changed); on another tone its edits stay under the tone's
    // label, unless they went with the stage setting the Stage Setting tab left. Sends nothing.
    bool followKeyboardZone();
    // The global tone number of the tab's current area on a tone tab; -1 for none.
    int currentToneNumber() const;
    // The instrument recalled other data behind the tab's pages: what a page that shows none read
    // took of the data before holds no more.
    void forgetHeldValues();
    // While above 0 no edited mark is sent to the instrument (an image is being applied, a read
    // announces what it found).
    static int editFlagNotifySuspendCount;
    // Holds editFlagNotifySuspendCount raised for a scope.
    class EditFlagNotifyHold
    {
    public:
        EditFlagNotifyHold() { ++editFlagNotifySuspendCount; }
        ~EditFlagNotifyHold() { editFlagNotifySuspendCount = qMax(editFlagNotifySuspendCount - 1, 0); }
        EditFlagNotifyHold(const EditFlagNotifyHold &) = delete;
        EditFlagNotifyHold &operator=(const EditFlagNotifyHold &) = delete;
    };

signals:
    void keyboardCurrentAreaChanged(kub::skpr::sysex::PS::Category category, kub::skpr::sysex::PS::MemType memType,
                                    int uiArea);
    void pcCurrentAreaChanged(kub::skpr::sysex::PS::Category category, kub::skpr::sysex::PS::MemType memType,
                              int area);
    void resetWidgetTabPosition();

public slots:
    bool reloadPcToKeyboard();
    bool reloadPcToKeyboard(int reloadMode);
    bool reloadKeyboardToPc();
    // Reloads from the instrument as the reload button does when an area is selected, with
    // failures traced instead of boxed: the instrument has just been (re)connected.
    void reloadAfterConnection();
    void clickDataSelectButton();
    // Asks the editors of the shown page only.
    void setDetachedWindowVisibles(bool visible);
    void selectDataByKeyboardCurrent();
    skpr::comm::CommandErrorCode::T changeKeyboardCurrentArea();
    void onChangePage(int index);
    void setupReloadMenu();
    void setWidgetVisiblesForDsp(bool visible);
    void showCommunicationError();
    void showBulkDumpDisabledError();

private slots:
    bool onSelectData(kub::skpr::sysex::PS::Category category, kub::skpr::sysex::PS::MemType memType, int area);
    void on_dataSelect_clicked();
    void on_reset_clicked();
    void on_reloadData_clicked();
    void on_undo_clicked();
    void on_redo_clicked();
    void onUndoBufferItemAppended();
    void setUndoRedoButtonEnabled();
    void setParameterEditedFlag();
    void unsetParameterEditedFlag();

    // Exports of the shown page to text files; the form's export buttons stay hidden, so only
    // tools/editorhost reaches them.
private slots:
    void on_exportToSource_clicked();
    void on_exportToPsFile_clicked();

public:
    // Every set of the shown page read from the instrument, each into a text file. Not a slot: no
    // control is named "receiveAll", and the form's wiring by name warns about a slot without one.
    void on_receiveAll_clicked();

private:
    // Each editor's set as a text file: the main one at the chosen path, the others beside it.
    void writePageSetTexts(ParameterEditorPage *page, const QString &chosen, const QString &extension);

    // The label last made for an area of a model: a received image marks the data edited, with
    // the label, once for every value it brings.
    struct AreaLabel {
        skpr::sysex::PS::Category category;
        skpr::sysex::PS::MemType memType;
        int area;
        const skpr::data::KeyboardInfo *model;
        QString text;
    };
    mutable std::optional<AreaLabel> lastAreaLabel;

protected:
    void paintEvent(QPaintEvent *event) override;

    // "Not Selected" while no area is selected, else the area's number label.
    QString currentDataLabel() const;
    // The area is the one the tab edits (an area is selected).
    bool isPcCurrentArea(skpr::sysex::PS::Category category, skpr::sysex::PS::MemType memType, int area) const;
    // The sets whose data reading the area into the page replaces: the page's own, and for a
    // stage setting every page's that holds it, when the tab held an item and this is another.
    // A tab with none yet replaces nothing.
    QList<ted::data::PsDataContainer *> setsReplacedBy(ParameterEditorPage *page, skpr::sysex::PS::Category category,
                                                       skpr::sysex::PS::MemType memType, int area) const;
    // The page the stack shows; null when it shows something else.
    ParameterEditorPage *currentPage() const;
    // A safe file name for the shown data: its name, else the model and the time, with the
    // extension; shortened where needed so that it can be saved.
    QString defaultFileName(const QString &extension) const;

    // Data selection and the instrument's current area.
    void setPcCurrentArea(skpr::sysex::PS::Category category, skpr::sysex::PS::MemType memType, int area);
    skpr::comm::CommandErrorCode::T setKeyboardCurrentArea(skpr::sysex::PS::Category category,
                                                           skpr::sysex::PS::MemType memType, int area);
    int keyboardNumberOfArea(skpr::sysex::PS::Category category, skpr::sysex::PS::MemType memType, int area,
                             skpr::data::AreaSwitchInfo *areaSwitch) const;
    bool readKeyboardCurrentArea(skpr::sysex::PS::Category *category, skpr::sysex::PS::MemType *memType, int *area);
    // The same with a melody tone taken as the tone page keeps it, and the tab's page of it; null
    // where it could not be read or the tab has no page for it.
    ParameterEditorPage *readKeyboardCurrentPage(skpr::sysex::PS::Category *category,
                                                 skpr::sysex::PS::MemType *memType, int *area);
    bool checkBulkSession();
    // What becomes of the edits of the data the tab leaves: kept under its label, or dropped (a
    // reset selects the data afresh).
    enum class LeftEdits { Kept, Dropped };
    bool selectArea(skpr::sysex::PS::Category category, skpr::sysex::PS::MemType memType, int area,
                    LeftEdits leftEdits);
    // The data of the page is left: judged part by part (a tone; a stage setting's own values and
    // each zone's tone), what the user changed since the part was last shown replaces that part
    // of the entry under its label, and every other part keeps what the entry held. Left without
    // edits, an entry goes only where its edits came back to the tabs and are gone from them
    // (reset); one whose edits are not on the tabs (the panel brought its stage setting back, a
    // read took it over) stays for the user to choose. Nothing is kept under a label whose data
    // was never read, nor under "Not Selected". True where an entry was kept.
    bool leaveEditedData(ParameterEditorPage *page, const QString &label);
    bool leaveToneData(ParameterEditorPage *page, const QString &label, bool cameBack);
    // The images of an entry kept earlier than what the page showed, with what the user changed on
    // the page since it showed its part over them: every other value keeps what the entry held.
    QList<QPair<int, QByteArray>> changesOver(const QList<QPair<int, QByteArray>> &older, ParameterEditorPage *page) const;
    bool leaveStageSetting(ParameterEditorPage *page, const QString &label, bool cameBack);
    // On the Stage Setting tab: the tab or a zone's tone tab holds pending edits of the stage
    // setting shown.
    bool holdsStageSettingEdits() const;
    // On the Stage Setting tab, when the instrument plays another stage setting than a tone tab
    // read its data on while no entry of one takes the tone tabs' edits (none shown yet, or its
    // read failed): that recalled every zone's tone, the same one too, so each such tone tab
    // keeps its edits under its tone. stage: the stage setting played now; -1 for a switch still
    // to come, which recalls every zone.
    void keepToneTabEdits(int stage = -1);
    // On the Stage Setting tab: an entry is kept under the label of the stage setting in area.
    bool keepsEditsOfStageSetting(int area) const;
    // The values of the tab's part: every set of the page but the layer-tone spec, which no entry
    // brings back; of a stage setting its own values, its zone copies left out (partImage).
    using PartSets = QList<QMap<QString, QString>>;
    PartSets partSets(ParameterEditorPage *page) const;
    static QByteArray partImage(int category, const QMap<QString, QString> &values);
    // The part has a value the user changed since it was last shown: marked, and not what was
    // shown then. Where nothing counts as shown (a file loaded, a read that found the data
    // edited), marked is changed.
    bool changedSinceShown(ParameterEditorPage *page) const;
    // What the page shows now is the part as last shown: read unedited, restored from an entry
    // (edited, kept at that count; from a stage setting's entry) or stored.
    void noteShown(ParameterEditorPage *page, bool edited = false, quint64 kept = 0, bool fromStageSetting = false);
    // After a read of the tab's own: unedited it is what was shown; edited, what was shown before
    // stays only where the read changed nothing on the page.
    void noteRead(ParameterEditorPage *page, const PartSets &shownBefore);
    // Brings the page's kept edits back, with the tab's mark as it was when they were kept; false
    // where a tone's page did not reach the instrument (a box said why), its entry still kept.
    bool restoreEditedData(ParameterEditorPage *page, const QString &label);
    // The same for the data the tab shows now, where edits of it are kept; false where they did not
    // reach the instrument, the tab then showing "Not Selected", its edits still kept.
    bool restoreShownDataEdits();
    // On a tone tab after a stage setting the user chose or reset was read, or a stage setting's
    // entry came back: the tone shown comes back with its kept edits where they are newer than what
    // the tab shows (read as stored, or the copy the stage setting's entry kept).
    void restoreNewerToneEdits();
    // The editors sharing a category are told apart by area number: base + k for the k-th.
    void numberPageContainers(ParameterEditorPage *page);

    // Whole pages between the PC and the instrument. A page's history starts anew with every
    // image applied, unless the image is read again from the data the history was made on: then
    // only the steps whose values it changes end.
    enum class History { Cleared, Kept };
    QList<QByteArray> receivePageImages(int *error, ParameterEditorPage *page);
    skpr::comm::CommandErrorCode::T receivePageData(ParameterEditorPage *page, History history = History::Cleared);
    void applyEditorImage(const QByteArray &image, ted::gui::EditorWidgetBase *editor,
                          History history = History::Cleared);
    void completeAdditionalData();
    bool sendPageData(ParameterEditorPage *page);
    int readKeyboardEditFlag(int zone, bool *edited);
    // The instrument's mark of the tab's data, read as a Reload reads it, and noted as what the
    // instrument holds; none, after a box, when it did not answer.
    std::optional<bool> readKeyboardMark();

    // The edited mark and the page's undo history.
    void notifyKeyboardEditFlag(int zone, bool edited);
    void markParameterEdited(bool notifyKeyboard);
    void clearParameterEdited(bool notifyKeyboard);
    void clearPageUndoBuffers();

    // Error reports of the data operations: a box, or a trace while the tab reports quietly.
    void reportCommandError(skpr::comm::CommandErrorCode::T code);
    // The page of a category; null, traced, when the tab has none (the operation then fails
    // without a box).
    ParameterEditorPage *pageOrTrace(skpr::sysex::PS::Category category) const;

    // A zone's effect sends (part send id, value) by (zone, global tone number).
    using ZoneSends = QHash<QPair<int, int>, QList<QPair<uint, uint>>>;
    // The edits of a data item the tab has left: the byte images of the page's editors (category,
    // image) and, for a stage setting, whether each zone's tone tab carried the edited mark then,
    // since the stage setting's image holds the zones' data too, and its zones' sends kept through
    // a tone tab's reset. Each part carries when it was kept (a count over every tab's entries),
    // so that the newest copy of a tone's edits wins wherever it was kept.
    struct StashedData {
        QList<QPair<int, QByteArray>> images;
        // The tab's own mark: a stage setting is kept for its zones' tone edits alone too.
        bool marked = true;
        quint64 kept = 0;
        QList<bool> zoneMarks;
        QList<quint64> zoneKept;
        ZoneSends zoneSendEdits;
    };
    QHash<QString, StashedData> editedDataStash;
    // The kept entries of some tabs, and which of them had come back to their tab, as they were
    // when taken: a choice that fails before its switch goes out recalled nothing, so it gives
    // them back and leaves no entry of edits that are still on the tabs.
    class KeptEntries
    {
    public:
        explicit KeptEntries(const QList<ParameterEditorWidget *> &tabs);
        void putBack() const;

    private:
        struct Kept {
            ParameterEditorWidget *tab;
            QHash<QString, StashedData> stash;
            QString editsBackOf;
        };
        QList<Kept> kept;
    };
    // The page's entry as the tabs show it, each mark as it is; not yet counted.
    StashedData shownEntry(ParameterEditorPage *page);
    static quint64 keptCount;
    // The tab's part as last shown (see noteShown); none after a file's load, or a read that
    // found the data edited.
    struct ShownPart {
        PartSets sets;
        bool edited = false;
        quint64 kept = 0;
        bool fromStageSetting = false;
    };
    std::optional<ShownPart> shownPart;
    // The tab holds no data it read, and shows "Not Selected". What its pages show counts as
    // unread: no step of their history is left to write it, nothing is kept under a label or
    // taken from it, and a change takes the values it writes from the instrument first (a tone
    // tab's first change reads its zone's tone). It keeps nothing itself: the data it showed was
    // left before, as the road that lost it keeps it.
    void showNotSelected();
    // A read of the shown page failed, or did not come (no tone tab follows a stage setting whose
    // switch went out unread): the tab whose data the page shows (a tone tab its zone's tone; a
    // page of the stage setting, the Stage Setting tab's stage setting) leaves it as leaving keeps
    // it, so the failure loses nothing, and shows "Not Selected".
    void showNothingRead();
    // Before the user's change is written: where the tab holds no data it read (a tone tab its
    // zone's tone; for a value of the stage setting on any page, the Stage Setting tab its stage
    // setting), that data is read first as its tab's Reload reads it, its kept edits brought back
    // as a choice brings them. Refused, after one box, where that failed (at once, without another
    // box, while the instrument does not answer), or where the tab then shows another page than
    // the editor's.
    ted::gui::EditorWidgetBase::BeforeChange readBeforeChange(ted::gui::EditorWidgetBase *editor);
    // Set by a switch of the instrument's current area once the switch went out: a failure after
    // it (no read-back) still reached the instrument, which recalled its data.
    bool switchSent = false;
    bool parameterEdited = false;
    bool keyboardAreaChanging = false;
    // The label whose kept edits came back to the tabs (restored) since the tab last left data.
    QString editsBackOf;
    // On a tone tab: the stage setting the instrument played when the tab last read its zone's
    // data or sent it there (-1: none yet, or unknown). A store or save refuses when the
    // instrument plays another one since, and a read again keeps the history only on it.
    int stageSettingOfData = -1;
    // Set while the instrument holds the edited mark the tab last told it (or read from it):
    // cleared again there (the panel recalled the data), the tab's edits are no longer what the
    // instrument plays, whatever the numbers say.
    bool keyboardMarkTold = false;
    // Set while the tab reads its zone again for another tab: its read, store or choice of a
    // stage setting (followKeyboardZone), or the zone's tone the user chose there
    // (followZoneToneChoice).
    enum class Follow { None, Read, Choice };
    Follow following = Follow::None;
    // Where a read of the tab's own reaches: its zone's units on the other pages learn whether
    // the tone it read resonates, and the zone's return level.
    void showZoneResonance();
    bool undoRedoBusy = false;
    bool reloadBusy = false;
    // Set while a read of the zone's tone waits for the end of a broadcast or of an undo or redo
    // step.
    bool toneReadDue = false;
    // Set for a re-selection of a zone's tone (a tone tab's reset, a return to a tone whose sends
    // the stage setting kept): the zone's part sends (id, value), which the instrument gets back
    // right after it has recalled the tone.
    QList<QPair<uint, uint>> zoneSendsKept;
    // On the Stage Setting tab while it carries the edited mark: the sends of a zone that a tone
    // tab's reset kept, by zone and the tone they were kept with. They are edits of the stage
    // setting, which the tone's reset left pending: they go with its mark and its stash, and a
    // zone given that tone again by the user plays them again.
    ZoneSends zoneSendEdits;
    // While above 0 every tab traces its failures instead of showing them (a reload that the
    // program started by itself, and the tone tabs' reloads it causes).
    static int quietErrors;

    // The PC current area, set by the data selection.
    skpr::sysex::PS::Category pcCategory = skpr::sysex::PS::NoCategory;
    skpr::sysex::PS::MemType pcMemType = skpr::sysex::PS::Preset;
    int pcArea = -1;
    ParameterEditorRootWidget *rootWidget = nullptr;
    int zoneIndex = 0;
    QHash<skpr::sysex::PS::Category, ParameterEditorPage *> pagesByCategory;

private:
    // The System parameter and index of the instrument's edited mark for this tab; false when it
    // has none.
    bool editFlagParameter(int zone, int *psId, int *index) const;
    void stepPageHistory(bool redo);
    // Tells the other tabs the zone's new tone, sending nothing to the instrument: chosen by the
    // user (an edit of the stage setting) or found by a read (only shown).
    enum class ZoneToneRoad { Chosen, Read };
    void announceZoneTone(int toneNumber, ZoneToneRoad road);
    // The global tone number of an area of a zone's tone category, as the stage setting names it.
    int zoneToneNumber(skpr::sysex::PS::Category category, skpr::sysex::PS::MemType memType, int area) const;
    // The zone's new tone the user chose on another tab, or an undo or redo of such a choice: the
    // tab keeps its edits under the data it leaves, reads the zone, and brings back the edits it
    // kept for the data it returns to.
    void followZoneToneChoice();
    // The zone plays another tone than the tab shows (the panel chose it, a read found it): the
    // edits stay under the tone they were made on, as a choice of another keeps them, unless they
    // went with the stage setting the Stage Setting tab left (its entry took them); stage is the
    // stage setting the instrument plays now.
    void leaveFollowedTone(int stage);
    // A reset's re-selection of a zone's tone: the part sends the tab shows.
    QList<QPair<uint, uint>> zoneSendsShown() const;
    // The stage setting the instrument plays as the tabs know it: the Stage Setting tab's, else
    // read from the instrument; -1 when it cannot be read.
    int playedStageSetting() const;
    // "Zone <n>: <the tone's label>", naming what a zone plays.
    QString zoneToneText(int zone, int toneNumber) const;
    // On a tone tab, the Stage Setting tab's kept zone sends; null anywhere else.
    ZoneSends *stageZoneSendEdits() const;
    // After the reset of a tone tab: the sends it kept are the stage setting's pending edit while
    // the Stage Setting tab carries its mark.
    void keepZoneSendEdit();
    // The zone leaves its tone: kept sends of that tone follow what the zone plays with it now.
    void updateZoneSendEdit();
    // The sends the stage setting kept for the zone with the tone; empty when none.
    QList<QPair<uint, uint>> zoneSendEditOf(int toneNumber) const;
    // The zone's part sends to the instrument's Work stage setting, queued.
    void sendZoneSends(const QList<QPair<uint, uint>> &sends) const;
    // The page's stage setting went to the instrument: the other pages that keep values of it
    // read them again.
    void followStageSetting(ParameterEditorPage *page);
    QList<QToolButton *> dataButtons() const;
    void createShortcuts();

    // Store to user memory and saving to a user data file (ParameterEditorWidgetStore.cpp,
    // ParameterEditorWidgetFiles.cpp). ---------------------------------------------------------
public:
    // How long the tab waits after a store before it goes on, so that the instrument has
    // written its memory; tests shorten it.
    static constexpr int kDefaultStoreSettleMs = 1000;
    static void setStoreSettleMs(int ms);
    // A data key of a zone editor's container (category Tone, LayerTone or Drum) as the stage
    // setting holds the zone's copy; empty for a category the stage setting keeps none of.
    static QString patchKeyOfZoneKey(int category, int zone, const QString &key);

protected:
    // True when the instrument's current data of the zone carries the name the page shows; else
    // false after a box saying why.
    bool checkKeyboardCurrentDataName();
    // True when the instrument holds all that a store or save of the tab would take: the stage
    // setting the Stage Setting tab shows (on a tone tab, the one the tab's data was read on),
    // the tab's tone in its zone, on the Stage Setting tab the tone of every zone whose tone tab
    // holds edits, and, where the instrument keeps edited marks, still marked what the tab told
    // it is edited (else the panel recalled the stored data). Else false after a box: "Piano Data
    // is Different" naming what the instrument holds in place of it, or a failed read.
    bool checkKeyboardCurrentArea();
    // On the Stage Setting tab: the four tone tabs' current data into the stage setting's
    // container as the zones' copies, neither sent nor announced. A zone whose tab holds no tone it
    // read keeps the copy and saved flag the stage setting holds of it (the root's
    // recalledStageSetting); false where that is not known (the zone was given another tone since),
    // its flag then cleared, so that it plays its tone's own data.
    bool copyZoneDataToPatch();
    // On a tone tab: its shown data as a stage setting's copy of its zone, by the stage setting's
    // keys.
    QHash<QString, quint32> zoneCopy();
    // On a tone tab after its Reset or Store: the zone's copy in the entry of the stage setting
    // the Stage Setting tab shows, where that entry's edits are back on the tabs and the copy is
    // one of toneBefore, becomes the tone as the tab shows it now, unmarked, played under the
    // tab's tone number; the entry goes where nothing marked is left in it. No other entry
    // changes: one that waits for the user's choice holds none of what the tabs show.
    void settleStageSettingsCopy(int toneBefore);
    // One entry per editor of the page, in page order; the stage setting with its zones' data.
    QList<skpr::file::KtFile::Entry> psDataEntries(ParameterEditorPage *page);
    QList<skpr::file::KtFile::Entry> psDataEntries();

private slots:
    void on_saveToMemory_clicked();
    void on_saveToFile_clicked();

private:
    // Before the shown data is written anywhere: the instrument still plays it (the same stage
    // setting and zone tone, the same name) and takes bulk transfers, and its current data is
    // read into page (the waiting window shown from then on); false, after a box, when any of
    // that failed or the instrument plays data of another page.
    bool readBackForWriting(ParameterEditorPage *page, skpr::gui::WaitingNotifierWindow &waiting);
    static int storeSettleMs;
    // End of store and save. -------------------------------------------------------------------

    // User data files: loading (ParameterEditorWidgetLoad.cpp).
public:
    // Byte offset of a zone's tone (3), layer-tone (9) or drum (6) data inside a stage setting's
    // image, from the stage setting's bit placement; -1 for any other category, or when the
    // placement holds no such data.
    static int zoneDataOffset(int category, int zone);
    // Those bytes of the image; empty when there are none or the image is too short for them.
    static QByteArray zoneDataImage(const QByteArray &image, int category, int zone);
    void loadDataFile(skpr::file::KtFile *file);
    // Each body goes to the shown page's first editor of its category not yet given one (bodies
    // without an editor are left out); then the page goes to the instrument's Work memory.
    void loadPsDataEntries(const QList<skpr::file::KtFile::Entry> &entries);

protected:
    // A stage setting's image into its editor and the instrument, then each tone tab switched to
    // the tone its zone names and given the zone's data: the image's copy where the stage
    // setting saved one, else what the instrument plays.
    void loadPatchData(ted::gui::EditorWidgetBase *editor, const QByteArray &body);

private slots:
    void on_loadFromFile_clicked();

private:
    // A file's bodies, or a stash, into the page's editors and the instrument; false where a tone's
    // page did not reach the instrument (a box said why). A stage setting's zones answer for their
    // own tones.
    bool loadEntriesIntoPage(ParameterEditorPage *page, const QList<skpr::file::KtFile::Entry> &entries);
    // stage: the body's values by data key.
    void loadZoneOfPatch(const QHash<QString, quint32> &stage, const QByteArray &body, int zone);

    std::unique_ptr<Ui::ParameterEditorWidget> form;
    QMenu *reloadMenu;
};

} // namespace kub::ped::gui
