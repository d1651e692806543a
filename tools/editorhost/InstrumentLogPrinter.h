#pragma once

#include <QObject>
#include <QTextStream>
#include <QTimer>

namespace platform::instrument {
class SimulatedInstrument;
}

// Prints every message the simulated instrument received, one line each, as it arrives:
// its time, a reading of parameter writes and requests, and the bytes.
class InstrumentLogPrinter : public QObject
{
    Q_OBJECT

public:
    InstrumentLogPrinter(platform::instrument::SimulatedInstrument *instrument, QObject *parent = nullptr);

    // Prints what arrived since the last call.
    void printNew();

private slots:
    void onTimeout();

private:
    platform::instrument::SimulatedInstrument *instrument_;
    QTextStream out_;
    QTimer timer_;
    qsizetype printed_ = 0;
};
