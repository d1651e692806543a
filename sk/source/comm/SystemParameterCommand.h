#pragma once

#include <sk/source/comm/IndividualParameterCommand.h>

#include <sk/source/midi/sysex/IPREncoder.h>
#include <sk/source/midi/sysex/IPSEncoder.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QString>

namespace kub::skpr::comm {

// The values as character codes, up to the first 0: model names, revisions, area names.
QString PsValuesToString(const QVector<int> &values);

// Base of the commands that read and write the instrument's System parameters (work memory,
// area 0, no blocks) inside their steps.
class SystemParameterCommand : public IndividualParameterCommand {
    Q_OBJECT

public:
    using enum sysex::PsParam::System::Id;

    explicit SystemParameterCommand(midi::DeviceHandler *handler, QObject *parent = nullptr);

protected:
    QVector<int> requestSystemValues(quint16 lengthMinusOne, quint16 parameterId, quint16 index);
    void writeSystemValue(quint16 parameterId, int value);
    void selectCategory(int value) { writeSystemValue(SYSTEM_PS_CATEGORY, value); }
    void selectMemory(int value) { writeSystemValue(SYSTEM_PS_MEMORY, value); }
    void selectNumber(int value) { writeSystemValue(SYSTEM_PS_NUMBER, value); }
    QVector<int> requestExistence() { return requestSystemValues(0, SYSTEM_CURRENT_PS_EXISTENCE, 0); }
    QString requestModelName();
    // The firmware revision; 0 when the five characters are no decimal number.
    unsigned requestRevision();
    QVector<int> requestAreaSize(int category, int number, int memType);
    QString requestCurrentAreaName(bool *ok);
    // The size of every user area of the category; empty when a reply is missing, and also with
    // error 1 (Communication) when the instrument reports more areas than the model has.
    QList<unsigned> requestUserAreaSizes(int category);

private:
    sysex::IPREncoder ipr_;
    sysex::IPSEncoder ips_;
};

} // namespace kub::skpr::comm
