/*
 * Sends parameter values, channel messages and bulk data to the instrument as queued commands, and
 * reads data back while the calling thread waits. Reads first ask whether the running action has
 * given up or already knows the answer, and only then wait in runSynchronously. WaitOnce marks an
 * action on one thread: after a wait that failed, its later reads return at once, and repeated
 * reads are served from memory until something is written. The flag answering_ is shared by all
 * threads: unanswered requests clear it, and an answered one, or a timely reply caught by hear,
 * sets it again.
 */
#include <sk/source/comm/KeyboardCommunicatorTed.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/BulkSendCommand.h>
#include <sk/source/comm/BulkSeriesCommands.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/FinishWaiter.h>
#include <sk/source/comm/ParameterCommands.h>

#include <sk/source/etc/GenericChecker.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QBuffer>
#include <QScopeGuard>
#include <QTimer>

#include <chrono>

namespace kub::ted::comm {

using skpr::comm::CommandErrorCode::T;
using skpr::comm::CommandPtr;
namespace CommandErrorCode = skpr::comm::CommandErrorCode;
namespace PS = skpr::sysex::PS;

namespace {

// MIDI controller numbers. The last two are channel mode messages, which travel as control changes
// too.
constexpr int kModulation = 1;
constexpr int kVolume = 7;
constexpr int kExpression = 11;
constexpr int kDamper = 64;
constexpr int kSostenuto = 66;
constexpr int kSoft = 67;
constexpr int kAllSoundOff = 120;
constexpr int kResetAllControllers = 121;

// Channels count from 0. The clamp keeps the sum with a status byte inside its message type: 0xB0
// plus 16 would be 0xC0, a program change.
int channelOf(int channel)
{
    return qBound(0, channel, 15);
}

// The question asked in passing: a value no other request reads, so that its reply is told from
// every other, and an answer that comes too late for another request is never taken for it.
QByteArray question()
{
    // Gives the same bytes at each call: askWhetherAnswering sends them, and hear matches incoming
    // messages against them.
    skpr::sysex::IPREncoder ipr(PS::System, PS::Work);
    ipr.setParameterId(quint16(skpr::sysex::PsParam::System::SYSTEM_MODEL));
    return ipr.encode();
}

} // namespace

// Per thread, so a caller reads the outcome of its own last request and not that of a request made
// on another thread.
thread_local T KeyboardCommunicatorTed::lastSynchronousError_ = CommandErrorCode::None;
// Starts as true: the instrument counts as answering until a request goes unanswered, and until
// then hear ignores what arrives.
std::atomic_bool KeyboardCommunicatorTed::answering_{true};
// Ticks of the steady clock, which changes of the wall time do not move. Held as a bare number so
// that it can be atomic: it is stamped when the question starts and read on the port's thread.
std::atomic<std::chrono::steady_clock::rep> KeyboardCommunicatorTed::askedAt_{0};
// Compared for equality alone: a count other than the remembered one means that something was
// written since.
std::atomic<quint64> KeyboardCommunicatorTed::writes_{0};
// Counts nested WaitOnce objects on this thread, so that an action called from another one shares
// its state.
thread_local int KeyboardCommunicatorTed::WaitOnce::depth_ = 0;
thread_local bool KeyboardCommunicatorTed::WaitOnce::over_ = false;
thread_local KeyboardCommunicatorTed::WaitOnce::Answers KeyboardCommunicatorTed::WaitOnce::answers_;

// Only the outermost object starts afresh. A nested one raises the depth from 1 to 2 and leaves
// over_ alone, so a part of an action that has already met silence does not wait again.
KeyboardCommunicatorTed::WaitOnce::WaitOnce()
{
    if (depth_++ == 0) {
        over_ = false;
        answers_ = {};
    }
}

KeyboardCommunicatorTed::WaitOnce::~WaitOnce()
{
    if (--depth_ > 0)
        return;
    over_ = false;
    answers_ = {};
    // Whether it found the instrument silent or spared a read for it, an action that ends while
    // the instrument does not answer asks once more, in passing: the user's next action finds it
    // answering if it does again, even where the question an earlier action asked was lost.
    if (!answering_) {
        // Only queues the question, so the end of an action does not block. Without a communicator
        // there is nobody to ask.
        if (KeyboardCommunicatorTed *communicator = instance())
            communicator->askWhetherAnswering();
    }
}

// Outside an action this is false, so a read made there waits its full time even after an earlier
// one failed.
bool KeyboardCommunicatorTed::WaitOnce::asksNothing()
{
    return depth_ > 0 && over_;
}

// Sets the running action aside, so that one delivered in the middle of it begins at depth 0 as an
// outermost action with its own state. The remembered answers are dropped, not saved. The returned
// state has to go back through giveBackRunning.
KeyboardCommunicatorTed::WaitOnce::State KeyboardCommunicatorTed::WaitOnce::takeRunning()
{
    answers_ = {};
    return {std::exchange(depth_, 0), std::exchange(over_, false)};
}

// To be called once the action delivered meanwhile has ended, because the saved depth overwrites
// the current one.
void KeyboardCommunicatorTed::WaitOnce::giveBackRunning(const State &state)
{
    // What the action delivered meanwhile read is not the running one's.
    answers_ = {};
    depth_ = state.depth;
    over_ = state.over;
}

// Null outside an action, so no answer is remembered beyond the action that read it. Callers fetch
// the pointer again after a wait, which lets the check below run once more.
KeyboardCommunicatorTed::WaitOnce::Answers *KeyboardCommunicatorTed::WaitOnce::answers()
{
    if (depth_ == 0)
        return nullptr;
    // Stale answers are dropped at the next look and not at the write itself: remembered at count
    // 7 and looked at when it is 8, both collections are emptied and stamped 8. The count is
    // shared, so a write on another thread has the same effect.
    if (answers_.writes != writes_)
        answers_ = {{}, {}, writes_};
    return &answers_;
}

void KeyboardCommunicatorTed::WaitOnce::noteUnanswered()
{
    if (depth_ > 0)
        over_ = true;
}

// Records the error an unanswered request would leave, so callers need not tell a read that was
// spared from one that failed.
bool KeyboardCommunicatorTed::givenUp()
{
    if (!WaitOnce::asksNothing())
        return false;
    noteSynchronousError(CommandErrorCode::Communication);
    return true;
}

// The two directions differ: an answer sets the shared flag but does not clear over_, so an action
// that has given up stays so until its outermost WaitOnce ends.
void KeyboardCommunicatorTed::noteAnswer(bool answered)
{
    answering_ = answered;
    if (!answered)
        WaitOnce::noteUnanswered();
}

void KeyboardCommunicatorTed::askWhetherAnswering()
{
    // Queued directly and not through sendMidiMessage, which would count the question as a write
    // and make the remembered answers stale. No one waits for the reply; hear picks it up.
    auto *command = new MidiOutCommand(deviceHandler(), question());
    // Stamped as it goes out, behind the writes queued before it: its reply's time counts from then.
    connect(command, &skpr::comm::AbstractCommand::started, command,
            [] { askedAt_ = std::chrono::steady_clock::now().time_since_epoch().count(); }, Qt::DirectConnection);
    enqueue(kParameterQueue, skpr::comm::adoptCommand(command));
    // If no fitting reply has come by then, the timer asks again, and so on while the silence
    // lasts. Starting a running timer restarts it, so several askers share one countdown.
    askAgain_->start(skpr::comm::AbstractCommand::defaultReplyTimeout());
}

// Runs on the port's thread for arriving messages, so it touches just the atomics and its own
// locals. While the instrument counts as answering it returns at once.
void KeyboardCommunicatorTed::hear(const QByteArray &message)
{
    if (answering_)
        return;
    // A reply later than a request may wait is of an instrument too slow to answer one: the state
    // goes on.
    const auto since = std::chrono::steady_clock::now()
                       - std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(askedAt_.load()));
    if (since > std::chrono::milliseconds(skpr::comm::AbstractCommand::defaultReplyTimeout()))
        return;
    skpr::sysex::IPSDecoder reply;
    reply.setRequest(question());
    // A message that does not fit the question throws before the assignment is reached, so only
    // the matching reply sets the flag.
    try {
        reply.decode(message);
        answering_ = true;
    } catch (const skpr::sysex::msg_error &) {
        // Not the question's reply: a reply late for a request that gave up, or another message,
        // tells nothing of whether the instrument answers now.
    }
}

