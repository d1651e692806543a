// Keeps the library graph the architecture: every library on its line of allowed-edges.txt, every
// include and every link of a library to one the table lets it use, and no cycle.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// One row of the table. Only names written in the row count as used: a library that uses A does
// not get A's own uses with it.
struct Library {
    // Counted from 1 in the table file. tableHasNoCycle compares these numbers, so the order of
    // the rows carries meaning.
    int line = 0;
    QString target;
    QStringList folders;
    QSet<QString> uses;
};

// Files under these roots need no row in the table. One whose folder does have a row is still held
// to that row's uses.
const QStringList kConsumerRoots = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("tools")};
// projectFiles walks only these folders, so a new top-level folder is checked only once it is
// added here.
const QStringList kSourceRoots = {QStringLiteral("platform"), QStringLiteral("sk"), QStringLiteral("ted"),
                                  QStringLiteral("ped"), QStringLiteral("simulator"), QStringLiteral("tests"),
                                  QStringLiteral("bench"), QStringLiteral("tools")};

// A file that cannot be opened reads as empty text; for the table itself, initTestCase turns that
// into a failure.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isConsumer(const QString &relativePath)
{
    // The slash makes the whole folder name count: "tests/a.cpp" matches, "testsuite/a.cpp" does
    // not.
    for (const QString &root : kConsumerRoots)
        if (relativePath.startsWith(root + QLatin1Char('/')))
            return true;
    return false;
}

} // namespace

// initTestCase fills the members from the table once; the other slots only read them. Each check
// gathers its errors and reports them together, so one run shows every violation it found.
class TestArchitecture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tableHasNoCycle();
    void includesFollowTheTable();
    void linksFollowTheTable();
    void everyFolderHasItsOneLibrary();

private:
    // Returns a pointer into libraries, or null for a folder without a row. It stays valid because
    // nothing is appended after initTestCase, and two results can be compared as pointers to tell
    // whether the library is the same.
    const Library *libraryOfFolder(const QString &folder) const;
    const Library *libraryOfFile(const QString &relativePath) const;
    QStringList projectFiles(const QStringList &nameFilters) const;

    QDir root{QStringLiteral(TONALIS_SOURCE_DIR)};
    QList<Library> libraries;
    // Both hashes hold indexes into libraries, not pointers, as the list may move its elements
    // while initTestCase still appends.
    QHash<QString, int> byTarget;
    QHash<QString, int> byFolder;
    // Filled while the table is read and reported by tableHasNoCycle, so that one bad row does not
    // hide the next.
    QStringList tableErrors;
};

