#include <ted/data/PsDataContainerImage.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsTemplate.h>

#include <QPointer>
#include <QScopeGuard>
#include <QSet>

#include <optional>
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

using KeyParts = QList<std::optional<PsDataKey>>;

// The pairs' keys taken apart, once for both passes; none for a key that names no parameter.
KeyParts keyParts(const PsDataContainer *container, const PsKeyValues &pairs)
{
    KeyParts parts;
    parts.reserve(pairs.size());
    for (const auto &[key, value] : pairs) {
        PsDataKey k;
        parts.append(container->splitKey(key, k) ? std::optional(k) : std::nullopt);
    }
    return parts;
}

// One pass of PsApplyValues over the pairs and their keys' parts; false when the container went
// away during the hook.
bool applyPass(PsDataContainer *container, const PsKeyValues &pairs, const KeyParts &parts, bool priorityPass)
{
    const int category = container->category();
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i % kPsApplyHookInterval == 0 && !callApplyHook(container))
            return false;
        const auto &[key, value] = pairs[i];
        const std::optional<PsDataKey> &k = parts[i];
        // A key that names no parameter writes nothing.
        if (!k || container->skipKeys.contains(key) || PsIsPriorityParameter(category, int(k->psId)) != priorityPass)
            continue;
        container->setValueString(container->itemString(category, k->psId, value, k->block, k->index), k->psId,
                                  k->block, k->index, true);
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
    // Cleared and filled again: one replacement, so a value that comes back the same is no change.
    const PsDataContainer::ReplaceScope replacing(container);
    container->clear(false);
    const PsKeyValues pairs = PsUnpackByteImage(container->category(), image);
    const KeyParts parts = keyParts(container, pairs);
    if (applyPass(container, pairs, parts, true))
        applyPass(container, pairs, parts, false);
}

void PsApplyValues(PsDataContainer *container, const PsKeyValues &pairs, bool priorityPass)
{
    if (!isApplyPaused(container))
        applyPass(container, pairs, keyParts(container, pairs), priorityPass);
}

} // namespace kub::ted::data