KeyboardCommunicatorTed::KeyboardCommunicatorTed(QObject *parent)
    : BaseKeyboardCommunicator(parent), askAgain_(new QTimer(this))
{
    // Single shot, because askWhetherAnswering starts each further round itself; once answering_
    // is true the chain ends.
    askAgain_->setSingleShot(true);
    connect(askAgain_, &QTimer::timeout, this, [this] {
        if (!answering_)
            askWhetherAnswering();
    });
    // Direct: heard on the port's thread, whether or not a request is waiting.
    connect(deviceHandler(), &skpr::midi::DeviceHandler::arrived, this, &KeyboardCommunicatorTed::hear,
            Qt::DirectConnection);
}

KeyboardCommunicatorTed *KeyboardCommunicatorTed::instance()
{
    return instanceAs<KeyboardCommunicatorTed>();
}

void KeyboardCommunicatorTed::sendParameterValue(int category, int psId, int value, int index, int number,
                                                 const BlockNumber &blocks, int memType)
{
    sendParameterValues(category, psId, {value}, index, number, blocks, memType);
}

// Returns as soon as the command is queued; whether the instrument took the values is not reported
// to the caller.
void KeyboardCommunicatorTed::sendParameterValues(int category, int psId, const QVector<int> &values, int index,
                                                  int number, const BlockNumber &blocks, int memType)
{
    skpr::sysex::IPSEncoder ips(category, memType);
    ips.setNumber(quint16(number));
    ips.setBlocks(blocks);
    ips.setParameterId(quint16(psId));
    ips.setIndex(quint16(index));
    ips.setValues(values);
    // From here on, answers remembered by running actions no longer count, since the next look
    // finds another write count.
    noteWrite();
    enqueue(kParameterQueue, skpr::comm::adoptCommand(new IpsExecuteCommand(deviceHandler(), ips)));
}

