#pragma once

// The copied values of a page tree, kept by its clipboard root: (data key, value text) lists
// under copy keys chosen by the pages (a copy group's title, a unit's block copy name). Not the
// system clipboard; it lives as long as the root page.

#include <sk/source/ps/PsCatalog.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

// One pasted value: its data key, the text it replaced and the text written.
struct PastedValue {
    QString key;
    QString oldText;
    QString newText;
};

class EditorClipboard {
public:
    using Items = QList<QPair<QString, QString>>;

    // A copy replaces what was stored under its key.
    void store(const QString &copyKey, const Items &items) { items_[copyKey] = items; }
    // A key never stored answers an empty list, which stays stored under it.
    Items items(const QString &copyKey) { return items_[copyKey]; }

    // Every stored key of the container in which regExp matches anywhere.
    void copy(data::PsDataContainer *container, const QString &regExp, const QString &copyKey);
    // Writes the items back under their own keys (stored and sent); answers what changed.
    QList<PastedValue> paste(data::PsDataContainer *container, const QString &copyKey);

    // The items of one block whose parameter name begins with a match of namePattern.
    void copyBlock(data::PsDataContainer *container, const skpr::sysex::BlockNumber &block,
                   const QString &namePattern, const QString &copyKey);
    // Writes the items into another block: the keys' block numbers are replaced; the keys left
    // (in the block) are not written. Answers what was written, with the texts before, for an
    // undo entry.
    QList<PastedValue> pasteBlock(data::PsDataContainer *container, const skpr::sysex::BlockNumber &block,
                                  const QString &copyKey, const QSet<QString> &left = {});

    // "^<blocks>\|<namePattern>"
    static QString blockPattern(const skpr::sysex::BlockNumber &block, const QString &namePattern);
    // The key with its block numbers replaced by block's.
    static QString keyInBlock(const QString &key, const skpr::sysex::BlockNumber &block);

private:
    QHash<QString, Items> items_;
};

} // namespace kub::ted::gui
