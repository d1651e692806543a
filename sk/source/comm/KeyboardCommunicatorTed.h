#pragma once

#include <sk/source/base/CommandErrorCode.h>
#include <sk/source/comm/BaseKeyboardCommunicator.h>

#include <sk/source/data/DataCategory.h>
#include <sk/source/ps/PsCatalog.h>

#include <QByteArray>
#include <QHash>
#include <QVector>

#include <atomic>
#include <chrono>

class QTimer;

namespace kub::skpr::sysex {
class IPREncoder;
}

namespace kub::ted::comm {

using skpr::sysex::BlockNumber;
using TransferItem = skpr::data::DataCategory::TransferItem;

// The parameter editors' way to the instrument: single-parameter writes and channel messages
// (queued, not awaited) and synchronous parameter reads.
class KeyboardCommunicatorTed : public skpr::comm::BaseKeyboardCommunicator {
    Q_OBJECT

public:
    static constexpr int kSeriesQueue = 0;
    static constexpr int kParameterQueue = 3;
    // A synchronous operation whose command has not started this long after its reply time-out
    // gives up, so that commands queued before it cannot hold the calling window indefinitely.
    static constexpr int kSynchronousAllowanceMs = 1000;

    explicit KeyboardCommunicatorTed(QObject *parent = nullptr);

    static KeyboardCommunicatorTed *instance();

    void sendParameterValue(int category, int psId, int value, int index, int number, const BlockNumber &blocks,
                            int memType);
    void sendParameterValues(int category, int psId, const QVector<int> &values, int index, int number,
                             const BlockNumber &blocks, int memType);
    void sendMidiMessage(const QByteArray &bytes);
    // A negative value sends defaultValue.
    void sendControlChange(int channel, int controller, int value, int defaultValue);
    // A negative msb or lsb sends the centre.
    void sendPitchBend(int channel, int msb, int lsb);
    void sendAllSoundOff(int channel);
    void sendResetAllControllers(int channel);
    void sendModulation(int channel, int value);
    void sendExpression(int channel, int value);
    void sendDamperPedal(int channel, int value);
    void sendSostenutoPedal(int channel, int value);
    void sendSoftPedal(int channel, int value);
    // Sends the controller's reset value; controllers without one send nothing.
    void resetController(int channel, int controller);
    void enqueueWait(int milliseconds, int queue);

    // Block the calling thread until the instrument has answered (or the read failed).
    int requestParameterValue(int category, int psId, int index, int number, const BlockNumber &blocks, int memType,
                              bool *ok = nullptr);
    QVector<int> requestParameterValues(int category, int psId, int index, int lengthMinusOne, int number,
                                        const BlockNumber &blocks, int memType);
    int requestSingleValue(bool *ok, int category, int psId);
    skpr::comm::CommandErrorCode::T checkBulkSessionEnabled();

    // Bulk transfers of whole parameter sets. The receive's last request and the send's first
    // item are the main area; a series end is queued after each, whatever its outcome.
    bool rejectBulkDump(int category, int number);
    void endBulkSeries(int category, int number, int memType);
    QList<TransferItem> receiveBulkData(int *error, const QList<TransferItem> &requests);
    QByteArray receiveBulkDataOne(int *error, int category, int number, int memType);
    skpr::comm::CommandErrorCode::T sendBulkData(const QList<TransferItem> &items,
                                                 const QHash<int, QVariant> &options = {});
    skpr::comm::CommandErrorCode::T sendBulkDataOne(int category, const QByteArray &data, int number, int memType);
    static int bulkSessionModeFor(int index) { return index == 0 ? 3 : 2; }

    // Why the last synchronous operation of the calling thread came back without an answer:
    // None when the instrument answered, Communication when it did not (or a port is closed),
    // Busy when the operation was given up before its command ran.
    static skpr::comm::CommandErrorCode::T lastSynchronousError() { return lastSynchronousError_; }

    // Whether the instrument answered the last request it was asked (a parameter read, a name, an
    // edit flag, a bulk read or send): false once one goes unanswered (a bulk session whose step
    // got no reply at all included), true again once any is answered, the question asked in
    // passing too (askWhetherAnswering). A queue too busy to reach a request says nothing either
    // way.
    static bool isAnswering() { return answering_; }

