/*
 * Holds a package, a zip archive of one description entry and the data items it lists, as tagged
 * groups of numbered items. load extracts the description and parse rebuilds the model name and
 * groups from its lines; packageDat writes the same text back. An item comes either from the
 * archive at path or from a local file, and itemData and collectEntries read from whichever
 * applies. save collects every content before it builds the new archive, so the target may be the
 * source. parse sets no sizes, so readEntrySizes has to follow a load before isEmpty is asked.
 */
#include <sk/source/file/PackageFile.h>

#include <platform/win32/WholeFile.h>
#include <sk/source/etc/ZipHandler.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <mutex>

namespace kub::skpr::file {

namespace Zip = etc::ZipHandler;

namespace {

const QString VersionKey = QStringLiteral("VERSION");
// parse accepts exactly this value, so changing it makes packages already written unreadable.
const QString Version = QStringLiteral("1");
const QString ModelNameKey = QStringLiteral("MODELNAME");

bool readWholeFile(const QString &filePath, QByteArray &out)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    out = file.readAll();
    return true;
}

} // namespace

void registerPackageFileType()
{
    static std::once_flag once;
    // Every PackageFile constructor comes through here; call_once keeps the registration to one
    // run, even with several threads.
    std::call_once(once, [] { qRegisterMetaType<PackageFile>("kub::skpr::file::PackageFile"); });
}

// --- Group --------------------------------------------------------------------------------------

QString PackageFile::Group::entryName(int position) const
{
    if (position < 0 || position >= items.size())
        return {};
    const Item &item = items[position];
    const QString &source = item.inPackage ? item.entryName : item.localPath;
    if (source.isEmpty())
        return {};
    // Only the suffix of the source survives: position 2 with the local file "My.Tune.ZTN" gives
    // "2.ZTN". The position keeps the names within a group distinct.
    return QString::number(position) + u'.' + QFileInfo(source).suffix();
}

QString PackageFile::Group::toLine() const
{
    QString line = tag;
    // An item "0.ZTN" named "Ab" in group "ZTN" gives "ZTN:0.ZTN:4162". Hexadecimal keeps colons
    // and line breaks in a name from splitting the line, and an item without a source still writes
    // its two colons, so later items keep their positions.
    for (int position = 0; position < items.size(); ++position)
        line += u':' + entryName(position) + u':' + QString::fromLatin1(items[position].dataName.toUtf8().toHex());
    return line;
}

void PackageFile::Group::setItem(int position, const Item &item)
{
    if (position < 0)
        return;
    // Fills any gap with default items: position 3 in an empty group makes four items.
    if (items.size() <= position)
        items.resize(position + 1);
    items[position] = item;
}

bool PackageFile::Group::parse(const QString &line)
{
    const QStringList fields = line.split(u':');
    // A tag followed by pairs gives an odd number of fields: "ZTN" alone is a group without items,
    // while "ZTN:0.ZTN" lacks its name and is refused.
    if (fields.size() % 2 == 0)
        return false;
    QList<Item> parsed;
    for (int field = 1; field < fields.size(); field += 2) {
        QByteArray name = QByteArray::fromHex(fields[field + 1].toLatin1());
        // The name ends at its first zero byte, so "41420043" reads as "AB".
        const qsizetype zero = name.indexOf('\0');
        if (zero >= 0)
            name.truncate(zero);
        Item item;
        item.entryName = fields[field];
        item.dataName = QString::fromUtf8(name);
        parsed.append(item);
    }
    tag = fields.first();
    items = parsed;
    return true;
}

// --- PackageFile --------------------------------------------------------------------------------

PackageFile::PackageFile()
{
    registerPackageFileType();
}

PackageFile PackageFile::emptyForCategories(const QList<data::KeyboardInfo::TagAndCount> &tagsAndCounts,
                                            const QString &modelName)
{
    PackageFile package;
    package.modelName = modelName;
    for (const auto &pair : tagsAndCounts) {
        // Creates all positions up front as default items; a category with a count of 0 gets no
        // group.
        if (pair.count > 0)
            package.groups.insert(pair.tag, Group{pair.tag, QList<Item>(pair.count)});
    }
    return package;
}

