// The editor form's menus, its editing commands, the transfers of whole parameter sets to and
// from the instrument and the exports.

#include <ted/gui/framework/form/EditorFormBase.h>

#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/form/PsSelectionDialog.h>
#include <ted/gui/framework/form/PsSourceData.h>
#include <ted/gui/framework/form/PsSourceOutput.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include "ui_EditorFormBase.h"

#include <platform/win32/WholeFile.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsParameterList.h>
#include <ted/data/PsWholeSet.h>

#include <QBuffer>
#include <QDir>
#include <QGridLayout>
#include <QMenuBar>
#include <QTemporaryFile>

namespace kub::ted::gui {

using data::PsDataContainer;
namespace PS = skpr::sysex::PS;

namespace {

// How many times "Get All User Data" asks for one area before it gives up.
constexpr int kUserAreaAttempts = 3;

// Turns a result code into text for the caution boxes. A code for which the message service has no
// text falls back to a general sentence, so a box never ends in an empty reason.
QString errorText(skpr::comm::CommandErrorCode::T code)
{
    const QString text = skpr::gui::MessageDialog::messageText(skpr::gui::MessageDialog::commandErrorMessageType(code));
    return text.isEmpty() ? QStringLiteral("The instrument did not answer.") : text;
}

} // namespace

// Builds the menu bar from one table, read top to bottom. It needs the form's layout to exist
// already, because the finished bar is handed to that layout.
void EditorFormBase::createMenus()
{
    // Menu, item text, shortcut and slot; an item without slot is a separator.
    struct Item {
        const char *menu;
        const char *text;
        const char *shortcut;
        // Holds the string the SLOT macro makes, which Qt resolves at run time. Renaming a slot
        // without changing its row here still compiles, but the menu item then does nothing.
        const char *slot;
    };
    // Rows of one menu must stay together, since a new menu starts whenever the title differs from
    // the previous row's. An "&Edit" row placed after "&View" would open a second Edit menu. An
    // empty shortcut string leaves the item without a key, and "&&" shows as a single ampersand.
    static const Item items[] = {
        {"File", "Create New File", "Ctrl+N", SLOT(createPsFile())},
        {"File", "Import Existing File", "Ctrl+I", SLOT(importPsFile())},
        {"File", "Copy From Existing File", "Ctrl+E", SLOT(copyFromPsFile())},
        {"File", nullptr, nullptr, nullptr},
        {"File", "Save Overwrite", "Ctrl+S", SLOT(saveOverwritePsFile())},
        {"File", "Save As...", "Shift+Ctrl+S", SLOT(saveToOtherPsFile())},
        {"&Edit", "Undo", "Ctrl+Z", SLOT(undoCurrentData())},
        {"&Edit", "Redo", "Ctrl+Y", SLOT(redoCurrentData())},
        {"&Edit", nullptr, nullptr, nullptr},
        {"&Edit", "Reload List Items", "Ctrl+L", SLOT(reloadListItems())},
        {"&Edit", nullptr, nullptr, nullptr},
        {"&Edit", "Reset Current Data", "Ctrl+Shift+Alt+R", SLOT(resetCurrentData())},
        {"&Edit", nullptr, nullptr, nullptr},
        {"&Edit", "Send All Parameters", "Ctrl+Shift+Alt+F1", SLOT(sendAllParameters())},
        {"&Edit", "Send All Parameters (by Bulk Dump)", "", SLOT(sendAllParametersByBulkDump())},
        {"&Edit", nullptr, nullptr, nullptr},
        {"&Edit", "Receive All Parameters", "Ctrl+Shift+Alt+F2", SLOT(receiveAllParameters())},
        {"&Edit", "Receive All Parameters (by Bulk Dump)", "", SLOT(receiveAllParametersByBulkDump())},
        {"&Edit", nullptr, nullptr, nullptr},
        {"&Edit", "Output C Source", "Ctrl+Shift+Alt+O", SLOT(outputCSource())},
        {"&Edit", "Output ParameterList CSV File", "Ctrl+Shift+Alt+L", SLOT(outputCsv())},
        {"&Edit", "Set Editing Ps File Down", "Ctrl+Shift+Down", SLOT(setEditingPsFileDown())},
        {"&Edit", "Set Editing Ps File Up", "Ctrl+Shift+Up", SLOT(setEditingPsFileUp())},
        {"&View", "Change Parts View Mode", "Ctrl+Shift+V", SLOT(changePartsViewMode())},
        {"&Etc", "Get All Parameter Bit Placement", "", SLOT(getAllParameterBitPlacement())},
        {"&Etc", "Get All User Data && Save To C Source", "", SLOT(getAllUserDataAndSaveToCSource())},
    };

    auto *bar = new QMenuBar(this);
    QMenu *menu = nullptr;
    for (const Item &item : items) {
        // The row index comes from pointer arithmetic, which works only because the loop takes
        // each item by reference; a copy would not lie inside the array.
        const qsizetype position = &item - items;
        const QString title = QLatin1String(item.menu);
        if (!menu || menu->title() != title)
            menu = bar->addMenu(title);
        // Separators are handled before the text and shortcut are used, because those are null in
        // such rows.
        if (!item.slot) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QLatin1String(item.text), QKeySequence(QLatin1String(item.shortcut)), this,
                                          item.slot);
        // The first two rows are picked out by position, so Create and Import must remain rows 0
        // and 1. Inserting a row above them would make these members point at other actions.
        if (position == 0)
            createFileAction = action;
        else if (position == 1)
            importFileAction = action;
    }
    layout()->setMenuBar(bar);
}

