#pragma once

#include <sk/source/etc/PhraseConverterSetting.h>

#include <QObject>
#include <QString>

namespace kub::skpr::etc {

// Turns one channel of a standard MIDI file into the phrase data of the instrument.
class PhraseConverter : public QObject
{
    Q_OBJECT

public:
    // Installs the engine's song-name and progress hooks.
    explicit PhraseConverter(QObject *parent = nullptr);

    // Converts midiPath into outputPath; returns a PhraseResult code (0 converted, 1 input not
    // opened, 2 bad track or nothing to convert, 3 too large, 4 not a standard MIDI file,
    // 5 write error). Conversions of the whole process run one at a time.
    int convert(const PhraseConverterSetting &setting, const QString &midiPath, const QString &outputPath);

signals:
    void progress(int value, int total);
};

// Hooks through which the engine calls back; each PhraseConverter constructor puts the default
// ones back. A null song-name hook writes the name as read.
using SongNameHook = void (*)(char *name, int length);
using ProgressHook = void (*)(int value, int total);
void setSongNameHook(SongNameHook hook);
void setProgressHook(ProgressHook hook);

} // namespace kub::skpr::etc