// Lets a caller that learned a value some other way spare a later read of it. The key is the
// encoded request for exactly one value, so a read of two values from the same index does not find
// it. Outside an action nothing is kept.
void KeyboardCommunicatorTed::noteValueRead(int category, int psId, int index, int number, const BlockNumber &blocks,
                                            int memType, int value)
{
    if (WaitOnce::Answers *known = WaitOnce::answers())
        known->values.insert(parameterRequest(category, psId, index, 0, number, blocks, memType).encode(), {value});
}

// Counted as a write, because a channel message may change what a later read returns.
void KeyboardCommunicatorTed::sendMidiMessage(const QByteArray &bytes)
{
    noteWrite();
    enqueue(kParameterQueue, skpr::comm::adoptCommand(new MidiOutCommand(deviceHandler(), bytes)));
}

void KeyboardCommunicatorTed::sendControlChange(int channel, int controller, int value, int defaultValue)
{
    // A negative value means the default, and larger ones are capped: -1 with default 127 gives
    // 127, and 200 gives 127 as well.
    const int v = qMin(value >= 0 ? value : defaultValue, 127);
    const char bytes[] = {char(0xB0 + channelOf(channel)), char(qBound(0, controller, 127)), char(v)};
    sendMidiMessage(QByteArray(bytes, 3));
}

void KeyboardCommunicatorTed::sendPitchBend(int channel, int msb, int lsb)
{
    // One negative half resets both, to the centre of the 14-bit range: 64 * 128 + 0 = 8192.
    if (msb < 0 || lsb < 0) {
        msb = 64;
        lsb = 0;
    }
    // The low seven bits go first on the wire, the reverse of the parameter order.
    const char bytes[] = {char(0xE0 + channelOf(channel)), char(qMin(lsb, 127)), char(qMin(msb, 127))};
    sendMidiMessage(QByteArray(bytes, 3));
}

void KeyboardCommunicatorTed::sendAllSoundOff(int channel)
{
    sendControlChange(channel, kAllSoundOff, 0, 0);
}

void KeyboardCommunicatorTed::sendResetAllControllers(int channel)
{
    sendControlChange(channel, kResetAllControllers, 0, 0);
}

void KeyboardCommunicatorTed::sendModulation(int channel, int value)
{
    sendControlChange(channel, kModulation, value, 0);
}

// Rests at 127, full level, where the other controllers sent by these wrappers rest at 0.
void KeyboardCommunicatorTed::sendExpression(int channel, int value)
{
    sendControlChange(channel, kExpression, value, 127);
}

void KeyboardCommunicatorTed::sendDamperPedal(int channel, int value)
{
    sendControlChange(channel, kDamper, value, 0);
}

void KeyboardCommunicatorTed::sendSostenutoPedal(int channel, int value)
{
    sendControlChange(channel, kSostenuto, value, 0);
}

void KeyboardCommunicatorTed::sendSoftPedal(int channel, int value)
{
    sendControlChange(channel, kSoft, value, 0);
}

