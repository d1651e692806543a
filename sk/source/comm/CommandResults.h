#pragma once

// The records in which commands deliver their results and describe themselves, across threads.
// Each is registered as a meta-type under its full name; a reader that finds a QVariant not
// holding the record it expects uses the default record.

#include <sk/source/base/CommandErrorCode.h>

#include <sk/source/data/DataCategory.h>

#include <QList>
#include <QMetaType>
#include <QVariant>
#include <QString>
#include <QVector>

namespace kub::skpr::comm {

struct BulkSendCommandInfo {
    QString name;
    int category = 49;
    int number = 0;
};

struct BulkSendCommandResult {
    int errorCode = CommandErrorCode::Unset;
    int category = 49;
    int memType = 4;
    int number = 0;
};

struct BulkReceiveCommandResult {
    bool completed = false;
    int category = 49;
    int memType = 4;
    int number = 0;
    QByteArray data;
    QString areaName;
    int errorCode = CommandErrorCode::Unset;
    QList<data::DataCategory::TransferItem> items;
};

struct FileCopyCommandResult {
    int errorCode = CommandErrorCode::Unset;
    QString sourceFileName;
    QString destinationFileName;
};

struct PhraseConvertCommandResult {
    int errorCode = CommandErrorCode::None;
    QString fileName;
};

struct CategoryMemoryCommandInfo {
    int emptyAreaSize = 0;
    int areaCount = 0;
};

struct CategoryMemoryCommandResult {
    int errorCode = CommandErrorCode::Unset;
    int used = 0;
    int areaSize = 0;
    int category = 49;
};

struct AreaData {
    int errorCode = CommandErrorCode::Unset;
    int category = 49;
    int number = 0;
    bool exists = false;
    QString name;
    int size = 0;
};

// Registers every record once per process; commands call it on construction.
void registerCommandResultTypes();

} // namespace kub::skpr::comm

namespace kub::ted::comm {

struct IprExecuteCommandResult {
    QVector<int> values;
};

} // namespace kub::ted::comm

Q_DECLARE_METATYPE(kub::skpr::comm::BulkSendCommandInfo)
Q_DECLARE_METATYPE(kub::skpr::comm::BulkSendCommandResult)
Q_DECLARE_METATYPE(kub::skpr::comm::BulkReceiveCommandResult)
Q_DECLARE_METATYPE(kub::skpr::comm::FileCopyCommandResult)
Q_DECLARE_METATYPE(kub::skpr::comm::PhraseConvertCommandResult)
Q_DECLARE_METATYPE(kub::skpr::comm::CategoryMemoryCommandInfo)
Q_DECLARE_METATYPE(kub::skpr::comm::CategoryMemoryCommandResult)
Q_DECLARE_METATYPE(kub::skpr::comm::AreaData)
Q_DECLARE_METATYPE(kub::ted::comm::IprExecuteCommandResult)
