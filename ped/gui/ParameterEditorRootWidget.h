#pragma once

// The parameter edit page of the main window: seven detachable tabs, each a ParameterEditorWidget
// for the stage setting, the tones of the four zones, the mixer and the system settings. The tabs
// are empty until they are built once during start-up: all at once, or the Stage Setting tab first
// and the others in idle turns after the window shows, a tab the user picks before its turn at
// once.

#include <sk/source/ps/PsCatalog.h>
#include <ted/gui/framework/undo/HeldWork.h>

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class ParameterEditorRootWidget;
}

namespace kub::skpr::gui {
class DetachableTabWidget;
class SheetLookStyle;
}
namespace kub::skpr::file {
class KtFile;
}
namespace kub::ted::data {
class PsDataContainer;
}
namespace kub::ted::gui {
class EditorWidgetBase;
}

namespace kub::ped::gui {

class ParameterEditorPage;
class ParameterEditorWidget;

class ParameterEditorRootWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterEditorRootWidget(QWidget *parent = nullptr);
    ~ParameterEditorRootWidget() override;

    // Builds every tab in a fixed order, with undo recording suspended throughout, and reports
    // the progress from 0 to 1.
    void initializeEditors();
    // The same build, reporting the same progress, but only the Stage Setting tab, which the
    // program shows first; the other tabs follow, a page per idle turn of the event loop once this
    // root is shown, the System Setting tab last. A tab made current before its turn is built
    // first, the rest staying for later; whatever reaches every tab through this root (a
    // broadcast, a stage-setting switch, the tone tabs asked for) first builds what is left.
    void initializeEditorsInIdleTurns();
    // Builds at once what initializeEditorsInIdleTurns() left for later.
    void ensureEditorsBuilt();
    // The four tone tabs, Tone Z1 first, built.
    QList<ParameterEditorWidget *> toneEditorWidgets();
    // The Stage Setting tab, built or not.
    ParameterEditorWidget *stageSettingTab() const;
    skpr::gui::DetachableTabWidget *tabWidget() const;
    // Gives the tab widgets in tree (the root's own, an editor's) the root's pane and tab look.
    void applyTabLooks(QWidget *tree);
    // False until every tab is built.
    bool isInitialized() const { return initialized; }
    // Handed to the tabs' reloads for their duration; nothing reads it.
    int reloadMode() const { return reloadMode_; }
    void setReloadMode(int mode) { reloadMode_ = mode; }
    // Set while a stage-setting file is applied: the tabs then do not follow its zone tones.
    bool isLoadingFromFile() const;
    // Held by a Store of the stage setting while it makes the instrument play the stored area,
    // which holds the tone tabs' data as they show it: a tone tab with edits then keeps them and
    // sends them again instead of reading its zone afresh.
    void setToneEditsKept(bool kept) { toneEditsKept_ = kept; }
    // After the Stage Setting tab's data went to the instrument (sent, stored): the values that
    // pages keep beside the Stage Setting tab's (the Mixer's bend ranges and master volume and
    // pan, the System Setting tab's master volume and pan), which the switch reaches by no
    // broadcast, are read again from the instrument.
    void readStageSettingFollowers();
    // A stage setting's image read by the reader (an editor of any tab): every page that holds
    // values of the stage setting shows the read ones, sending nothing and marking nothing. The
    // stage setting's copies of its zones' tones are left to the tone tabs, and the values that
    // the Stage Setting tab completes in older data to that tab.
    void showReadStageSetting(const ted::gui::EditorWidgetBase *reader, const QByteArray &image);
    // The same image: every tone tab whose zone plays another tone than the tab shows follows
    // it, on every tab's read alike (a tab that shows no tone yet is left as it is).
    void followReadZoneTones(const QByteArray &image);
    // A zone's tone read again by its tone tab: the zone's units on the shown pages (the Stage
    // Setting's zone, the Mixer's part) show whether it resonates and the zone's return level
    // (none: the value stays).
    void showZoneResonance(int zone, bool resonates, std::optional<uint> returnLevel);
    // Every page that holds the stage setting's tone number of the zone shows the tone (and one
    // does).
    bool showsZoneTone(int zone, int toneNumber) const;
    // Before a tab reads the instrument (a Reload, Receive All): the Stage Setting tab shows the
    // stage setting the instrument plays, taking it over when the panel chose another, so that a
    // read of one stage setting never lands in another's data on any tab. False when that could
    // not be made sure; the read then stops.
    bool followKeyboardStageSetting();
    bool isStageSettingTab(const ParameterEditorWidget *tab) const;
    // The instrument recalled another stage setting with its zones' tones: on every tab, and the
    // stage setting kept as recalled below.
    void forgetHeldValues();
    // The stage setting's image as the instrument recalled it (the first read of it after a
    // switch, or after the panel chose it) or as the program last sent it whole (an entry brought
    // back, a file loaded, a store), and the area it is of. Its copies of the zones' tones and
    // their saved flags are what the stage setting holds of each zone whose tone tab read none. A
    // read of the same stage setting does not replace it: the instrument's Work copies change only
    // by a recall, and after a whole image the program sent they are not the entry's (the set
    // holds none of them) nor are the flags (the zone units set them).
    struct RecalledStageSetting {
        int area = -1;
        QByteArray image;
    };
    const std::optional<RecalledStageSetting> &recalledStageSetting() const { return recalledStageSetting_; }
    // A tab read the stage setting in area: kept as recalled where none of that area is.
    void noteStageSettingRead(int area, const QByteArray &image);
    // The program sent the stage setting in area whole.
    void noteStageSettingSent(int area, const QByteArray &image) { recalledStageSetting_ = {{area, image}}; }
    // The stage setting's editors on the pages the tabs show (the Stage Setting's, the Mixer's and
    // the System Setting tab's holder of the master volume and pan).
    QList<ted::gui::EditorWidgetBase *> stageSettingEditors() const;
    // The sets that hold the stage setting the tabs show: the Stage Setting tab's, the Mixer's and
    // the System Setting tab's holder of the master volume and pan. A read of another stage
    // setting replaces the data of all of them.
    QList<ted::data::PsDataContainer *> stageSettingSets() const;
    // Runs the work once the outermost broadcast of a changed value has reached every tab (at
    // once outside one), still recording no undo entry. A tab's work asked for again meanwhile
    // runs once: a value one tab announces is relayed by another and announced again.
    void runWhenBroadcast(ParameterEditorWidget *tab, const std::function<void()> &work);

public slots:
    // An index out of range changes nothing.
    void setEditorTab(uint num);
    void setEditorTabNext();
    void setEditorTabPrev();
    // The detached tab windows, then the Stage Setting and tone tabs' current pages; the Mixer and
    // System Setting tabs are not asked.
    void setDetachedWindowVisibles(bool b);
    // Another stage setting became the instrument's current one: the tone tabs read their zones.
    void propagateKeyboardCurrentAreaChanging(kub::skpr::sysex::PS::Category category,
                                              kub::skpr::sysex::PS::MemType memType, int area);
    // Hands a changed value to every tab, recording no undo entry meanwhile.
    void broadcastPsDataChanged(kub::ted::data::PsDataContainer *container, QString key);

signals:
    void part1ToneAreaChanged(int area);
    void lineSelectStateChanged_PatchToTone(bool);
    void dspAreaChanged(int area);
    void dspPsDataChanged(kub::ted::data::PsDataContainer *, QString);
    void tonePsDataChanged(kub::ted::data::PsDataContainer *, QString);
    void toneDspLineSelectChanged(bool b);
    void mixerPart1234Changed(uint part, uint psId, QString value);
    void zonePart1234Changed(uint part, uint psId, QString value);
    void pcCurrentAreaChanged(kub::skpr::sysex::PS::Category, kub::skpr::sysex::PS::MemType, int area);
    void midiDeviceConnectionSucceeded();
    void signalInitializeProgress(double);

protected:
    void showEvent(QShowEvent *event) override;

private:
    ted::gui::HeldWork afterBroadcast;
    struct BuildStep {
        // Null for a step an editor left for later.
        ParameterEditorWidget *tab;
        // Reported before the step.
        QList<double> progress;
        std::function<void()> build;
    };
    // The tabs' build, step by step, in their fixed order.
    QList<BuildStep> buildSteps();
    // Takes the pending step at index out of its turn; what it would have reported goes with the
    // step after it, so the progress keeps its order.
    BuildStep takeBuildStep(int index);
    void runBuildStep(const BuildStep &step);
    void runNextBuildStep();
    // The pending steps of the tab at index, at once.
    void buildTabNow(int index);

