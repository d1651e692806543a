#pragma once

// The jobs on PC files (file copies, the memory card's audio, the phrase conversion) live in a
// library above the communication core, so that the core needs no audio or file-system code. That
// library registers this factory; the communicator asks it for each job and queues what it gets.

#include <sk/source/comm/KeyboardCommunicator.h>

namespace kub::skpr::comm {

class PcFileJobFactory {
public:
    virtual ~PcFileJobFactory() = default;

    virtual AbstractCommand *fileCopy(const QString &sourcePath, const QDir &destination, const QString &baseName,
                                      const QString &suffix, quint64 maxBytes) const = 0;
    // The wave jobs hand the cancel and suspend sources of `to` to their converter as well.
    virtual AbstractCommand *waveCopyToCard(const QString &sourcePath, const QDir &cardAudioFolder, int replaceIndex,
                                            quint64 maxBytes, const KeyboardCommunicator::ReceiverSlots &to) const = 0;
    virtual AbstractCommand *recordedAudioExport(const QString &sourcePath, const QString &exportName,
                                                 const QDir &exportFolder, quint64 maxBytes,
                                                 const KeyboardCommunicator::ReceiverSlots &to) const = 0;
    virtual AbstractCommand *phraseConvert(const QString &sourcePath, const QString &destinationPath,
                                           const etc::PhraseConverterSetting &settings) const = 0;
};

} // namespace kub::skpr::comm
