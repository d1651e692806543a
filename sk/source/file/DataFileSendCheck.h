#pragma once

// The checks a data file passes before it is sent to the instrument.

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

namespace kub::skpr::data {
class DataCategory;
}

namespace kub::skpr::file {

class AbstractFile;

// The file when it may be sent, with *result 0; otherwise null with *result the non-zero
// loadResult, 3 when the file does not belong to the connected model, or 5 when its body exceeds
// the data size limit of the model named modelName.
QSharedPointer<AbstractFile> checkDataFileForSend(const data::DataCategory *category, int loadResult,
                                                  const QSharedPointer<AbstractFile> &file, const QString &modelName,
                                                  int *result);
// A new file of the category parsed from bytes and checked as above; 3 without a category.
QSharedPointer<AbstractFile> parseDataFileForSend(const data::DataCategory *category, const QString &modelName,
                                                  const QByteArray &bytes, int *result);
// The same for a file on disk: 1 when it is missing or cannot be read.
QSharedPointer<AbstractFile> loadDataFileForSend(const data::DataCategory *category, const QString &modelName,
                                                 const QString &path, int *result);

} // namespace kub::skpr::file