// Passes -1 so that sendControlChange falls back on the default named in each wrapper; the reset
// values thus stand in one place. Volume and unlisted controllers send nothing.
void KeyboardCommunicatorTed::resetController(int channel, int controller)
{
    switch (controller) {
    case kModulation:
        sendModulation(channel, -1);
        break;
    case kExpression:
        sendExpression(channel, -1);
        break;
    case kDamper:
        sendDamperPedal(channel, -1);
        break;
    case kSostenuto:
        sendSostenutoPedal(channel, -1);
        break;
    case kSoft:
        sendSoftPedal(channel, -1);
        break;
    case kVolume:
    default:
        break; // no reset value
    }
}

// The pause is a command in the queue, so the caller itself does not wait.
void KeyboardCommunicatorTed::enqueueWait(int milliseconds, int queue)
{
    enqueue(queue, skpr::comm::adoptCommand(new WaitCommand(milliseconds)));
}

// Queues the command and blocks until it finishes or the time runs out. A valid result says only
// that the command ended; it may still carry an error code of its own. An invalid QVariant means
// no result, with the reason in lastSynchronousError_.
QVariant KeyboardCommunicatorTed::runSynchronously(const CommandPtr &command, int queue)
{
    // The waiter lives as long as the command, so a late finish never reaches a dead waiter.
    auto *waiter = new FinishWaiter(command.data());
    // Direct, so the waiter's slots run on the thread that emits and need no event loop on the
    // thread that is waiting.
    kub::checkedConnect(command.data(), SIGNAL(started(QVariant)), waiter, SLOT(startSlot(QVariant)),
                        Qt::DirectConnection);
    kub::checkedConnect(command.data(), SIGNAL(finished(QVariant)), waiter, SLOT(finishSlot(QVariant)),
                        Qt::DirectConnection);
    enqueue(queue, command);
    switch (waiter->wait(command.data(), command->replyTimeout() + kSynchronousAllowanceMs)) {
    case FinishWaiter::Finished:
        noteSynchronousError(CommandErrorCode::None);
        return waiter->result();
    // The queue never got round to the command, which tells nothing about the instrument; callers
    // treat Busy apart for that reason.
    case FinishWaiter::NotStarted:
        noteSynchronousError(CommandErrorCode::Busy);
        break;
    case FinishWaiter::Stalled:
        noteSynchronousError(CommandErrorCode::Communication);
        break;
    }
    // Reached by both failures: even a busy queue makes the rest of the action ask nothing more.
    WaitOnce::noteUnanswered();
    return {};
}

// Tries the cheap ways out first: blocked, given up, already known. An empty list means failure,
// and lastSynchronousError_ then holds something other than None.
QVector<int> KeyboardCommunicatorTed::executeIprRequest(const skpr::sysex::IPREncoder &encoder)
{
    // A blocked read notes Busy and does not mark the action as given up, so it can ask again once
    // the block is lifted.
    if (requestBlockCount_ > 0 && !bypassRequestBlock_) {
        noteSynchronousError(CommandErrorCode::Busy);
        return {};
    }
    if (givenUp())
        return {};
    // Empty only for a request too long to send, which the command refuses as well.
    const QByteArray request = encoder.encode();
    if (const WaitOnce::Answers *known = WaitOnce::answers(); known && known->values.contains(request)) {
        noteSynchronousError(CommandErrorCode::None);
        return known->values.value(request);
    }
    // Compared after the wait, when answers() has stamped itself with the current count. If it was
    // 7 before and is 8 then, the values are still returned but not remembered.
    const quint64 writesBefore = writes_;
    const QVariant result =
        runSynchronously(skpr::comm::adoptCommand(new IprExecuteCommand(deviceHandler(), encoder)), kParameterQueue);
    const QVector<int> values = result.value<IprExecuteCommandResult>().values;
    // Not where something was written while it waited: the answer may be older than that.
    if (WaitOnce::Answers *known = WaitOnce::answers();
        known && !values.isEmpty() && !request.isEmpty() && known->writes == writesBefore)
        known->values.insert(request, values);
    // The command ended in time, so runSynchronously noted no error, yet it brought no values;
    // without this the caller would see a failure with error None.
    if (values.isEmpty() && lastSynchronousError_ == CommandErrorCode::None)
        noteSynchronousError(CommandErrorCode::Communication);
    // A queue too busy to reach the request says nothing of the instrument.
    if (lastSynchronousError_ != CommandErrorCode::Busy)
        noteAnswer(!values.isEmpty());
    return values;
}

// True says that the rejection is queued, not that the instrument has received it.
bool KeyboardCommunicatorTed::rejectBulkDump(int category, int number)
{
    enqueue(kSeriesQueue, skpr::comm::adoptCommand(new skpr::comm::RejectCommand(deviceHandler(), category, number)));
    return true;
}

