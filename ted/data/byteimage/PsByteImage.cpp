#include <ted/data/byteimage/PsByteImage.h>

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <charconv>
#include <functional>
#include <iterator>
#include <limits>

#include <atomic>

namespace kub::ted::data {

namespace {

// The lines of a placement file up to its first empty line; a line with fewer than three fields
// places nothing.
QList<PlacedField> readPlacementFile(const QString &path)
{
    QList<PlacedField> fields;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        const qsizetype nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        line = line.trimmed();
        if (line.isEmpty())
            break;
        const QList<QByteArray> parts = line.split(',');
        if (parts.size() < 3)
            continue;
        fields.append({QString::fromLatin1(parts[0]), parts[1].toUInt(), parts[2].toUInt()});
    }
    return fields;
}

} // namespace

// A resource never changes and a stage setting's choice unpacks a score of images, so each
// resource is read once; any other file is read anew each time.
QList<PlacedField> PsReadPlacement(const QString &path)
{
    // A category without a placement file has no layout; a file of no name is not asked for.
    if (path.isEmpty())
        return {};
    if (!path.startsWith(u':'))
        return readPlacementFile(path);
    static QMutex mutex;
    static QHash<QString, QList<PlacedField>> resources;
    const QMutexLocker lock(&mutex);
    if (const auto it = resources.constFind(path); it != resources.cend())
        return *it;
    const QList<PlacedField> fields = readPlacementFile(path);
    // A missing resource may still be registered later.
    if (!fields.isEmpty())
        resources.insert(path, fields);
    return fields;
}

namespace {

// A number's decimal digits, without a string of their own.
void appendNumber(QString &text, uint number)
{
    char digits[std::numeric_limits<uint>::digits10 + 1];
    const char *end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    text += QLatin1String(digits, end);
}

void appendBlockString(QString &text, const BlockNumber &block)
{
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (i)
            text += u':';
        appendNumber(text, block[i]);
    }
}

QByteArray packPlaced(int category, const std::function<quint32(const QString &)> &valueOf)
{
    QByteArray image;
    for (const PlacedField &f : PsReadPlacement(skpr::sysex::PsGetBitPlacementPath(PS::Category(category))))
        writeBitField(image, valueOf(f.key), f.first, f.last);
    const int size = PsGetStructSize(category);
    if (image.size() < size)
        image.append(size - image.size(), '\0'); // padded, never cut
    return image;
}

} // namespace

QString PsBlockString(const BlockNumber &block)
{
    QString text;
    appendBlockString(text, block);
    return text;
}

QString PsMakeDataKey(int category, uint psId, const BlockNumber &block, uint index)
{
    // Built in one string: every value a page writes or reads makes its key.
    const QString name = skpr::sysex::PsGetParameterName(PS::Category(category), psId);
    QString key;
    key.reserve(block.size() * 6 + name.size() + 12);
    appendBlockString(key, block);
    key += u'|';
    key += name;
    key += u'|';
    appendNumber(key, index);
    return key;
}

int PsGetStructSize(int category)
{
    static QMutex mutex;
    static std::atomic_bool built{false};
    static QHash<int, int> sizes;
    if (!built.load(std::memory_order_acquire)) {
        QMutexLocker lock(&mutex);
        if (!built.load(std::memory_order_relaxed)) {
            QFile file(QStringLiteral(":/AllPsStructSizes.txt"));
            if (file.open(QIODevice::ReadOnly)) {
                for (int line = 0; !file.atEnd(); ++line) {
                    const QByteArray text = file.readLine().trimmed();
                    if (text.isEmpty())
                        break;
                    sizes.insert(line, text.toInt());
                }
            }
            built.store(true, std::memory_order_release);
        }
    }
    return sizes.value(category, 0);
}

QByteArray PsPackByteImage(int category, const QHash<QString, quint32> &values)
{
    return packPlaced(category, [&values](const QString &key) { return values.value(key, 0); });
}

QByteArray PsPackByteImageFromList(int category, const PsKeyValues &values)
{
    QHash<QString, quint32> hash;
    for (const auto &[key, value] : values)
        hash.insert(key, value);
    return PsPackByteImage(category, hash);
}

PsKeyValues PsReadBitFields(const QString &placementPath, const QByteArray &image)
{
    PsKeyValues pairs;
    for (const PlacedField &f : PsReadPlacement(placementPath))
        pairs.append({f.key, quint32(readBitField(image, f.first, f.last))});
    return pairs;
}

PsKeyValues PsUnpackByteImage(int category, const QByteArray &image)
{
    return PsReadBitFields(skpr::sysex::PsGetBitPlacementPath(PS::Category(category)), image);
}

QHash<QString, quint32> PsUnpackByteImageToHash(int category, const QByteArray &image)
{
    QHash<QString, quint32> hash;
    for (const auto &[key, value] : PsUnpackByteImage(category, image))
        hash.insert(key, value);
    return hash;
}

} // namespace kub::ted::data
