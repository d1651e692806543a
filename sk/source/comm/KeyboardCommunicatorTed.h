#pragma once

#include "BaseKeyboardCommunicator.h"
#include "CommandErrorCode.h"

#include <PsCatalog.h>

#include <QVector>

namespace kub::skpr::sysex {
class IPREncoder;
}

namespace kub::ted::comm {

using skpr::sysex::BlockNumber;

// The parameter editors' way to the instrument: single-parameter writes and channel messages
// (queued, not awaited) and synchronous parameter reads.
class KeyboardCommunicatorTed : public skpr::comm::BaseKeyboardCommunicator {
    Q_OBJECT

public:
    static constexpr int kParameterQueue = 3;
    // A synchronous read gives up this long after its own reply time-out, so that commands
    // queued before it cannot hold the calling window indefinitely.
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

    void blockRequests() { ++requestBlockCount_; }
    void unblockRequests() { requestBlockCount_ = qMax(requestBlockCount_ - 1, 0); }
    bool requestsBlocked() const { return requestBlockCount_ > 0; }
    void setBypassRequestBlock(bool bypass) { bypassRequestBlock_ = bypass; }

private:
    QVector<int> executeIprRequest(const skpr::sysex::IPREncoder &encoder);

    int requestBlockCount_ = 0;
    bool bypassRequestBlock_ = false;
};

} // namespace kub::ted::comm
