/*
 * Loads tone tables from the resources and answers lookups in both directions. ToneTable::of hands
 * out one table per folder, filling it through read while holding the lock. read stores each line
 * twice, as the category's list and as a place for each number, so place and toneNumbers are plain
 * hash lookups.
 */
#include <sk/source/data/ToneTable.h>

#include <sk/source/ps/PsCatalog.h>

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace kub::skpr::data {

const ToneTable &ToneTable::of(const QString &folder)
{
    // Tables are only added, never changed, and a std::map keeps their addresses, so a caller
    // reads its table without the lock once it has it.
    static QMutex mutex;
    static std::map<QString, ToneTable> tables;
    QMutexLocker lock(&mutex);
    auto found = tables.find(folder);
    if (found == tables.end()) {
        // The table is stored before the file is opened, so a folder without a file is not tried
        // again on later calls.
        found = tables.emplace(folder, ToneTable()).first;
        QFile file(QStringLiteral(":/%1/ToneArea.txt").arg(folder));
        if (file.open(QIODevice::ReadOnly))
            found->second.read(file);
    }
    return found->second;
}

void ToneTable::read(QIODevice &file)
{
    while (!file.atEnd()) {
        QByteArray line = file.readLine().trimmed();
        line.truncate(line.indexOf('\0') < 0 ? line.size() : line.indexOf('\0'));
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 3)
            continue;
        const int categoryId = sysex::PsGetCategoryByName(QString::fromLatin1(fields[0]));
        QList<int> numbers;
        for (const QByteArray &part : fields[2].split(',')) {
            // The comma after the last number leaves an empty part: "5,8," splits into "5", "8"
            // and "". Skipping it avoids a false tone number 0.
            if (!part.isEmpty())
                numbers.append(part.toInt());
        }
        // Tone 8 in the list "5,8," gets index 1. A number that appears again later takes the
        // later place.
        for (qsizetype i = 0; i < numbers.size(); ++i)
            placeByNumber_.insert(numbers[i], {categoryId, int(i)});
        numbersByCategory_.insert(categoryId, numbers);
    }
}

ToneTable::Place ToneTable::place(int toneNumber) const
{
    return placeByNumber_.value(toneNumber);
}

QList<int> ToneTable::toneNumbers(int categoryId) const
{
    return numbersByCategory_.value(categoryId);
}

} // namespace kub::skpr::data
