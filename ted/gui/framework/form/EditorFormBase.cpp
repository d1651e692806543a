/*
 * Runs an editor window for one category of files: a selectable name list, a page showing the
 * current entry, and a buffer of unsaved changes. Selecting rows loads the current entry into the
 * main container and the other selected ones into linked containers. A change marks its entry at
 * once and queues one write of the container to a temporary file, which later loads of that name
 * prefer to the saved file. Saving or committing writes the real file and drops the buffered
 * entry. Pending writes must be flushed before a container is reloaded or released.
 */
#include <ted/gui/framework/form/EditorFormBase.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/form/PsListTreeWidget.h>
#include <ted/gui/framework/form/PsSourceOutput.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/windows/UnsavedFileCheckForm.h>
#include "ui_EditorFormBase.h"

#include <platform/win32/FileNames.h>
#include <platform/win32/WholeFile.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace kub::ted::gui {

using data::EditorSettings;
using data::PsDataContainer;
using data::PsListFile;
namespace PS = skpr::sysex::PS;

namespace {

// The memory-area selector's entries: the memory type each stands for, its list file and its
// area count setting. Any other index reads the first entry's.
struct SelectorEntry {
    int listItem;
    int countItem;
};

SelectorEntry selectorEntry(int index)
{
    switch (index) {
    case 1:
        return {EditorSettings::WorkList, EditorSettings::WorkNumber};
    case 2:
        return {EditorSettings::Preset2List, EditorSettings::Preset2Number};
    default:
        return {EditorSettings::PresetList, EditorSettings::PresetNumber};
    }
}

// Returns a reference into the settings store, so assigning to the result changes the setting
// itself; the constructor fills in defaults this way and closeEvent stores the window geometry.
QVariant &setting(const QString &key)
{
    return EditorSettings::instance()->values[key];
}

} // namespace

EditorFormBase::EditorFormBase(int category, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::EditorFormBase)
    , psDataContainer(new PsDataContainer(category, this))
{
    // Where a store has nothing for this category, the form works with what a settings file
    // would hold at first: the "Data" folder, list files under "List/", the catalog's counts.
    for (int item = EditorSettings::Directory; item <= EditorSettings::Preset2Number; ++item) {
        QVariant &value = setting(settingKey(item));
        if (!value.isValid())
            value = EditorSettings::categoryDefault(category, item);
    }

    ui->setupUi(this);
    ui->psListLockedLabel->hide();
    createMenus();

    // The widgets exist only after setupUi, and connecting here also means that an index set while
    // the form is being built starts no reload. From now on a selection change is what loads
    // files.
    kub::checkedConnect(ui->psTreeWidget, SIGNAL(itemSelectionChanged()), this, SLOT(loadSelectedPsFiles()));
    kub::checkedConnect(ui->searchLineEdit, SIGNAL(textChanged(QString)), ui->psTreeWidget,
                        SLOT(changeItemVisibleByName(QString)));
    kub::checkedConnect(ui->memTypeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(reloadPsList()));
    kub::checkedConnect(psDataContainer, SIGNAL(loaded()), this, SLOT(setPsDataToWidget()));
    kub::checkedConnect(psDataContainer, SIGNAL(changed()), this, SLOT(setPsDataToUnsavedBuffer()));
}

EditorFormBase::~EditorFormBase()
{
    // The page goes before the containers it works on.
    delete editorWidget;
    // The main container was given raw pointers to the linked ones. It is a child object, deleted
    // by the base class after the member linkedContainers has released them, so the links have to
    // go first.
    psDataContainer->clearLinkedContainers();
    delete ui;
}

int EditorFormBase::category() const
{
    return psDataContainer->category();
}

QString EditorFormBase::categoryName() const
{
    return skpr::sysex::PsGetCategoryInfo(psDataContainer->category()).name;
}

QString EditorFormBase::settingKey(int item) const
{
    return EditorSettings::categoryKey(psDataContainer->category(), item);
}

