#pragma once

// A second data-file layout: a 276-byte header (format id, model name, body length, owner id and
// 64 block words), then the body. Concrete formats supply their id and data category.

#include <sk/source/file/AbstractFile.h>

#include <QList>

namespace kub::skpr::data {
class DataCategory;
}

namespace kub::skpr::file {

class CommonFormatFile : public AbstractFile
{
public:
    static constexpr int HeaderBytes = 276;
    static constexpr int BlockWordCount = 64;

    // The id of the current format, the current model's name and owner id, 64 zero block words.
    void initialise() override;
    // 3 for a file of the header's size or less, or whose size disagrees with its body length.
    // The header fields are kept even then.
    int parse(const QByteArray &whole) override;
    int serialise(QByteArray &out) const override;
    // An 8-character model name and this format's id.
    bool isValid() const override;
    int headerSize() const override;

    virtual bool idMatches() const;
    virtual QString formatId() const = 0;
    virtual const data::DataCategory *category() const = 0;

    // Pads the list with zero words to 64.
    void setBlockWords(const QList<int> &words);

    QString formatIdText;
    QString modelName;
    int ownerId = 0;
    QList<int> blockWords;
};

} // namespace kub::skpr::file
