#include <sk/source/gui/MidiOutIntervalCalibration.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/midi/DeviceHandler.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>

namespace kub::skpr::gui {

namespace {

namespace PS = sysex::PS;
using ted::comm::KeyboardCommunicatorTed;

// How often the wait for the writes looks at the parameter queue.
constexpr int kWritesSentPollMs = 5;
// How often a pause lets the caller's events through.
constexpr int kPauseSliceMs = 20;

} // namespace

void MidiOutIntervalCalibration::Timing::pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !(stopWaiting && stopWaiting())) {
        QCoreApplication::processEvents();
        QThread::msleep(ulong(qBound(qint64(0), deadline.remainingTime(), qint64(kPauseSliceMs))));
    }
}

void MidiOutIntervalCalibration::Timing::setSendInterval(midi::DeviceHandler *ports, int ms)
{
    ports->outWaitTime = ms;
}

bool MidiOutIntervalCalibration::keepGoing(int done)
{
    if (!cancelled_ && progress && !progress(done))
        cancelled_ = true;
    return !cancelled_;
}

std::optional<int> MidiOutIntervalCalibration::run()
{
    timing.startClock();
    timing.stopWaiting = [this] { return !keepGoing(stepsBefore); };
    // The timing outlives this run; its pauses must not reach back into it afterwards.
    const auto forget = qScopeGuard([this] { timing.stopWaiting = nullptr; });
    int waitMs = kFirstFailureWaitMs;
    for (const Candidate &candidate : kCandidates) {
        if (!keepGoing(stepsBefore))
            return std::nullopt;
        communicator->deviceHandler()->clearReceived();
        timing.setSendInterval(communicator->deviceHandler(), candidate.intervalMs);
        writePattern(candidate);
        switch (readBack(candidate)) {
        case Readback::Failed:
            timing.pause(waitMs);
            waitMs += kFailureWaitStepMs;
            stepsBefore += kTestBufferElements / kReadLength;
            continue;
        case Readback::OutOfTime:
        case Readback::Cancelled:
            return std::nullopt;
        case Readback::Passed:
            return candidate.intervalMs;
        }
    }
    return std::nullopt;
}

void MidiOutIntervalCalibration::writePattern(const Candidate &candidate)
{
    using enum sysex::PsParam::System::Id;
    communicator->sendParameterValue(PS::System, SYSTEM_CLEAR_IPS_TEST_BUFFER, 0, 0, 0, {}, PS::Work);
    for (int e = 0; e < kTestBufferElements; ++e) {
        communicator->sendParameterValue(PS::System, SYSTEM_IPS_TEST_BUFFER, 0, e, 0, {}, PS::Work);
        communicator->sendParameterValue(PS::System, SYSTEM_IPS_TEST_BUFFER, 0, e, 0, {}, PS::Work);
        communicator->sendParameterValue(PS::System, SYSTEM_IPS_TEST_BUFFER, candidate.marker, e, 0, {}, PS::Work);
    }
}

// A read waits for its turn only a short while, and the writes before it take up to 768 times
// the candidate's interval; so the reads are asked once the writes are out of the queue.
bool MidiOutIntervalCalibration::waitForWritesSent()
{
    while (!communicator->queues().isEmpty(KeyboardCommunicatorTed::kParameterQueue)) {
        if (timing.elapsedMs() > kTimeBudgetMs || !keepGoing(stepsBefore))
            return false;
        QThread::msleep(kWritesSentPollMs);
    }
    return true;
}

MidiOutIntervalCalibration::Readback MidiOutIntervalCalibration::readBack(const Candidate &candidate)
{
    using enum sysex::PsParam::System::Id;
    if (waitForWritesSent()) {
        for (int first = 0; first < kTestBufferElements; first += kReadLength) {
            if (timing.elapsedMs() > kTimeBudgetMs || !keepGoing(stepsBefore + first / kReadLength))
                break;
            const QVector<int> values = communicator->requestParameterValues(
                PS::System, SYSTEM_IPS_TEST_BUFFER, first, kReadLength - 1, 0, {}, PS::Work);
            if (values.size() < kReadLength)
                return Readback::Failed;
            for (const int value : values) {
                if (value != candidate.marker)
                    return Readback::Failed;
            }
        }
    }
    if (cancelled_)
        return Readback::Cancelled;
    // Reads that passed count only within the budget.
    return timing.elapsedMs() > kTimeBudgetMs ? Readback::OutOfTime : Readback::Passed;
}

} // namespace kub::skpr::gui