bool PackageFile::load(const QString &archivePath)
{
    QByteArray bytes;
    Zip::extractEntry(archivePath, DescriptionEntryName, bytes, MaxDescriptionSize);
    // Success is judged by the bytes received, so an empty description fails too.
    if (bytes.isEmpty())
        return false;
    // Later calls to itemData and readEntrySizes open the archive through this path.
    path = archivePath;
    return parse(bytes);
}

bool PackageFile::collectEntries(QStringList &names, QList<QByteArray> &contents) const
{
    PackageFile previous;
    // The archive is described afresh from disk, because the groups of this object may have
    // changed since it was loaded. A package without a path has no archive to read, and previous
    // stays empty.
    if (!path.isEmpty() && !previous.load(path))
        return false;
    names = {DescriptionEntryName};
    contents = {packageDat()};
    for (const Group &group : groups) {
        for (int position = 0; position < group.items.size(); ++position) {
            const Item &item = group.items[position];
            if (item.dataName.isEmpty())
                continue;
            QByteArray bytes;
            if (item.inPackage) {
                if (item.entryName.isEmpty())
                    continue;
                // Contents are fetched under the name the old archive uses but stored under the
                // one entryName builds, so an old "5.ZTN" at position 0 is saved as "0.ZTN".
                const Item old = previous.item(group.tag, position);
                if (old.entryName.isEmpty())
                    continue;
                if (Zip::extractEntry(previous.path, old.entryName, bytes) != 0)
                    return false;
            } else {
                if (item.localPath.isEmpty())
                    continue;
                if (!readWholeFile(item.localPath, bytes))
                    return false;
            }
            names.append(group.entryName(position));
            contents.append(bytes);
        }
    }
    return true;
}

bool PackageFile::save(const QString &targetPath) const
{
    QStringList names;
    QList<QByteArray> contents;
    if (!collectEntries(names, contents))
        return false;

    // The archive is built aside and then copied over the target in one replacing write, so a
    // failure at any step leaves the previous package whole (also when it is the source).
    QTemporaryFile temporary(QDir::temp().filePath(TemporaryPrefix + QStringLiteral("-XXXXXX")));
    if (!temporary.open())
        return false;
    // Closed so that the zip code can open the file by name; the object keeps the name and deletes
    // the file when it goes out of scope.
    temporary.close();
    zipFile archive = Zip::createArchive(temporary.fileName());
    if (!archive)
        return false;
    bool written = true;
    for (int entry = 0; entry < names.size() && written; ++entry)
        written = Zip::addEntry(archive, names[entry], contents[entry]);
    // zipClose comes first in the condition so that the handle is released even after a failed
    // entry. Its result counts as well, since closing writes the archive's central directory.
    if (zipClose(archive, nullptr) != ZIP_OK || !written)
        return false;

    QByteArray image;
    if (!readWholeFile(temporary.fileName(), image))
        return false;
    return writeWholeFile(targetPath, image);
}

bool PackageFile::readEntrySizes()
{
    unzFile archive = Zip::openArchive(path);
    if (!archive)
        return false;
    bool allFound = true;
    for (Group &group : groups) {
        for (Item &item : group.items) {
            unz_file_info64 info{};
            // The order matters: locateEntry selects the entry that unzGetCurrentFileInfo64 then
            // describes. A position without an entry name counts as not found too, so a package
            // with unused positions gives false although the other sizes are filled in.
            if (item.entryName.isEmpty() || !Zip::locateEntry(archive, item.entryName)
                || unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
                allFound = false;
                continue;
            }
            item.size = qint32(info.uncompressed_size);
        }
    }
    unzClose(archive);
    return allFound;
}

PackageFile::Group *PackageFile::group(const QString &tag)
{
    const auto found = groups.find(tag);
    // Points into groups, so it mustn't be kept across a change such as parse, which clears them.
    return found == groups.end() ? nullptr : &found.value();
}

const PackageFile::Group *PackageFile::group(const QString &tag) const
{
    const auto found = groups.constFind(tag);
    return found == groups.constEnd() ? nullptr : &found.value();
}

PackageFile::Item PackageFile::item(const QString &tag, int position) const
{
    const Group *found = group(tag);
    // An unknown tag or position gives a default item, which spares the callers their own range
    // check.
    if (!found || position < 0 || position >= found->items.size())
        return {};
    return found->items[position];
}

QString PackageFile::itemName(const QString &tag, int position) const
{
    const Item found = item(tag, position);
    return found.inPackage ? found.dataName : found.localPath;
}