    // One action of the user's (a change and all it sets off, a data choice, a reload, a store):
    // the first synchronous operation of the calling thread that gets no answer within the scope
    // ends the action's waiting, and every later one fails at once (Communication) without
    // asking, so that an instrument that stopped answering holds the action for one reply time.
    // An action that ends while the instrument does not answer asks once more, in passing, so
    // that the next one knows. What the action read once (a parameter, a bulk read's data) is taken
    // from that read while nothing was written to the instrument since, not asked again; never
    // across actions, since the instrument's panel may change anything between them. Scopes nest;
    // the outermost is the action.
    class WaitOnce
    {
    public:
        WaitOnce();
        ~WaitOnce();
        WaitOnce(const WaitOnce &) = delete;
        WaitOnce &operator=(const WaitOnce &) = delete;
        // A synchronous operation of the running action would fail at once, unasked.
        static bool asksNothing();

        // The running action's waiting, taken out while input that waited is delivered within it:
        // an action begun then waits for its own first unanswered request. Given back after.
        struct State {
            int depth = 0;
            bool over = false;
        };
        static State takeRunning();
        static void giveBackRunning(const State &state);

    private:
        friend class KeyboardCommunicatorTed;
        // What the running action read, by request (its message, or its areas for a bulk read),
        // all of it read after the same writes.
        struct Answers {
            QHash<QByteArray, QVector<int>> values;
            QHash<QByteArray, QList<TransferItem>> images;
            quint64 writes = 0;
        };
        static void noteUnanswered();
        // The running action's answers, emptied where anything was written since they were read;
        // none outside an action.
        static Answers *answers();
        static thread_local int depth_;
        static thread_local bool over_;
        static thread_local Answers answers_;
    };

    // A parameter the running action read within other data (a bulk read): a later read of it
    // in the action takes it from there.
    static void noteValueRead(int category, int psId, int index, int number, const BlockNumber &blocks, int memType,
                              int value);

    void blockRequests() { ++requestBlockCount_; }
    void unblockRequests() { requestBlockCount_ = qMax(requestBlockCount_ - 1, 0); }
    bool requestsBlocked() const { return requestBlockCount_ > 0; }
    void setBypassRequestBlock(bool bypass) { bypassRequestBlock_ = bypass; }

protected:
    // Queues the command and blocks until it finished. Invalid when its turn never came (Busy) or
    // it stalled (Communication); lastSynchronousError() tells which.
    QVariant runSynchronously(const skpr::comm::CommandPtr &command, int queue);
    static void noteSynchronousError(skpr::comm::CommandErrorCode::T error) { lastSynchronousError_ = error; }

private:
    static skpr::sysex::IPREncoder parameterRequest(int category, int psId, int index, int lengthMinusOne, int number,
                                                    const BlockNumber &blocks, int memType);
    QVector<int> executeIprRequest(const skpr::sysex::IPREncoder &encoder);
    // True, the operation failing as unanswered, where the running action's waiting is over.
    static bool givenUp();

    // The instrument answered a request, or left one unanswered.
    void noteAnswer(bool answered);
    // While the instrument does not answer: asks it once more, sent as a write is and never waited
    // for, so that it holds back no write or request queued after it. Its reply, come within the
    // reply time, ends the state (hear), whatever request runs then. Unheard by then, the question
    // is asked again until the instrument answers: one that went out while it was silent is lost,
    // and the user's next action finds it answering once it does.
    void askWhetherAnswering();
    // Every message from the instrument, on the port's receiving thread, whoever takes it after.
    static void hear(const QByteArray &message);

    // Something that may change what a read answers went to the instrument (a parameter or channel
    // message, a bulk send): the answers an action holds are older than it.
    static void noteWrite() { ++writes_; }

    static thread_local skpr::comm::CommandErrorCode::T lastSynchronousError_;
    // Writes handed to the instrument so far, from any thread.
    static std::atomic<quint64> writes_;
    static std::atomic_bool answering_;
    // When the last question asked in passing went out (steady clock).
    static std::atomic<std::chrono::steady_clock::rep> askedAt_;
    int requestBlockCount_ = 0;
    bool bypassRequestBlock_ = false;
    // Asks once more where the reply time of the last question ran out unheard.
    QTimer *askAgain_ = nullptr;
};

} // namespace kub::ted::comm
