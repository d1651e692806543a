#pragma once

#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>

#include <sk/source/etc/PhraseConverterSetting.h>

#include <QDir>

namespace kub::skpr::etc {
class GenericChecker;
}
namespace kub::skpr::comm {

class PcFileJobFactory;

using TransferItem = data::DataCategory::TransferItem;

// The librarian's communicator: the tone-editor communicator plus the transfers, queries and
// file jobs of the librarian. The main window asks for it first, so the one communicator of the
// process is always of this class.
class KeyboardCommunicator : public ted::comm::KeyboardCommunicatorTed {
    Q_OBJECT

public:
    static constexpr int kModelQueue = 1;
    static constexpr int kHeavyQueue = 4;

    // Where a job reports: the receiver's slots and the sources of cancel and suspend, as
    // signature texts ("1slot(QVariant)", "2signal()").
    struct ReceiverSlots {
        QObject *receiver = nullptr;
        const char *startedSlot = nullptr;
        const char *finishedSlot = nullptr;
        const char *progressSlot = nullptr;
        QObject *cancelSource = nullptr;
        const char *cancelSignal = nullptr;
        QObject *suspendSource = nullptr;
        const char *suspendSignal = nullptr;
    };

    explicit KeyboardCommunicator(QObject *parent = nullptr);

    static KeyboardCommunicator *instance();
    // Where the jobs on PC files come from (see PcFileJobFactory); without one they are refused.
    static void setPcFileJobFactory(const PcFileJobFactory *factory);

    // Jobs on the heavy queue; each announces itself with newHeavyCommandRegistered().
    void enqueueBulkSend(const QList<TransferItem> &items, const QString &name, etc::GenericChecker *checker,
                         const AreaCheck &areaCheck, const QString &lcdImagePath, const ReceiverSlots &to);
    void enqueueBulkSendOne(const TransferItem &item, const QString &name, etc::GenericChecker *checker,
                            const AreaCheck &areaCheck, const QString &lcdImagePath, const ReceiverSlots &to);
    void enqueueBulkReceive(const QList<TransferItem> &items, const QString &title, const AreaCheck &areaCheck,
                            const ReceiverSlots &to);
    void enqueueBulkReceiveOne(const TransferItem &item, const QString &title, const AreaCheck &areaCheck,
                               const ReceiverSlots &to);
    void copyFile(const QString &sourcePath, const QString &baseName, const QString &suffix, const QDir &destination,
                  qint64 maxBytes, const QString &title, const ReceiverSlots &to);
    void copyWaveFilesToCard(const QString &sourcePath, const QDir &cardAudioFolder, int replaceIndex, qint64 maxBytes,
                             const QString &title, const ReceiverSlots &to);
    void exportRecordedAudio(const QString &sourcePath, const QString &exportName, const QDir &exportFolder,
                             qint64 maxBytes, const QString &title, const ReceiverSlots &to);
    void convertPhrase(const QString &sourcePath, const QString &destinationPath,
                       const etc::PhraseConverterSetting &settings, const ReceiverSlots &to);

    // Queries of the instrument; the results reach the given slot.
    void requestModelName(QObject *receiver, const char *slot, Qt::ConnectionType type = Qt::AutoConnection);
    // The query, for a caller that may drop it (AbstractCommand::cancel) before its answer.
    CommandPtr requestAreaData(int category, int number, int memType, QObject *receiver, const char *slot,
                               int queue = 3, Qt::ConnectionType type = Qt::AutoConnection);
    void requestCategoryMemory(int category, const QVariant &info, QObject *receiver, const char *slot);
    // Queues nothing for a number without a data category.
    void requestDataSizes(int category, QObject *receiver, const char *slot,
                          Qt::ConnectionType type = Qt::AutoConnection);

    // The same, waiting for the answer: the model name as the instrument sends it (trimming is the
    // caller's), an area's name, the user areas' data sizes.
    QString modelName();
    QString requestAreaName(bool *ok, int category, int number, int memType);
    QList<unsigned> dataSizes(int category);

    // Drops what waits in one queue (0 to 4), as clearCommandQueues does for all five.
    void clearQueue(int queue);
    // Drops only the queries waiting in one queue (area, memory, data-size, model and parameter
    // reads); parameter writes and channel messages stay, so the instrument never keeps older
    // values than an editor shows. Each dropped query ends as cancelled.
    void clearQueuedQueries(int queue);
    bool isQueueEmpty(int queue) const;

    // Ends the series of bulk transfers when none waits or runs; false when a later one will.
    bool endMultipleBulkSend(int category, int number);

    // The firmware revision; 0 when none came.
    unsigned requestVersionNumber();

private:
    void wireCommand(const ReceiverSlots &to, AbstractCommand *command);
    void enqueueHeavy(AbstractCommand *command, const ReceiverSlots &to);
    // A wave job reports its progress over all its stages through progress2.
    void enqueueWaveJob(AbstractCommand *command, const QString &title, const ReceiverSlots &to);
    // The registered factory; null, with a critical message naming the job, when none is.
    static const PcFileJobFactory *pcFileJobs(const char *job);
};

// The name the windows use for the record of where a job reports.
using CommandReceiver = KeyboardCommunicator::ReceiverSlots;

} // namespace kub::skpr::comm
