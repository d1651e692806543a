// The tab's exports of its shown page to text files on the PC: each editor's set as C source, the
// page as parameter-set text files, and every parameter read from the instrument one by one. No
// button of the tab offers them (tools/editorhost does).

#include <ped/gui/ParameterEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsWholeSet.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/form/PsSourceData.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/InstrumentAction.h>

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
using skpr::gui::MessageDialog;
using ted::data::PsDataContainer;
using ted::gui::EditorFormDialogs;
using ted::gui::EditorWidgetBase;

namespace {

// Every tab's C-source dialog opens where the last one was answered, for the life of the process.
QString &lastSourceExportFolder()
{
    static QString folder;
    return folder;
}

QString exportCategoryName(int category)
{
    return skpr::sysex::PsGetCategoryInfo(PS::Category(category)).name;
}

QString exportDataFolder()
{
    const QString folder = skpr::etc::Settings::instance()->mainDataDirectory;
    skpr::etc::Settings::createDirectoryIfMissing(folder);
    return folder;
}

// The set's C-source fragment, written whole or not at all. Throws what the writers throw: the
// int 2 for the set's text file, the output's error text.
void writeSetAsSource(const EditorWidgetBase *editor, const QString &path)
{
    QTemporaryFile set;
    if (!set.open())
        throw set.errorString();
    set.close();
    editor->psDataContainer()->save(set.fileName());
    QBuffer source;
    ted::gui::PsWriteSourceDataOfFile(editor->category(), PS::Preset, set.fileName(), &source);
    QString failure;
    if (!writeWholeFile(path, source.data(), &failure))
        throw failure;
}

// Saves the set; false, after "File Write Error" with the path, when it cannot be written.
bool saveSetText(const PsDataContainer *set, const QString &path)
{
    try {
        set->save(path);
        return true;
    } catch (int) {
    }
    MessageDialog::requestFileError(2, path);
    return false;
}

// The change signals of every value whose text differs from what the set held before.
void announceChangedValues(PsDataContainer *set, const QMap<QString, QString> &before)
{
    const QMap<QString, QString> after = set->data(); // a copy: the signals' receivers may write
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto old = before.constFind(it.key());
        ted::data::PsDataKey key;
        if ((old == before.cend() || *old != it.value()) && set->splitKey(it.key(), key))
            set->emitChanged(key.psId, key.block, key.index);
    }
}

// Reads the editor's whole set from its own Work area (a tone tab's sets are its zone's) into
// `whole`, a copy of the page's set, so that item names follow the page's values as a read into the
// set itself would. The page's set takes what it holds: every key outside its skip set and those it
// holds already. A key of the skip set it never held (a stage setting's zone copies, all but the
// Mixer's parts) is no value of the page: stored, it would count as an edit and travel, as read
// now, into later stashes, sends and saves. The set's change signals stay held while the page
// shows the values and lays its own rules over them (a stage setting's zones always carry their
// tones); `whole` then holds the set as the page shows it and the rest as read.
skpr::comm::CommandErrorCode::T receiveWholeSet(EditorWidgetBase *editor, PsDataContainer &whole)
{
    PsDataContainer *set = editor->psDataContainer();
    whole.endBusy();
    whole.assignData(*set);
    if (const auto code = ted::data::PsReceiveAllParameters(&whole, PS::Work, set->number);
        code != skpr::comm::CommandErrorCode::None)
        return code;
    {
        const PsDataContainer::ChangeBlockScope held(set);
        for (auto it = whole.data().cbegin(); it != whole.data().cend(); ++it) {
            ted::data::PsDataKey key;
            if ((!set->skipKeys.contains(it.key()) || set->containsKey(it.key())) && set->splitKey(it.key(), key))
                set->setValueString(it.value(), key.psId, key.block, key.index, false);
        }
        editor->reloadAllParts();
    }
    QList<QPair<QString, QString>> shown;
    for (auto it = set->data().cbegin(); it != set->data().cend(); ++it)
        shown.append({it.key(), it.value()});
    whole.setValues(shown);
    return skpr::comm::CommandErrorCode::None;
}

} // namespace

void ParameterEditorWidget::on_exportToSource_clicked()
{
    ParameterEditorPage *page = currentPage();
    if (!page)
        return;
    for (EditorWidgetBase *editor : page->editors) {
        const QString path = EditorFormDialogs::instance().saveFileName(
            this, tr("ExportToSource : ") + exportCategoryName(editor->category()), lastSourceExportFolder(),
            tr("C Source (*.c);;Text (*.txt)"));
        if (path.isEmpty())
            continue;
        lastSourceExportFolder() = QFileInfo(path).absolutePath();
        try {
            writeSetAsSource(editor, path);
        } catch (int) {
            MessageDialog::requestFileError(2, path);
        } catch (const QString &error) {
            qDebug() << objectName() << "C source not written:" << error;
            MessageDialog::requestFileError(2, path);
        }
    }
}

