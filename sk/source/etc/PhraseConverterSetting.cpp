/*
 * Maps phrase events to texts and back, and moves a setting to and from the application's settings
 * file. One naming scheme serves both the stored keys and the panel's texts. The reverse lookup is
 * built from the stored keys, so the two directions agree. Loading also forces numbers into a
 * usable range, while saving writes the fields as they are.
 */
#include <sk/source/etc/PhraseConverterSetting.h>

#include <sk/source/etc/IniFile.h>

#include <QHash>

#include <algorithm>
#include <limits>

namespace kub::skpr::etc {

namespace {

const char *controllerName(int controller)
{
    switch (controller) {
    case 0: return "Bank MSB";
    case 1: return "Modulat";
    case 5: return "PortaTime";
    case 6: return "Data MSB";
    case 7: return "Volume";
    case 10: return "Pan";
    case 11: return "Express";
    case 32: return "Bank LSB";
    case 38: return "Data LSB";
    case 64: return "Hold 1";
    case 65: return "PortaOn/Off";
    case 66: return "Sostenuto";
    case 67: return "Soft";
    case 71: return "Resonance";
    case 72: return "Release";
    case 73: return "Attack";
    case 74: return "Cutoff";
    case 76: return "Vib Rate";
    case 77: return "Vib Depth";
    case 78: return "Vib Delay";
    case 91: return "Reverb";
    case 93: return "Chorus";
    case 94: return "Delay";
    case 98: return "NRPN LSB";
    case 99: return "NRPN MSB";
    case 100: return "RPN LSB";
    case 101: return "RPN MSB";
    // The empty text, unlike a null pointer, can be appended as it is: controller 3 is displayed
    // as "CC003:".
    default: return "";
    }
}

QString controllerKey(int controller)
{
    return QStringLiteral("CC%1").arg(controller, 3, 10, QLatin1Char('0'));
}

// One naming of the events: the texts of the note and pitch-bend events and that of a controller.
struct EventNaming
{
    const char *note;
    const char *pitchBend;
    QString (*controller)(int);

