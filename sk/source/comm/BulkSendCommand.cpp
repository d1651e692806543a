/*
 * Drives two kinds of bulk session: one writes data areas into the instrument, the other reads
 * areas back and reuses the sending steps for an optional picture. executeStep() picks a method by
 * state(); that method sends a message and sets the state whose reply the next run waits for.
 * start() makes the checks, builds the items and opens the session with SBS; startNextItemOrEnd()
 * moves from item to item and closes with EXI. Failed checks and rejections lead to Abort, and
 * both ends arrive at finish(). While suspended, isCancelled() holds its caller and keepAlive_
 * sends EXI meanwhile.
 */
#include <sk/source/comm/BulkSendCommand.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/CommandResults.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/etc/GenericChecker.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/ControlEncoders.h>
#include <sk/source/midi/sysex/HBSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/midi/sysex/SysexFrame.h>

#include <QFile>
#include <QThread>

namespace kub::skpr::comm {

namespace Command = sysex::Command;
namespace PS = sysex::PS;

BulkSendCommand::BulkSendCommand(midi::DeviceHandler *handler, int category, int number, QIODevice *device,
                                 QObject *parent)
    : BulkDumpCommand(handler, category, number, device, parent),
      keepAlive_(std::chrono::milliseconds(kSuspendedExiIntervalMs), [this] {
          if (sessionOpen())
              sendExi();
      })
{
}

BulkSendCommand::~BulkSendCommand()
{
    // The callback uses this object, so it is turned off before the members go.
    keepAlive_.setOn(false);
}

// Blocks while the command is suspended, which is how a pause takes hold; a cancel ends the wait
// too. The resume delay applies after either.
bool BulkSendCommand::isCancelled()
{
    bool wasSuspended = false;
    while (isSuspended() && !AbstractCommand::isCancelled()) {
        wasSuspended = true;
        QThread::msleep(kSuspendedPollMs);
    }
    if (wasSuspended)
        QThread::msleep(kResumeDelayMs);
    return AbstractCommand::isCancelled();
}

void BulkSendCommand::setSuspended(bool b)
{
    BulkDumpCommand::setSuspended(b);
    keepAlive_.setOn(b && !isFinished());
}

void BulkSendCommand::finalize()
{
    keepAlive_.setOn(false);
    BulkDumpCommand::finalize();
}

// Tells whether SBS has gone out and the session has not yet ended. It asks
// AbstractCommand::isCancelled(), because this class's own version would block for as long as the
// suspension that the keep-alive serves.
bool BulkSendCommand::sessionOpen()
{
    if (isFinished() || AbstractCommand::isCancelled())
        return false;
    switch (state()) {
    case WaitStartAck:
    case WaitPacketAck:
    case WaitEndAck:
    case Receiving:
        return true;
    default:
        return false;
    }
}

// Bypasses sendMessage(), whose cancel check could move the state to Abort from outside a step.
void BulkSendCommand::sendExi()
{
    noteActivity();
    deviceHandler()->send(sysex::EXIEncoder().encode());
}

void BulkSendCommand::executeStep()
{
    switch (state()) {
    case Start:
        start();
        break;
    case WaitStartAck:
    case WaitPacketAck:
        waitAck();
        break;
    case WaitEndAck:
        waitEndAck();
        break;
    case Abort:
        abort();
        break;
    case End:
        done();
        break;
    default:
        break;
    }
}

QVariant BulkSendCommand::result() const
{
    return QVariant::fromValue(BulkSendCommandResult{errorCode(), category(), memType, number()});
}

void BulkSendCommand::selectArea(int category, int memType, int number)
{
    selectCategory(category);
    selectMemory(memType);
    selectNumber(number);
}

// False means either an empty area or a failed request; ok tells them apart, and after a failure
// the command is already in Abort.
bool BulkSendCommand::areaExists(bool *ok)
{
    selectArea(category(), memType, number());
    const QVector<int> values = requestExistence();
    *ok = values.size() == 1;
    if (!*ok) {
        setErrorCode(CommandErrorCode::Communication);
        setState(Abort);
        return false;
    }
    return values.first() != 0;
}

bool BulkSendCommand::readAreaState(bool *exists, QString *name, int *size)
{
    bool ok = false;
    *exists = areaExists(&ok);
    if (!ok)
        return false;
    *name = QString();
    *size = 0;
    if (!*exists)
        return true;
    *name = requestCurrentAreaName(&ok);
    const QVector<int> sizes = ok ? requestSystemValues(0, SYSTEM_CURRENT_PS_SIZE, 0) : QVector<int>();
    if (sizes.size() != 1) {
        setErrorCode(CommandErrorCode::Communication);
        setState(Abort);
        return false;
    }
    *size = sizes.first();
    return true;
}

bool BulkSendCommand::passesAreaCheck()
{
    if (!areaCheck.checkArea)
        return true;
    bool exists = false;
    QString name;
    int size = 0;
    if (!readAreaState(&exists, &name, &size))
        return false;
    // An area found empty has an empty name and size 0, so it matches only an expectation with
    // those values. An area expected at 1024 bytes and found at 1030 stops the transfer before the
    // session opens.
    if (exists != areaCheck.exists || name != areaCheck.name || size != areaCheck.size) {
        setErrorCode(CommandErrorCode::PianoDataDifferent);
        setState(Abort);
        return false;
    }
    return true;
}

bool BulkSendCommand::mayReplace()
{
    bool ok = false;
    // An empty area needs no consent, so the answer is whether it could be read at all.
    if (!areaExists(&ok))
        return ok;
    if (!checker) {
        // An existing area is only replaced when someone agreed; with nobody to ask, nothing was
        // sent, which the sender must not read as a success.
        setErrorCode(CommandErrorCode::Other);
        setState(Abort);
        return false;
    }
    // The checker signals on this thread while it waits; the keep-alive goes out from here.
    kub::checkedConnect(checker, SIGNAL(waitRequired()), this, SLOT(sendExi()), Qt::DirectConnection);
    const bool yes = checker->check(QVariant::fromValue(
        BulkSendCommandResult{CommandErrorCode::Unset, category(), memType, number()}));
    kub::checkedDisconnect(checker, SIGNAL(waitRequired()), this, SLOT(sendExi()));
    if (!yes)
        setState(Abort);
    return yes;
}

// The item is added even when the path is empty or the file cannot be opened, so the picture
// always holds index 0, and an empty one is passed over as an item without data.
void BulkSendCommand::addPictureItem()
{
    QFile picture(lcdImagePath);
    const QByteArray bytes = !lcdImagePath.isEmpty() && picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    addItem({PcSends, PS::LcdController, 0, PS::Work, bytes, 0});
    // The picture travels like the data, so it counts toward the total as it does toward the done.
    bytesTotal_ += bytes.size();
}

// mainEntryFirst decides the order of transfer, and the receiver relies on the same flag to find
// the main data again in done().
QList<data::DataCategory::TransferItem> BulkSendCommand::entries(const QByteArray &mainData) const
{
    QList<data::DataCategory::TransferItem> list = extraEntries;
    const data::DataCategory::TransferItem main{category(), memType, number(), mainData};
    if (mainEntryFirst)
        list.prepend(main);
    else
        list.append(main);
    return list;
}

bool BulkSendCommand::checkFreeSpace(int category, int memType, int number, const QByteArray &data)
{
    selectArea(category, memType, number);
    const QVector<int> available = requestSystemValues(0, SYSTEM_AVAILABLE_SIZE, 0);
    if (available.isEmpty()) {
        setErrorCode(CommandErrorCode::Communication);
        setState(Abort);
        return false;
    }
    if (available.first() < data.size()) {
        setErrorCode(CommandErrorCode::MemoryFull);
        setState(Abort);
        return false;
    }
    return true;
}

void BulkSendCommand::start()
{
    emit progress(0, 0); // the checks before the session take a while: the job is under way
    // Left-over messages must go, or one could be taken for the answer to a request or to SBS.
    deviceHandler()->clearReceived();
    // A check that returns false has already set Abort, so returning is enough. The order also
    // keeps the checker from being asked about an area that has changed.
    if (!checkBulkSessionEnabled() || !passesAreaCheck() || !mayReplace())
        return;
    addPictureItem();

    QByteArray mainData;
    // Without a readable device the main data stays empty and its entry is skipped below; the
    // session still runs if another item has data.
    if (device_ && device_->open(QIODevice::ReadOnly)) {
        mainData = device_->readAll();
        device_->close();
    }
    bool userTones = false;
    for (const auto &entry : entries(mainData)) {
        if (entry.categoryId == PS::NoCategory || entry.data.isEmpty())
            continue;
        if (!checkFreeSpace(entry.categoryId, entry.memoryKind, entry.areaNumber, entry.data))
            return;
        addItem({PcSends, entry.categoryId, entry.areaNumber, entry.memoryKind, entry.data, 0});
        bytesTotal_ += entry.data.size();
        userTones |= entry.categoryId == PS::Tone && entry.memoryKind == PS::User;
    }

    currentItemIndex_ = firstItemWithData(0);
    if (currentItemIndex_ >= itemCount()) {
        setErrorCode(CommandErrorCode::FileFormat);
        setState(Abort);
        return;
    }
    // Cut before SBS goes out, because its acknowledgement makes waitAck() send packets at once.
    packets_ = splitPackets(currentItem().data);

    if (userTones) {
        // User tones are numbered by firmware: only the instrument the program describes takes them.
        QString modelName = requestModelName();
        const unsigned revision = requestRevision();
        if (data::KeyboardInfo::find(modelName, revision) != data::currentKeyboardInfo) {
            setErrorCode(CommandErrorCode::Communication);
            setState(Abort);
            return;
        }
    }
    // Sending comes before setState(), which thus starts the step's time once the message is out
    // and, after a cancel seen in sendMessage(), leaves Abort in place.
    sendMessage(sysex::SBSEncoder(3));
    setState(WaitStartAck);
}

void BulkSendCommand::waitAck()
{
    int kind = -1;
    const QByteArray reply = waitReplyOf({Command::ACK, Command::ERR}, &kind);
    if (checkReply(reply))
        return;
    if (kind == Command::ERR) {
        shrinkPackets();
        return;
    }
    // The acknowledgement of SBS confirms no packet, so nothing is removed in WaitStartAck. With
    // packets of 152, 152 and 96, the next three acknowledgements bring bytesDone_ to 152, 304 and
    // 400; the last leaves the list empty and leads on to ESS.
    if (state() == WaitPacketAck && !packets_.isEmpty()) {
        bytesDone_ += packets_.takeFirst().size();
        emit progress(int(bytesDone_), int(bytesTotal_));
    }
    if (!packets_.isEmpty()) {
        sendPacket();
        setState(WaitPacketAck);
        return;
    }
    sendZoneNotice();
    const Item &item = currentItem();
    sendMessage(sysex::ESSEncoder(item.category, item.memType, quint16(item.number)));
    setState(WaitEndAck);
}

void BulkSendCommand::waitEndAck()
{
    const QByteArray reply = waitReplyOf({Command::ACK});
    if (checkReply(reply))
        return;
    startNextItemOrEnd();
}

void BulkSendCommand::startNextItemOrEnd()
{
    const int next = firstItemWithData(currentItemIndex_ + 1);
    if (next < itemCount()) {
        currentItemIndex_ = next;
        startItem();
        return;
    }
    currentItemIndex_ = itemCount() - 1;
    // No reply to EXI is waited for: the End step runs next and finishes.
    sendMessage(sysex::EXIEncoder());
    setState(End);
}

// The one SBS from start() covers all items here, so a further item begins with its first packet
// straight away.
void BulkSendCommand::startItem()
{
    packets_ = splitPackets(currentItem().data);
    sendPacket();
    setState(WaitPacketAck);
}

void BulkSendCommand::sendZoneNotice()
{
    if (!options.value(OptionZoneNotice).toBool())
        return;
    const int zone = int(options.value(OptionZone).toUInt());
    if (options.value(OptionZoneByMemoryWrite).toBool()) {
        // The address is written first, since the word that follows carries none.
        writeSystemValue(SYSTEM_MEM_ADRS, int(options.value(OptionZoneMemoryAddress).toUInt()));
        writeSystemValue(SYSTEM_MEM_WORD_DATA, zone);
    } else {
        writeSystemValue(SYSTEM_UIM_CURRENT_ZONE, zone);
    }
}

void BulkSendCommand::abort()
{
    done();
}

void BulkSendCommand::done()
{
    finish();
}

bool BulkReceiveCommand::hasData(const Item &item) const
{
    switch (item.direction) {
    case PcSends:
        return !item.data.isEmpty();
    case PcReceives:
        return item.expectedSize != 0;
    default:
        return false;
    }
}

void BulkReceiveCommand::executeStep()
{
    // Before start() has added items, the index and the count are both 0; testing the range first
    // keeps currentItem() from being called without an item.
    const bool sendsCurrent = currentItemIndex_ < itemCount() && currentItem().direction == PcSends;
    switch (state()) {
    case WaitStartAck:
        if (sendsCurrent)
            waitAck();
        else
            waitStartAck();
        break;
    case WaitPacketAck:
    case WaitEndAck:
        if (sendsCurrent)
            BulkSendCommand::executeStep();
        break;
    case Receiving:
        if (!sendsCurrent)
            waitData();
        break;
    default:
        BulkSendCommand::executeStep();
        break;
    }
}

void BulkReceiveCommand::start()
{
    emit progress(0, 0);
    deviceHandler()->clearReceived();
    if (!checkBulkSessionEnabled())
        return;
    if (device_) {
        // Opened for both directions: onPacket() writes the areas one after another and done()
        // reads them back.
        device_->open(QIODevice::ReadWrite);
        device_->seek(0);
    }
    if (!passesAreaCheck())
        return;
    const auto list = entries({});

    bool ok = false;
    if (!areaExists(&ok)) {
        if (ok) { // read, but empty: nothing to receive
            setErrorCode(CommandErrorCode::Communication);
            setState(Abort);
        }
        return;
    }
    // Sizes are read before SBS because packets are checked against them as they arrive;
    // expectedSizes keeps the order of list.
    for (const auto &entry : list) {
        selectArea(entry.categoryId, entry.memoryKind, entry.areaNumber);
        const QVector<int> size = requestSystemValues(0, SYSTEM_CURRENT_PS_SIZE, 0);
        // A negative size is a garbled reply; taken as unsigned it would promise gigabytes.
        if (size.isEmpty() || size.first() < 0) {
            setErrorCode(CommandErrorCode::Communication);
            setState(Abort);
            return;
        }
        expectedSizes << unsigned(size.first());
        bytesTotal_ += unsigned(size.first());
    }

    addPictureItem();
    for (qsizetype i = 0; i < list.size(); ++i)
        addItem({PcReceives, list[i].categoryId, list[i].areaNumber, list[i].memoryKind, {}, int(expectedSizes[i])});
    currentItemIndex_ = firstItemWithData(0);
    if (currentItemIndex_ >= itemCount()) {
        setErrorCode(CommandErrorCode::FileFormat);
        setState(Abort);
        return;
    }
    packets_ = splitPackets(currentItem().data);
    if (category() == PS::Patch && memType == PS::Work)
        writeSystemValue(SYSTEM_UIM_RENEW_ARPEGGIO, 0);
    sendMessage(sysex::SBSEncoder(modeOf(currentItem())));
    setState(WaitStartAck);
}

// Unlike the sender, a receive opens every item with its own SBS, as the mode depends on the item.
// itemBytes_ restarts at 0 because the size checks are per area.
void BulkReceiveCommand::startItem()
{
    itemBytes_ = 0;
    const Item &item = currentItem();
    sendMessage(sysex::SBSEncoder(modeOf(item)));
    if (item.direction == PcSends)
        packets_ = splitPackets(item.data);
    setState(WaitStartAck);
}

void BulkReceiveCommand::waitStartAck()
{
    const QByteArray reply = waitReplyOf({Command::ACK});
    if (checkReply(reply))
        return;
    const Item &item = currentItem();
    sendMessage(sysex::HBREncoder(item.category, item.memType, quint16(item.number)));
    setState(Receiving);
}

void BulkReceiveCommand::waitData()
{
    int kind = -1;
    const QByteArray reply = waitReplyOf({Command::HBS, Command::ESS}, &kind);
    if (checkReply(reply))
        return;
    if (kind == Command::HBS)
        onPacket(reply);
    else
        onItemEnd(reply);
}

void BulkReceiveCommand::onPacket(const QByteArray &message)
{
    const Item &item = currentItem();
    sysex::HBSDecoder packet;
    try {
        packet.decode(message);
        // A packet of another area is as unreadable here as a broken one.
        if (packet.area() != sysex::AreaBody{item.category, item.memType, quint16(item.number)})
            throw sysex::msg_error(sysex::msg_error::Malformed);
    } catch (const sysex::msg_error &e) {
        // Noted rather than answered here, so a bad packet shares the ERR, retry and rejection
        // path of a time-out, and nothing below uses a packet that failed to decode.
        noteFault(e.code());
    }
    if (checkReply(message))
        return;
    // More than the area holds would shift every later area: the session cannot go on.
    if (itemBytes_ + packet.data().size() > item.expectedSize) {
        rejectSession(CommandErrorCode::Communication);
        return;
    }
    if (device_)
        device_->write(packet.data());
    itemBytes_ += packet.data().size();
    bytesDone_ += packet.data().size();
    emit progress(int(bytesDone_), int(bytesTotal_));
    sendMessage(sysex::ACKEncoder(item.category, item.memType, quint16(item.number)));
    // The state stays Receiving, but the next packet gets its full time and retries.
    restartStep();
}

void BulkReceiveCommand::onItemEnd(const QByteArray &)
{
    const Item &item = currentItem();
    // An area that ends short would pull the next area's bytes into its place.
    if (itemBytes_ != item.expectedSize) {
        rejectSession(CommandErrorCode::Communication);
        return;
    }
    sendMessage(sysex::ACKEncoder(item.category, item.memType, quint16(item.number)));
    startNextItemOrEnd();
}

void BulkReceiveCommand::done()
{
    BulkReceiveCommandResult r;
    r.completed = true;
    r.category = category();
    r.memType = memType;
    r.number = number();
    // Read before the error code is copied, because a failed name request sets that code.
    r.areaName = readAreaName();
    r.errorCode = errorCode();

    // Every area is read at the size the instrument announced: one that came short fails the
    // whole receive instead of handing back a cut-off area.
    const int mainIndex = mainEntryFirst ? 0 : int(expectedSizes.size()) - 1;
    // Writing left the position behind the last byte; the areas are read again from the start.
    if (device_)
        device_->seek(0);
    int extra = 0;
    // The device holds the areas back to back without separators, so they are cut apart by
    // expectedSizes in the order received. With two extras and the main entry last, mainIndex is 2
    // and parts 0 and 1 go to the extras.
    for (int i = 0; i < expectedSizes.size(); ++i) {
        const QByteArray part = device_ ? device_->read(expectedSizes[i]) : QByteArray();
        if (part.size() < qsizetype(expectedSizes[i])) {
            setErrorCode(CommandErrorCode::Communication);
            abort();
            return;
        }
        if (i == mainIndex) {
            r.data = part;
        } else {
            data::DataCategory::TransferItem item = extraEntries.value(extra++);
            item.data = part;
            r.items << item;
        }
    }
    setResult(r);
}

// If the command ended without reaching setResult(), the answer is built as an uncompleted result
// with the current error code.
QVariant BulkReceiveCommand::result() const
{
    return result_.isValid() ? result_ : QVariant::fromValue(abortedResult());
}

BulkReceiveCommandResult BulkReceiveCommand::abortedResult() const
{
    BulkReceiveCommandResult r;
    r.completed = false;
    r.errorCode = errorCode();
    return r;
}

void BulkReceiveCommand::abort()
{
    setResult(abortedResult());
}

void BulkReceiveCommand::setResult(const BulkReceiveCommandResult &r)
{
    // Stored before finish(), so that whoever reacts to the end finds it.
    result_ = QVariant::fromValue(r);
    if (device_)
        device_->close();
    finish();
}

} // namespace kub::skpr::comm

#include "moc_BulkSendCommand.cpp"
