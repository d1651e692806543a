/*
 * Each step runs a whole dialogue with the instrument: check the device, select memory, category
 * and number where the question concerns an area, then read values. The reads name no area
 * themselves; they refer to the selection made before, so selecting must come first. Missing
 * answers end a query early, and the results carry an error code or, for the plain lists and
 * names, leave that to the command's own code.
 */
#include <sk/source/comm/InstrumentQueryCommands.h>

namespace kub::skpr::comm {

namespace PS = sysex::PS;

namespace {

// A failed read has already ended its command with error 1; a read with the wrong number of
// values ends it here the same way.
void endWithCommunicationError(AbstractCommand &command)
{
    command.setErrorCode(CommandErrorCode::Communication);
    // A read that got no reply has finished the command already; the check keeps it from finishing
    // a second time.
    if (!command.isFinished())
        command.finish();
}

} // namespace

void ModelNameCommand::executeStep()
{
    if (!checkDevice())
        return;
    modelName = requestModelName();
    finish();
}

AreaDataCommand::AreaDataCommand(midi::DeviceHandler *handler, int category, int number, int memType, QObject *parent)
    : SystemParameterCommand(handler, parent), category(category), number(number), memType(memType)
{
}

void AreaDataCommand::executeStep()
{
    if (!checkDevice())
        return;
    // The existence, name and size requests below all answer for the area selected here.
    selectMemory(memType);
    selectCategory(category);
    selectNumber(number);
    const QVector<int> existence = requestExistence();
    if (existence.size() != 1) {
        endWithCommunicationError(*this);
        return;
    }
    exists = existence.first() != 0;
    // An area that does not exist is a valid answer, not an error: the command finishes with
    // exists false, and name and size are not asked for.
    if (!exists) {
        finish();
        return;
    }
    bool nameOk = false;
    name = requestCurrentAreaName(&nameOk);
    if (!nameOk) {
        endWithCommunicationError(*this);
        return;
    }
    const QVector<int> sizeValues = requestSystemValues(0, SYSTEM_CURRENT_PS_SIZE, 0);
    if (sizeValues.size() != 1) {
        endWithCommunicationError(*this);
        return;
    }
    size = sizeValues.first();
    finish();
}

QVariant AreaDataCommand::result() const
{
    return QVariant::fromValue(AreaData{errorCode(), category, number, exists, name, size});
}

CategoryMemoryCommand::CategoryMemoryCommand(midi::DeviceHandler *handler, int category, QObject *parent)
    : SystemParameterCommand(handler, parent), category(category)
{
}

void CategoryMemoryCommand::executeStep()
{
    if (!checkDevice()) {
        resultErrorCode = CommandErrorCode::Communication;
        return;
    }
    resultCategory = category;
    // The failure code is set in advance and replaced only once both figures have arrived, so each
    // early way out reports a communication error. The numbers are reset too, so nothing remains
    // from an earlier run.
    resultErrorCode = CommandErrorCode::Communication;
    used = 0;
    areaSize = 0;
    selectMemory(PS::User);
    selectCategory(category);
    const QVector<int> total = requestSystemValues(0, SYSTEM_AREA_SIZE, 0);
    if (total.isEmpty()) {
        finish();
        return;
    }
    areaSize = total.first();
    const QVector<int> free = requestSystemValues(0, SYSTEM_FREE_SIZE, 0);
    if (!free.isEmpty()) {
        // An instrument reporting more free than total bytes gives a negative figure, kept as it is.
        used = areaSize - free.first();
        resultErrorCode = CommandErrorCode::None;
    }
    // When the free size did not arrive, the failed read has already finished the command; after a
    // good read it is still open and ends here.
    if (!isFinished())
        finish();
}

// Adds up the sizes of areas 0 to areaCount - 1, moving the selection along. One unanswered read
// discards the sum, since a partial total would look like a smaller but valid figure.
void CategoryMemoryCommand::sumAreaSizes(const AreaUnits &units)
{
    int sum = 0;
    for (int n = 0; n < units.areaCount; ++n) {
        selectNumber(n);
        const QVector<int> size = requestSystemValues(0, SYSTEM_CURRENT_PS_SIZE, 0);
        if (size.isEmpty()) {
            used = 0;
            resultErrorCode = CommandErrorCode::Communication;
            return;
        }
        sum += size.first();
    }
    used = sum;
    resultErrorCode = CommandErrorCode::None;
}

// Looks for the first existing area and derives the used bytes from the free size read while that
// area is selected. Areas after it are not asked about.
void CategoryMemoryCommand::usedFromFirstArea(const AreaUnits &units)
{
    for (int n = 0; n < units.areaCount; ++n) {
        selectNumber(n);
        const QVector<int> existence = requestExistence();
        if (existence.isEmpty()) {
            used = 0;
            resultErrorCode = CommandErrorCode::Communication;
            return;
        }
        if (existence.first() != 1)
            continue;
        const QVector<int> free = requestSystemValues(0, SYSTEM_FREE_SIZE, 0);
        if (free.isEmpty()) {
            used = 0;
            resultErrorCode = CommandErrorCode::Communication;
            return;
        }
        // With areaSize 1000, unitSize 10, 50 areas and 600 free, the first line gives 410 and the
        // second raises it to 501. The floor stays one above the 500 reported when no area exists,
        // so the two cases never give the same figure.
        used = qMax(areaSize + units.unitSize - free.first(), 0);
        used = qMax(used, units.areaCount * units.unitSize + 1);
        resultErrorCode = CommandErrorCode::None;
        return;
    }
    // No area exists: what counts as used is one unit for each area.
    used = units.areaCount * units.unitSize;
    resultErrorCode = CommandErrorCode::None;
}

QVariant CategoryMemoryCommand::result() const
{
    // A command that never ran its step (ports closed, cancelled in the queue) reports why.
    const int code = resultErrorCode == CommandErrorCode::Unset ? errorCode() : resultErrorCode;
    return QVariant::fromValue(CategoryMemoryCommandResult{code, used, areaSize, resultCategory});
}

DataSizesGetCommand::DataSizesGetCommand(midi::DeviceHandler *handler, int category, unsigned firstNumber,
                                         unsigned lastNumber, QObject *parent)
    : SystemParameterCommand(handler, parent), category(category), firstNumber(firstNumber), lastNumber(lastNumber)
{
}

void DataSizesGetCommand::executeStep()
{
    if (!checkDevice())
        return;
    selectMemory(PS::User);
    selectCategory(category);
    // Both ends are included, so 3 to 5 yields three sizes in that order. A first number above the
    // last skips the loop and finishes with an empty list.
    for (unsigned n = firstNumber; n <= lastNumber; ++n) {
        selectNumber(int(n));
        const QVector<int> size = requestSystemValues(0, SYSTEM_CURRENT_PS_SIZE, 0);
        if (size.isEmpty()) {
            sizes.clear(); // a partial list would pass for the sizes of fewer areas
            // There is no finish() here because the failed read has already ended the command with
            // its error.
            return;
        }
        sizes << unsigned(size.first());
        if (n == lastNumber)
            break; // lastNumber may be the largest unsigned
    }
    finish();
}

} // namespace kub::skpr::comm

#include "moc_InstrumentQueryCommands.cpp"
