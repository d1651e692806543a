// Saving the tab's data to a user data file of its category: the instrument's current data is
// read back first, so that the file holds what the instrument plays.

#include <ped/gui/ParameterEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/WaitingNotifierWindow.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/undo/InstrumentAction.h>

#include <QDir>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
using skpr::file::KtFile;

QList<KtFile::Entry> ParameterEditorWidget::psDataEntries(ParameterEditorPage *page)
{
    QList<KtFile::Entry> entries;
    if (!page)
        return entries;
    // Every editor gives its body; the file keeps the ones its format holds.
    for (ted::gui::EditorWidgetBase *editor : page->editors) {
        if (editor->category() == PS::Patch)
            copyZoneDataToPatch();
        entries.append({editor->category(), ted::data::PsToByteImage(editor->psDataContainer())});
    }
    return entries;
}

QList<KtFile::Entry> ParameterEditorWidget::psDataEntries()
{
    return psDataEntries(currentPage());
}

void ParameterEditorWidget::on_saveToFile_clicked()
{
    const skpr::data::DataCategory *dataCategory = skpr::data::DataCategory::fromCategoryId(pcCategory, 0);
    ParameterEditorPage *page = currentPage();
    const QSharedPointer<KtFile> file =
        dataCategory ? dataCategory->createFile().dynamicCast<KtFile>() : QSharedPointer<KtFile>();
    if (!file || !page)
        return;
    const ted::gui::InstrumentAction action;
    const QString extension = dataCategory->fileExtension();
    const QString folder = skpr::etc::Settings::instance()->mainDataDirectory;
    skpr::etc::Settings::createDirectoryIfMissing(folder);
    const QString proposed = QDir(folder).filePath(defaultFileName(extension));
    // The filter's suffix is the dialog's default one, so a name typed without it gets it.
    const QString filter = QStringLiteral("%1 (*%2)").arg(file->description(), extension);
    const QString path =
        ted::gui::EditorFormDialogs::instance().saveFileName(this, tr("Save User Data File"), proposed, filter);
    if (path.isEmpty())
        return;
    skpr::gui::WaitingNotifierWindow waiting;
    if (!readBackForWriting(page, waiting))
        return;
    // A zone copy the program cannot know would be saved as another tone's, or as none.
    if (page->category == PS::Patch && !copyZoneDataToPatch()) {
        reportCommandError(skpr::comm::CommandErrorCode::Communication);
        return;
    }
    file->setEntries(psDataEntries());
    if (const int result = file->save(path); result != 0)
        skpr::gui::MessageDialog::requestFileError(result, path);
}

} // namespace kub::ped::gui
