#pragma once

// Whole parameter sets to and from the instrument: value by value in template order (priority
// parameters first when sending), as bulk dumps of their byte images, the instrument's own bit
// placement of every element, and two reads and writes of the Work tones. GUI thread only; the
// reads wait for the instrument.

#include <sk/source/base/CommandErrorCode.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

namespace kub::ted::data {

class PsDataContainer;

// One container and the instrument area its image is sent to.
struct PsBulkSendItem {
    PsDataContainer *container = nullptr;
    int memType = 0;
    int number = 0;
};

using skpr::comm::CommandErrorCode::T;

// Sends the values of the keys that are (priorityPass) or are not priority parameters, each as
// its stored text or else its default; nothing waits for the instrument.
void PsSendParameters(PsDataContainer *container, const QStringList &keys, bool priorityPass);
void PsSendAllParameters(PsDataContainer *container);
// Reads every element of the set into the container without sending, its skip set included (the
// container's own reads never consult it; a page that holds part of a set reads into a set of its
// own and takes its part). It stops at the first read the instrument does not answer and returns 1
// (communication), so that a silent instrument holds the window for one reply time-out, not one
// for each of thousands of keys; the container then keeps every value it had.
T PsReceiveAllParameters(PsDataContainer *container, int memType, int number);

// 1 (communication) for a container whose image comes out empty; nothing is sent then.
T PsSendByBulkDump(PsDataContainer *container, int memType, int number);
T PsSendAllByBulkDump(const QList<PsBulkSendItem> &items, const QHash<int, QVariant> &options);

// One line "key,first bit,last bit" per template key, as the instrument places it. Stops at the
// first unanswered read and returns no lines then (ok false): a partial placement is no placement.
QStringList PsQueryBitPlacement(int category, bool *ok = nullptr);

// (key, text) of the stored values of enumerated parameters that are none of their item names.
QList<QPair<QString, QString>> PsFindInvalidItemValues(PsDataContainer *container);

// The Work tone's timbre type; -1 when the instrument does not answer.
int PsGetWorkToneTimbreType(int number);
// Reads the Work tone's portamento switch, resets the controllers of its channel and writes the
// switch back, so that the instrument applies it again; false when it could not be read.
bool PsRefreshWorkTonePortamento(int number);

void debugPrintKeyValue(const QString &key, const QString &value);

} // namespace kub::ted::data
