#include "KeyNameList.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kub::ted::gui {

namespace {

constexpr int keyCount = 88;

QStringList buildKeyNames()
{
    // From A: sharps for C# and F#, flats for the others; the octave rises at every C.
    static const char *const pitchNames[12] = {"A ", "Bb", "B ", "C ", "C#", "D ", "Eb", "E ", "F ", "F#", "G ", "Ab"};
    constexpr int firstC = 3;
    QStringList names;
    names.reserve(keyCount);
    for (int key = 0; key < keyCount; ++key) {
        const int octave = (key + 12 - firstC) / 12;
        names << QString::fromLatin1(pitchNames[key % 12]) + QLatin1Char(' ') + QString::number(octave);
    }
    return names;
}

} // namespace

QStringList KeyNameList()
{
    static QStringList names;
    static std::atomic<bool> built{false};
    // Tested before and after locking; the flag is raised inside the lock, once the list is whole,
    // so no second caller appends the names again or reads a list still being filled.
    if (!built.load(std::memory_order_acquire)) {
        static QMutex mutex;
        const QMutexLocker lock(&mutex);
        if (!built.load(std::memory_order_relaxed)) {
            names = buildKeyNames();
            built.store(true, std::memory_order_release);
        }
    }
    return names;
}

} // namespace kub::ted::gui
