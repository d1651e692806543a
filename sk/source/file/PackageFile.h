#pragma once

// A package (".ZPK"): data files of several categories bundled to be sent in one go. The file is
// a zip archive with a description entry, "package.dat", and one entry per filled item. In
// memory, a group per category tag and an item per user area of the category; an item is empty,
// stored in the package archive, or points at a data file on the PC.

#include <sk/source/data/KeyboardInfo.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <minizip/zip.h>

namespace kub::skpr::file {

class PackageFile
{
public:
    static inline const QString DescriptionEntryName = QStringLiteral("package.dat");
    // The description's own bound: a line per group with every item's data name in hexadecimal,
    // room for each of the model's 1,560 user areas to carry a file name of 255 characters.
    static constexpr qint64 MaxDescriptionSize = 4 * 1024 * 1024;
    static inline const QString Magic = QStringLiteral("VORAN KUB SOUNDKEEPER PACKAGE FILE");
    // Beginning of the names of the package writer's temporary files.
    static inline const QString TemporaryPrefix = QStringLiteral("bc21f100-7d89-44a9-93ea-12da4a2b6b52");

    struct Item {
        QString localPath;     // the PC data file of a local item
        bool inPackage = true; // stored in the archive under entryName, else read from localPath
        QString entryName;     // "<position>.<suffix>"
        QString dataName;      // file name of the data file it came from
        qint32 size = -1;      // -1: not determined yet, or empty

        friend bool operator==(const Item &, const Item &) = default;
    };

    struct Group {
        QString tag;
        QList<Item> items; // position 0 = the category's first user area

        // The item's archive entry name: position, "." and the suffix of its source; empty for an
        // empty item or a position beyond the items.
        QString entryName(int position) const;
        // The group's "package.dat" line, without line end.
        QString toLine() const;
        // Grows the group with empty items up to the position.
        void setItem(int position, const Item &item);
        bool parse(const QString &line);

        friend bool operator==(const Group &, const Group &) = default;
    };

    QMap<QString, Group> groups; // by tag, in character-code order
    QString path;                // the archive it was loaded from
    QString modelName;

    PackageFile();

    // One group of count empty items per tag whose count is above 0; a later tag replaces an
    // earlier one.
    static PackageFile emptyForCategories(const QList<data::KeyboardInfo::TagAndCount> &tagsAndCounts,
                                          const QString &modelName);

    // Reads "package.dat"; path is set once it was read, also when it does not parse.
    bool load(const QString &archivePath);
    // Writes the whole package to a new archive beside the target, which replaces the target only
    // when every entry was written; a stored item is copied from the archive at path. False when
    // the old archive or any of its entries or any local file cannot be read, or the write fails;
    // the target then stays as it was. path does not change.
    bool save(const QString &targetPath) const;
    // Every item's size from its entry; false when an item has no entry, the others still count.
    bool readEntrySizes();

    Group *group(const QString &tag);
    const Group *group(const QString &tag) const;
    Item item(const QString &tag, int position) const;
    // dataName of a stored or empty item, localPath of a local one.
    QString itemName(const QString &tag, int position) const;
    // 0: the bytes, from the archive or the local file; 1: an empty item; 2: the archive or entry
    // cannot be read.
    int itemData(const QString &tag, int position, QByteArray &out) const;
    // Makes the item local to the file, or empties it when the file does not exist.
    void setItemLocalFile(const QString &tag, int position, const QString &filePath);
    void clearMissingLocalItems();
    // True while no item has a known size.
    bool isEmpty() const;
    bool isModel(const QString &name) const;

    QByteArray packageDat() const;
    bool parse(const QByteArray &bytes);
    bool loadPackageDatFile(const QString &filePath);
    // Adds each file whole under the entry name at the same position; false when the lists differ
    // in length or, stopping there, a file cannot be read or added.
    static bool addFileEntries(zipFile archive, const QStringList &entryNames, const QStringList &filePaths);

    friend bool operator==(const PackageFile &, const PackageFile &) = default;

private:
    // The bytes of every filled item in writing order, each with its entry name; false when one
    // cannot be read.
    bool collectEntries(QStringList &names, QList<QByteArray> &contents) const;
};

// Registers the type under its full name; the default constructor calls it.
void registerPackageFileType();

} // namespace kub::skpr::file

Q_DECLARE_METATYPE(kub::skpr::file::PackageFile)
