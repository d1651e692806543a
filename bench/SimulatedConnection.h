#pragma once

// The communicator on the simulated instrument's ports, sending without pauses, with the
// instrument's model description current: what every benchmark against the instrument starts from.

#include <DeviceHandler.h>
#include <KeyboardCommunicator.h>
#include <KeyboardInfo.h>
#include <SimulatedInstrument.h>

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