void EditorFormBase::setEditorWidget(EditorWidgetBase *editor)
{
    kub::checkedConnect(editor, SIGNAL(otherEditorRequired(int,QString)), this,
                        SIGNAL(otherEditorRequired(int,QString)));
    // Set before setPsDataToWidget below, which does nothing while editorWidget is null.
    editorWidget = editor;
    auto *layout = new QVBoxLayout;
    layout->addWidget(editor);
    ui->widget->setLayout(layout);
    // The page gets the address of psList, not a copy. Reloading therefore has to change that
    // object in place, as reloadPsList does, and the form must keep it alive as long as the page.
    editor->setPsNameList(&psList);
    setPsDataToWidget();
    editor->reloadListsRecursively();
    editor->setupEditor();
    editor->resize(editor->minimumSizeHint());
}

void EditorFormBase::initialize()
{
    setWindowTitle(categoryName() + QStringLiteral(" Editor"));
    {
        // Without the blocker a changed index would reload the list through the signal and the
        // call below would read it again. The explicit call is still needed, since an index that
        // is already 0 sends no signal.
        const QSignalBlocker blocker(ui->memTypeComboBox);
        ui->memTypeComboBox->setCurrentIndex(0);
    }
    reloadPsList();
}

void EditorFormBase::endContainerBusy()
{
    psDataContainer->endBusy();
}

// Names and paths ------------------------------------------------------------------------------

QString EditorFormBase::currentPsFileName() const
{
    const QTreeWidgetItem *item = ui->psTreeWidget->currentItem();
    return item ? item->text(1) : QString();
}

int EditorFormBase::memTypeFromName(const QString &text)
{
    return PsSourceMemType(text);
}

QString EditorFormBase::psFileDirectory() const
{
    return setting(settingKey(EditorSettings::Directory)).toString();
}

QString EditorFormBase::psFilePath(const QString &baseName) const
{
    // A relative folder setting such as "Data" is resolved against the process's current
    // directory, so the result changes if that directory does.
    return QDir(psFileDirectory()).absoluteFilePath(PsDataContainer::fileName(category(), baseName));
}

QString EditorFormBase::psListFilePath(int index) const
{
    return setting(settingKey(selectorEntry(index).listItem)).toString();
}

QString EditorFormBase::currentPsListFilePath() const
{
    return psListFilePath(ui->memTypeComboBox->currentIndex());
}

// A base name has to work in two places, as a file name and as an entry of the list file, and must
// differ from the text that marks an empty slot. The length limit is checked on the complete file
// name built for the category, not on the base name alone.
bool EditorFormBase::isUsableBaseName(const QString &baseName) const
{
    return IsPlainFileName(baseName) && PsListFile::canHold(baseName) && baseName != data::kEmptyPsName
        && FileNameBytes(PsDataContainer::fileName(category(), baseName)) <= kMaxSavedFileNameBytes;
}

QString EditorFormBase::selectPsFile(const QString &caption)
{
    const QString filter = QStringLiteral("ps files (*.%1);;all files (*.*)").arg(categoryName().toLower());
    return EditorFormDialogs::instance().openFileName(this, caption, psFileDirectory(), filter);
}

// The list --------------------------------------------------------------------------------------

void EditorFormBase::reloadPsList()
{
    const uint count = setting(settingKey(selectorEntry(ui->memTypeComboBox->currentIndex()).countItem)).toUInt();
    reloadPsList(-1, count);
}

// Rebuilds the tree from a list file; mtIdx -1 means the selector's current entry. The names are
// padded to psCount, and buffered entries get their marks again because the buffer outlives the
// reload.
void EditorFormBase::reloadPsList(int mtIdx, uint psCount)
{
    psList.names.clear();
    ui->psTreeWidget->clear();
    const QString listPath = mtIdx == -1 ? currentPsListFilePath() : psListFilePath(mtIdx);
    try {
        psList.read(listPath);
    } catch (int) {
        // A failed read may have left some names behind; a fresh object drops them, and the
        // padding below then fills the list up to psCount.
        psList = PsListFile();
    }

    // The excess is computed in signed arithmetic: 130 names against a count of 128 report 2.
    if (psCount < uint(psList.names.size())) {
        showWarning(QStringLiteral("Warning"), QStringLiteral("%1 PsList is more %2 datas than the number from iniFile.")
                                                   .arg(categoryName())
                                                   .arg(psList.names.size() - qsizetype(psCount)));
    }
    ui->psListLockedLabel->setVisible(psList.keepAsIs);
    createFileAction->setEnabled(!psList.keepAsIs);
    importFileAction->setEnabled(!psList.keepAsIs);

    // With no areas there is no row to select, so the page is disabled and no list file is
    // created.
    if (psCount == 0) {
        ui->widget->setEnabled(false);
        return;
    }
    data::padPsNameList(psList.names, int(psCount));
    QHash<QString, bool> marked;
    for (auto it = unsavedBuffer.cbegin(); it != unsavedBuffer.cend(); ++it)
        marked.insert(it.key(), true);
    ui->psTreeWidget->setList(psList.names, marked);
    ui->psTreeWidget->setCurrentItem(ui->psTreeWidget->topLevelItem(0));
    ui->widget->setEnabled(true);
    // Only a list file that does not exist is created here. One that exists but could not be read
    // is left as it is on disk.
    if (!QFileInfo::exists(listPath))
        guarded(QStringLiteral("The list file %1 could not be written.").arg(listPath), [&] { psList.write(listPath); });
}

