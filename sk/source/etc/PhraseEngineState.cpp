/*
 * Prepares the shared working record for one conversion. reset() gives the fields their start
 * values, and load() then copies a setting in, so load() must come second.
 */
#include <sk/source/etc/PhraseEngineState.h>

#include <cstring>

namespace kub::skpr::etc {

// The two big tables keep their old entries; with the counts at 0 these are no longer in use.
void PhraseEngineState::reset()
{
    channel = from = to = fromMeasure = toMeasure = 0;
    filter.fill(1);
    inputPath.clear();
    outputPath.clear();
    running = nullptr;
    trackTime = songEnd = 0;
    format = trackCount = division = 0;
    // Copies the 12 characters without the terminating NUL, for which the array has no room.
    std::memcpy(songName.data(), "Untitled    ", SongNameLength);
    keptEvents = 0;
    timeSignatureCount = 0;
    noteOffKinds = 0;
}

void PhraseEngineState::load(const PhraseConverterSetting &setting)
{
    using Setting = PhraseConverterSetting;
    channel = setting.channel;
    // A value outside the enum falls back to 0, the beginning of the song.
    from = setting.convertFrom >= Setting::ConvertFrom::BeginningOfSong
                    && setting.convertFrom <= Setting::ConvertFrom::SelectedMeasure
            ? setting.convertFrom
            : Setting::ConvertFrom::BeginningOfSong;
    to = setting.convertTo >= Setting::ConvertTo::EndOfSong && setting.convertTo <= Setting::ConvertTo::SelectedMeasure
            ? setting.convertTo
            : Setting::ConvertTo::EndOfSong;
    fromMeasure = setting.fromMeasure;
    toMeasure = setting.toMeasure;
    for (int i = 0; i < Setting::EventCount; ++i)
        filter[i] = setting.blockingEvents.contains(i) ? 0 : 1;
}

} // namespace kub::skpr::etc
