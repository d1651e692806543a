#pragma once

// A package list: for a set of the instrument's user areas, the PC data file that belongs in each,
// so that a whole set of data can be written in one step. Kept as a small text file:
// "VORAN MUSIC DATA PACKAGE 2010", "KEYBOARD:<model>", then "<tag>:<area>:<file path>" per element,
// the file paths relative to the main data folder.

#include <sk/source/data/DataCategory.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kub::skpr::data {

class KeyboardInfo;

struct DataPackageElement {
    const_DataCategory *category = nullptr;
    QString filePath;
    int areaNum = -1; // user area within the category, from 0

    DataPackageElement() = default;
    DataPackageElement(const_DataCategory *category, int areaNum, const QString &filePath);
    void set(const_DataCategory *category, int areaNum, const QString &filePath);
    // Same category object and area number.
    bool isForSameArea(const DataPackageElement &other) const;

    friend bool operator==(const DataPackageElement &, const DataPackageElement &) = default;
};

class DataPackage : public QObject
{
    Q_OBJECT

public:
    static inline const QString Magic = QStringLiteral("VORAN MUSIC DATA PACKAGE 2010");
    static inline const QString KeyboardKey = QStringLiteral("KEYBOARD:");

    explicit DataPackage(QObject *parent = nullptr);

    QList<DataPackageElement> elements;
    QString modelName; // as read; saving names the current model instead

    int indexOf(const_DataCategory *category, int areaNum) const;
    bool contains(const_DataCategory *category, int areaNum) const;
    bool find(const_DataCategory *category, int areaNum, DataPackageElement &out) const;
    // The elements whose category has the tag of category.
    QList<DataPackageElement> elementsOf(const_DataCategory *category) const;
    // One text per area of the category on the model, the file path of the first element for it.
    static QStringList filePathsByArea(const QList<DataPackageElement> &elements, const_DataCategory *category,
                                       const KeyboardInfo *info);

public slots:
    // Replaces the file; false when it cannot be written.
    bool save(QString filePath);
    // False for an unreadable file or a wrong header, which leave the list as it was; element
    // lines that do not name a user area of the current model are dropped.
    bool load(QString filePath);
    // Replaces the element for the same area, else appends.
    void append(kub::skpr::data::DataPackageElement e);
    void remove(const kub::skpr::data::DataCategory *category, int areaNum);
    void clear();
    void copyFrom(const kub::skpr::data::DataPackage *other);
};

using const_DataPackage = const DataPackage;

} // namespace kub::skpr::data

Q_DECLARE_METATYPE(kub::skpr::data::DataPackageElement)
