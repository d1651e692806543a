#pragma once

// The small commands around bulk sessions: the end of a series, a rejection, and a composite
// that runs other commands in order.

#include <sk/source/comm/BulkDumpCommand.h>

#include <QVariantList>

namespace kub::skpr::comm {

// Tells the instrument that a series of bulk sessions is over (EBS).
class MultipleBulkSendEndCommand : public BulkDumpCommand {
    Q_OBJECT

public:
    MultipleBulkSendEndCommand(midi::DeviceHandler *handler, int category, int number, QObject *parent = nullptr);

    bool hasData(const Item &) const override { return true; }

protected:
    void executeStep() override;
    QVariant result() const override { return {}; }
};

// Makes the instrument leave a bulk exchange: EXI, then RJC.
class RejectCommand : public BulkDumpCommand {
    Q_OBJECT

public:
    static constexpr int kPauseMs = 100;

    RejectCommand(midi::DeviceHandler *handler, int category, int number, QObject *parent = nullptr);

    bool hasData(const Item &) const override { return true; }

protected:
    void executeStep() override;
    QVariant result() const override { return {}; }
};

// Runs its sub-commands, each whole, one after the other on the thread that runs it.
class ComplexCommand : public AbstractCommand {
    Q_OBJECT

public:
    explicit ComplexCommand(QObject *parent = nullptr);

    // The composite becomes the command's parent.
    void addCommand(AbstractCommand *command);

protected:
    void executeStep() override;
    QVariant result() const override { return results_; }
    bool expectsReplies() const override { return false; }

private:
    QList<AbstractCommand *> commands_;
    QVariantList results_;
};

} // namespace kub::skpr::comm