QStringList EditorFormBase::psFileNames() const
{
    return psList.names;
}

void EditorFormBase::selectPsFileRow(int row)
{
    // Clearing the text runs the tree's name filter with an empty string before the row becomes
    // current.
    ui->searchLineEdit->clear();
    ui->psTreeWidget->setCurrentItem(ui->psTreeWidget->topLevelItem(row));
}

void EditorFormBase::selectPsFileByName(const QString &name)
{
    // A name that occurs twice selects its first row; an unknown one leaves the selection alone.
    const qsizetype row = psList.names.indexOf(name);
    if (row >= 0)
        ui->psTreeWidget->setCurrentItem(ui->psTreeWidget->topLevelItem(int(row)));
}

int EditorFormBase::selectAllPsFileRows()
{
    const int rows = ui->psTreeWidget->topLevelItemCount();
    // Makes the rows current one after another instead of building one large selection, so the
    // selection handler can load each entry in turn. The last row stays current.
    for (int row = 0; row < rows; ++row)
        ui->psTreeWidget->setCurrentItem(ui->psTreeWidget->topLevelItem(row));
    return rows;
}

void EditorFormBase::setEditingPsFileUp()
{
    const QModelIndex current = ui->psTreeWidget->currentIndex();
    QAbstractItemModel *model = ui->psTreeWidget->model();
    ui->psTreeWidget->setCurrentIndex(model->index(current.row() - 1, current.column(), QModelIndex()));
}

void EditorFormBase::setEditingPsFileDown()
{
    const QModelIndex current = ui->psTreeWidget->currentIndex();
    QAbstractItemModel *model = ui->psTreeWidget->model();
    ui->psTreeWidget->setCurrentIndex(model->index(current.row() + 1, current.column(), QModelIndex()));
}

// Loading entries ------------------------------------------------------------------------------

bool EditorFormBase::loadPsFile(QString baseName, PsDataContainer *container)
{
    return loadPsFileOfRow(baseName, container,
                           ui->psTreeWidget->indexOfTopLevelItem(ui->psTreeWidget->currentItem()));
}

bool EditorFormBase::loadPsFileOfRow(const QString &baseName, PsDataContainer *container, int row)
{
    // An empty slot, or a list entry that would lead out of the folder, stands for no file.
    if (!isUsableBaseName(baseName))
        return false;
    // A buffered entry is read from its temporary file, which is how unsaved changes come back
    // when the user returns to a row.
    const auto unsaved = unsavedBuffer.constFind(baseName);
    const QString path = unsaved != unsavedBuffer.cend() ? (*unsaved)->fileName() : psFilePath(baseName);
    if (!loadAsEntry(path, baseName, container, row)) {
        // The row's entry without its file: the set leaves the entry it held as it was.
        container->resetToInitialDataAs(baseName);
        data::debugPrintKeyValue(categoryName(), QStringLiteral("File Not Found: ") + path);
        return false;
    }
    return true;
}

bool EditorFormBase::loadAsCurrentEntry(const QString &path, const QString &name, PsDataContainer *container)
{
    return loadAsEntry(path, name, container, ui->psTreeWidget->indexOfTopLevelItem(ui->psTreeWidget->currentItem()));
}