void ParameterEditorWidget::on_exportToPsFile_clicked()
{
    const skpr::data::DataCategory *dataCategory = skpr::data::DataCategory::fromCategoryId(pcCategory, 0);
    ParameterEditorPage *page = currentPage();
    if (!dataCategory || !page) {
        qDebug() << objectName() << "has no data file for category" << int(pcCategory);
        return;
    }
    const QString extension = QLatin1Char('.') + exportCategoryName(pcCategory).toLower();
    const QString description = dataCategory->createFile()->description();
    const QString chosen = EditorFormDialogs::instance().saveFileName(
        this, tr("Save User Data File"), QDir(exportDataFolder()).filePath(defaultFileName(extension)),
        tr("%1 (*%2)").arg(description, extension));
    if (chosen.isEmpty())
        return;
    skpr::gui::WaitingNotifierWindow waiting;
    waiting.showIfPermitted();
    if (!reloadPcToKeyboard() || !reloadKeyboardToPc())
        return;
    writePageSetTexts(page, chosen, extension);
}

void ParameterEditorWidget::writePageSetTexts(ParameterEditorPage *page, const QString &chosen,
                                              const QString &extension)
{
    // One file per editor, so that a page of several sets loses none: the main set under the
    // chosen name (with the page's extension, as the filter offers it), every further set beside
    // it under the same base name with its own category's extension. Only the chosen name was
    // confirmed in the dialog; any other file that exists is replaced only when the user agrees.
    const QString mainPath = chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
    const QFileInfo main(mainPath);
    const QString base = main.dir().filePath(main.completeBaseName());
    QMessageBox::StandardButton always = QMessageBox::NoButton;
    for (EditorWidgetBase *editor : page->editors) {
        const QString path = editor == page->editors.first()
                                 ? mainPath
                                 : PsDataContainer::fileName(editor->category(), base);
        if (path != chosen && QFileInfo::exists(path)) {
            QMessageBox::StandardButton answer = always;
            if (answer == QMessageBox::NoButton)
                answer = MessageDialog::askReplaceFile(path);
            if (answer == QMessageBox::Cancel)
                return;
            if (answer == QMessageBox::YesToAll || answer == QMessageBox::NoToAll)
                always = answer;
            if (answer != QMessageBox::Yes && answer != QMessageBox::YesToAll)
                continue;
        }
        editor->prepareToExport();
        if (!saveSetText(editor->psDataContainer(), path))
            return;
    }
}

void ParameterEditorWidget::on_receiveAll_clicked()
{
    if (!currentPage())
        return;
    const ted::gui::InstrumentAction action;
    const QString folder = exportDataFolder();
    skpr::gui::WaitingNotifierWindow waiting;
    waiting.showIfPermitted();
    // What the read brings belongs to the stage setting the instrument plays, which the Stage
    // Setting tab shows first. Taken over, it may give a tone tab's zone a tone of another kind:
    // the page is the one shown then.
    if (rootWidget && !rootWidget->followKeyboardStageSetting())
        return;
    ParameterEditorPage *page = currentPage();
    // The mark is noted by the tab whose values the read replaces: the Mixer's read leaves the
    // Stage Setting tab's values, and what it told the instrument, as they were.
    if (!page || !readKeyboardMark().has_value())
        return;
    for (EditorWidgetBase *editor : page->editors) {
        PsDataContainer *set = editor->psDataContainer();
        const QMap<QString, QString> before = set->data();
        PsDataContainer whole(set->category());
        if (const auto code = receiveWholeSet(editor, whole); code != skpr::comm::CommandErrorCode::None) {
            reportCommandError(code);
            return;
        }
        // Announced once the page has shown the values, so that a value the instrument holds
        // otherwise only while it is read marks nothing. A read: a value that came out different
        // marks the label, but no mark goes to the instrument, which keeps its own.
        {
            const EditFlagNotifyHold quiet;
            announceChangedValues(set, before);
        }
        // A set that holds no zone tones (the System Setting tab's master dials) still read them.
        if (editor->category() == PS::Patch && rootWidget)
            rootWidget->followReadZoneTones(ted::data::PsToByteImage(&whole));
        const QString path =
            EditorFormDialogs::instance().saveFileName(this, exportCategoryName(editor->category()), folder, QString());
        if (path.isEmpty())
            continue;
        if (!saveSetText(&whole, path))
            return;
    }
}

} // namespace kub::ped::gui