std::optional<EditorFormBase::Area> EditorFormBase::selectArea()
{
    // The selection is read from the dialog after it has closed, so the object must outlive exec()
    // and is deleted only once the area is copied. Any result but Accepted leaves the area empty,
    // which callers take as a cancel.
    auto *dialog = new PsSelectionDialog(category(), this);
    std::optional<Area> area;
    if (EditorFormDialogs::instance().exec(dialog) == QDialog::Accepted)
        area = Area{dialog->selectedMemType, dialog->selectedNumber};
    delete dialog;
    return area;
}

// Editing ----------------------------------------------------------------------------------------

void EditorFormBase::undoCurrentData()
{
    editorWidget->undoCurrentData();
}

void EditorFormBase::redoCurrentData()
{
    editorWidget->redoCurrentData();
}

void EditorFormBase::reloadListItems()
{
    reloadPsList();
    editorWidget->reloadListsRecursively();
}

void EditorFormBase::resetCurrentData()
{
    // The name is taken once, so that discarding and loading act on the same entry. The unsaved
    // copy goes first, then the set is loaded again, and the parts are refreshed last so that they
    // show the loaded values.
    const QString name = currentPsFileName();
    discardUnsavedPsFile(name);
    loadPsFile(name, psDataContainer);
    editorWidget->reloadAllParts();
}

void EditorFormBase::changePartsViewMode()
{
    partsViewMode = !partsViewMode;
    editorWidget->setPartsViewMode(partsViewMode);
}

// Transfers --------------------------------------------------------------------------------------

void EditorFormBase::sendAllParameters()
{
    // Unlike the bulk dump, this asks for no area: the container sends to the area of the entry
    // loaded into it.
    data::PsSendAllParameters(psDataContainer);
}

void EditorFormBase::sendAllParametersByBulkDump()
{
    const std::optional<Area> area = selectArea();
    if (!area)
        return;
    // The target is the area just chosen in the dialog, which need not be the one the current
    // entry stands for.
    const auto result = data::PsSendByBulkDump(psDataContainer, area->memType, area->number);
    if (result != skpr::comm::CommandErrorCode::None)
        showCaution(QStringLiteral("Sending by bulk dump failed.\n") + errorText(result));
}

