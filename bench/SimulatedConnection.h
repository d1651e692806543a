#pragma once

// The communicator on the simulated instrument's ports, sending without pauses, with the
// instrument's model description current: what every benchmark against the instrument starts from.

#include <simulator/SimulatedInstrument.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/midi/DeviceHandler.h>

#include <atomic>
#include <chrono>

struct SimulatedConnection {
    platform::instrument::SimulatedInstrument instrument;
    kub::skpr::comm::KeyboardCommunicator *communicator = kub::skpr::comm::KeyboardCommunicator::instance();
    bool connected = false;

    SimulatedConnection()
    {
        using platform::instrument::SimulatedInstrument;
        connected = communicator->reconnectByNames(instrument.portName(), instrument.portName());
        communicator->deviceHandler()->outWaitTime = 0;
        QString model = QStringLiteral("QN-4T");
        kub::skpr::data::currentKeyboardInfo = kub::skpr::data::KeyboardInfo::find(model, SimulatedInstrument::kRevision);
    }
};

// The moment the last message left the communicator's output port, and how many did: the end
// of a measurement from a user's action to the instrument.
struct OutputPortWatch {
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> sentAt{0};
    std::atomic<int> sent{0};

    explicit OutputPortWatch(kub::skpr::comm::KeyboardCommunicator *communicator)
        : connection_(QObject::connect(communicator->deviceHandler(), &kub::skpr::midi::DeviceHandler::sent,
                                       communicator,
                                       [this](const QByteArray &) {
                                           sentAt = Clock::now().time_since_epoch().count();
                                           ++sent;
                                       },
                                       Qt::DirectConnection))
    {
    }
    // The communicator outlives a benchmark: the next one's messages must not count here.
    ~OutputPortWatch() { QObject::disconnect(connection_); }
    OutputPortWatch(const OutputPortWatch &) = delete;
    OutputPortWatch &operator=(const OutputPortWatch &) = delete;
    Clock::time_point lastSent() const { return Clock::time_point(Clock::duration(sentAt.load())); }

private:
    QMetaObject::Connection connection_;
};
