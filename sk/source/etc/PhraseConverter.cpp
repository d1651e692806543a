/*
 * Runs conversions one at a time on a single shared engine state: the setting and the paths go in,
 * the MIDI reader fills the event tables, and the writer runs only when the reader succeeded.
 * Progress and song-name clean-up go through two replaceable global hooks. The default progress
 * hook finds the object to signal in the state's running pointer, which is set only while a
 * conversion runs.
 */
#include <sk/source/etc/PhraseConverter.h>

#include <sk/source/etc/PhraseDataWriter.h>
#include <sk/source/etc/PhraseEngineState.h>
#include <sk/source/etc/PhraseSmfReader.h>

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <atomic>

namespace kub::skpr::etc {

namespace {

constexpr int ProgressTotal = 100;

PhraseEngineState &engineState()
{
    static PhraseEngineState state; // one for the process, used under the conversion mutex
    return state;
}

// The instrument shows only the characters from space to tilde; a NUL becomes a space.
void songNameHook(char *name, int length)
{
    // A byte above 0x7F becomes '_' whether char is signed or not: it compares either below the
    // space or above the tilde.
    for (int i = 0; i < length; ++i) {
        const char c = name[i];
        if (c == '\0')
            name[i] = ' ';
        else if (c < ' ' || c > '~')
            name[i] = '_';
    }
}

void progressHook(int value, int total)
{
    if (PhraseConverter *converter = engineState().running)
        emit converter->progress(value, total);
}

std::atomic<SongNameHook> currentSongNameHook{songNameHook};
std::atomic<ProgressHook> currentProgressHook{progressHook};

} // namespace

void setSongNameHook(SongNameHook hook)
{
    currentSongNameHook = hook;
}

void setProgressHook(ProgressHook hook)
{
    currentProgressHook = hook;
}

void reportPhraseProgress(int value)
{
    // The hook is read once into a local, so a change made between the test and the call cannot
    // lead to a null call.
    if (const ProgressHook hook = currentProgressHook)
        hook(value, ProgressTotal);
}

void convertSongName(std::array<char, SongNameLength> &name)
{
    if (const SongNameHook hook = currentSongNameHook)
        hook(name.data(), SongNameLength);
}

PhraseConverter::PhraseConverter(QObject *parent) : QObject(parent)
{
    setSongNameHook(songNameHook);
    setProgressHook(progressHook);
}

int PhraseConverter::convert(const PhraseConverterSetting &setting, const QString &midiPath,
                             const QString &outputPath)
{
    static QMutex stateMutex;
    QMutexLocker lock(&stateMutex);
    PhraseEngineState &state = engineState();
    // reset() must come first: it clears the paths, the filter and the running pointer that the
    // next lines set.
    state.reset();
    state.load(setting);
    state.inputPath = QFile::encodeName(midiPath);
    state.outputPath = QFile::encodeName(outputPath);
    state.running = this;
    int result = readSmf(state);
    if (result == PhraseResult::Converted)
        result = writePhraseData(state);
    state.running = nullptr;
    return result;
}

} // namespace kub::skpr::etc

#include "moc_PhraseConverter.cpp"