void TestArchitecture::initTestCase()
{
    const QString text = readText(root.filePath(QStringLiteral("tests/architecture/allowed-edges.txt")));
    QVERIFY(!text.isEmpty());
    // For example "2 b sk/b,sk/c: a" gives target b, folders sk/b and sk/c, and the single use a.
    // The leading number must be there but is not read further; the order comes from the line in
    // the file.
    static const QRegularExpression row(QStringLiteral(R"(^(\d+)\s+(\S+)\s+(\S+)\s*:(.*)$)"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) {
            tableErrors << QStringLiteral("line %1 is no table row: %2").arg(i + 1).arg(line);
            continue;
        }
        Library library;
        // Blank and comment lines count too, so the number is the one an editor shows.
        library.line = i + 1;
        library.target = m.captured(2);
        library.folders = m.captured(3).split(QLatin1Char(','));
        // Nothing after the colon gives an empty set: a library that may use no other.
        const QStringList uses = m.captured(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        library.uses = QSet<QString>(uses.begin(), uses.end());
        if (byTarget.contains(library.target))
            tableErrors << QStringLiteral("%1 is listed twice").arg(library.target);
        // The row is appended only at the end of the loop body, so the size is still the index it
        // is about to get. Moving the append up would shift both hashes by one.
        byTarget.insert(library.target, libraries.size());
        for (const QString &folder : library.folders) {
            if (byFolder.contains(folder))
                tableErrors << QStringLiteral("folder %1 belongs to two libraries").arg(folder);
            byFolder.insert(folder, libraries.size());
        }
        libraries << library;
    }
    // A table that parsed to almost nothing would let the later checks pass with nothing to
    // compare.
    QVERIFY(libraries.size() > 10);
}

// Every library uses only libraries on earlier lines: that order is a topological one, so the graph
// it allows has no cycle.
void TestArchitecture::tableHasNoCycle()
{
    QStringList errors = tableErrors;
    for (const Library &library : libraries) {
        for (const QString &used : library.uses) {
            if (!byTarget.contains(used))
                errors << QStringLiteral("%1 uses %2, which the table does not list").arg(library.target, used);
            else if (libraries.at(byTarget.value(used)).line >= library.line)
                errors << QStringLiteral("%1 uses %2, which stands on a later line").arg(library.target, used);
        }
        for (const QString &folder : library.folders)
            if (!root.exists(folder))
                errors << QStringLiteral("%1: no folder %2").arg(library.target, folder);
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

const Library *TestArchitecture::libraryOfFolder(const QString &folder) const
{
    // Only the exact folder matches: with "sk/a" in the table, "sk/a/b" belongs to no library
    // until it is listed itself.
    const auto found = byFolder.constFind(folder);
    return found == byFolder.constEnd() ? nullptr : &libraries.at(*found);
}

const Library *TestArchitecture::libraryOfFile(const QString &relativePath) const
{
    // Works on the text of the path alone: "sk/a/File.h" gives "sk/a", spelled as in the table.
    return libraryOfFolder(QFileInfo(relativePath).path());
}

QStringList TestArchitecture::projectFiles(const QStringList &nameFilters) const
{
    QStringList files;
    for (const QString &top : kSourceRoots) {
        // Paths come back relative to the source root, the form that the folder lookups and the
        // prefix tests expect.
        QDirIterator it(root.filePath(top), nameFilters, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
    }
    return files;
}

void TestArchitecture::includesFollowTheTable()
{
    // Project includes name their module from the top of the tree; generated forms and moc files
    // are the only bare names.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    // Form files name the headers of their custom widgets in this element, and the generated code
    // includes them, so they count as includes.
    static const QRegularExpression header(QStringLiteral(R"(<header[^>]*>([^<]+)</header>)"));
    QStringList errors;
    const QStringList files = projectFiles({QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.ui")});
    // Guards against a wrong source root, where a walk that finds nothing would pass.
    QVERIFY(files.size() > 500);
    for (const QString &file : files) {
        const Library *from = libraryOfFile(file);
        // A consumer without a row goes on with a null library: its include style and its use of
        // tests/ are checked, the table is not.
        if (!from && !isConsumer(file)) {
            errors << QStringLiteral("%1 is in no library of the table").arg(file);
            continue;
        }
        const QString text = readText(root.filePath(file));
        QStringList named;
        for (auto it = include.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString path = m.captured(2);
            const QString base = QFileInfo(path).fileName();
            if (m.captured(1) == QLatin1String("\"") && !base.startsWith(QLatin1String("ui_"))
                && !base.endsWith(QLatin1String(".moc")) && !base.startsWith(QLatin1String("moc_")))
                errors << QStringLiteral("%1 includes \"%2\": name it from the top of the tree").arg(file, path);
            // A quoted include is also kept for the table check, so a single line can give two
            // errors.
            named << path;
        }
        for (auto it = header.globalMatch(text); it.hasNext();)
            named << it.next().captured(1).trimmed();
        for (const QString &path : named) {
            // Leaves out what is not a project file: <QDir> has no slash, and a system header such
            // as <sys/stat.h> does not exist under the root.
            if (!path.contains(QLatin1Char('/')) || !QFileInfo(root.filePath(path)).isFile())
                continue;
            // So bench may include a header of tests/support, but not <tests/audio/WavBuilder.h>.
            if (path.startsWith(QLatin1String("tests/")) && !file.startsWith(QLatin1String("tests/"))
                && !path.startsWith(QLatin1String("tests/support/")))
                errors << QStringLiteral("%1 includes %2: outside the tests only tests/support is shared").arg(file, path);
            const Library *to = libraryOfFile(path);
            if (!from || !to || to == from)
                continue;
            if (!from->uses.contains(to->target))
                errors << QStringLiteral("%1 includes %2: %3 may not use %4").arg(file, path, from->target, to->target);
        }
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

void TestArchitecture::linksFollowTheTable()
{
    // The first word is the library, the rest up to the closing bracket its links, across line
    // breaks too.
    static const QRegularExpression link(QStringLiteral(R"(target_link_libraries\(\s*(\w+)([^)]*)\))"));
    QStringList errors;
    for (const QString &file : projectFiles({QStringLiteral("CMakeLists.txt")})) {
        const QString text = readText(root.filePath(file));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto from = byTarget.constFind(m.captured(1));
            // Targets without a row, such as test executables, may link what they like.
            if (from == byTarget.constEnd())
                continue;
            const Library &library = libraries.at(*from);
            const QStringList linked = m.captured(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            // Keywords such as PUBLIC and outside libraries land in this list too; they drop out
            // because the table does not know them.
            for (const QString &target : linked)
                if (byTarget.contains(target) && target != library.target && !library.uses.contains(target))
                    errors << QStringLiteral("%1: %2 links %3, which the table does not let it use")
                                      .arg(file, library.target, target);
        }
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// One library per folder: a folder's CMakeLists.txt adds only the library the table gives it.
void TestArchitecture::everyFolderHasItsOneLibrary()
{
    static const QRegularExpression added(QStringLiteral(R"(add_(library|executable)\(\s*(\w+))"));
    QStringList errors;
    for (const QString &file : projectFiles({QStringLiteral("CMakeLists.txt")})) {
        const QString folder = QFileInfo(file).path();
        // The other consumer folders add their own executables freely; tests/support is held to
        // its row like a library folder.
        if (isConsumer(file) && folder != QLatin1String("tests/support"))
            continue;
        const Library *owner = libraryOfFolder(folder);
        for (auto it = added.globalMatch(readText(root.filePath(file))); it.hasNext();) {
            const QString target = it.next().captured(2);
            // In a folder without a row any added target is an error, and executables count as
            // much as libraries.
            if (!owner || owner->target != target)
                errors << QStringLiteral("%1 adds %2, but the table gives that folder %3")
                                  .arg(file, target, owner ? owner->target : QStringLiteral("no library"));
        }
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The checks only read files and need no application object.
QTEST_APPLESS_MAIN(TestArchitecture)
#include "tst_architecture.moc"