// The path may be the buffer's own temporary file, so the flush also has to precede the load for
// the newest changes to be read. The memory type comes from the selector's present text and the
// row from the caller; together they tell the container which area it holds.
bool EditorFormBase::loadAsEntry(const QString &path, const QString &name, PsDataContainer *container, int row)
{
    const PS::MemType memType = PS::MemType(memTypeFromName(ui->memTypeComboBox->currentText()));
    // A set still to be written into the buffer is written before its container takes another.
    flushUnsavedBuffer();
    try {
        container->load(path, name, memType, row);
    } catch (int) {
        return false;
    }
    return true;
}

bool EditorFormBase::loadPsFile()
{
    const bool loaded = loadPsFile(currentPsFileName(), psDataContainer);
    // The page stays disabled while no file stands behind the current row. It may also be null, as
    // rows can be selected before setEditorWidget.
    if (editorWidget)
        editorWidget->setEnabled(loaded);
    return loaded;
}

void EditorFormBase::loadSelectedPsFiles()
{
    // The order matters: pending writes still refer to the linked containers, so they are flushed
    // first, then the main container drops its links, and only then does clearing the list release
    // the objects.
    flushUnsavedBuffer();
    psDataContainer->clearLinkedContainers();
    linkedContainers.clear();
    loadPsFile();
    const QString current = currentPsFileName();
    const QList<QTreeWidgetItem *> selected = ui->psTreeWidget->selectedItems();
    for (QTreeWidgetItem *item : selected) {
        // Compared by name, so another selected row with the current entry's name is skipped too
        // and one file never gets two containers from this pair.
        if (item->text(1) == current)
            continue;
        // It has no parent; the shared pointer owns it. If loading fails, the continue below
        // releases it, otherwise linkedContainers keeps it alive for the raw pointer handed to the
        // main container.
        QSharedPointer<PsDataContainer> linked(new PsDataContainer(category()));
        linked->endBusy();
        // Each selected entry keeps its own area: its edits are sent there.
        if (!loadPsFileOfRow(item->text(1), linked.data(), ui->psTreeWidget->indexOfTopLevelItem(item)))
            continue;
        linkedContainers << linked;
        // Connected only after loading, so nothing the load itself signals is recorded as an edit.
        kub::checkedConnect(linked.data(), SIGNAL(changed(QString)), this, SLOT(setPsDataToUnsavedBuffer(QString)));
        psDataContainer->addLinkedContainer(linked.data());
    }
}

void EditorFormBase::setPsDataToWidget()
{
    if (editorWidget)
        editorWidget->setPsDataContainerAndReload(psDataContainer);
}

// The unsaved buffer ---------------------------------------------------------------------------

void EditorFormBase::setPsDataToUnsavedBuffer(QString baseName, PsDataContainer *container)
{
    if (!isUsableBaseName(baseName))
        return;
    auto it = unsavedBuffer.find(baseName);
    if (it == unsavedBuffer.end()) {
        QSharedPointer<QTemporaryFile> file(new QTemporaryFile);
        if (!file->open()) {
            showCaution(QStringLiteral("The changes of %1 could not be kept: %2").arg(baseName, file->errorString()));
            return;
        }
        // Closing keeps the temporary file and its name; the file is removed when the last shared
        // pointer to the object goes. The container is later saved to it by name.
        file->close();
        it = unsavedBuffer.insert(baseName, file);
        ui->psTreeWidget->setItemHighlightedByName(baseName, true);
    }
    // The mark shows at once; a page that writes value by value has its set written once.
    if (pendingBufferWrites.isEmpty())
        QMetaObject::invokeMethod(this, [this] { flushUnsavedBuffer(); }, Qt::QueuedConnection);
    // Inserted after the emptiness check, because otherwise no flush would ever be queued. The
    // first change of a batch queues the call and later ones only join the map; for a repeated
    // name the latest container counts.
    pendingBufferWrites.insert(baseName, container);
}

bool EditorFormBase::flushUnsavedBuffer()
{
    bool written = true;
    // Emptying the member before writing lets a change that arrives during the loop start a new
    // batch with its own queued flush.
    const auto pending = std::exchange(pendingBufferWrites, {});
    for (auto entry = pending.cbegin(); entry != pending.cend(); ++entry) {
        const auto it = unsavedBuffer.constFind(entry.key());
        // The entry may have been discarded, or its container may be gone, since the write was
        // queued.
        if (it == unsavedBuffer.cend() || !entry.value())
            continue;
        // A failed write leaves the entry marked: its earlier unsaved data are still in the file.
        written &= guarded(QStringLiteral("The changes of %1 could not be kept in %2.").arg(entry.key(), (*it)->fileName()),
                           [&] { entry.value()->save((*it)->fileName()); });
    }
    return written;
}

