/*
 * Keeps a list that assigns PC files to user areas, and stores it as lines of text. Loading
 * matches each line against the area records of currentKeyboardInfo, not against the model named
 * in the file, so that pointer must be set before load or save. Lookups by area compare category
 * objects and return the first match; append uses them to replace an element instead of adding a
 * second one for its area.
 */
#include <sk/source/file/DataPackage.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/data/KeyboardInfo.h>

#include <QFile>
#include <QTextStream>

namespace kub::skpr::data {

namespace {

// An element line naming a user area of the current model, else false.
bool parseElement(const QString &line, DataPackageElement &out)
{
    const QStringList fields = line.split(u':');
    // A path that itself contains a colon, such as one with a drive letter, gives four fields and
    // the line is dropped.
    if (fields.size() != 3)
        return false;
    bool isNumber = false;
    const int areaNum = fields[1].toInt(&isNumber, 10);
    if (!isNumber)
        return false;
    for (const KeyboardInfo::AreaRecord &record : currentKeyboardInfo->areaRecords) {
        if (!record.category || record.category->tag() != fields[0])
            continue;
        // The first record with the tag decides. With an areaCount of 4, areas 0 to 3 are accepted
        // and 4 is refused.
        if (areaNum < 0 || areaNum >= record.areaCount || fields[2].isEmpty())
            return false;
        out.set(record.category, areaNum, fields[2]);
        return true;
    }
    return false;
}

} // namespace

DataPackageElement::DataPackageElement(const_DataCategory *category, int areaNum, const QString &filePath)
    : category(category)
    , filePath(filePath)
    , areaNum(areaNum)
{
}

void DataPackageElement::set(const_DataCategory *category, int areaNum, const QString &filePath)
{
    *this = DataPackageElement(category, areaNum, filePath);
}

bool DataPackageElement::isForSameArea(const DataPackageElement &other) const
{
    // Compares the category pointers, whereas elementsOf compares tags.
    return category == other.category && areaNum == other.areaNum;
}

DataPackage::DataPackage(QObject *parent)
    : QObject(parent)
{
}

int DataPackage::indexOf(const_DataCategory *category, int areaNum) const
{
    const DataPackageElement wanted(category, areaNum, {});
    for (int index = 0; index < elements.size(); ++index) {
        if (elements[index].isForSameArea(wanted))
            return index;
    }
    return -1;
}

bool DataPackage::contains(const_DataCategory *category, int areaNum) const
{
    return indexOf(category, areaNum) >= 0;
}

// When nothing is found, out is left as it was.
bool DataPackage::find(const_DataCategory *category, int areaNum, DataPackageElement &out) const
{
    const int index = indexOf(category, areaNum);
    if (index < 0)
        return false;
    out = elements[index];
    return true;
}

QList<DataPackageElement> DataPackage::elementsOf(const_DataCategory *category) const
{
    QList<DataPackageElement> found;
    for (const DataPackageElement &element : elements) {
        if (element.category && category && element.category->tag() == category->tag())
            found.append(element);
    }
    return found;
}

// The category of the elements is not looked at here, so pass a list that holds only this
// category, such as the result of elementsOf. Areas without an element get an empty text.
QStringList DataPackage::filePathsByArea(const QList<DataPackageElement> &elements, const_DataCategory *category,
                                         const KeyboardInfo *info)
{
    QStringList paths(info->areaCount(category));
    for (const DataPackageElement &element : elements) {
        // Only a slot that is still empty is filled, which lets the first element win; area
        // numbers the model lacks are skipped.
        if (element.areaNum >= 0 && element.areaNum < paths.size() && paths[element.areaNum].isEmpty())
            paths[element.areaNum] = element.filePath;
    }
    return paths;
}

bool DataPackage::save(QString filePath)
{
    QString text;
    QTextStream stream(&text);
    stream << Magic << '\n' << KeyboardKey << currentKeyboardInfo->modelName().trimmed() << '\n';
    for (const DataPackageElement &element : std::as_const(elements)) {
        // An element without a category becomes an empty line, which load drops again.
        if (element.category)
            stream << element.category->tag() << ':' << element.areaNum << ':' << element.filePath;
        stream << '\n';
    }
    stream.flush();
    // The local 8-bit encoding is the counterpart of the System encoding set in load; change both
    // or neither, or paths with accented letters will not survive.
    return writeWholeFile(filePath, text.toLocal8Bit());
}

bool DataPackage::load(QString filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::System);
    if (stream.readLine() != Magic)
        return false;
    const QString keyboard = stream.readLine();
    if (!keyboard.contains(KeyboardKey))
        return false;
    modelName = keyboard.mid(KeyboardKey.size());
    // Cleared only after both header lines have passed, so that a wrong file leaves the present
    // list alone.
    elements.clear();
    while (!stream.atEnd()) {
        DataPackageElement element;
        // Added directly, not through append, so two lines for one area both stay in the list.
        // indexOf then finds the earlier one.
        if (parseElement(stream.readLine(), element))
            elements.append(element);
    }
    return true;
}

void DataPackage::append(DataPackageElement e)
{
    const int index = indexOf(e.category, e.areaNum);
    // Replacing in place keeps the element's position, and with it the order of lines in the saved
    // file.
    if (index >= 0)
        elements[index] = e;
    else
        elements.append(e);
}

// Takes out the first match only; a second element for the same area, as load can produce, stays.
void DataPackage::remove(const DataCategory *category, int areaNum)
{
    const int index = indexOf(category, areaNum);
    if (index >= 0)
        elements.removeAt(index);
}

void DataPackage::clear()
{
    elements.clear();
}

void DataPackage::copyFrom(const DataPackage *other)
{
    modelName = other->modelName;
    elements = other->elements;
}

} // namespace kub::skpr::data

#include "moc_DataPackage.cpp"
