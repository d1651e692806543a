/*
 * Reads and writes System parameters through one request encoder and one set encoder, both members
 * that are refilled on each call. The size and name readings refer to a selection: category,
 * memory and number are written first as parameters, and the request that follows answers for the
 * area they pick out. The order therefore matters, and a selection made by one helper is still in
 * force when the next one runs. Replies come back as lists of ints, where an empty list means that
 * no usable reply came.
 */
#include <sk/source/comm/SystemParameterCommand.h>

#include <sk/source/ps/PsCatalog.h>

namespace kub::skpr::comm {

namespace {

// An area name is read in two requests of eight values, at index 0 and index 8, so it has at most
// 16 characters.
constexpr int kNameHalf = 8;

} // namespace

QString PsValuesToString(const QVector<int> &values)
{
    QString text;
    for (int v : values) {
        if (v == 0)
            break;
        text.append(QChar(char16_t(v)));
    }
    return text;
}

SystemParameterCommand::SystemParameterCommand(midi::DeviceHandler *handler, QObject *parent)
    : IndividualParameterCommand(handler, parent), ipr_(sysex::PS::System, sysex::PS::Work),
      ips_(sysex::PS::System, sysex::PS::Work)
{
}

// The length travels as one less than the number of values wanted: 0 asks for one value, 7 for
// eight.
QVector<int> SystemParameterCommand::requestSystemValues(quint16 lengthMinusOne, quint16 parameterId, quint16 index)
{
    ipr_.setLength(lengthMinusOne);
    ipr_.setParameterId(parameterId);
    ipr_.setIndex(index);
    return request(ipr_);
}

void SystemParameterCommand::writeSystemValue(quint16 parameterId, int value)
{
    ips_.setValues({value});
    ips_.setParameterId(parameterId);
    sendOnly(ips_);
}

QString SystemParameterCommand::requestModelName()
{
    return PsValuesToString(requestSystemValues(7, SYSTEM_MODEL_NAME, 0));
}

unsigned SystemParameterCommand::requestRevision()
{
    bool ok = false;
    // A missing reply gives an empty text, which fails to parse as well and also ends as 0.
    // Leading zeros are fine: "00102" gives 102.
    const unsigned revision =
        PsValuesToString(requestSystemValues(4, SYSTEM_VERSION_IROM_CURRENT_REVISION, 0)).toUInt(&ok);
    return ok ? revision : 0;
}

QVector<int> SystemParameterCommand::requestAreaSize(int category, int number, int memType)
{
    selectCategory(category);
    selectMemory(memType);
    selectNumber(number);
    const QVector<int> values = requestSystemValues(0, SYSTEM_CURRENT_PS_SIZE, 0);
    // An empty list, not a 0, so that the caller can tell a missing reply from an area of size 0.
    return values.isEmpty() ? QVector<int>() : QVector<int>{values.first()};
}

QString SystemParameterCommand::requestCurrentAreaName(bool *ok)
{
    const QVector<int> first = requestSystemValues(kNameHalf - 1, SYSTEM_CURRENT_PS_NAME, 0);
    if (first.size() == kNameHalf) {
        const QVector<int> second = requestSystemValues(kNameHalf - 1, SYSTEM_CURRENT_PS_NAME, kNameHalf);
        if (second.size() == kNameHalf) {
            *ok = true;
            // Joined before decoding, so that a 0 in the first half ends the name whatever the
            // second half holds.
            return PsValuesToString(first + second);
        }
    }
    *ok = false;
    return {};
}

QList<unsigned> SystemParameterCommand::requestUserAreaSizes(int category)
{
    selectNumber(0);
    selectCategory(category);
    selectMemory(sysex::PS::User);
    const QVector<int> count = requestSystemValues(0, SYSTEM_MAX_PS_NUMBER, 0);
    if (count.isEmpty())
        return {};
    // The count is the instrument's word: more areas than the model has is a garbled reply, not
    // a reason to ask thousands of times.
    const int modelCount = sysex::PsGetCategoryInfo(sysex::PS::Category(category)).user.count;
    if (count.first() < 0 || count.first() > modelCount) {
        setErrorCode(CommandErrorCode::Communication);
        return {};
    }
    QList<unsigned> sizes;
    for (int i = 0; i < count.first(); ++i) {
        selectNumber(i);
        const QVector<int> size = requestSystemValues(0, SYSTEM_CURRENT_PS_SIZE, 0);
        // One missing size discards those already read, because a shorter list would shift or hide
        // areas for a caller that goes by position.
        if (size.isEmpty())
            return {};
        sizes << unsigned(size.first());
    }
    return sizes;
}

} // namespace kub::skpr::comm

#include "moc_SystemParameterCommand.cpp"
