// The members of EditorWidgetBase that copy and paste. Every editor of a tree works on the
// clipboard of its clipboard root, so a unit pastes what a sibling copied.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/gui/framework/page/CopyAndPasteUndoBufferItem.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/undo/ChangeAction.h>
#include <ted/gui/framework/undo/UserAction.h>

#include <ted/data/PsDataContainer.h>

#include <QAction>
#include <QCoreApplication>

namespace kub::ted::gui {

namespace {

// The slots take no arguments, so an action carries them as dynamic properties:
// addCopyAndPasteActions sets them, and copyData and pasteData read them back from sender().
constexpr char kCopyKeyProperty[] = "CopyDataKey";
constexpr char kRegExpProperty[] = "RegExpText";

} // namespace

QAction *EditorWidgetBase::addContextAction(const QString &, const char *, QWidget *)
{
    static QAction *const action = new QAction(QCoreApplication::instance());
    return action;
}

void EditorWidgetBase::addCopyAndPasteActions(QWidget *target, const QString &title, const QString &regExp)
{
    QAction *copy = addContextAction(QStringLiteral("Copy ") + title, SLOT(copyData()), target);
    copy->setProperty(kCopyKeyProperty, title);
    copy->setProperty(kRegExpProperty, regExp);
    // The title doubles as the clipboard key, so both actions must carry the same one. Paste needs
    // no pattern, since it takes whatever is stored under that key.
    QAction *paste = addContextAction(QStringLiteral("Paste ") + title, SLOT(pasteData()), target);
    paste->setProperty(kCopyKeyProperty, title);
}

void EditorWidgetBase::copyData()
{
    auto *action = qobject_cast<QAction *>(sender());
    // What the instrument plays, read first where the page shows none read, as for a block.
    const ChangeAction copy;
    // Without an action as sender, as in a direct call, there is no key to copy under, and the
    // gate is not even asked.
    if (!action || passChangeGate() == BeforeChange::Refused)
        return;
    clipboard().copy(psDataContainer(), action->property(kRegExpProperty).toString(),
                     action->property(kCopyKeyProperty).toString());
}

void EditorWidgetBase::pasteData()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        pasteByKey(action->property(kCopyKeyProperty).toString());
}

void EditorWidgetBase::pasteByKey(const QString &copyKey)
{
    const ChangeAction change;
    if (!mayChangePage())
        return;
    // Opened only once the page may change, so a refused paste starts no user action.
    const UserAction user(undoBuffer());
    QStringList keys;
    for (const auto &item : clipboard().items(copyKey))
        keys << item.first;
    // Must come before the paste, while the container does not yet have the pasted values.
    takeHeldKeys(keys);
    const QList<PastedValue> pasted = heldPastedValues(clipboard().paste(psDataContainer(), copyKey));
    appendUndoBufferItem(CopyAndPasteUndoBufferItem(this, pasted));
    // The paste wrote to the container, not to the parts, so they are reloaded from it.
    reloadAllParts();
}

// False means only that the gate refused; the result is true even if the pattern matched nothing.
bool EditorWidgetBase::copyBlockData(const BlockNumber &block, const QString &namePattern, const QString &copyKey)
{
    const ChangeAction copy;
    if (passChangeGate() == BeforeChange::Refused)
        return false;
    clipboard().copyBlock(psDataContainer(), block, namePattern, copyKey);
    return true;
}

void EditorWidgetBase::takeHeldBlockKeys(const BlockNumber &block, const QString &copyKey)
{
    QStringList keys;
    // Stored keys name the block copied from, so each is turned into its counterpart in the target
    // block.
    for (const auto &item : clipboard().items(copyKey))
        keys << EditorClipboard::keyInBlock(item.first, block);
    takeHeldKeys(keys);
}

// Unlike pasteByKey, this neither records an undo entry nor reloads the parts; the caller gets the
// pasted values for that. A refused paste returns an empty list.
QList<PastedValue> EditorWidgetBase::pasteBlockData(const BlockNumber &block, const QString &copyKey)
{
    const ChangeAction change;
    if (!mayChangePage())
        return {};
    const UserAction user(undoBuffer());
    takeHeldBlockKeys(block, copyKey);
    return heldPastedValues(
        clipboard().pasteBlock(psDataContainer(), block, copyKey, recallingOnlyKeys(block, copyKey)));
}

// Collects the target keys whose clipboard text at least one part would only recall, for
// pasteBlock to treat apart.
QSet<QString> EditorWidgetBase::recallingOnlyKeys(const BlockNumber &block, const QString &copyKey)
{
    QSet<QString> keys;
    data::PsDataContainer *set = psDataContainer();
    for (const auto &[key, text] : clipboard().items(copyKey)) {
        const QString target = EditorClipboard::keyInBlock(key, block);
        data::PsDataKey parsed;
        if (!set->splitKey(target, parsed))
            continue;
        // The lookup goes by psId alone, so the full key is compared too: a part with the same
        // psId but another key does not count.
        for (EditorPartsMixin *part : partsOfPsId(parsed.psId))
            if (part->psDataKey(set) == target && recallsOnly(part, text))
                keys.insert(target);
    }
    return keys;
}

} // namespace kub::ted::gui
