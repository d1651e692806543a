#include <ted/gui/editors/envelope/KeyNameList.h>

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
    // Built once; a function-local static is initialised thread-safely.
    static const QStringList names = buildKeyNames();
    return names;
}

} // namespace kub::ted::gui
