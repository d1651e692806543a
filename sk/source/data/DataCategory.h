#pragma once

// A data category: one kind of data that the librarian moves between the PC and the instrument's
// user memory as a data file. Each category is a single stateless object that answers what the
// views, commands and packages need to know of its kind; code passes them around as
// const DataCategory* and compares them by identity. Answers that depend on the instrument model
// follow the current model description (currentKeyboardInfo).

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

namespace kub::skpr::file {
class AbstractFile;
}

namespace kub::skpr::data {

class DataCategory : public QObject
{
    Q_OBJECT

public:
    // One body of a data file placed on one instrument area; a receive request carries no data.
    struct TransferItem {
        int categoryId = 0;  // category of the target area
        int memoryKind = 0;  // its memory type
        int areaNumber = 0;
        QByteArray data;

        friend bool operator==(const TransferItem &, const TransferItem &) = default;
    };

    virtual QStringList fileExtensions() const;
    // The data file extension with its dot.
    virtual QString fileExtension() const = 0;
    virtual QIcon icon24() const = 0;
    virtual QIcon icon(bool alternative) const;
    // The system's file-type icons need widgets, so the views hand in where they come from; until
    // then an alternative extension shows the category's own icon.
    using FileTypeIconSource = QIcon (*)(const QString &suffix);
    static void setFileTypeIconSource(FileTypeIconSource source);
    virtual QIcon icon16() const = 0;
    virtual QString displayName() const = 0;
    // Key of the category in package lists and package archives.
    virtual QString tag() const = 0;
    virtual int categoryId() const = 0;
    // The category of the numbers at each numbering level.
    virtual QList<int> numberingCategoryIds() const;
    virtual int globalLevel() const;
    virtual int localLevel() const;
    virtual QList<int> globalNumberPath(int number) const;
    // One item's numbers at every level, from its number at level.
    virtual QList<int> numberPath(int level, int number) const;
    // Category of the instrument areas that hold the data.
    virtual int areaCategoryId() const;
    virtual bool showsMemoryUsage() const = 0;
    // A new, initialised data file of the category's file class.
    virtual QSharedPointer<file::AbstractFile> createFile() const = 0;
    // Bytes every area occupies even when empty; -1 for none.
    virtual int emptyAreaSize() const = 0;
    virtual bool isDeletable() const = 0;
    // Areas carry no data name: rows show the display name, received files are named by date.
    virtual bool isSettingCategory() const = 0;
    virtual bool hasDataSizeLimit() const = 0;
    virtual bool hasMemoryLimit() const;
    // File name of the preset name list in the model's resource folder; empty when none.
    virtual QString presetListName() const = 0;
    virtual int memoryKind() const;
    virtual bool namesTargetArea() const;
    virtual bool checkAreaBeforeReceive() const;
    // Order group when a package is sent.
    virtual int transferGroup() const = 0;
    virtual QString emptyTemplatePath(int toneNumber) const;
    // The category's empty data file in a model's template folder, for code that has no current
    // model description to go by (the simulated instrument).
    QString emptyTemplatePathIn(const QString &folder) const;

    // The category of a parameter-set category number; for 3 (Tone), number is an index within
    // the Tone user memory and the tone table decides. Null for anything else.
    static const DataCategory *fromCategoryId(int categoryId, int number = 0);
    static bool isToneCategoryId(int categoryId);
    int localNumber(int globalNumber) const;
    int globalNumber(int localNumber) const;
    // The category's empty data file; empty when there is none.
    QByteArray emptyTemplateData(int toneNumber) const;
    // Body bytes of the empty template; cached per category for the life of the process.
    int emptyDataSize() const;
    // The items that place a loaded data file of the category on one of its local areas.
    QList<TransferItem> transferItems(const file::AbstractFile &file, int areaNumber) const;
    // The body of each numbering level's category, in level order; empty when one is missing.
    QList<QByteArray> bodiesInNumberingOrder(const file::AbstractFile &file) const;
    // Body i onto level i; nothing unless there is exactly one body for each level.
    QList<TransferItem> transferItemsFromBodies(const QList<QByteArray> &bodies, int areaNumber) const;
    // "*" + each extension, for listings and file dialogs.
    QStringList nameFilters() const;

protected:
    explicit DataCategory(QObject *parent);
    // The system's icon for the suffix, or fallback while no source is set.
    static QIcon fileTypeIcon(const QString &suffix, const QIcon &fallback);
};

using const_DataCategory = const DataCategory;
using DataCategoryList = QList<const_DataCategory *>;

// Registers the category types of signal and slot signatures; called by every category.
void registerDataCategoryTypes();

} // namespace kub::skpr::data

Q_DECLARE_METATYPE(kub::skpr::data::const_DataCategory *)
Q_DECLARE_METATYPE(kub::skpr::data::DataCategory::TransferItem)
