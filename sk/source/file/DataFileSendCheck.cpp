#include "DataFileSendCheck.h"

#include "AbstractFile.h"
#include "DataCategory.h"
#include "FileResult.h"
#include "KeyboardInfo.h"

namespace kub::skpr::file {

QSharedPointer<AbstractFile> checkDataFileForSend(const data::DataCategory *category, int loadResult,
                                                  const QSharedPointer<AbstractFile> &file, const QString &modelName,
                                                  int *result)
{
    *result = loadResult;
    if (loadResult != FileResult::Ok)
        return {};
    if (!file->isValid()) {
        *result = FileResult::FormatError;
        return {};
    }
    const data::KeyboardInfo *model = data::KeyboardInfo::findByModelName(modelName);
    const int limit = model ? model->dataSizeLimit(category) : -1;
    if (limit > 0 && file->data().size() > limit) {
        *result = FileResult::TooLarge;
        return {};
    }
    return file;
}

QSharedPointer<AbstractFile> parseDataFileForSend(const data::DataCategory *category, const QString &modelName,
                                                  const QByteArray &bytes, int *result)
{
    if (!category) {
        *result = FileResult::FormatError;
        return {};
    }
    const QSharedPointer<AbstractFile> file = category->createFile();
    return checkDataFileForSend(category, file->parse(bytes), file, modelName.trimmed(), result);
}

QSharedPointer<AbstractFile> loadDataFileForSend(const data::DataCategory *category, const QString &modelName,
                                                 const QString &path, int *result)
{
    if (!category) {
        *result = FileResult::FormatError;
        return {};
    }
    const QSharedPointer<AbstractFile> file = category->createFile();
    return checkDataFileForSend(category, file->load(path), file, modelName.trimmed(), result);
}

} // namespace kub::skpr::file
