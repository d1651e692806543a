#include "PsDataContainerImage.h"

#include "PsDataContainer.h"
#include "PsTemplate.h"

namespace kub::ted::data {

QByteArray PsToByteImage(PsDataContainer *container)
{
    QHash<QString, quint32> values;
    for (const QString &key : PsGetTemplateKeys(container->category())) {
        uint psId = 0;
        BlockNumber block;
        uint index = 0;
        if (!container->parseKey(key, psId, block, index))
            continue;
        values.insert(key, container->valueFromString(container->valueStringByKey(key), psId, block, index));
    }
    return PsPackByteImage(container->category(), values);
}

void PsApplyByteImage(PsDataContainer *container, const QByteArray &image)
{
    --container->sendLevel;
    container->clear(false);
    const PsKeyValues pairs = PsUnpackByteImage(container->category(), image);
    PsApplyValues(container, pairs, true);
    PsApplyValues(container, pairs, false);
    ++container->sendLevel;
}

void PsApplyValues(PsDataContainer *container, const PsKeyValues &pairs, bool priorityPass)
{
    const int category = container->category();
    for (const auto &[key, value] : pairs) {
        if (container->skipKeys.contains(key))
            continue;
        const uint psId = container->parameterIdOfKey(key);
        if (PsIsPriorityParameter(category, int(psId)) != priorityPass)
            continue;
        container->setValueStringByKey(key, container->itemStringByKey(category, key, value));
    }
}

} // namespace kub::ted::data
