/*
 * Creates the commands that work on PC files and offers them to the communicator through the
 * PcFileJobFactory interface, so that a caller handles them as AbstractCommand without their
 * concrete classes. The two wave jobs also pass through a wiring step that ties their converter to
 * the cancel and suspend signals of the receiver. Installing registers one shared factory object.
 */
#include <sk/source/comm/files/PcFileJobs.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/PcFileJobFactory.h>
#include <sk/source/comm/files/FileCopyCommand.h>
#include <sk/source/comm/files/PhraseConvertCommand.h>
#include <sk/source/comm/files/RecordedAudioExportCommand.h>
#include <sk/source/comm/files/WaveFileCopyToSdCommand.h>

namespace kub::skpr::comm {

namespace {

// A wave job's converter hears cancel and suspend as the command does, so that a long conversion
// stops or pauses inside a file and not only between files.
AbstractCommand *wiredWaveJob(WaveFileCopyToSdCommand *command, const KeyboardCommunicator::ReceiverSlots &to)
{
    audio::WaveConverter &converter = command->converter();
    converter.cancelSource = to.cancelSource;
    converter.cancelSignal = to.cancelSignal;
    converter.suspendSource = to.suspendSource;
    converter.suspendSignal = to.suspendSignal;
    // A direct connection runs the slot at once in the thread that emits the signal; a queued one
    // would wait for the event loop of the thread the converter belongs to. Without a source or a
    // signal there is nothing to connect.
    if (to.suspendSource && to.suspendSignal)
        kub::checkedConnect(to.suspendSource, to.suspendSignal, &converter, SLOT(suspendChangeRequired(bool)),
                            Qt::DirectConnection);
    return command;
}

// Holds no state. The commands are created without a parent, so whoever asks for one has to see to
// its release.
class Factory final : public PcFileJobFactory {
public:
    AbstractCommand *fileCopy(const QString &sourcePath, const QDir &destination, const QString &baseName,
                              const QString &suffix, quint64 maxBytes) const override
    {
        return new FileCopyCommand(sourcePath, destination, baseName, suffix, maxBytes);
    }

    // replaceIndex picks the used control file entry whose recording the new one replaces; if
    // there is no such entry, the new one is appended.
    AbstractCommand *waveCopyToCard(const QString &sourcePath, const QDir &cardAudioFolder, int replaceIndex,
                                    quint64 maxBytes, const KeyboardCommunicator::ReceiverSlots &to) const override
    {
        return wiredWaveJob(new WaveFileCopyToSdCommand(sourcePath, cardAudioFolder, replaceIndex, maxBytes), to);
    }

    AbstractCommand *recordedAudioExport(const QString &sourcePath, const QString &exportName,
                                         const QDir &exportFolder, quint64 maxBytes,
                                         const KeyboardCommunicator::ReceiverSlots &to) const override
    {
        return wiredWaveJob(new RecordedAudioExportCommand(sourcePath, exportName, exportFolder, maxBytes), to);
    }

    AbstractCommand *phraseConvert(const QString &sourcePath, const QString &destinationPath,
                                   const etc::PhraseConverterSetting &settings) const override
    {
        return new PhraseConvertCommand(sourcePath, destinationPath, settings);
    }
};

} // namespace

void PcFileJobs::install()
{
    // Built on the first call and kept until the program ends, so the pointer handed over stays
    // valid and is the same on each call.
    static const Factory factory;
    KeyboardCommunicator::setPcFileJobFactory(&factory);
}

} // namespace kub::skpr::comm