void EditorFormBase::receiveAllParameters()
{
    const std::optional<Area> area = selectArea();
    if (!area)
        return;
    const auto result = data::PsReceiveAllParameters(psDataContainer, area->memType, area->number);
    // The page is refreshed before the result is examined, so it already shows the container's
    // contents when the failure box opens.
    setPsDataToWidget();
    if (result != skpr::comm::CommandErrorCode::None)
        showCaution(QStringLiteral("Receiving failed; the data are as they were.\n") + errorText(result));
}

void EditorFormBase::receiveAllParametersByBulkDump()
{
    const std::optional<Area> area = selectArea();
    if (!area)
        return;
    // The values are received into a separate container first. A failed transfer therefore returns
    // an empty map and never touches the set being edited.
    const QMap<QString, QString> values = receiveAllParametersByBulkDump(psDataContainer->category(), area->number,
                                                                         PS::MemType(area->memType));
    if (values.isEmpty()) {
        showCaution(QStringLiteral("Receiving by bulk dump failed; the data are as they were."));
        return;
    }
    // One replacement, then one entry in the unsaved buffer, not one for every value.
    {
        const PsDataContainer::ChangeBlockScope held(psDataContainer);
        psDataContainer->setAllData(values);
    }
    // Runs after the scope above has ended, and names the entry and its container explicitly, so
    // the received set is registered as unsaved data of the current entry.
    setPsDataToUnsavedBuffer(currentPsFileName(), psDataContainer);
    setPsDataToWidget();
}

// Fetches one area as a byte image and decodes it through a temporary container of the same
// category. An empty map means failure; both the menu command above and the export of all User
// areas rely on that.
QMap<QString, QString> EditorFormBase::receiveAllParametersByBulkDump(PS::Category category, int psNumber,
                                                                      PS::MemType memType)
{
    // Parent of the temporary container, so every return path frees it. The map is returned by
    // value and outlives it.
    QObject owner;
    auto *received = new PsDataContainer(category, &owner);
    received->endBusy();
    int error = 0;
    const QByteArray image = data::keyboardCommunicatorTed()->receiveBulkDataOne(&error, category, psNumber, memType);
    if (image.isEmpty()) {
        data::debugPrintKeyValue(QString(), QStringLiteral("Bulk Receive Error"));
        return {};
    }
    data::PsApplyByteImage(received, image);
    return received->data();
}

// Exports ----------------------------------------------------------------------------------------

QStringList EditorFormBase::listedFilePaths() const
{
    // An empty slot, or a name that would lead out of the folder, exports the defaults.
    QStringList files;
    // Unusable names yield an empty string instead of being skipped, so that a path's position
    // still equals its row. With three names of which the second is unusable, the result is path,
    // empty, path, and the third set keeps index 2.
    for (const QString &name : psList.names)
        files << (isUsableBaseName(name) ? psFilePath(name) : QString());
    return files;
}

void EditorFormBase::outputCSource()
{
    outputCSource(ui->memTypeComboBox->currentText(), true);
}

// The parameter psList hides the member of the same name, hence this->psList below. Passing true
// exports the list as shown; false makes Tone and LayerTone switch to the Preset2 list first.
void EditorFormBase::outputCSource(QString text, bool psList)
{
    // The Tone and LayerTone sources of the second preset memory come from their own list.
    const int preset2Index = 2;
    // Must run before the paths are collected, since listedFilePaths() reads the list loaded at
    // that moment. The entry count comes from the settings, and text that is not a number counts
    // as 0.
    if (!psList && (category() == PS::Tone || category() == PS::LayerTone))
        reloadPsList(preset2Index, data::EditorSettings::instance()
                                       ->values[data::EditorSettings::categoryKey(category(), data::EditorSettings::Preset2Number)]
                                       .toUInt());
    const QStringList files = listedFilePaths();
    guarded(QString(), [&] { PsOutputCSource(category(), text, files, this->psList); });
}