// Goes to the series queue and is not waited for, so the caller returns before the series is
// closed.
void KeyboardCommunicatorTed::endBulkSeries(int category, int number, int memType)
{
    auto *command = new skpr::comm::MultipleBulkSendEndCommand(deviceHandler(), category, number);
    command->memType = memType;
    enqueue(kSeriesQueue, skpr::comm::adoptCommand(command));
}

// Fetches several areas in one session, with the last request as the main entry. It is all or
// nothing: any error code gives an empty list. The error pointer may be null.
QList<TransferItem> KeyboardCommunicatorTed::receiveBulkData(int *error, const QList<TransferItem> &requests)
{
    if (requests.isEmpty()) {
        if (error)
            *error = CommandErrorCode::FileFormat;
        return {};
    }
    if (givenUp()) {
        if (error)
            *error = CommandErrorCode::Communication;
        return {};
    }
    // Builds the key for the remembered images: category 3, memory kind 1, area 12 gives
    // "3:1:12;". The separators keep neighbouring numbers apart, and the order counts, so the same
    // areas in another order are a different key.
    QByteArray areas;
    for (const TransferItem &item : requests)
        areas += QByteArray::number(item.categoryId) + ':' + QByteArray::number(item.memoryKind) + ':'
                 + QByteArray::number(item.areaNumber) + ';';
    if (const WaitOnce::Answers *known = WaitOnce::answers(); known && known->images.contains(areas)) {
        noteSynchronousError(CommandErrorCode::None);
        if (error)
            *error = CommandErrorCode::None;
        return known->images.value(areas);
    }
    // Serves the same check as in executeIprRequest: an image is not remembered if something was
    // written while it was being received.
    const quint64 writesBefore = writes_;
    const TransferItem &main = requests.last();
    auto *buffer = new QBuffer;
    auto *command = new skpr::comm::BulkReceiveCommand(deviceHandler(), main.categoryId, main.areaNumber, buffer);
    buffer->setParent(command);
    command->memType = main.memoryKind;
    command->extraEntries = requests.mid(0, requests.size() - 1);
    command->mainEntryFirst = false;
    command->lcdImagePath = QStringLiteral(":/lcd/saving.lcd");
    // Held to ask, once it ended, how its session ended.
    const CommandPtr running = skpr::comm::adoptCommand(command);
    // On the parameter queue, and so behind the value writes queued there earlier.
    const QVariant ran = runSynchronously(running, kParameterQueue);
    // A receive given up before its turn opened nothing: no series to end.
    if (lastSynchronousError_ != CommandErrorCode::Busy)
        endBulkSeries(main.categoryId, main.areaNumber, PS::NoMemType);
    const auto result = ran.value<skpr::comm::BulkReceiveCommandResult>();
    // With a result the command's own code counts; without one runSynchronously has noted why,
    // Busy or Communication.
    const int code = ran.isValid() ? result.errorCode : int(lastSynchronousError_);
    // A session whose step got no reply at all ends as a protocol failure, and is no answer.
    if (code != CommandErrorCode::Busy)
        noteAnswer(code != CommandErrorCode::Communication && !(ran.isValid() && command->wentUnanswered()));
    if (error)
        *error = code;
    if (code != CommandErrorCode::None)
        return {};
    // Puts the main area back at the end, its place in the requests. For a single request it is
    // the only item.
    const QList<TransferItem> items =
        result.items + QList<TransferItem>{{result.category, result.memType, result.number, result.data}};
    if (WaitOnce::Answers *known = WaitOnce::answers(); known && known->writes == writesBefore)
        known->images.insert(areas, items);
    return items;
}

QByteArray KeyboardCommunicatorTed::receiveBulkDataOne(int *error, int category, int number, int memType)
{
    // Empty on failure, but an area without data would look the same; the error code tells them
    // apart.
    const QList<TransferItem> items = receiveBulkData(error, {{category, memType, number, {}}});
    return items.isEmpty() ? QByteArray() : items.first().data;
}

