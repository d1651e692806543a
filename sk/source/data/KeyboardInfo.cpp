/*
 * Holds what the model descriptions have in common: the registry and its lookup, queries on the
 * area records, the progress picture steps, and access to the tone table and preset name lists. A
 * subclass fills areaRecords in its constructor and answers the virtual methods, from which the
 * methods here derive their results. modelNumber() is the key to the resources, as it names the
 * folder that ToneTable and the preset lists are read from. The descriptions are shared objects,
 * so a change to a record is seen by every user of that description.
 */
#include <sk/source/data/KeyboardInfo.h>

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/ToneTable.h>
#include <sk/source/data/Vk451Info.h>
#include <sk/source/ps/PsCatalog.h>

#include <QFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cmath>

namespace kub::skpr::data {

namespace PS = sysex::PS;

CurrentKeyboardInfo currentKeyboardInfo;

namespace {

constexpr int PhraseMemoryBytes = 0xFFFFC;
constexpr int PhraseAreaOverhead = 4; // bytes each phrase area takes from the phrase memory
constexpr int LcdLastStep = 70;

} // namespace

KeyboardInfo::KeyboardInfo(QObject *parent)
    : QObject(parent)
{
}

// A description that answers true to writesDrumKeyToMemory has to override this too, as
// Vk451v0100Info does.
uint KeyboardInfo::drumKeyMemoryAddress() const
{
    return 0;
}

uint KeyboardInfo::currentZoneMemoryAddress() const
{
    return 0;
}

// With 1000 phrase areas this is 1048572 - 4 * 1000 = 1044572 bytes.
int KeyboardInfo::phraseMemoryCapacity() const
{
    return PhraseMemoryBytes - PhraseAreaOverhead * areaCount(PhraseDataCategory::instance());
}

QString KeyboardInfo::emptyTemplateFolder() const
{
    return modelNumber();
}

// The flag is set only after the list is filled, so a thread that sees it set also sees the whole
// list and can skip the lock. The order matters: defaultInfo returns the first entry, and find
// returns the first match.
QList<KeyboardInfo *> KeyboardInfo::all()
{
    static QMutex mutex;
    static std::atomic_bool built{false};
    static QList<KeyboardInfo *> registry;
    if (!built.load(std::memory_order_acquire)) {
        QMutexLocker lock(&mutex);
        if (!built.load(std::memory_order_relaxed)) {
            registry = {Vk451Info::instance(), Vk451v0100Info::instance(), Vk451v0110Info::instance()};
            built.store(true, std::memory_order_release);
        }
    }
    return registry;
}

// Both names are trimmed because a description may pad its own with spaces. Revision 35518 of the
// QN-4T finds Vk451v0100Info; revision 0 lies in no range and gives null.
KeyboardInfo *KeyboardInfo::find(QString &modelName, uint revision)
{
    modelName = modelName.trimmed();
    for (KeyboardInfo *info : all()) {
        const QPair<uint, uint> range = info->revisionRange();
        if (info->modelName().trimmed() == modelName && range.first <= revision && revision <= range.second)
            return info;
    }
    return nullptr;
}

// Revision 1 lies only in the range of Vk451Info, so the result says nothing about the firmware of
// a connected instrument. A model whose descriptions all start above revision 1 would not be
// found.
KeyboardInfo *KeyboardInfo::findByModelName(QString modelName)
{
    return find(modelName, 1);
}

KeyboardInfo *KeyboardInfo::defaultInfo()
{
    return all().first();
}

// Categories are compared by address, so pass the shared instance. The result is a copy; changing
// it leaves the description as it was.
KeyboardInfo::AreaRecord KeyboardInfo::areaRecord(const DataCategory *category) const
{
    for (const AreaRecord &record : areaRecords) {
        if (record.category == category)
            return record;
    }
    return {};
}

int KeyboardInfo::fileOwnerId(const DataCategory *category) const
{
    return areaRecord(category).fileOwnerId;
}

int KeyboardInfo::firstAreaNumber(const DataCategory *category) const
{
    return areaRecord(category).firstArea;
}

int KeyboardInfo::areaCount(const DataCategory *category) const
{
    return areaRecord(category).areaCount;
}

// A category without a record gives 0 + 0 - 1 = -1, so a loop from the first to the last area does
// not run at all.
int KeyboardInfo::lastAreaNumber(const DataCategory *category) const
{
    const AreaRecord record = areaRecord(category);
    return record.firstArea + record.areaCount - 1;
}

int KeyboardInfo::fileOwnerIdOfCategoryId(int categoryId) const
{
    return fileOwnerId(DataCategory::fromCategoryId(categoryId, 0));
}

// Only the phrase category can have a limit here; null and every other category give -1.
int KeyboardInfo::memoryCapacity(const DataCategory *category) const
{
    const bool limited = category && category->hasMemoryLimit() && category == PhraseDataCategory::instance();
    return limited ? phraseMemoryCapacity() : -1;
}

int KeyboardInfo::dataSizeLimit(const DataCategory *category) const
{
    const bool limited = category && category->hasDataSizeLimit() && category == PhraseDataCategory::instance();
    return limited ? maxPhraseDataSize() : -1;
}

QList<KeyboardInfo::AreaRecord> KeyboardInfo::areaRecordsByGroup(const QList<AreaRecord> &records) const
{
    // QMap iterates in ascending key order, which puts the transfer groups in order. Records
    // without a category join group 0.
    QMap<int, QList<AreaRecord>> groups;
    for (const AreaRecord &record : records)
        groups[record.category ? record.category->transferGroup() : 0].append(record);
    QList<AreaRecord> ordered;
    for (const QList<AreaRecord> &group : std::as_const(groups))
        ordered.append(group);
    return ordered;
}

// Each record must have a category, since its tag is read without a test.
QList<KeyboardInfo::TagAndCount> KeyboardInfo::categoryTagsAndCounts() const
{
    QList<TagAndCount> list;
    for (const AreaRecord &record : areaRecords)
        list.append({record.category->tag(), record.areaCount});
    return list;
}

// Gives one step before each part and a final 70, so the list is one longer than lcdStepSizes.
// Sizes of 1 and 2 give 0, then 70 * 1 / 3 rounded to 23, then 70. If the sizes add up to zero,
// every step but the last is 0.
QList<int> KeyboardInfo::lcdSteps() const
{
    const QList<int> sizes = lcdStepSizes();
    qint64 total = 0;
    for (const int size : sizes)
        total += size;
    QList<int> steps;
    qint64 before = 0;
    for (const int size : sizes) {
        steps.append(total > 0 ? int(std::floor(double(LcdLastStep) * double(before) / double(total) + 0.5)) : 0);
        before += size;
    }
    steps.append(LcdLastStep);
    return steps;
}

QStringList KeyboardInfo::lcdPictureList(bool save) const
{
    QStringList paths;
    for (const int step : lcdSteps())
        paths.append(QStringLiteral(":/lcd/all_%1_%2.lcd").arg(save ? QLatin1String("save") : QLatin1String("load")).arg(step));
    return paths;
}

QList<QByteArray> KeyboardInfo::lcdPictures(bool save) const
{
    QList<QByteArray> pictures;
    for (const QString &path : lcdPictureList(save)) {
        QFile picture(path);
        // A picture that cannot be opened leaves an empty entry, so the positions still match
        // those of lcdSteps.
        pictures.append(picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray());
    }
    return pictures;
}

void KeyboardInfo::setFileOwnerId(const DataCategory *category, int ownerId)
{
    for (AreaRecord &record : areaRecords) {
        if (record.category == category) {
            record.fileOwnerId = ownerId;
            return;
        }
    }
}

int KeyboardInfo::toneCategoryId(int toneNumber) const
{
    return ToneTable::of(modelNumber()).place(toneNumber).categoryId;
}

int KeyboardInfo::toneIndex(int toneNumber) const
{
    return ToneTable::of(modelNumber()).place(toneNumber).index;
}

// Any index outside the list, negative ones included, gives -1.
int KeyboardInfo::toneNumber(int categoryId, int index) const
{
    return ToneTable::of(modelNumber()).toneNumbers(categoryId).value(index, -1);
}

// Only Tone numbers are translated, through the tone table; a number in no list comes out as
// category 0, index 0. Other categories pass through unchanged.
void KeyboardInfo::resolveToneArea(int categoryId, int number, int &outCategoryId, int &outNumber) const
{
    if (categoryId == PS::Tone) {
        outCategoryId = toneCategoryId(number);
        outNumber = toneIndex(number);
    } else {
        outCategoryId = categoryId;
        outNumber = number;
    }
}

// The opposite direction to resolveToneArea: number is an index in the category's list and becomes
// a tone number when the target is Tone, or -1 past the end.
int KeyboardInfo::toToneNumber(const DataCategory *category, int number, int targetCategoryId) const
{
    return targetCategoryId == PS::Tone ? toneNumber(category->categoryId(), number) : number;
}

QStringList KeyboardInfo::presetNameList(const DataCategory *category) const
{
    return presetNameListOf(modelNumber(), category);
}

QStringList KeyboardInfo::presetNameListOf(const QString &modelNumber, const DataCategory *category)
{
    QFile list(QStringLiteral(":/%1/%2").arg(modelNumber, category->presetListName()));
    if (category->presetListName().isEmpty() || !list.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    while (!list.atEnd()) {
        QByteArray line = list.readLine().trimmed();
        // Text from the first NUL byte on is dropped. Blank lines still add an empty name, so a
        // name's position stays equal to its line position.
        line.truncate(line.indexOf('\0') < 0 ? line.size() : line.indexOf('\0'));
        names.append(QString::fromLatin1(line));
    }
    return names;
}

} // namespace kub::skpr::data

#include "moc_KeyboardInfo.cpp"
