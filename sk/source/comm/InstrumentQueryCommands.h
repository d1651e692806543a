#pragma once

// The questions the librarian asks the instrument about itself, each read from System
// parameters in one step: its model name, one area's existence, name and size, a category's
// used and total user memory, and the sizes of a range of user areas.

#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/SystemParameterCommand.h>

namespace kub::skpr::comm {

class ModelNameCommand : public SystemParameterCommand {
    Q_OBJECT

public:
    bool onlyAsks() const override { return true; }
    using SystemParameterCommand::SystemParameterCommand;

    QString modelName;

protected:
    void executeStep() override;
    // The name as text, so that run() delivers it with finished(QString) as well.
    QVariant result() const override { return modelName; }
};

class AreaDataCommand : public SystemParameterCommand {
    Q_OBJECT

public:
    bool onlyAsks() const override { return true; }
    AreaDataCommand(midi::DeviceHandler *handler, int category, int number, int memType = sysex::PS::User,
                    QObject *parent = nullptr);

    int category;
    int number;
    int memType;
    bool exists = false;
    QString name;
    int size = 0;

protected:
    void executeStep() override;
    QVariant result() const override;
};

// Reports its outcome in the result's errorCode only; the command's own code tells whether the
// instrument answered at all.
class CategoryMemoryCommand : public SystemParameterCommand {
public:
    bool onlyAsks() const override { return true; }
    // The alternative ways to work out the used bytes from the areas themselves.
    struct AreaUnits {
        int unitSize = 0;
        int areaCount = 0;
    };

    CategoryMemoryCommand(midi::DeviceHandler *handler, int category, QObject *parent = nullptr);

    int category;
    int resultErrorCode = CommandErrorCode::Unset;
    int used = 0;
    int areaSize = 0;
    int resultCategory = sysex::PS::NoCategory;

    // Both expect category and memory selected already and areaSize read.
    void sumAreaSizes(const AreaUnits &units);
    void usedFromFirstArea(const AreaUnits &units);

protected:
    void executeStep() override;
    QVariant result() const override;
};

class DataSizesGetCommand : public SystemParameterCommand {
    Q_OBJECT

public:
    bool onlyAsks() const override { return true; }
    DataSizesGetCommand(midi::DeviceHandler *handler, int category, unsigned firstNumber, unsigned lastNumber,
                        QObject *parent = nullptr);

    int category;
    unsigned firstNumber;
    unsigned lastNumber;
    QList<unsigned> sizes;

protected:
    void executeStep() override;
    QVariant result() const override { return QVariant::fromValue(sizes); }
};

} // namespace kub::skpr::comm