void EditorFormBase::setPsDataToUnsavedBuffer(QString baseName)
{
    // When a linked container's signal calls this slot, sender() is that container and its own
    // data are buffered. Without such a sender the main container is taken.
    auto *container = qobject_cast<PsDataContainer *>(sender());
    setPsDataToUnsavedBuffer(baseName, container ? container : psDataContainer);
}

void EditorFormBase::setPsDataToUnsavedBuffer()
{
    setPsDataToUnsavedBuffer(currentPsFileName(), psDataContainer);
}

void EditorFormBase::discardUnsavedPsFile(const QString &baseName)
{
    // Both maps have to lose the name: a pending write left behind would outlast the entry it
    // belongs to. Removing the buffer entry drops its reference to the temporary file, so unsaved
    // changes not written elsewhere by then are lost.
    pendingBufferWrites.remove(baseName);
    unsavedBuffer.remove(baseName);
    ui->psTreeWidget->setItemHighlightedByName(baseName, false);
}

bool EditorFormBase::commitUnsavedPsFile(const QString &baseName)
{
    // The buffer's file is committed only as the newest changes left it.
    if (!flushUnsavedBuffer())
        return false;
    const auto it = unsavedBuffer.constFind(baseName);
    if (it == unsavedBuffer.cend())
        return false;
    QFile source((*it)->fileName());
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // The result is not checked here, because a folder that could not be made shows up as a failed
    // write below.
    QDir().mkpath(psFileDirectory());
    if (!writeWholeFile(psFilePath(baseName), bytes))
        return false;
    // Reached only once the real file is written. On every earlier return the entry keeps its mark
    // and its buffered data, so the commit can be tried again.
    discardUnsavedPsFile(baseName);
    return true;
}

QStringList EditorFormBase::unsavedPsFileNames() const
{
    return unsavedBuffer.keys();
}

// File operations ------------------------------------------------------------------------------

QString EditorFormBase::inputNewPsFileName(const QString &caption)
{
    // Asks again until the name is usable and no file has it. Cancelling and an empty input both
    // return an empty string, which callers take as giving up.
    for (;;) {
        bool ok = false;
        const QString name = EditorFormDialogs::instance().text(this, caption, QStringLiteral("File Name"), &ok);
        if (!ok || name.isEmpty())
            return QString();
        if (!isUsableBaseName(name))
            refuseName(name);
        else if (QFileInfo::exists(psFilePath(name)))
            showWarning(QStringLiteral("warning"), name + QStringLiteral(" is already exists."));
        else
            return name;
    }
}

void EditorFormBase::refuseName(const QString &name)
{
    showWarning(QStringLiteral("warning"), name + QStringLiteral(" is not a usable file name."));
}

void EditorFormBase::savePsFile(const QString &baseName)
{
    QString name = baseName;
    // A failed save asks for another name and tries again; an unusable name ends the loop with
    // nothing saved.
    while (isUsableBaseName(name)) {
        try {
            psDataContainer->save(psFilePath(name));
            // Clears the entry of the name just written. After saving under a different name, the
            // current row's own buffered changes therefore stay marked.
            discardUnsavedPsFile(name);
            return;
        } catch (int) {
            name = inputNewPsFileName(QStringLiteral("Save As ..."));
        }
    }
}

void EditorFormBase::setCurrentPsFileName(const QString &baseName)
{
    // The row is remembered because reloadPsList makes the first row current again.
    const int row = ui->psTreeWidget->indexOfTopLevelItem(ui->psTreeWidget->currentItem());
    if (row < 0 || row >= psList.names.size())
        return;
    psList.names[row] = baseName;
    const QString listPath = currentPsListFilePath();
    guarded(QStringLiteral("The list file %1 could not be written.").arg(listPath), [&] { psList.write(listPath); });
    // The names are read back from disk, so if the write failed, the list shows its old contents
    // again. Selecting the row afterwards loads the renamed entry.
    reloadPsList();
    selectPsFileRow(row);
}

void EditorFormBase::createPsFile()
{
    const QString name = inputNewPsFileName(QStringLiteral("Input New Ps Name"));
    if (name.isEmpty())
        return;
    psDataContainer->resetToInitialDataAs(name);
    // Saved before the list is changed, so that the file is already there when the reload selects
    // the row and loads it.
    savePsFile(name);
    setCurrentPsFileName(name);
}