void EditorFormBase::outputCsv()
{
    // This number is the memory type, not the selector's index: "Work" gives 3 here although it is
    // entry 1 of the selector.
    const int memType = memTypeFromName(ui->memTypeComboBox->currentText());
    const QString fileName = QStringLiteral("ParameterList_%1_%2.csv")
                                 .arg(categoryName().toLower(),
                                      skpr::sysex::PsGetMemTypeName(PS::MemType(memType)).toLower());
    const QStringList files = listedFilePaths();
    // Built in memory, then written whole: a failed write leaves an earlier list as it was.
    guarded(QString(), [&] {
        QBuffer csv;
        data::PsOutputParameterListCsv(category(), memType, files, &csv);
        QString failure;
        // The failure is thrown as text, which guarded() shows as it stands; its own failure
        // argument is only for int exceptions and can stay empty.
        if (!writeWholeFile(QDir::current().absoluteFilePath(fileName), csv.data(), &failure))
            throw fileName + QStringLiteral(" could not be written: ") + failure;
    });
}

bool EditorFormBase::outputBitPlacementCsv(int category)
{
    bool answered = false;
    // The answered flag is tested before anything is written, so an instrument that stays silent
    // leaves an earlier file untouched.
    const QStringList lines = data::PsQueryBitPlacement(category, &answered);
    if (!answered)
        return false;
    const QString name = skpr::sysex::PsGetCategoryInfo(PS::Category(category)).name.toLower() + QStringLiteral(".csv");
    QByteArray text;
    for (const QString &line : lines)
        text += line.toLatin1() + '\n';
    return writeWholeFile(QDir::current().absoluteFilePath(name), text);
}

// Receives every User area into its own temporary file, then generates one C source from those
// files. Any area that fails ends the whole export before the chosen file is written.
void EditorFormBase::getAllUserDataAndSaveToCSource()
{
    const QString path = EditorFormDialogs::instance().saveFileName(this, QStringLiteral("Output File Name"), QString(),
                                                                    QStringLiteral("C (*.c)"));
    if (path.isEmpty())
        return;
    // Owns the container and the temporary files. The files must exist until the source has been
    // generated, and they are removed when this goes out of scope, on early returns too.
    QObject owner;
    auto *set = new PsDataContainer(category(), &owner);
    set->endBusy();
    QStringList files;
    // Every User area of the category, whatever the shown list holds.
    const int areas = skpr::sysex::PsGetCategoryInfo(PS::Category(category())).user.count;
    for (int number = 0; number < areas; ++number) {
        QMap<QString, QString> values;
        // Stops at the first non-empty answer: two failures followed by a success are accepted,
        // while a third failure gives up.
        for (int attempt = 0; attempt < kUserAreaAttempts && values.isEmpty(); ++attempt)
            values = receiveAllParametersByBulkDump(PS::Category(category()), number, PS::User);
        if (values.isEmpty()) {
            showWarning(QString(), QStringLiteral("Error."));
            return;
        }
        set->setAllData(values);
        auto *file = new QTemporaryFile(&owner);
        if (!file->open()) {
            showCaution(QStringLiteral("No temporary file for User %1: %2").arg(number).arg(file->errorString()));
            return;
        }
        // Opening created the file and fixed its name. It is closed so that save() can write to it
        // by name; the file itself stays until its object is destroyed.
        file->close();
        if (!guarded(QStringLiteral("User %1 could not be kept in %2.").arg(number).arg(file->fileName()),
                     [&] { set->save(file->fileName()); }))
            return;
        // Appended in area order without gaps, so index n holds User area n.
        files << file->fileName();
    }
    try {
        PsSaveSourceData(category(), PS::Preset, files, path, PsSourceConstUnlessWin32);
    } catch (const QString &error) {
        showCaution(QStringLiteral("%1 could not be written: %2").arg(path, error));
    }
}

void EditorFormBase::getAllParameterBitPlacement()
{
    // A false result covers both a silent instrument and a failed write, so the message names
    // both.
    if (!outputBitPlacementCsv(category()))
        showCaution(QStringLiteral("The bit placement could not be read from the instrument or written to %1.csv.")
                        .arg(categoryName().toLower()));
}

} // namespace kub::ted::gui
