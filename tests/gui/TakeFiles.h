#pragma once

// Data files that hold data: a category's empty template made a take of its own (a phrase named
// "Take", another kind with its first byte changed). The instrument stores them as data, where the
// empty data a clear writes leave an area holding none.

#include <sk/source/data/DataCategories.h>
#include <sk/source/etc/PhraseEngineState.h>
#include <sk/source/etc/PhraseRecordBuffer.h>
#include <sk/source/file/AbstractFile.h>

#include <QByteArray>

// Empty when the template cannot be read.
inline QByteArray takeFile(const kub::skpr::data::DataCategory *category)
{
    using namespace kub::skpr;
    const QSharedPointer<file::AbstractFile> take = category->createFile();
    if (take->parse(category->emptyTemplateData(0)) != 0)
        return {};
    QByteArray body = take->data();
    if (body.isEmpty())
        return {};
    if (category == data::PhraseDataCategory::instance())
        body.replace(etc::PhraseSongNameOffset, etc::SongNameLength, "Take        ");
    else
        body[0] = char(body[0] ^ 1);
    take->setData(body);
    QByteArray bytes;
    return take->serialise(bytes) == 0 ? bytes : QByteArray();
}