void EditorFormBase::importPsFile()
{
    importPsFile(selectPsFile(QStringLiteral("Select Import File")));
}

void EditorFormBase::importPsFile(QString filePath)
{
    // Only the last suffix is removed: "a.b.x" gives "a.b".
    const QString baseName = QFileInfo(filePath).completeBaseName();
    if (filePath.isEmpty() || currentPsFileName().isEmpty())
        return;
    // The file's own name becomes the entry, so it meets the same rule as a typed one.
    if (!isUsableBaseName(baseName)) {
        refuseName(baseName);
        return;
    }
    if (loadAsCurrentEntry(filePath, baseName, psDataContainer))
        setCurrentPsFileName(baseName);
}

void EditorFormBase::copyFromPsFile()
{
    copyFromPsFile(selectPsFile(QStringLiteral("Select Copy-Source File")));
}

void EditorFormBase::copyFromPsFile(QString filePath)
{
    const QString name = currentPsFileName();
    // The foreign file is loaded under the current entry's name, so the list keeps its name and
    // only the data change. The entry's own file is still the old one, which is why the data are
    // put into the unsaved buffer explicitly.
    if (isUsableBaseName(name) && loadAsCurrentEntry(filePath, name, psDataContainer))
        setPsDataToUnsavedBuffer(name, psDataContainer);
}

void EditorFormBase::saveOverwritePsFile()
{
    savePsFile(currentPsFileName());
}

void EditorFormBase::saveToOtherPsFile()
{
    const QString name = inputNewPsFileName(QStringLiteral("Save As ..."));
    if (!name.isEmpty())
        savePsFile(name);
}

// Closing --------------------------------------------------------------------------------------

bool EditorFormBase::confirmUnsavedOnClose()
{
    if (unsavedBuffer.isEmpty())
        return true;
    UnsavedFileCheckForm check(this);
    QList<UnsavedFileCheckForm::File> files;
    QStringList names = unsavedBuffer.keys();
    names.sort();
    for (const QString &name : std::as_const(names))
        files << UnsavedFileCheckForm::File(name, psDataContainer->category());
    check.setFiles(files);
    if (EditorFormDialogs::instance().exec(&check) != QDialog::Accepted)
        return false;
    // Every ticked file is tried even after a failure, and any failure keeps the window open.
    // Those already written have left the buffer, so the next attempt offers only the remaining
    // ones. Files left unticked do not hold up closing.
    QStringList failed;
    for (const UnsavedFileCheckForm::File &file : check.checkedFiles())
        if (!commitUnsavedPsFile(file.first))
            failed << psFilePath(file.first);
    if (failed.isEmpty())
        return true;
    showCaution(QStringLiteral("These files could not be saved:\n") + failed.join(u'\n'));
    return false;
}

void EditorFormBase::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The base class decides first, and the question is asked only if it accepted. A refusal here
    // turns the event back, so acceptance is tested again below.
    if (event->isAccepted() && !confirmUnsavedOnClose())
        event->ignore();
    // A maximized window's geometry is not stored, so the previous normal size survives. The
    // settings are saved even when closing was refused.
    if (event->isAccepted() && !isMaximized())
        setting(settingKey(EditorSettings::WindowGeometry)) = geometry();
    EditorSettings::instance()->save();
}

// Reports ----------------------------------------------------------------------------------------

void EditorFormBase::showWarning(const QString &title, const QString &text)
{
    skpr::gui::MessageBoxContent box;
    box.icon = QMessageBox::Warning;
    box.title = title;
    box.text = text;
    skpr::gui::MessageDialog::presenter().exec(box);
}

void EditorFormBase::showCaution(const QString &text)
{
    skpr::gui::MessageDialog::showCaution(text);
}

// Runs a step that reports failure by throwing. A thrown QString is shown as the message itself, a
// thrown int carries no text and shows the caller's failure message; other exception types pass
// through.
bool EditorFormBase::guarded(const QString &failure, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const QString &error) {
        showCaution(error);
    } catch (int) {
        showCaution(failure);
    }
    return false;
}

} // namespace kub::ted::gui

#include "moc_EditorFormBase.cpp"
