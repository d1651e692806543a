#include "MidiOutIntervalCalibration.h"

#include <DeviceHandler.h>
#include <KeyboardCommunicatorTed.h>
#include <PsSystemParameters.h>

#include <QThread>

namespace kub::skpr::gui {

namespace {

namespace PS = sysex::PS;
using ted::comm::KeyboardCommunicatorTed;

// How often the wait for the writes looks at the parameter queue.
constexpr int kWritesSentPollMs = 5;

} // namespace

void MidiOutIntervalCalibration::Timing::pause(int ms)
{
    QThread::msleep(ulong(ms));
}

void MidiOutIntervalCalibration::Timing::setSendInterval(midi::DeviceHandler *ports, int ms)
{
    ports->outWaitTime = ms;
}

std::optional<int> MidiOutIntervalCalibration::run()
{
    timing.startClock();
    int waitMs = kFirstFailureWaitMs;
    for (const Candidate &candidate : kCandidates) {
        communicator->deviceHandler()->clearReceived();
        timing.setSendInterval(communicator->deviceHandler(), candidate.intervalMs);
        writePattern(candidate);
        switch (readBack(candidate)) {
        case Readback::Failed:
            timing.pause(waitMs);
            waitMs += kFailureWaitStepMs;
            continue;
        case Readback::OutOfTime:
            return std::nullopt;
        case Readback::Passed:
            return candidate.intervalMs;
        }
    }
    return std::nullopt;
}

void MidiOutIntervalCalibration::writePattern(const Candidate &candidate)
{
    using namespace sysex::SystemParameter;
    communicator->sendParameterValue(PS::System, ClearIpsTestBuffer, 0, 0, 0, {}, PS::Work);
    for (int e = 0; e < kTestBufferElements; ++e) {
        communicator->sendParameterValue(PS::System, IpsTestBuffer, 0, e, 0, {}, PS::Work);
        communicator->sendParameterValue(PS::System, IpsTestBuffer, 0, e, 0, {}, PS::Work);
        communicator->sendParameterValue(PS::System, IpsTestBuffer, candidate.marker, e, 0, {}, PS::Work);
    }
}

// A read waits for its turn only a short while, and the writes before it take up to 768 times
// the candidate's interval; so the reads are asked once the writes are out of the queue.
bool MidiOutIntervalCalibration::waitForWritesSent()
{
    while (!communicator->queues().isEmpty(KeyboardCommunicatorTed::kParameterQueue)) {
        if (timing.elapsedMs() > kTimeBudgetMs)
            return false;
        QThread::msleep(kWritesSentPollMs);
    }
    return true;
}

MidiOutIntervalCalibration::Readback MidiOutIntervalCalibration::readBack(const Candidate &candidate)
{
    using sysex::SystemParameter::IpsTestBuffer;
    if (waitForWritesSent()) {
        for (int first = 0; first < kTestBufferElements; first += kReadLength) {
            if (timing.elapsedMs() > kTimeBudgetMs)
                break;
            const QVector<int> values =
                communicator->requestParameterValues(PS::System, IpsTestBuffer, first, kReadLength - 1, 0, {}, PS::Work);
            if (values.size() < kReadLength)
                return Readback::Failed;
            for (const int value : values) {
                if (value != candidate.marker)
                    return Readback::Failed;
            }
        }
    }
    // Reads that passed count only within the budget.
    return timing.elapsedMs() > kTimeBudgetMs ? Readback::OutOfTime : Readback::Passed;
}

} // namespace kub::skpr::gui