    // Controllers start at index 2, so index 9 is controller 7: the key naming gives "CC007" and
    // the display naming "CC007:Volume". An index outside 0 to 103 gives a null string.
    QString operator()(int index) const
    {
        if (index < 0 || index >= PhraseConverterSetting::EventCount)
            return QString();
        if (index == PhraseConverterSetting::NoteEvent)
            return QLatin1String(note);
        if (index == PhraseConverterSetting::PitchBendEvent)
            return QLatin1String(pitchBend);
        return controller(index - PhraseConverterSetting::FirstControllerEvent);
    }
};

// Settings files hold these texts, so a key changed here would no longer be recognised in a file
// saved earlier.
const EventNaming keyNaming{"Note", "PitchBend", controllerKey};
const EventNaming displayNaming{"Note On/Off", "Pitch Bend", [](int controller) {
                                    return controllerKey(controller) + QLatin1Char(':')
                                            + QLatin1String(controllerName(controller));
                                }};

// The key of name in the group "PhraseConverter".
QString groupKey(const char *name)
{
    return QStringLiteral("PhraseConverter/") + QLatin1String(name);
}

} // namespace

QString PhraseConverterSetting::convertFromText(int value)
{
    switch (value) {
    case ConvertFrom::BeginningOfSong: return QStringLiteral("Beginning of the Song");
    case ConvertFrom::FirstNote: return QStringLiteral("1st Note");
    case ConvertFrom::FirstEvent: return QStringLiteral("1st Event");
    case ConvertFrom::SelectedMeasure: return QStringLiteral("Selected Measure");
    default: return QString();
    }
}

QString PhraseConverterSetting::convertToText(int value)
{
    switch (value) {
    case ConvertTo::EndOfSong: return QStringLiteral("End of the Song");
    case ConvertTo::LastEvent: return QStringLiteral("Last Event");
    case ConvertTo::SelectedMeasure: return QStringLiteral("Selected Measure");
    default: return QString();
    }
}

QString PhraseConverterSetting::eventKeyName(int index)
{
    return keyNaming(index);
}

int PhraseConverterSetting::eventFromKeyName(const QString &key)
{
    static const QHash<QString, int> indexOfKey = [] {
        QHash<QString, int> table;
        for (int i = 0; i < EventCount; ++i)
            table.insert(eventKeyName(i), i);
        return table;
    }();
    // The match is exact, case and spaces included. A key that matches none gives EventCount
    // (104), one past the last event.
    return indexOfKey.value(key, EventCount);
}

QString PhraseConverterSetting::eventDisplayName(int index)
{
    return displayNaming(index);
}

QSet<int> PhraseConverterSetting::allEvents()
{
    // Built on the first call. Callers get an implicitly shared copy, which they can change
    // without touching this set.
    static const QSet<int> events = [] {
        QSet<int> all;
        for (int i = 0; i < EventCount; ++i)
            all.insert(i);
        return all;
    }();
    return events;
}

QString PhraseConverterSetting::blockingEventsText(const QSet<int> &events)
{
    QString text;
    // A QSet has no fixed order, so events 0 and 9 may give "Note,CC007," or "CC007,Note,".
    // Reading the text back does not depend on the order.
    for (int index : events)
        text += eventKeyName(index) + QLatin1Char(',');
    return text;
}

QSet<int> PhraseConverterSetting::blockingEventsFromText(const QString &text)
{
    QSet<int> events;
    // The comma after the last key leaves an empty part, which would otherwise be looked up as an
    // unknown key.
    const QStringList keys = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Unknown keys all end up as the single entry 104, which the engine's filter never looks up.
    // When saved again it has no name and leaves a bare comma, which the next reading skips.
    for (const QString &key : keys)
        events.insert(eventFromKeyName(key));
    return events;
}

PhraseConverterSetting PhraseConverterSetting::load(const IniFile &settings)
{
    const PhraseConverterSetting defaults;
    // Each value is an unsigned number; a text that is none ("-3", "first") reads as 0, so the
    // panel never shows a value the conversion would not use.
    const auto number = [&settings](const char *name, int fallback) {
        bool ok = false;
        const qulonglong value = settings.value(groupKey(name), fallback).toULongLong(&ok);
        // The cap comes before the cast, so 5000000000 gives 2147483647 and not a wrapped number.
        return ok ? int(std::min<qulonglong>(value, std::numeric_limits<int>::max())) : 0;
    };
    PhraseConverterSetting s;
    s.channel = number("Channel", defaults.channel);
    // number() never returns less than 0, so an upper cap is enough: a stored 7 becomes 3, the
    // selected measure. Uncapped, the engine state would turn it into the beginning of the song.
    s.convertFrom = std::min(number("From", defaults.convertFrom), int(ConvertFrom::SelectedMeasure));
    s.fromMeasure = number("FromMeasure", defaults.fromMeasure);
    s.convertTo = std::min(number("To", defaults.convertTo), int(ConvertTo::SelectedMeasure));
    s.toMeasure = number("ToMeasure", defaults.toMeasure);
    s.blockingEvents = blockingEventsFromText(settings.value(groupKey("BlockingEvents"), QString()).toString());
    return s;
}

// Uses the same keys as load(), with the range choices stored as their enum numbers. A key renamed
// in one of the two methods must be renamed in the other.
void PhraseConverterSetting::save(IniFile &settings) const
{
    settings.setValue(groupKey("Channel"), channel);
    settings.setValue(groupKey("From"), convertFrom);
    settings.setValue(groupKey("FromMeasure"), fromMeasure);
    settings.setValue(groupKey("To"), convertTo);
    settings.setValue(groupKey("ToMeasure"), toMeasure);
    settings.setValue(groupKey("BlockingEvents"), blockingEventsText(blockingEvents));
}

} // namespace kub::skpr::etc
