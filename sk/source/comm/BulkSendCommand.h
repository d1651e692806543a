#pragma once

#include <sk/source/comm/BulkDumpCommand.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/SessionKeepAlive.h>

namespace kub::skpr::etc {
class GenericChecker;
}

namespace kub::skpr::comm {

// Writes one or more areas of the instrument: checks the instrument first (bulk sessions on,
// the area as expected, room enough, replace allowed), then one session with the display picture
// first and every area after it.
class BulkSendCommand : public BulkDumpCommand {
    Q_OBJECT

public:
    static constexpr int kSuspendedExiIntervalMs = 256;
    static constexpr int kResumeDelayMs = 64;
    // How often a held step looks whether it may go on.
    static constexpr int kSuspendedPollMs = 5;

    BulkSendCommand(midi::DeviceHandler *handler, int category, int number, QIODevice *device,
                    QObject *parent = nullptr);
    ~BulkSendCommand() override;

    // Asked before an existing area is overwritten; without one an existing area is left alone.
    etc::GenericChecker *checker = nullptr;

    // Holds the step while the command is suspended; the session's keep-alive runs meanwhile.
    bool isCancelled() override;
    bool hasData(const Item &item) const override { return !item.data.isEmpty(); }

public slots:
    // While suspended, an open session gets an EXI every kSuspendedExiIntervalMs from a
    // keep-alive of its own, whether or not the step is running.
    void setSuspended(bool b) override;

protected:
    void executeStep() override;
    QVariant result() const override;
    void finalize() override;

    virtual void start();
    virtual void waitAck();
    virtual void waitEndAck();
    virtual void sendPacket() { sendFirstPacket(); }
    virtual void startItem();
    // After an item's end: the next item with data, or EXI and the end of the session.
    void startNextItemOrEnd();
    virtual void abort();
    virtual void done();
    virtual bool checkFreeSpace(int category, int memType, int number, const QByteArray &data);
    // Whether the main area holds data; ok false (error 1, aborted) when it could not be read.
    virtual bool areaExists(bool *ok);

    // The session's areas, the main one first or last.
    QList<data::DataCategory::TransferItem> entries(const QByteArray &mainData) const;
    // The display picture as the session's first item.
    void addPictureItem();
    // Compares the main area with the area check; false after an error (aborted).
    bool passesAreaCheck();
    void selectArea(int category, int memType, int number);
    int modeOf(const Item &item) const { return item.direction == PcSends ? 3 : 2; }

private slots:
    void sendExi();

private:
    // Between the session's start and its end or rejection.
    bool sessionOpen();
    bool readAreaState(bool *exists, QString *name, int *size);
    bool mayReplace();
    void sendZoneNotice();

    SessionKeepAlive keepAlive_;
};

// Reads one or more areas of the instrument into the device, then hands the bytes back per area.
class BulkReceiveCommand : public BulkSendCommand {
    Q_OBJECT

public:
    using BulkSendCommand::BulkSendCommand;

    bool hasData(const Item &item) const override;

    QList<unsigned> expectedSizes;

protected:
    void executeStep() override;
    // Every ending yields the record: one that ended before its session (closed port, silence,
    // cancelled in the queue, a failed check) reports the command's error as an aborted receive.
    QVariant result() const override;

    void start() override;
    void startItem() override;
    void abort() override;
    void done() override;

    virtual void waitStartAck();
    virtual void waitData();
    virtual void onPacket(const QByteArray &message);
    virtual void onItemEnd(const QByteArray &message);

private:
    BulkReceiveCommandResult abortedResult() const;
    void setResult(const BulkReceiveCommandResult &result);

    qint64 itemBytes_ = 0; // received for the current item
};

} // namespace kub::skpr::comm