int PackageFile::itemData(const QString &tag, int position, QByteArray &out) const
{
    out.clear();
    const Item found = item(tag, position);
    if (!found.inPackage) {
        readWholeFile(found.localPath, out);
        return 0;
    }
    // Without an entry name there is nothing to extract, and 1 is returned without opening the
    // archive.
    if (found.entryName.isEmpty())
        return 1;
    return Zip::extractEntry(path, found.entryName, out);
}

void PackageFile::setItemLocalFile(const QString &tag, int position, const QString &filePath)
{
    const QFileInfo file(filePath);
    Item local;
    // For a missing file or an empty path, local stays a default item; storing it resets the
    // position, and no group is created for it.
    if (file.exists()) {
        local.localPath = filePath;
        local.inPackage = false;
        local.dataName = file.fileName();
        local.size = qint32(file.size());
    }
    if (Group *found = group(tag)) {
        found->setItem(position, local);
    } else if (file.exists()) {
        Group created{tag, {}};
        created.setItem(position, local);
        groups.insert(tag, created);
    }
}

void PackageFile::clearMissingLocalItems()
{
    for (Group &group : groups) {
        for (int position = 0; position < group.items.size(); ++position) {
            const Item &item = group.items[position];
            // The empty path makes setItemLocalFile reset the position. The position is in range,
            // so the list isn't resized while the loop runs over it.
            if (!item.inPackage && !QFileInfo::exists(item.localPath))
                setItemLocalFile(group.tag, position, QString());
        }
    }
}

bool PackageFile::isEmpty() const
{
    for (const Group &group : groups) {
        for (const Item &item : group.items) {
            // A size of 0 counts as present, so a zero-byte item makes the package non-empty; only
            // negative sizes mean absent.
            if (item.size >= 0)
                return false;
        }
    }
    return true;
}

bool PackageFile::isModel(const QString &name) const
{
    return modelName.trimmed() == name.trimmed();
}

QByteArray PackageFile::packageDat() const
{
    // parse expects these three lines at positions 0 to 2, with the groups after them.
    QString text = Magic + u'\n' + VersionKey + u':' + Version + u'\n' + ModelNameKey + u':' + modelName + u'\n';
    for (const Group &group : groups)
        text += group.toLine() + u'\n';
    // Must stay the system encoding, which parse sets on its stream.
    return text.toLocal8Bit();
}

bool PackageFile::parse(const QByteArray &bytes)
{
    QTextStream stream(bytes);
    stream.setEncoding(QStringConverter::System);
    QStringList lines;
    // readLine gives an empty string both for a blank line and at the end, so a blank line ends
    // the description.
    for (QString line = stream.readLine(); !line.isEmpty(); line = stream.readLine())
        lines.append(line);
    if (lines.size() < 3 || lines[0] != Magic)
        return false;
    const QStringList version = lines[1].split(u':');
    const QStringList model = lines[2].split(u':');
    // The model line must split into exactly two parts, so a model name containing a colon is
    // refused.
    if (version != QStringList{VersionKey, Version} || model.size() != 2 || model[0] != ModelNameKey
        || model[1].isEmpty())
        return false;
    // Nothing is changed before this point, so a refused header leaves the previous model name and
    // groups intact.
    modelName = model[1];
    groups.clear();
    for (qsizetype line = 3; line < lines.size(); ++line) {
        Group parsed;
        if (parsed.parse(lines[line]))
            groups.insert(parsed.tag, parsed);
    }
    return true;
}

bool PackageFile::loadPackageDatFile(const QString &filePath)
{
    QByteArray bytes;
    // Leaves path as it was; only load ties the object to an archive.
    return readWholeFile(filePath, bytes) && parse(bytes);
}

bool PackageFile::addFileEntries(zipFile archive, const QStringList &entryNames, const QStringList &filePaths)
{
    // Names and files are paired by index, so the lengths are compared before anything is written.
    // A file that fails later leaves the earlier entries in the archive, which the caller still
    // has to close.
    if (entryNames.size() != filePaths.size())
        return false;
    for (qsizetype entry = 0; entry < entryNames.size(); ++entry) {
        QByteArray bytes;
        if (!readWholeFile(filePaths[entry], bytes) || !Zip::addEntry(archive, entryNames[entry], bytes))
            return false;
    }
    return true;
}

} // namespace kub::skpr::file
