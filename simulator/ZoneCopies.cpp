/*
 * Cuts one zone's tone data out of a stage-setting image. The offset comes from the stage
 * setting's placement, a text file scanned line by line for the first key that fits a pattern
 * built from category and zone; the size is that of the category's structure. Offsets are kept in
 * a table behind a mutex, so a pair of category and zone is searched for once.
 */
#include <simulator/ZoneCopies.h>

#include <sk/source/ps/PsCatalog.h>
#include <ted/data/byteimage/PsByteImage.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace platform::instrument {

namespace PS = kub::skpr::sysex::PS;

namespace {

// The key of a copy's first field: the zone's block first for a tone or a layer tone; the drum
// kit has no zone block.
QString keyPattern(int category, int zone)
{
    switch (category) {
    case PS::Tone: return QStringLiteral("^%1[0-9:]*\\|PATCH_TONE_").arg(zone);
    case PS::LayerTone: return QStringLiteral("^%1[0-9:]*\\|PATCH_LAYERTONE_").arg(zone);
    case PS::Drum: return zone == 0 ? QStringLiteral("\\|PATCH_DRUM_") : QString();
    default: return {};
    }
}

int findOffset(int category, int zone)
{
    const QString pattern = keyPattern(category, zone);
    if (pattern.isEmpty())
        return -1;
    const QRegularExpression key(pattern);
    QFile placement(kub::skpr::sysex::PsGetBitPlacementPath(PS::Patch));
    if (!placement.open(QIODevice::ReadOnly))
        return -1;
    while (!placement.atEnd()) {
        const QByteArray line = placement.readLine().trimmed();
        // An empty line ends the search, so keys below it are not seen.
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.split(',');
        // The second field counts bits: 8000 there gives byte 1000.
        if (fields.size() >= 2 && key.match(QString::fromLatin1(fields[0])).hasMatch())
            return int(fields[1].toUInt() / 8);
    }
    return -1;
}

} // namespace

int zoneCopyOffset(int category, int zone)
{
    static std::mutex mutex;
    static QHash<QPair<int, int>, int> offsets;
    std::lock_guard lock(mutex);
    const QPair<int, int> key(category, zone);
    // A failed search is kept too: -1 then stays the answer for that pair until the process ends.
    if (!offsets.contains(key))
        offsets.insert(key, findOffset(category, zone));
    return offsets.value(key);
}

QByteArray zoneCopy(const QByteArray &stageSetting, int category, int zone)
{
    const int offset = zoneCopyOffset(category, zone);
    const int size = kub::ted::data::PsGetStructSize(category);
    // A copy that would run past the image counts as none; mid alone would return it shortened.
    if (offset < 0 || size <= 0 || offset + size > stageSetting.size())
        return {};
    return stageSetting.mid(offset, size);
}

} // namespace platform::instrument
