/*
 * Translates header read results into conversion results and holds a suspended conversion in a
 * sleeping loop.
 */
#include <sk/source/audio/AudioConversion.h>

#include <sk/source/audio/WaveFormatInfo.h>

#include <QThread>

namespace kub::skpr::audio {

int converterResultOfRead(int readResult)
{
    switch (readResult) {
    case WaveFormatInfo::Read: return ConversionResult::Converted;
    case WaveFormatInfo::NotAccepted: return ConversionResult::NotAccepted;
    case WaveFormatInfo::NotOpened: return ConversionResult::SourceNotOpened;
    // Any other read result counts as a cancelled conversion.
    default: return ConversionResult::Cancelled;
    }
}

void waitWhileSuspended(const std::atomic<bool> &suspended)
{
    while (suspended)
        QThread::msleep(SuspendPollMs);
}

} // namespace kub::skpr::audio
