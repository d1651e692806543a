/*
 * Holds the default answers for a category with a single numbering level, the lookup from a
 * category number to its object, and the step from a loaded data file to the items sent to the
 * instrument. That step takes one body per numbering level from the file and pairs body i with
 * category i and number i, so numberingCategoryIds and numberPath must keep the same order in
 * every subclass. The objects hold no state of their own; the icon source and the cache of empty
 * sizes are shared by all categories.
 */
#include <sk/source/data/DataCategory.h>

#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/KtFile.h>
#include <sk/source/ps/PsCatalog.h>

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kub::skpr::data {

namespace PS = sysex::PS;

void registerDataCategoryTypes()
{
    // Initialising a function-local static runs the registration once, even when several threads
    // construct categories at the same time.
    static const bool registered = [] {
        qRegisterMetaType<const_DataCategory *>("kub::skpr::data::const_DataCategory*");
        qRegisterMetaType<DataCategoryList>("kub::skpr::data::DataCategoryList");
        qRegisterMetaType<DataCategory::TransferItem>("kub::skpr::data::DataCategory::TransferItem");
        return true;
    }();
    Q_UNUSED(registered);
}

DataCategory::DataCategory(QObject *parent)
    : QObject(parent)
{
    // Doing this in the constructor means the types are registered before any category pointer can
    // travel through a queued signal.
    registerDataCategoryTypes();
}

QStringList DataCategory::fileExtensions() const
{
    return {fileExtension()};
}

QIcon DataCategory::icon(bool) const
{
    return icon24();
}

namespace {
// Atomic, so the source can be set on one thread while another asks for an icon.
std::atomic<DataCategory::FileTypeIconSource> fileTypeIconSource{nullptr};
}

void DataCategory::setFileTypeIconSource(FileTypeIconSource source)
{
    fileTypeIconSource.store(source);
}

QIcon DataCategory::fileTypeIcon(const QString &suffix, const QIcon &fallback)
{
    // Loaded once into a local, so the null test and the call use the same pointer even if the
    // source changes in between.
    const FileTypeIconSource source = fileTypeIconSource.load();
    return source ? source(suffix) : fallback;
}

// The position in this list is the numbering level; a subclass that adds a level must extend
// numberPath to match.
QList<int> DataCategory::numberingCategoryIds() const
{
    return {categoryId()};
}

int DataCategory::globalLevel() const
{
    return 0;
}

int DataCategory::localLevel() const
{
    return 0;
}

QList<int> DataCategory::globalNumberPath(int number) const
{
    return numberPath(0, number);
}

QList<int> DataCategory::numberPath(int, int number) const
{
    return {number};
}

int DataCategory::areaCategoryId() const
{
    return categoryId();
}

bool DataCategory::hasMemoryLimit() const
{
    return false;
}

int DataCategory::memoryKind() const
{
    return PS::User;
}

bool DataCategory::namesTargetArea() const
{
    return true;
}

bool DataCategory::checkAreaBeforeReceive() const
{
    return true;
}

QString DataCategory::emptyTemplatePath(int) const
{
    return emptyTemplatePathIn(currentKeyboardInfo->emptyTemplateFolder());
}

// The extension keeps its dot, so a layer tone in folder "X" gives ":/empty/X/Untitled.ZLT".
QString DataCategory::emptyTemplatePathIn(const QString &folder) const
{
    return QStringLiteral(":/empty/%1/Untitled%2").arg(folder, fileExtension());
}

const DataCategory *DataCategory::fromCategoryId(int categoryId, int number)
{
    switch (categoryId) {
    case PS::Patch: return PatchDataCategory::instance();
    case PS::Melody: return MelodyDataCategory::instance();
    case PS::Drum: return DrumDataCategory::instance();
    case PS::LayerTone: return LayerToneDataCategory::instance();
    case PS::Dsp: return DspDataCategory::instance();
    case PS::ArpeggioDir: return ArpeggioDataCategory::instance();
    case PS::PhraseDir: return PhraseDataCategory::instance();
    case PS::SongDir: return SongDataCategory::instance();
    case PS::Spec: return SpecDataCategory::instance();
    case PS::Tone: {
        // number counts from the start of the user memory, while the tone table counts the presets
        // first. With 400 presets, index 5 would be looked up as tone 405.
        const int toneNumber = number + sysex::PsGetCategoryInfo(PS::Tone).preset.count;
        const int toneCategory = currentKeyboardInfo->toneCategoryId(toneNumber);
        // A table answer of Tone itself would come back to this case without end, so it becomes
        // null. The 0 passed on is harmless, as the other cases ignore number.
        return toneCategory == PS::Tone ? nullptr : fromCategoryId(toneCategory, 0);
    }
    default: return nullptr;
    }
}

// qobject_cast turns a null category into null, so an unknown id gives false. For Tone itself the
// answer rests on what the table says of the first user tone.
bool DataCategory::isToneCategoryId(int categoryId)
{
    return qobject_cast<const ToneDataCategory *>(fromCategoryId(categoryId, 0)) != nullptr;
}

// Layer tone area 205 gives {5, 205} and so 5; globalNumber takes 5 back to 205. Where both levels
// are 0, as for melody tones, the number comes back unchanged. A level beyond the list reads as 0.
int DataCategory::localNumber(int globalNumber) const
{
    return numberPath(globalLevel(), globalNumber).value(localLevel());
}

int DataCategory::globalNumber(int localNumber) const
{
    return numberPath(localLevel(), localNumber).value(globalLevel());
}

QByteArray DataCategory::emptyTemplateData(int toneNumber) const
{
    QFile resource(emptyTemplatePath(toneNumber));
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

int DataCategory::emptyDataSize() const
{
    static QMutex mutex;
    static QHash<const DataCategory *, int> sizes;
    // Held through the parsing below, so two threads never measure the same category twice. The
    // mutex is not recursive: createFile and parse must not call emptyDataSize.
    QMutexLocker lock(&mutex);
    const auto cached = sizes.constFind(this);
    if (cached != sizes.constEnd())
        return *cached;
    const QSharedPointer<file::AbstractFile> file = createFile();
    file->parse(emptyTemplateData(0));
    // Only entry bodies count. A template that gives no entries, or a file class that is no
    // KtFile, leaves 0, and that 0 is cached too.
    int size = 0;
    if (const auto *dataFile = dynamic_cast<const file::KtFile *>(file.get())) {
        for (const file::KtFile::Entry &entry : dataFile->entries())
            size += int(entry.body.size());
    }
    sizes.insert(this, size);
    return size;
}

QList<DataCategory::TransferItem> DataCategory::transferItems(const file::AbstractFile &file, int areaNumber) const
{
    return transferItemsFromBodies(bodiesInNumberingOrder(file), areaNumber);
}

QList<QByteArray> DataCategory::bodiesInNumberingOrder(const file::AbstractFile &file) const
{
    const auto *dataFile = dynamic_cast<const file::KtFile *>(&file);
    if (!dataFile)
        return {};
    // Body i belongs to numbering level i: a file that lacks the entry of one level gives no
    // bodies at all rather than moving a later body onto the wrong category.
    const QList<int> ids = numberingCategoryIds();
    const QList<file::KtFile::Entry> entries = file::firstEntryOfEachId(ids, dataFile->entries());
    if (entries.size() != ids.size())
        return {};
    QList<QByteArray> bodies;
    for (const file::KtFile::Entry &entry : entries)
        bodies.append(entry.body);
    return bodies;
}

QList<DataCategory::TransferItem> DataCategory::transferItemsFromBodies(const QList<QByteArray> &bodies, int areaNumber) const
{
    const QList<int> categories = numberingCategoryIds();
    // areaNumber is a local number. Layer tone area 5 gives {5, 205}: the first body goes to
    // LayerTone 5, the second to Tone 205. Melody tones have more numbers than categories, which
    // is why the test below only rejects too few.
    const QList<int> numbers = numberPath(localLevel(), areaNumber);
    // One body for every level, in level order, or nothing is placed.
    if (bodies.size() != categories.size() || numbers.size() < categories.size())
        return {};
    QList<TransferItem> items;
    for (qsizetype i = 0; i < bodies.size(); ++i)
        items.append({categories[i], memoryKind(), numbers[i], bodies[i]});
    return items;
}

// ".ZTN" becomes "*.ZTN". Going through fileExtensions lets a category that overrides it list
// several patterns.
QStringList DataCategory::nameFilters() const
{
    QStringList filters;
    for (const QString &extension : fileExtensions())
        filters.append(QLatin1Char('*') + extension);
    return filters;
}

} // namespace kub::skpr::data

#include "moc_DataCategory.cpp"