// Unlike the receive, it takes the first item as the main entry and sends the rest after it. The
// outcome is the returned code: a session that ended with an error of its own still leaves
// lastSynchronousError_ at None.
T KeyboardCommunicatorTed::sendBulkData(const QList<TransferItem> &items, const QHash<int, QVariant> &options)
{
    if (items.isEmpty())
        return CommandErrorCode::FileFormat;
    if (givenUp())
        return CommandErrorCode::Communication;
    // Written before it starts and once more at its series' end, which commits it.
    noteWrite();
    // Runs on each return below, failures included, since a broken transfer may have changed
    // something too. It also makes stale whatever was read while the transfer ran.
    const auto committed = qScopeGuard([] { noteWrite(); });
    const TransferItem &main = items.first();
    auto *buffer = new QBuffer;
    buffer->setData(main.data);
    auto *command = new skpr::comm::BulkSendCommand(deviceHandler(), main.categoryId, main.areaNumber, buffer);
    buffer->setParent(command);
    command->memType = main.memoryKind;
    // A child of the command, so it lives as long as the command may consult it.
    command->checker = new skpr::etc::AlwaysYesChecker(command);
    command->lcdImagePath = QStringLiteral(":/lcd/loading.lcd");
    command->extraEntries = items.mid(1);
    command->mainEntryFirst = true;
    command->options = options;
    // Held to ask, once it ended, how its session ended.
    const CommandPtr running = skpr::comm::adoptCommand(command);
    const QVariant result = runSynchronously(running, kParameterQueue);
    if (!result.isValid()) {
        // Busy means the transfer never had its turn, so there is no series to end and nothing
        // learned. Otherwise it started and stalled: the series is closed and the instrument
        // counts as silent.
        if (lastSynchronousError_ != CommandErrorCode::Busy) {
            endBulkSeries(main.categoryId, main.areaNumber, main.memoryKind);
            noteAnswer(false);
        }
        return lastSynchronousError_;
    }
    // Closed whatever code the command ended with.
    endBulkSeries(main.categoryId, main.areaNumber, main.memoryKind);
    const T code = T(result.value<skpr::comm::BulkSendCommandResult>().errorCode);
    // Any other error code, such as a refusal, still proves that the instrument replied.
    noteAnswer(code != CommandErrorCode::Communication && !command->wentUnanswered());
    return code;
}

T KeyboardCommunicatorTed::sendBulkDataOne(int category, const QByteArray &data, int number, int memType)
{
    return sendBulkData({{category, memType, number, data}});
}

// Shared by the reads and noteValueRead, whose encoded requests have to agree byte for byte to be
// found as keys. The length is one less than the number of values: 0 asks for one, 4 for five.
skpr::sysex::IPREncoder KeyboardCommunicatorTed::parameterRequest(int category, int psId, int index, int lengthMinusOne,
                                                                  int number, const BlockNumber &blocks, int memType)
{
    skpr::sysex::IPREncoder ipr(category, memType);
    ipr.setNumber(quint16(number));
    ipr.setParameterId(quint16(psId));
    ipr.setIndex(quint16(index));
    ipr.setLength(quint16(lengthMinusOne));
    ipr.setBlocks(blocks.value(0), blocks.value(1), blocks.value(2), blocks.value(3));
    return ipr;
}

QVector<int> KeyboardCommunicatorTed::requestParameterValues(int category, int psId, int index, int lengthMinusOne,
                                                             int number, const BlockNumber &blocks, int memType)
{
    return executeIprRequest(parameterRequest(category, psId, index, lengthMinusOne, number, blocks, memType));
}

// Returns 0 on failure, which may also be a real value, so a caller that cares has to pass ok.
int KeyboardCommunicatorTed::requestParameterValue(int category, int psId, int index, int number,
                                                   const BlockNumber &blocks, int memType, bool *ok)
{
    const QVector<int> values = requestParameterValues(category, psId, index, 0, number, blocks, memType);
    if (ok)
        *ok = !values.isEmpty();
    return values.isEmpty() ? 0 : values.first();
}

int KeyboardCommunicatorTed::requestSingleValue(bool *ok, int category, int psId)
{
    return requestParameterValue(category, psId, 0, 0, {}, PS::Work, ok);
}

T KeyboardCommunicatorTed::checkBulkSessionEnabled()
{
    bool ok = false;
    const int value = requestParameterValue(PS::System, skpr::sysex::PsParam::System::SYSTEM_BULK_SESSION_ENABLE, 0, 0,
                                            {}, PS::Work, &ok);
    // Has to come before the comparison: a failed read also yields 0, which would pass for a
    // disabled session.
    if (!ok)
        return CommandErrorCode::Communication;
    return value == 0 ? CommandErrorCode::BulkSessionDisabled : CommandErrorCode::None;
}

} // namespace kub::ted::comm

#include "moc_KeyboardCommunicatorTed.cpp"
