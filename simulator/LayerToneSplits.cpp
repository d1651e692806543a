/*
 * Answers two lookups from tables parsed out of the program's resource files: list place to split
 * number, and split number to sound. Each table is built on first use and kept for the life of the
 * process. A file that cannot be opened reads as empty bytes and is not tried again.
 */
#include <simulator/LayerToneSplits.h>

#include <QFile>
#include <QHash>

namespace platform::instrument {

namespace {

using kub::ted::data::SplitSound;

QByteArray modelFile(const QString &name)
{
    QFile file(QStringLiteral(":/451/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QHash<int, int> &splitNumbers()
{
    static const QHash<int, int> numbers = [] {
        QHash<int, int> byPlace;
        // If a place occurs twice, the later line wins.
        for (const auto &split : kub::ted::data::parseLayerToneSplits(modelFile(QStringLiteral("LayerToneSplits.txt"))))
            byPlace.insert(int(split.uiNumber), int(split.splitNumber));
        return byPlace;
    }();
    return numbers;
}

const QList<SplitSound> &sounds()
{
    static const QList<SplitSound> table =
        kub::ted::data::parseInitByWaveTable(modelFile(QStringLiteral("InitByWave.csv")));
    return table;
}

} // namespace

std::optional<int> splitNumberAt(int uiNumber)
{
    const auto it = splitNumbers().constFind(uiNumber);
    return it != splitNumbers().constEnd() ? std::optional<int>(*it) : std::nullopt;
}

std::optional<SplitSound> soundOfSplit(int splitNumber)
{
    // The split number is the row index in the table.
    if (splitNumber < 0 || splitNumber >= sounds().size() || !sounds().at(splitNumber).complete)
        return std::nullopt;
    return sounds().at(splitNumber);
}

} // namespace platform::instrument
