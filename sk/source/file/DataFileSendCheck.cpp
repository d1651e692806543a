/*
 * Decides whether a data file may go to the instrument, and hands back either the file or null
 * with a result code. Both entry points create an empty file of the category, fill it from bytes
 * or from disk, and pass it through the same checks. These run in order: read result, validity,
 * then body size.
 */
#include <sk/source/file/DataFileSendCheck.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/AbstractFile.h>
#include <sk/source/file/FileResult.h>

namespace kub::skpr::file {

QSharedPointer<AbstractFile> checkDataFileForSend(const data::DataCategory *category, int loadResult,
                                                  const QSharedPointer<AbstractFile> &file, const QString &modelName,
                                                  int *result)
{
    *result = loadResult;
    // Comes first because the content of a file that failed to load says nothing about its
    // validity.
    if (loadResult != FileResult::Ok)
        return {};
    if (!file->isValid()) {
        *result = FileResult::FormatError;
        return {};
    }
    const data::KeyboardInfo *model = data::KeyboardInfo::findByModelName(modelName);
    // Without a known model the limit is -1, and a limit of 0 or less means that the size is not
    // checked. A body exactly as large as the limit passes.
    const int limit = model ? model->dataSizeLimit(category) : -1;
    if (limit > 0 && file->data().size() > limit) {
        *result = FileResult::TooLarge;
        return {};
    }
    return file;
}

namespace {

// A new file of the category, filled by read (which gives a file result), then checked.
template <typename Read>
QSharedPointer<AbstractFile> readDataFileForSend(const data::DataCategory *category, const QString &modelName,
                                                 int *result, Read read)
{
    if (!category) {
        *result = FileResult::FormatError;
        return {};
    }
    const QSharedPointer<AbstractFile> file = category->createFile();
    // The read runs while the arguments are evaluated, so its code arrives as loadResult. The name
    // is trimmed for the lookup by model name.
    return checkDataFileForSend(category, read(*file), file, modelName.trimmed(), result);
}

} // namespace

QSharedPointer<AbstractFile> parseDataFileForSend(const data::DataCategory *category, const QString &modelName,
                                                  const QByteArray &bytes, int *result)
{
    return readDataFileForSend(category, modelName, result, [&bytes](AbstractFile &file) { return file.parse(bytes); });
}

QSharedPointer<AbstractFile> loadDataFileForSend(const data::DataCategory *category, const QString &modelName,
                                                 const QString &path, int *result)
{
    return readDataFileForSend(category, modelName, result, [&path](AbstractFile &file) { return file.load(path); });
}

} // namespace kub::skpr::file
