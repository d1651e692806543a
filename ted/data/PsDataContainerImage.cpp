#include <ted/data/PsDataContainerImage.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsTemplate.h>

#include <QPointer>
#include <QScopeGuard>
#include <QSet>

#include <utility>

namespace kub::ted::data {

namespace {

PsApplyHook &applyHook()
{
    static PsApplyHook hook;
    return hook;
}

// The containers whose apply is waiting for the hook to return.
QSet<const PsDataContainer *> &pausedApplies()
{
    static QSet<const PsDataContainer *> containers;
    return containers;
}

bool isApplyPaused(const PsDataContainer *container)
{
    return pausedApplies().contains(container);
}

// Runs the hook with the container busy, unless a hook is running already. False when the
// events the hook processed destroyed the container.
bool callApplyHook(PsDataContainer *container)
{
    static bool running = false;
    const PsApplyHook hook = applyHook(); // a copy: the hook may replace itself
    if (!hook || running)
        return true;
    const QPointer<PsDataContainer> alive(container);
    running = true;
    pausedApplies().insert(container);
    container->beginBusy();
    const bool writeThrough = std::exchange(container->writeThrough, false); // busy must hold
    const auto resume = qScopeGuard([&] {
        pausedApplies().remove(container);
        if (alive) {
            container->writeThrough = writeThrough;
            container->endBusy();
        }
        running = false;
    });
    hook();
    return !alive.isNull();
}

// One pass of PsApplyValues; false when the container went away during the hook.
bool applyPass(PsDataContainer *container, const PsKeyValues &pairs, bool priorityPass)
{
    const int category = container->category();
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i % kPsApplyHookInterval == 0 && !callApplyHook(container))
            return false;
        const auto &[key, value] = pairs[i];
        if (container->skipKeys.contains(key))
            continue;
        const uint psId = container->parameterIdOfKey(key);
        if (PsIsPriorityParameter(category, int(psId)) != priorityPass)
            continue;
        container->setValueStringByKey(key, container->itemStringByKey(category, key, value));
    }
    return true;
}

} // namespace

void PsSetApplyHook(PsApplyHook hook)
{
    applyHook() = std::move(hook);
}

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
    if (isApplyPaused(container))
        return;
    const PsDataContainer::SendLevelScope quiet(container);
    container->clear(false);
    const PsKeyValues pairs = PsUnpackByteImage(container->category(), image);
    if (applyPass(container, pairs, true))
        applyPass(container, pairs, false);
}

void PsApplyValues(PsDataContainer *container, const PsKeyValues &pairs, bool priorityPass)
{
    if (!isApplyPaused(container))
        applyPass(container, pairs, priorityPass);
}

} // namespace kub::ted::data
