/*
 * Carries the common mechanics of a bulk session and leaves the sequence of states to derived
 * commands. A step sends through sendMessage, moves on with setState and, on its next run, waits
 * in waitReplyOf, which takes messages through receiveNext. A failed wait just notes a fault; the
 * step must then go through checkReply, which turns it into an ERR and another wait, or into a
 * rejection and Abort. These paths share one step timer and one retry count, both started afresh
 * by setState.
 */
#include <sk/source/comm/BulkDumpCommand.h>

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/ControlEncoders.h>
#include <sk/source/midi/sysex/Decoder.h>
#include <sk/source/midi/sysex/HBSEncoder.h>
#include <sk/source/midi/sysex/SCMEncoder.h>
#include <sk/source/midi/sysex/SysexFrame.h>

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <atomic>

namespace kub::skpr::comm {

using sysex::Command::T;
namespace Command = sysex::Command;
namespace PS = sysex::PS;

namespace {

// Spec parameters bracketing a session start on firmware that switches itself off otherwise.
constexpr quint16 kSpecApoMode = 18;
constexpr quint16 kSpecAutoResume = 19;

// Copied into a command by its constructor, so a later change leaves existing commands alone;
// atomic because commands may be built on another thread meanwhile.
std::atomic_int defaultStepTimeoutMs{BulkDumpCommand::kDefaultStepTimeoutMs};

struct RunningCount {
    QRecursiveMutex mutex;
    quint64 count = 0;
};

RunningCount &running()
{
    static RunningCount r;
    return r;
}

} // namespace

BulkDumpCommand::BulkDumpCommand(midi::DeviceHandler *handler, int category, int number, QIODevice *device,
                                 QObject *parent)
    : SystemParameterCommand(handler, parent), device_(device), category_(category), number_(number),
      stepTimeout_(defaultStepTimeoutMs)
{
}

BulkDumpCommand::~BulkDumpCommand() = default;

bool BulkDumpCommand::isAnyRunning()
{
    QMutexLocker lock(&running().mutex);
    return running().count != 0;
}

void BulkDumpCommand::setDefaultStepTimeout(int ms)
{
    defaultStepTimeoutMs = ms;
}

void BulkDumpCommand::prepare()
{
    QMutexLocker lock(&running().mutex);
    ++running().count;
}

void BulkDumpCommand::finalize()
{
    // A command that ended before its completion step still lets go of its device.
    if (device_ && device_->isOpen())
        device_->close();
    QMutexLocker lock(&running().mutex);
    if (running().count)
        --running().count;
}

void BulkDumpCommand::setState(int s)
{
    if (!abortForced_)
        state_ = s;
    restartStep();
}

void BulkDumpCommand::restartStep()
{
    stepTimer_.start();
    retryCount_ = 0;
}

void BulkDumpCommand::sendMessage(const sysex::Encoder &message)
{
    // Firmware before 1.10 powers itself off during a session unless auto power-off follows the
    // auto-resume setting for its duration.
    const data::KeyboardInfo *info = data::currentKeyboardInfo;
    // The parameter writes below go through sendMessage again; they are not SBS, so they skip the
    // bracket and the recursion stops at one level.
    const bool bracket = info && info->needsApoModeSwitch() && message.command() == Command::SBS;
    int apoMode = 0;
    if (bracket) {
        // Without either value the message is not sent; the step then waits for a reply that does
        // not come and its time-out, retries and rejection end the session properly.
        sysex::IPREncoder read(PS::Spec, PS::Work);
        read.setParameterId(kSpecApoMode);
        const QVector<int> apo = ask(read);
        if (apo.isEmpty())
            return;
        read.setParameterId(kSpecAutoResume);
        const QVector<int> resume = ask(read);
        if (resume.isEmpty())
            return;
        apoMode = apo.first();
        sysex::IPSEncoder write(PS::Spec, PS::Work);
        write.setParameterId(kSpecApoMode);
        write.appendValue(resume.first() != 0 ? 1 : 0);
        sendMessage(write);
    }

    noteActivity();
    if (isCancelled()) {
        // Sent straight to the device: through sendMessage the cancel would be seen again and
        // recurse without end.
        deviceHandler()->send(rejection().encode());
        setErrorCode(CommandErrorCode::Cancelled);
        setState(Abort);
        // Raised after setState(Abort), which it would otherwise block. From here setState keeps
        // Abort, so a caller that sends and then sets its next wait state, such as WaitStartAck,
        // cannot revive the session.
        abortForced_ = true;
    } else {
        deviceHandler()->send(message.encode());
    }

    if (bracket) {
        sysex::IPSEncoder restore(PS::Spec, PS::Work);
        restore.setParameterId(kSpecApoMode);
        restore.appendValue(apoMode != 0 ? 1 : 0);
        sendMessage(restore);
    }
}

int BulkDumpCommand::quietLimitMs() const
{
    return qMax(stepTimeout_, replyTimeout());
}

QByteArray BulkDumpCommand::receiveNext()
{
    for (;;) {
        const QByteArray message = deviceHandler()->takeReceived();
        if (!message.isEmpty()) {
            noteActivity();
            return message;
        }
        const qint64 left = stepTimeout_ - stepTimer_.elapsed();
        if (left < 0 || !deviceHandler()->isOpen()) {
            noteFault(0);
            return {};
        }
        // The extra millisecond carries the wait past the limit: with 2500 ms allowed and 2500
        // gone, left is 0, a wait of 1 ms follows, and the next pass finds -1 and notes the
        // time-out instead of spinning on waits of 0.
        deviceHandler()->waitForReceived(int(left) + 1);
    }
}

// On success kind receives the matching command; on a fault it is left untouched, so it is to be
// read only after checkReply returned false. Skipped messages do not restart the timer, so
// unrelated traffic cannot stretch the step.
QByteArray BulkDumpCommand::waitReplyOf(std::initializer_list<int> kinds, int *kind)
{
    while (stepTimer_.elapsed() <= stepTimeout_) {
        const QByteArray message = receiveNext();
        if (faultPending_)
            return {};
        if (message.size() <= sysex::kCommandOffset) {
            noteFault(1);
            return message;
        }
        const int command = sysex::Decoder::commandOf(message);
        if (std::find(kinds.begin(), kinds.end(), command) != kinds.end()) {
            if (kind)
                *kind = command;
            return message;
        }
        // Anything else, a rejection of the instrument included, is not what this step waits for.
    }
    noteFault(0);
    return {};
}

void BulkDumpCommand::noteFault(int code)
{
    faultPending_ = true;
    faultCode_ = code;
}

// Returns true when a fault was pending and has been dealt with; the step must then return without
// using the reply. With three retries, the fourth fault in one step rejects: a silent instrument
// costs four waits, 10 seconds at the default 2500 ms.
bool BulkDumpCommand::checkReply(const QByteArray &)
{
    if (!faultPending_)
        return false;
    if (retryCount_ < kMaxRetries) {
        ++retryCount_;
        sendMessage(sysex::ERREncoder(faultCode_));
        faultPending_ = false;
        // Not restartStep(), which would zero retryCount_ and let the retries go on for ever.
        stepTimer_.start();
        return true;
    }
    faultPending_ = false;
    // The last wait got nothing at all: broken replies are the instrument's answers.
    unanswered_ = faultCode_ == 0;
    rejectSession(CommandErrorCode::ProtocolFailure);
    return true;
}

sysex::RJCEncoder BulkDumpCommand::rejection() const
{
    // Commands without items (end of series, reject) stand for their own area.
    if (currentItemIndex_ < 0 || currentItemIndex_ >= itemCount())
        return sysex::RJCEncoder(category_, memType, quint16(number_));
    const Item &item = *items_[size_t(currentItemIndex_)];
    return sysex::RJCEncoder(item.category, item.memType, quint16(item.number));
}

void BulkDumpCommand::rejectSession(int errorCode)
{
    sendMessage(rejection());
    setErrorCode(errorCode);
    setState(Abort);
}

int BulkDumpCommand::bulkSessionEnableState()
{
    const QVector<int> values = requestSystemValues(0, SYSTEM_BULK_SESSION_ENABLE, 0);
    if (values.size() != 1)
        return CommandErrorCode::Communication;
    return values.first() == 0 ? CommandErrorCode::BulkSessionDisabled : CommandErrorCode::None;
}

bool BulkDumpCommand::checkBulkSessionEnabled()
{
    const int state = bulkSessionEnableState();
    if (state == CommandErrorCode::None)
        return true;
    setErrorCode(state);
    setState(Abort);
    return false;
}

// The last packet takes what is left: 400 bytes at 152 give 152, 152 and 96. Empty data gives no
// packets.
QList<QByteArray> BulkDumpCommand::splitPackets(const QByteArray &data) const
{
    QList<QByteArray> packets;
    for (qsizetype at = 0; at < data.size(); at += packetSize_)
        packets << data.mid(at, packetSize_);
    return packets;
}

int BulkDumpCommand::firstItemWithData(int from) const
{
    for (int i = qMax(from, 0); i < itemCount(); ++i) {
        if (hasData(*items_[size_t(i)]))
            return i;
    }
    return itemCount();
}

BulkDumpCommand::Item &BulkDumpCommand::currentItem()
{
    Q_ASSERT(currentItemIndex_ >= 0 && currentItemIndex_ < itemCount());
    return *items_[size_t(currentItemIndex_)];
}

void BulkDumpCommand::addItem(const Item &item)
{
    items_.push_back(std::make_unique<Item>(item));
}

QString BulkDumpCommand::readAreaName()
{
    selectMemory(memType);
    selectCategory(category_);
    selectNumber(number_);
    bool ok = false;
    const QString name = requestCurrentAreaName(&ok);
    if (!ok)
        setErrorCode(CommandErrorCode::Communication);
    return name;
}

// The packet stays in packets_ until its acknowledgement arrives, so shrinkPackets() can still cut
// it up again.
void BulkDumpCommand::sendFirstPacket()
{
    if (packets_.isEmpty())
        return;
    const Item &item = currentItem();
    sysex::HBSEncoder packet(item.category, item.memType, quint16(item.number));
    packet.setData(packets_.first());
    sendMessage(packet);
}

void BulkDumpCommand::shrinkPackets()
{
    if (retryCount_ >= kMaxRetries) {
        rejectSession(CommandErrorCode::ProtocolFailure);
        return;
    }
    ++retryCount_;
    // From 152 the three halvings give 76, 38 and 32, since 19 is raised to the minimum. The
    // reduced size is kept for later packets and items.
    packetSize_ = qMax(packetSize_ / 2, kMinimumPacketSize);
    // Joining what is left loses and repeats nothing, because acknowledged packets have already
    // been removed.
    packets_ = splitPackets(packets_.join());
    sendFirstPacket();
    // setState would clear the retry count, so the state is written directly, with the same guard
    // against leaving a forced Abort.
    if (!abortForced_)
        state_ = WaitPacketAck;
    stepTimer_.start(); // the retries of this step go on counting
}

} // namespace kub::skpr::comm

#include "moc_BulkDumpCommand.cpp"
