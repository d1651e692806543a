/*
 * Builds the note names on the first call, under a lock, and returns implicitly shared copies.
 */
#include <ted/data/NoteNames.h>

#include <QMutex>

namespace kub::ted::data {

QStringList noteNames()
{
    static QMutex mutex;
    static QStringList names;
    QMutexLocker lock(&mutex);
    if (names.isEmpty()) {
        static const char *const pitchClasses[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
        // Note 61 gives 61 % 12 = 1 and 61 / 12 - 1 = 4, so "C# 4".
        for (int note = 0; note < 128; ++note)
            names << QString::fromLatin1(pitchClasses[note % 12]).leftJustified(2, u' ') +
                         QString::number(note / 12 - 1).rightJustified(2, u' ');
    }
    return names;
}

} // namespace kub::ted::data