    void buildSettingPage();
    void buildPatchPage();
    void buildMixerPage();
    // The page builder of a tone tab: its pages, each built by a few steps of its own.
    QList<BuildStep> buildTonePages(ParameterEditorWidget *tab, uint zone, const QList<double> &progress);
    struct TonePage {
        ParameterEditorPage *page = nullptr;
        ted::gui::EditorWidgetBase *editor = nullptr;
        QSharedPointer<skpr::file::KtFile> file;
    };
    struct BuiltPages {
        QList<ParameterEditorPage *> pages;
        QList<skpr::sysex::PS::Category> categories;
    };
    QList<std::function<void()>> tonePageSteps(ParameterEditorWidget *tab, int area,
                                               const std::function<ted::gui::EditorWidgetBase *()> &make,
                                               const std::shared_ptr<TonePage> &built);
    // Lets the editor leave the parts it does not show at first for later steps.
    void allowLaterSetup(ted::gui::EditorWidgetBase *editor);
    // The steps the editor's set-up left, to run right after the step that made it, in idle turns
    // or when what they fill shows; they belong to no tab, so a tab picked early leaves them.
    void leaveForLater(ted::gui::EditorWidgetBase *editor);

    // The empty data file of a category as a parsed file object; null for a category without
    // one.
    static QSharedPointer<skpr::file::KtFile> createInitialFile(int categoryId, const QByteArray &templateData);
    // Fills the editor's container from the file's entry of its category (without a file, from
    // the container's own initial data), makes that the data a reset returns to and reloads the
    // editor. Nothing is sent.
    static void setInitialData(ted::gui::EditorWidgetBase *editor, const QSharedPointer<skpr::file::KtFile> &file);
    // The file's body whose id is the container's category, unpacked into it; a later entry of
    // the same id wins. A file without such an entry leaves the container as it was.
    static void applyFileEntry(ted::data::PsDataContainer *container, skpr::file::KtFile *file);

    std::unique_ptr<Ui::ParameterEditorRootWidget> form;
    skpr::gui::SheetLookStyle *paneLook = nullptr;
    QString tabBarSheet;
    QList<ParameterEditorWidget *> allTabs;
    QList<ParameterEditorWidget *> toneTabs;
    int reloadMode_ = 0;
    bool toneEditsKept_ = false;
    std::optional<RecalledStageSetting> recalledStageSetting_;
    QList<BuildStep> pendingBuilds;
    // Left for later by the step running now.
    QList<BuildStep> laterSteps;
    // Reported before 1.0 when the steps they went with were taken out of turn last.
    QList<double> trailingProgress;
    QTimer idleBuild;
    bool building = false;

protected:
    bool initialized = false;
};

} // namespace kub::ped::gui
