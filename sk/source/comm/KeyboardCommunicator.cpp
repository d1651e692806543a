/*
 * Turns the librarian's requests into command objects, connects them to the caller's slots and
 * puts them on the queues of the base communicator. Bulk transfers and PC file jobs go through
 * enqueueHeavy to the heavy queue, while queries go to the model and parameter queues or to one
 * the caller names. The waiting variants hand their command to the inherited runSynchronously and
 * unpack the QVariant it returns. PC file jobs come from a registered factory, which has to be set
 * before the first of them is asked for. Signals are connected before a command is queued, since
 * it may start as soon as it is there.
 */
#include <sk/source/comm/KeyboardCommunicator.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/BulkSendCommand.h>
#include <sk/source/comm/BulkSeriesCommands.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/FinishWaiter.h>
#include <sk/source/comm/InstrumentQueryCommands.h>
#include <sk/source/comm/PcFileJobFactory.h>
#include <sk/source/comm/SystemParameterCommand.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QBuffer>

#include <atomic>

namespace kub::skpr::comm {

namespace PS = sysex::PS;

namespace {
// Not owned: nothing deletes the factory through this pointer, so it has to outlive its
// registration. Atomic, so that it can be set on one thread and read on another.
std::atomic<const PcFileJobFactory *> registeredPcFileJobs{nullptr};
}

KeyboardCommunicator::KeyboardCommunicator(QObject *parent) : KeyboardCommunicatorTed(parent) {}

KeyboardCommunicator *KeyboardCommunicator::instance()
{
    return instanceAs<KeyboardCommunicator>();
}

// Makes a connection only where both the object and its signature text are given, so a caller
// fills in just the fields it needs and an empty record connects nothing.
void KeyboardCommunicator::wireCommand(const ReceiverSlots &to, AbstractCommand *command)
{
    if (to.receiver && to.startedSlot)
        kub::checkedConnect(command, SIGNAL(started(QVariant)), to.receiver, to.startedSlot);
    if (to.receiver && to.finishedSlot)
        kub::checkedConnect(command, SIGNAL(finished(QVariant)), to.receiver, to.finishedSlot);
    if (to.receiver && to.progressSlot)
        kub::checkedConnect(command, SIGNAL(progress(int,int)), to.receiver, to.progressSlot);
    // The direction turns round from here on: the caller's object emits, and the command's cancel
    // and setSuspended slots react.
    if (to.cancelSource && to.cancelSignal)
        kub::checkedConnect(to.cancelSource, to.cancelSignal, command, SLOT(cancel()));
    if (to.suspendSource && to.suspendSignal)
        kub::checkedConnect(to.suspendSource, to.suspendSignal, command, SLOT(setSuspended(bool)));
}

// Expects a command that nobody has adopted yet, because adoptCommand takes it over here. A caller
// sets the info and makes its extra connections before this call; afterwards the command may
// already be running.
void KeyboardCommunicator::enqueueHeavy(AbstractCommand *command, const ReceiverSlots &to)
{
    wireCommand(to, command);
    batchCancelWiring(command);
    enqueue(kHeavyQueue, adoptCommand(command));
    emit newHeavyCommandRegistered();
}

// The last item becomes the command's main entry and those before it become the extras. With
// mainEntryFirst false the list order is kept: A, B, C gives main C and extras A, B. An empty list
// queues nothing, so no slot is called and newHeavyCommandRegistered is not emitted.
void KeyboardCommunicator::enqueueBulkSend(const QList<TransferItem> &items, const QString &name,
                                           etc::GenericChecker *checker, const AreaCheck &areaCheck,
                                           const QString &lcdImagePath, const ReceiverSlots &to)
{
    if (items.isEmpty())
        return;
    const TransferItem &main = items.last();
    auto *buffer = new QBuffer;
    buffer->setData(main.data);
    auto *command = new BulkSendCommand(deviceHandler(), main.categoryId, main.areaNumber, buffer);
    // As a child of the command the buffer lives as long as the command reads from it and is
    // deleted with it.
    buffer->setParent(command);
    command->areaCheck = areaCheck;
    command->checker = checker;
    command->lcdImagePath = lcdImagePath;
    command->memType = main.memoryKind;
    // Three items give the first two; a single item gives an empty list and is sent as the main
    // entry alone.
    command->extraEntries = items.mid(0, items.size() - 1);
    command->mainEntryFirst = false;
    command->setInfo(QVariant::fromValue(BulkSendCommandInfo{name, main.categoryId, main.areaNumber}));
    enqueueHeavy(command, to);
}

void KeyboardCommunicator::enqueueBulkSendOne(const TransferItem &item, const QString &name,
                                              etc::GenericChecker *checker, const AreaCheck &areaCheck,
                                              const QString &lcdImagePath, const ReceiverSlots &to)
{
    enqueueBulkSend({item}, name, checker, areaCheck, lcdImagePath, to);
}

// Splits the list as enqueueBulkSend does, last item as main entry, but the buffer starts empty
// and the items' own data is not used. An empty list again ends without a call to any slot.
void KeyboardCommunicator::enqueueBulkReceive(const QList<TransferItem> &items, const QString &title,
                                              const AreaCheck &areaCheck, const ReceiverSlots &to)
{
    if (items.isEmpty())
        return;
    const TransferItem &main = items.last();
    auto *buffer = new QBuffer; // the sink of what arrives
    auto *command = new BulkReceiveCommand(deviceHandler(), main.categoryId, main.areaNumber, buffer);
    buffer->setParent(command);
    command->areaCheck = areaCheck;
    command->lcdImagePath = QStringLiteral(":/lcd/saving.lcd");
    command->memType = main.memoryKind;
    command->extraEntries = items.mid(0, items.size() - 1);
    command->mainEntryFirst = false;
    command->setInfo(title);
    enqueueHeavy(command, to);
}

void KeyboardCommunicator::enqueueBulkReceiveOne(const TransferItem &item, const QString &title,
                                                 const AreaCheck &areaCheck, const ReceiverSlots &to)
{
    enqueueBulkReceive({item}, title, areaCheck, to);
}

// Replaces the factory set before; null takes the registration back, and later jobs are refused.
void KeyboardCommunicator::setPcFileJobFactory(const PcFileJobFactory *factory)
{
    registeredPcFileJobs.store(factory);
}

// Loaded once into a local, so the pointer tested is the one returned even if another thread sets
// a new factory in between. The job name serves the message alone.
const PcFileJobFactory *KeyboardCommunicator::pcFileJobs(const char *job)
{
    const PcFileJobFactory *factory = registeredPcFileJobs.load();
    if (!factory)
        qCritical("KeyboardCommunicator: no PC file jobs are registered; %s refused", job);
    return factory;
}

// When the job is refused, none of the receiver's slots is called; a caller that waits for the
// finished slot has to reckon with that.
void KeyboardCommunicator::copyFile(const QString &sourcePath, const QString &baseName, const QString &suffix,
                                    const QDir &destination, qint64 maxBytes, const QString &title,
                                    const ReceiverSlots &to)
{
    const PcFileJobFactory *jobs = pcFileJobs("copyFile");
    if (!jobs)
        return;
    // The cast wraps a negative limit: -1 arrives as 18446744073709551615, a huge limit and not a
    // negative one.
    AbstractCommand *command = jobs->fileCopy(sourcePath, destination, baseName, suffix, quint64(maxBytes));
    command->setInfo(title);
    enqueueHeavy(command, to);
}

void KeyboardCommunicator::enqueueWaveJob(AbstractCommand *command, const QString &title, const ReceiverSlots &to)
{
    command->setInfo(title);
    // The job reports its progress through progress2: the percentage over all its stages.
    ReceiverSlots jobTo = to;
    // Cleared in the copy, so that wireCommand does not connect progress(int,int) to the same
    // slot, which would then get two different counts mixed together.
    jobTo.progressSlot = nullptr;
    if (to.receiver && to.progressSlot)
        kub::checkedConnect(command, SIGNAL(progress2(int,int)), to.receiver, to.progressSlot);
    enqueueHeavy(command, jobTo);
}

// The record is used twice: the factory gets it whole, with the progress slot still in it, and
// enqueueWaveJob connects the finished command to it.
void KeyboardCommunicator::copyWaveFilesToCard(const QString &sourcePath, const QDir &cardAudioFolder,
                                               int replaceIndex, qint64 maxBytes, const QString &title,
                                               const ReceiverSlots &to)
{
    if (const PcFileJobFactory *jobs = pcFileJobs("copyWaveFilesToCard"))
        enqueueWaveJob(jobs->waveCopyToCard(sourcePath, cardAudioFolder, replaceIndex, quint64(maxBytes), to), title,
                       to);
}

void KeyboardCommunicator::exportRecordedAudio(const QString &sourcePath, const QString &exportName,
                                               const QDir &exportFolder, qint64 maxBytes, const QString &title,
                                               const ReceiverSlots &to)
{
    if (const PcFileJobFactory *jobs = pcFileJobs("exportRecordedAudio"))
        enqueueWaveJob(jobs->recordedAudioExport(sourcePath, exportName, exportFolder, quint64(maxBytes), to), title,
                       to);
}

// Takes no title and skips enqueueWaveJob, so its progress reaches the receiver through the plain
// progress signal.
void KeyboardCommunicator::convertPhrase(const QString &sourcePath, const QString &destinationPath,
                                         const etc::PhraseConverterSetting &settings, const ReceiverSlots &to)
{
    if (const PcFileJobFactory *jobs = pcFileJobs("convertPhrase"))
        enqueueHeavy(jobs->phraseConvert(sourcePath, destinationPath, settings), to);
}

void KeyboardCommunicator::requestModelName(QObject *receiver, const char *slot, Qt::ConnectionType type)
{
    auto *command = new ModelNameCommand(deviceHandler());
    // This command finishes with a QString and not a QVariant, so the slot needs a matching
    // signature.
    kub::checkedConnect(command, SIGNAL(finished(QString)), receiver, slot, type);
    enqueue(kModelQueue, adoptCommand(command));
}

CommandPtr KeyboardCommunicator::requestAreaData(int category, int number, int memType, QObject *receiver,
                                                 const char *slot, int queue, Qt::ConnectionType type)
{
    auto *command = new AreaDataCommand(deviceHandler(), category, number, memType);
    kub::checkedConnect(command, SIGNAL(finished(QVariant)), receiver, slot, type);
    // Kept in a local because two parties need it: the queue, and the caller, who may cancel the
    // query through it.
    const CommandPtr queued = adoptCommand(command);
    enqueue(queue, queued);
    return queued;
}

void KeyboardCommunicator::requestCategoryMemory(int category, const QVariant &info, QObject *receiver, const char *slot)
{
    auto *command = new CategoryMemoryCommand(deviceHandler(), category);
    command->setInfo(info);
    kub::checkedConnect(command, SIGNAL(finished(QVariant)), receiver, slot);
    enqueue(kParameterQueue, adoptCommand(command));
}

// Asks for the current keyboard's range of areas, first to last. Without a known category or a
// current keyboard the slot is never called.
void KeyboardCommunicator::requestDataSizes(int category, QObject *receiver, const char *slot, Qt::ConnectionType type)
{
    const data::DataCategory *dataCategory = data::DataCategory::fromCategoryId(category, 0);
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    if (!dataCategory || !info)
        return;
    auto *command = new DataSizesGetCommand(deviceHandler(), category, unsigned(info->firstAreaNumber(dataCategory)),
                                            unsigned(info->lastAreaNumber(dataCategory)));
    kub::checkedConnect(command, SIGNAL(finished(QVariant)), receiver, slot, type);
    enqueue(kParameterQueue, adoptCommand(command));
}

// Blocks the caller. A wait that runs out yields an invalid QVariant, which toString turns into an
// empty string.
QString KeyboardCommunicator::modelName()
{
    return runSynchronously(adoptCommand(new ModelNameCommand(deviceHandler())), kModelQueue).toString();
}

QString KeyboardCommunicator::requestAreaName(bool *ok, int category, int number, int memType)
{
    const QVariant result = runSynchronously(adoptCommand(new AreaDataCommand(deviceHandler(), category, number, memType)), kParameterQueue);
    const AreaData area = result.canConvert<AreaData>() ? result.value<AreaData>() : AreaData{};
    if (ok)
        *ok = area.errorCode == CommandErrorCode::None;
    return area.name;
}

// An empty list also comes back when the wait fails, since value() of an invalid QVariant is a
// default-constructed list.
QList<unsigned> KeyboardCommunicator::dataSizes(int category)
{
    const data::DataCategory *dataCategory = data::DataCategory::fromCategoryId(category, 0);
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    if (!dataCategory || !info)
        return {}; // nothing would ever answer
    const CommandPtr command = adoptCommand(new DataSizesGetCommand(deviceHandler(), category, unsigned(info->firstAreaNumber(dataCategory)),
                                                     unsigned(info->lastAreaNumber(dataCategory))));
    return runSynchronously(command, kParameterQueue).value<QList<unsigned>>();
}

void KeyboardCommunicator::clearQueue(int queue)
{
    discardAll(queues().clear(queue));
}

void KeyboardCommunicator::clearQueuedQueries(int queue)
{
    discardAll(queues().takeQueries(queue));
}

bool KeyboardCommunicator::isQueueEmpty(int queue) const
{
    return queues().isEmpty(queue);
}

// Waiting and running transfers are asked about separately. Because PC file jobs share the heavy
// queue, a waiting file copy also makes this false. True means that the end of the series is
// queued, not that the instrument has received it.
bool KeyboardCommunicator::endMultipleBulkSend(int category, int number)
{
    if (!queues().isEmpty(kHeavyQueue) || BulkDumpCommand::isAnyRunning())
        return false;
    endBulkSeries(category, number, PS::NoMemType);
    return true;
}

unsigned KeyboardCommunicator::requestVersionNumber()
{
    // Lets the read through while executeIprRequest refuses others because requests are blocked.
    setBypassRequestBlock(true);
    // The length is given minus one, so 4 asks for five values.
    const QVector<int> values = requestParameterValues(
        PS::System, sysex::PsParam::System::SYSTEM_VERSION_IROM_CURRENT_REVISION, 0, 4, 0, {}, PS::Work);
    setBypassRequestBlock(false);
    bool ok = false;
    // The values are read as decimal text: "00123" gives 123. An empty text, as after a failed
    // read, does not parse and gives 0.
    const unsigned revision = PsValuesToString(values).toUInt(&ok);
    return ok ? revision : 0;
}

} // namespace kub::skpr::comm

#include "moc_KeyboardCommunicator.cpp"
