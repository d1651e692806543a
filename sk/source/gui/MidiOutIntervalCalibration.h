#pragma once

// Finds the shortest interval between sent messages at which the instrument takes every one: for
// each candidate, shortest first, it fills the instrument's test buffer with the candidate's
// marker in 768 paced writes and reads the buffer back. The first candidate read back whole wins.

#include <QElapsedTimer>

#include <array>
#include <functional>
#include <optional>

namespace kub::ted::comm {
class KeyboardCommunicatorTed;
}
namespace kub::skpr::midi {
class DeviceHandler;
}

namespace kub::skpr::gui {

class MidiOutIntervalCalibration
{
public:
    struct Candidate {
        int intervalMs;
        int marker;
    };
    static constexpr std::array<Candidate, 7> kCandidates{
        {{0, 1}, {2, 2}, {4, 3}, {8, 4}, {15, 5}, {30, 6}, {45, 7}}};
    static constexpr int kTestBufferElements = 256;
    static constexpr int kReadLength = 8;
    static constexpr qint64 kTimeBudgetMs = 120000;
    static constexpr int kFirstFailureWaitMs = 5000;
    static constexpr int kFailureWaitStepMs = 500;

    // The calibration's clock, its pauses and the port layer's send interval. Tests put their own
    // in place, so the rules run without real waiting.
    class Timing
    {
    public:
        virtual ~Timing() = default;
        virtual void startClock() { clock.start(); }
        virtual qint64 elapsedMs() const { return clock.elapsed(); }
        // Blocks the caller, keeping its events going, until ms have passed or stopWaiting
        // answers true.
        virtual void pause(int ms);
        virtual void setSendInterval(midi::DeviceHandler *ports, int ms);

        std::function<bool()> stopWaiting;

    private:
        QElapsedTimer clock;
    };

    // Steps of a calibration that tries every candidate: one per read of the test buffer.
    static constexpr int kTotalSteps = int(kCandidates.size()) * (kTestBufferElements / kReadLength);

    MidiOutIntervalCalibration(ted::comm::KeyboardCommunicatorTed *communicator, Timing &timing)
        : communicator(communicator), timing(timing)
    {
    }

    // The interval found, or none when every candidate failed, the time budget ran out or the
    // calibration was cancelled. The port layer keeps the interval of the last candidate tried.
    std::optional<int> run();

    // Told how many of kTotalSteps are done, often enough to keep a window alive; answering false
    // cancels the calibration. Writes still queued then stay for the caller to drop.
    std::function<bool(int done)> progress;
    bool cancelled() const { return cancelled_; }

private:
    bool keepGoing(int done);
    void writePattern(const Candidate &candidate);
    // True when the writes have gone out before the time budget ran out.
    bool waitForWritesSent();
    enum class Readback { Passed, Failed, OutOfTime, Cancelled };
    Readback readBack(const Candidate &candidate);

    ted::comm::KeyboardCommunicatorTed *communicator;
    Timing &timing;
    int stepsBefore = 0; // steps of the candidates already tried
    bool cancelled_ = false;
};

} // namespace kub::skpr::gui
