/*
 * Stores key and text pairs of a container under a copy key and writes them back, either to the
 * same keys or to those of another block. Both pastes read the old text before each write, so
 * their answer holds what an undo needs.
 */
#include <ted/gui/framework/undo/EditorClipboard.h>

#include <ted/data/PsDataContainer.h>

#include <QRegularExpression>

namespace kub::ted::gui {

using data::PsDataContainer;

void EditorClipboard::copy(PsDataContainer *container, const QString &regExp, const QString &copyKey)
{
    store(copyKey, container->select(regExp));
}

QList<PastedValue> EditorClipboard::paste(PsDataContainer *container, const QString &copyKey)
{
    QList<PastedValue> pasted;
    for (const auto &[key, text] : items(copyKey)) {
        const QString old = container->valueStringByKey(key);
        container->setValueStringByKey(key, text);
        pasted << PastedValue{key, old, text};
    }
    return pasted;
}

void EditorClipboard::copyBlock(PsDataContainer *container, const skpr::sysex::BlockNumber &block,
                                const QString &namePattern, const QString &copyKey)
{
    copy(container, blockPattern(block, namePattern), copyKey);
}

QList<PastedValue> EditorClipboard::pasteBlock(PsDataContainer *container, const skpr::sysex::BlockNumber &block,
                                               const QString &copyKey, const QSet<QString> &left)
{
    QList<PastedValue> pasted;
    for (const auto &[key, text] : items(copyKey)) {
        const QString target = keyInBlock(key, block);
        // Compared after the block numbers were replaced, so the set must hold keys of the target
        // block.
        if (left.contains(target))
            continue;
        const QString old = container->valueStringByKey(target);
        container->setValueStringByKey(target, text);
        pasted << PastedValue{target, old, text};
    }
    return pasted;
}

QString EditorClipboard::blockPattern(const skpr::sysex::BlockNumber &block, const QString &namePattern)
{
    // The bar is escaped because a plain one would mean "or" and match keys of other blocks.
    return QStringLiteral("^%1\\|%2").arg(PsDataContainer::blockString(block), namePattern);
}

QString EditorClipboard::keyInBlock(const QString &key, const skpr::sysex::BlockNumber &block)
{
    // Replaces the numbers but keeps the bar: for a block string of 0:5, "0:3|Level" becomes
    // "|Level" and then "0:5|Level".
    static const QRegularExpression blockPart(QStringLiteral("^[0-9:]+\\|"));
    QString rest = key;
    rest.replace(blockPart, QStringLiteral("|"));
    return PsDataContainer::blockString(block) + rest;
}

} // namespace kub::ted::gui
