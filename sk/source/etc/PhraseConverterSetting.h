#pragma once

#include <QSet>
#include <QString>

namespace kub::skpr::etc {

class IniFile;

// How one standard MIDI file becomes a phrase: the channel, the range of the song and the events
// left out. The settings object keeps the current one; every conversion works on a copy.
struct PhraseConverterSetting
{
    // The range choices. Their values are what settings files already store under "From" and
    // "To", so they never change; the setting panel lists them in value order (combo index =
    // value) under the labels of convertFromText and convertToText.
    struct ConvertFrom
    {
        enum T : int { BeginningOfSong = 0, FirstNote = 1, FirstEvent = 2, SelectedMeasure = 3 };
    };
    struct ConvertTo
    {
        enum T : int { EndOfSong = 0, LastEvent = 1, SelectedMeasure = 2 };
    };
    static constexpr int ConvertFromCount = 4;
    static constexpr int ConvertToCount = 3;
    // The panel's label of a choice; "" for any other value.
    static QString convertFromText(int value);
    static QString convertToText(int value);

    // Phrase events: 0 notes, 1 pitch bend, 2 + n controller n (n = 0 to 101).
    static constexpr int NoteEvent = 0;
    static constexpr int PitchBendEvent = 1;
    static constexpr int FirstControllerEvent = 2;
    static constexpr int ControllerCount = 102;
    static constexpr int EventCount = FirstControllerEvent + ControllerCount;

    int channel = 0;
    int convertFrom = ConvertFrom::FirstNote;
    int fromMeasure = 1;
    int convertTo = ConvertTo::LastEvent;
    int toMeasure = 9999;
    QSet<int> blockingEvents;

    // Names of the phrase events: the key the settings file stores, the text the panel lists.
    static QString eventKeyName(int index);
    static int eventFromKeyName(const QString &key);
    static QString eventDisplayName(int index);
    static QSet<int> allEvents();

    // The "BlockingEvents" value: every key followed by ",".
    static QString blockingEventsText(const QSet<int> &events);
    static QSet<int> blockingEventsFromText(const QString &text);

    // The group "PhraseConverter" of the application's settings file.
    static PhraseConverterSetting load(const IniFile &settings);
    void save(IniFile &settings) const;
};

} // namespace kub::skpr::etc
