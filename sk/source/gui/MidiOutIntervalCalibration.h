#pragma once

// Finds the shortest interval between sent messages at which the instrument takes every one: for
// each candidate, shortest first, it fills the instrument's test buffer with the candidate's
// marker in 768 paced writes and reads the buffer back. The first candidate read back whole wins.

#include <QElapsedTimer>

#include <array>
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
        // Blocks the calling thread.
        virtual void pause(int ms);
        virtual void setSendInterval(midi::DeviceHandler *ports, int ms);

    private:
        QElapsedTimer clock;
    };

    MidiOutIntervalCalibration(ted::comm::KeyboardCommunicatorTed *communicator, Timing &timing)
        : communicator(communicator), timing(timing)
    {
    }

    // The interval found, or none when every candidate failed or the time budget ran out. The
    // port layer keeps the interval of the last candidate tried.
    std::optional<int> run();

private:
    void writePattern(const Candidate &candidate);
    // True when the writes have gone out before the time budget ran out.
    bool waitForWritesSent();
    enum class Readback { Passed, Failed, OutOfTime };
    Readback readBack(const Candidate &candidate);

    ted::comm::KeyboardCommunicatorTed *communicator;
    Timing &timing;
};

} // namespace kub::skpr::gui
