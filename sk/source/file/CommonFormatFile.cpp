/*
 * Reads and writes a fixed 276-byte header followed by the body, which is kept in data_. parse and
 * serialise use the same field order and must be changed together. parse checks sizes only;
 * whether the id and model name fit is left to isValid. initialise takes its values from
 * currentKeyboardInfo, which must be set by then.
 */
#include <sk/source/file/CommonFormatFile.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/FileResult.h>
#include <sk/source/file/format/KtFormat.h>

#include <QtEndian>

namespace kub::skpr::file {

namespace {

constexpr qsizetype FormatIdBytes = 4;
constexpr qsizetype ModelNameBytes = 8;
constexpr qsizetype LengthAt = 12;
constexpr qsizetype OwnerAt = 16;
// Word i lies at 20 + 4 * i, so the last one, 63, starts at 272 and the header ends at 276.
constexpr qsizetype WordsAt = 20;

// A text field of the header: one byte per character, cut or padded with NULs to its width, so
// that the header keeps its size whatever the fields hold.
QByteArray fixedField(const QString &text, qsizetype width)
{
    QByteArray field = text.toLatin1().left(width);
    field.append(width - field.size(), '\0');
    return field;
}

} // namespace

void CommonFormatFile::initialise()
{
    formatIdText = formatId();
    modelName = data::currentKeyboardInfo->modelName();
    blockWords = QList<int>(BlockWordCount, 0);
    ownerId = data::currentKeyboardInfo->fileOwnerId(category());
}

int CommonFormatFile::parse(const QByteArray &whole)
{
    // Also keeps the fixed-offset reads below within the buffer.
    if (whole.size() <= HeaderBytes)
        return FileResult::FormatError;
    formatIdText = QString::fromLatin1(whole.left(FormatIdBytes));
    modelName = QString::fromLatin1(whole.mid(FormatIdBytes, ModelNameBytes));
    quint32 length = 0, word = 0;
    kt::readWord(whole, LengthAt, length);
    ownerId = int(qFromBigEndian<quint32>(whole.constData() + OwnerAt));
    blockWords.clear();
    for (int i = 0; i < BlockWordCount; ++i) {
        kt::readWord(whole, WordsAt + 4 * i, word);
        blockWords.append(int(word));
    }
    // A 300-byte file must state a body length of 24. On a mismatch data_ keeps its earlier
    // content although the header fields are already replaced.
    if (whole.size() != qint64(length) + HeaderBytes)
        return FileResult::FormatError;
    setData(whole.mid(HeaderBytes));
    return FileResult::Ok;
}

int CommonFormatFile::serialise(QByteArray &out) const
{
    out = fixedField(formatIdText, FormatIdBytes) + fixedField(modelName, ModelNameBytes);
    kt::appendWord(out, quint32(data_.size()));
    char owner[4];
    qToBigEndian(quint32(ownerId), owner);
    out.append(owner, 4);
    // value gives 0 past the end of a short list and words beyond the 64th are not written, so the
    // header keeps its size whatever blockWords holds.
    for (int i = 0; i < BlockWordCount; ++i)
        kt::appendWord(out, quint32(blockWords.value(i)));
    out.append(data_);
    return FileResult::Ok;
}

bool CommonFormatFile::isValid() const
{
    return modelName.size() == ModelNameBytes && idMatches();
}

int CommonFormatFile::headerSize() const
{
    return HeaderBytes;
}

bool CommonFormatFile::idMatches() const
{
    return formatIdText == formatId();
}

void CommonFormatFile::setBlockWords(const QList<int> &words)
{
    blockWords = words;
    while (blockWords.size() < BlockWordCount)
        blockWords.append(0);
}

} // namespace kub::skpr::file
