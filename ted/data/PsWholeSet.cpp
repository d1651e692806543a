/*
 * Moves whole parameter sets between a PsDataContainer and the instrument, and checks them, mostly
 * by walking the category's template keys. The container splits each key into parameter id, index
 * and block, and the shared communicator carries the requests and writes. Bulk sending skips the
 * keys and hands over complete byte images instead. Where a result depends on several replies, the
 * replies are gathered first and one failure discards them all.
 */
#include <ted/data/PsWholeSet.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/data/PsTemplate.h>

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/ps/PsParameterNames.h>

#include <QDebug>

#include <optional>

namespace kub::ted::data {

namespace CommandErrorCode = skpr::comm::CommandErrorCode;
using enum skpr::sysex::PsParam::System::Id;

namespace {

int toneParameter(const char *name)
{
    return skpr::sysex::PsGetParameterId(PS::Tone, QLatin1String(name));
}

// One System parameter write, as the selection registers of the instrument take them.
void writeSystem(int parameterId, int value, int index = 0)
{
    keyboardCommunicatorTed()->sendParameterValue(PS::System, parameterId, value, index, 0, {}, PS::Work);
}

// The image of each item, or none at all when one of them is empty.
std::optional<QList<comm::TransferItem>> transferItems(const QList<PsBulkSendItem> &items)
{
    QList<comm::TransferItem> records;
    for (const PsBulkSendItem &item : items) {
        const QByteArray image = PsToByteImage(item.container);
        // Images are all built before anything is sent, so one empty image drops the whole batch,
        // the items before it included.
        if (image.isEmpty())
            return std::nullopt;
        records.append({item.container->category(), item.memType, item.number, image});
    }
    return records;
}

} // namespace

void PsSendParameters(PsDataContainer *container, const QStringList &keys, bool priorityPass)
{
    for (const QString &key : keys) {
        // Comparing with priorityPass puts each key in exactly one of the two passes; within a
        // pass the order of keys stays.
        if (PsIsPriorityParameter(container->category(), int(container->parameterIdOfKey(key))) == priorityPass)
            container->sendValueStringByKey(key, container->valueStringByKey(key));
    }
}

void PsSendAllParameters(PsDataContainer *container)
{
    const QStringList keys = PsGetTemplateKeys(container->category());
    PsSendParameters(container, keys, true);
    PsSendParameters(container, keys, false);
}

T PsReceiveAllParameters(PsDataContainer *container, int memType, int number)
{
    // Everything is read first and stored only when every key answered, so that a failed
    // receive leaves the container as it was instead of half old, half new.
    struct Received {
        PsDataKey key;
        int value;
    };
    QList<Received> values;
    for (const QString &key : PsGetTemplateKeys(container->category())) {
        PsDataKey k;
        // A key that doesn't split is passed over and doesn't fail the receive.
        if (!container->splitKey(key, k))
            continue; // nothing to ask for
        bool ok = false;
        const int value = keyboardCommunicatorTed()->requestParameterValue(
            container->category(), quint16(k.psId), quint16(k.index), quint16(number), k.block, PS::MemType(memType), &ok);
        if (!ok)
            return CommandErrorCode::Communication;
        values.append({k, value});
    }
    // The first write to the container; each failure above has already returned by now.
    for (const Received &r : std::as_const(values))
        container->setValue(uint(r.value), r.key.psId, r.key.block, r.key.index, false);
    return CommandErrorCode::None;
}

T PsSendByBulkDump(PsDataContainer *container, int memType, int number)
{
    return PsSendAllByBulkDump({{container, memType, number}}, {});
}

T PsSendAllByBulkDump(const QList<PsBulkSendItem> &items, const QHash<int, QVariant> &options)
{
    // An empty item list is not a failure: it gives an empty record list, which still goes to
    // sendBulkData. Only an empty image ends the call here.
    const std::optional<QList<comm::TransferItem>> records = transferItems(items);
    if (!records)
        return CommandErrorCode::Communication;
    return keyboardCommunicatorTed()->sendBulkData(*records, options);
}

QStringList PsQueryBitPlacement(int category, bool *ok)
{
    PsDataContainer keys(category); // parses the keys only
    QStringList lines;
    for (const QString &key : PsGetTemplateKeys(category)) {
        PsDataKey k;
        keys.splitKey(key, k);
        // These registers choose the element the two requests below ask about, so they must be
        // written first, and again for each key. Each block number goes to the register index
        // equal to its position in the block.
        writeSystem(SYSTEM_PS_CATEGORY, category);
        writeSystem(SYSTEM_PS_ID, int(k.psId));
        writeSystem(SYSTEM_PS_INDEX, int(k.index));
        for (int i = 0; i < k.block.size(); ++i)
            writeSystem(SYSTEM_PS_BLOCK, k.block[i], i);
        // Queued behind the writes above, so the instrument answers for the element just chosen.
        bool firstOk = false;
        bool lastOk = false;
        const int first = keyboardCommunicatorTed()->requestParameterValue(
            PS::System, SYSTEM_PARAMETER_BIT_PLACEMENT, 0, 0, {}, PS::Work, &firstOk);
        // Index 0 gives the first bit and index 1 the last. The second request is made only after
        // the first was answered; otherwise lastOk stays false, so the one check below covers
        // both.
        const int last = firstOk ? keyboardCommunicatorTed()->requestParameterValue(
                                       PS::System, SYSTEM_PARAMETER_BIT_PLACEMENT, 1, 0, {}, PS::Work, &lastOk)
                                 : 0;
        if (!lastOk) {
            if (ok)
                *ok = false;
            return {};
        }
        // Replies of 0 and 6 give the line "<key>,0,6". The cast prints the reply as unsigned, so
        // a set top bit yields a large number and no minus sign.
        lines << key + u',' + QString::number(quint32(first)) + u',' + QString::number(quint32(last));
    }
    // A category without template keys also ends here, so an empty result with ok true means there
    // was nothing to ask.
    if (ok)
        *ok = true;
    return lines;
}

QList<QPair<QString, QString>> PsFindInvalidItemValues(PsDataContainer *container)
{
    QList<QPair<QString, QString>> invalid;
    PsItemStringTable &table = PsItemStringTable::instance();
    for (const QString &key : PsGetTemplateKeys(container->category())) {
        PsDataKey k;
        if (!container->containsKey(key) || !container->splitKey(key, k))
            continue;
        // The items can depend on the element and on other values in the container, so they are
        // recomputed for each key before being read.
        table.updateDelegate(container->category(), int(k.psId), container, k.block, k.index);
        const QStringList items = table.items(container->category(), int(k.psId));
        const QString text = container->valueStringByKey(key);
        // A parameter without items is never reported. The match is exact, case included: with
        // items "Off" and "On", a stored "on" is reported.
        if (!items.isEmpty() && !items.contains(text))
            invalid.append({key, text});
    }
    return invalid;
}

int PsGetWorkToneTimbreType(int number)
{
    bool ok = false;
    const int value = keyboardCommunicatorTed()->requestParameterValue(
        PS::Tone, toneParameter("TONE_TONE_KEYON_TIMBRE_TYPE"), 0, number, {}, PS::Work, &ok);
    // The flag decides, not the value, so a timbre type of 0 is returned as a valid answer.
    return ok ? value : -1;
}

bool PsRefreshWorkTonePortamento(int number)
{
    const int portamento = toneParameter("TONE_TONE_ADDITIONAL_PORTAMENTO_ONOFF");
    comm::KeyboardCommunicatorTed *communicator = keyboardCommunicatorTed();
    bool ok = false;
    // Read before the reset, so the value written back is the one in force beforehand. When the
    // read fails, the function returns with neither the reset nor the write sent.
    const int value = communicator->requestParameterValue(PS::Tone, portamento, 0, number, {}, PS::Work, &ok);
    if (!ok)
        return false;
    communicator->sendResetAllControllers(number);
    communicator->sendParameterValue(PS::Tone, portamento, value, 0, number, {}, PS::Work);
    return true;
}

void debugPrintKeyValue(const QString &key, const QString &value)
{
    qDebug() << QList<QPair<QString, QString>>{{key, value}};
}

} // namespace kub::ted::data
