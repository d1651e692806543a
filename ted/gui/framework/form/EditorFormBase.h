#pragma once

// The window of a parameter editor for one category. On the left a list of parameter-set files
// standing for the numbered areas of one memory area (Preset, Work, Preset2), on the right the
// category's editor page working on the list's current entry. The other selected entries are
// loaded into linked containers, so one edit changes them all; every edited entry is kept in a
// temporary file until it is saved or reset, and marked in the list meanwhile. The menus add
// undo, reload and reset, transfers of the whole set to and from the instrument and exports.
//
// A host constructs a form of a category, calls initialize() to fill the list and
// endContainerBusy() to let the page write. GUI thread only.

#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsListFile.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QTemporaryFile;

namespace Ui {
class EditorFormBase;
}

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class EditorWidgetBase;

class EditorFormBase : public QWidget
{
    Q_OBJECT

public:
    EditorFormBase(int category, QWidget *parent = nullptr);
    ~EditorFormBase() override;

    void setEditorWidget(EditorWidgetBase *editor);
    // Titles the window, shows the Preset list and makes its first entry current.
    void initialize();
    // The page ignores its controls' changes until this runs.
    void endContainerBusy();

    int category() const;
    data::PsDataContainer *container() const { return psDataContainer; }
    EditorWidgetBase *editor() const { return editorWidget; }

    // Column 1 of the current entry; empty when none is current.
    QString currentPsFileName() const;
    // 0 Preset, 1 User, 2 Preset2, 3 Work by name in any letter case; 4 for anything else.
    static int memTypeFromName(const QString &text);
    QString psFileDirectory() const;
    QString psFilePath(const QString &baseName) const;
    // The list file of a selector index (0 Preset, 1 Work, 2 Preset2; others read Preset's).
    QString psListFilePath(int index) const;
    QString currentPsListFilePath() const;
    // A base name the form can turn into a file of its folder and keep in its list: a plain file
    // name (IsPlainFileName), one line the list gives back as it was (PsListFile::canHold), not
    // the empty-slot name, and a file name short enough to be saved.
    bool isUsableBaseName(const QString &baseName) const;

    QString selectPsFile(const QString &caption);
    // Asks until the name is new and usable; empty when cancelled.
    QString inputNewPsFileName(const QString &caption);
    // Saves the current data under the name, asking for another name as long as that fails.
    void savePsFile(const QString &baseName);
    // Assigns the file to the current entry, rewrites the list file and loads the entry again.
    // Without a current entry nothing changes.
    void setCurrentPsFileName(const QString &baseName);
    void discardUnsavedPsFile(const QString &baseName);
    // Writes the entry's unsaved data over its file and unmarks it; false when that failed (the
    // entry stays marked) or it holds no unsaved data.
    bool commitUnsavedPsFile(const QString &baseName);
    QStringList unsavedPsFileNames() const;
    QStringList psFileNames() const;
    void selectPsFileRow(int row);
    void selectPsFileByName(const QString &name);
    int selectAllPsFileRows();

    // Writes "<category in lower case>.csv" in the current folder: "key,first bit,last bit" a line
    // as the instrument places each element. False when the instrument did not answer or the
    // file could not be written; nothing is written then.
    static bool outputBitPlacementCsv(int category);

signals:
    void otherEditorRequired(int category, QString name);

public slots:
    void outputCSource(QString text, bool psList);
    void outputCSource();
    void outputCsv();
    void reloadListItems();
    void getAllParameterBitPlacement();
    void reloadPsList();
    void reloadPsList(int mtIdx, uint psCount);

protected slots:
    bool loadPsFile();
    bool loadPsFile(QString baseName, kub::ted::data::PsDataContainer *container);
    void loadSelectedPsFiles();

private slots:
    void createPsFile();
    void importPsFile();
    void importPsFile(QString filePath);
    void copyFromPsFile();
    void copyFromPsFile(QString filePath);
    void saveOverwritePsFile();
    void saveToOtherPsFile();
    void undoCurrentData();
    void redoCurrentData();
    void resetCurrentData();
    void sendAllParameters();
    void sendAllParametersByBulkDump();
    void receiveAllParameters();
    void receiveAllParametersByBulkDump();
    void setEditingPsFileUp();
    void setEditingPsFileDown();
    QMap<QString, QString> receiveAllParametersByBulkDump(kub::skpr::sysex::PS::Category category, int psNumber,
                                                          kub::skpr::sysex::PS::MemType memType);
    void changePartsViewMode();
    void setPsDataToWidget();
    void setPsDataToUnsavedBuffer();
    void setPsDataToUnsavedBuffer(QString baseName);
    void setPsDataToUnsavedBuffer(QString baseName, kub::ted::data::PsDataContainer *container);
    void getAllUserDataAndSaveToCSource();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    struct Area {
        int memType;
        int number;
    };
    // Asks for an area of the form's category on the instrument; nothing when cancelled.
    std::optional<Area> selectArea();
    // Loads a set file into a container as the current entry's area under the name; false when
    // the file cannot be read.
    bool loadAsCurrentEntry(const QString &path, const QString &name, data::PsDataContainer *container);
    // The same for the entry of a list row, whose area the container then sends to.
    bool loadAsEntry(const QString &path, const QString &name, data::PsDataContainer *container, int row);
    // loadPsFile for the entry of a list row.
    bool loadPsFileOfRow(const QString &baseName, data::PsDataContainer *container, int row);
    // Runs a step whose writers throw (a text: an export's device error; an int: a list or set
    // file that could not be written) and shows what went wrong in a "Caution" box, with
    // failure as the text of an int. False when the step threw.
    bool guarded(const QString &failure, const std::function<void()> &step);
    // Message boxes through the message service's presenter, so that tests can answer them.
    void showWarning(const QString &title, const QString &text);
    void showCaution(const QString &text);
    // The "warning" box for a typed or imported name that isUsableBaseName refuses.
    void refuseName(const QString &name);
    QString categoryName() const;
    // The set file of every entry of the shown list, in list order, for the exports.
    QStringList listedFilePaths() const;
    QString settingKey(int item) const;
    // Asks which unsaved entries to save before closing; false keeps the window open.
    bool confirmUnsavedOnClose();
    // Writes the sets changed since the last write into their unsaved-buffer files. A run of
    // changes is written once, at the next turn of the event loop; whatever reads those files,
    // or loads another set into a container, calls it first. False when a write failed.
    bool flushUnsavedBuffer();

    Ui::EditorFormBase *ui;
    data::PsListFile psList;
    data::PsDataContainer *psDataContainer;
    QList<QSharedPointer<data::PsDataContainer>> linkedContainers;
    EditorWidgetBase *editorWidget = nullptr;
    QHash<QString, QSharedPointer<QTemporaryFile>> unsavedBuffer;
    // The entries whose buffer file is behind their container, with that container.
    QHash<QString, QPointer<data::PsDataContainer>> pendingBufferWrites;
    bool partsViewMode = false;
    QAction *createFileAction = nullptr;
    QAction *importFileAction = nullptr;
};

} // namespace kub::ted::gui
