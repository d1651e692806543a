#pragma once

// The librarian's data files: a 16-byte header with type magic, format value and CRC-32, then the
// owner id and either one body (Kt0File) or a table of bodies (Kt1File). The owner id ties a
// file to the model generation that wrote it; the current model description says which one it
// expects.

#include <sk/source/file/AbstractFile.h>

#include <QList>
#include <QVariant>

namespace kub::skpr::file {

class KtFile : public AbstractFile
{
public:
    // One body with the parameter-set category number that describes it.
    struct Entry {
        int id = 0;
        QByteArray body;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    virtual void setEntries(const QList<Entry> &entries) = 0;
    virtual QList<Entry> entries() const = 0;
    // The value at header bytes 8..11: 0 one body, 1 an entry table.
    virtual int formatValue() const = 0;
    // The three letters of the type magic, which are also the file extension.
    virtual QString typeName() const = 0;
    // The category whose owner id stamps and checks the file.
    virtual int ownerCategoryId() const = 0;
    virtual QVariant ownerId() const;
    virtual void setOwnerId(quint32 ownerId);

    bool isValid() const override;

protected:
    // The owner id the current model expects of this file.
    quint32 expectedOwnerId() const;
    // The result of a parse that got as far as the owner check: files of the previous owner id 3
    // are taken over by a model that expects 4 and stamped with it.
    int acceptOwner();
    QByteArray magic() const;

    quint32 ownerId_ = 0;
};

class Kt0File : public KtFile
{
public:
    void initialise() override;
    int parse(const QByteArray &whole) override;
    int serialise(QByteArray &out) const override;
    int headerSize() const override;
    void setEntries(const QList<Entry> &entries) override;
    QList<Entry> entries() const override;
    int formatValue() const override;
    int ownerCategoryId() const override;

    virtual bool isMultiEntry() const;
    // The category number stored with the body.
    virtual int typeCode() const = 0;
};

class Kt1File : public KtFile
{
public:
    void initialise() override;
    int parse(const QByteArray &whole) override;
    // 3, and nothing written, unless the entries hold exactly one body per expected id.
    int serialise(QByteArray &out) const override;
    int headerSize() const override;
    // Keeps, in the order of entryIds, the first unused entry of each expected id.
    void setEntries(const QList<Entry> &entries) override;
    QList<Entry> entries() const override;
    int formatValue() const override;

    virtual bool isMultiEntry() const;
    // The ids the table must hold, each once, in their usual order.
    virtual QList<int> entryIds() const = 0;

protected:
    QList<Entry> entries_;
};

// For each id in order, the first entry of that id not taken by an earlier id; ids without an
// entry are skipped and entries of other ids dropped.
QList<KtFile::Entry> firstEntryOfEachId(const QList<int> &ids, const QList<KtFile::Entry> &entries);

} // namespace kub::skpr::file
