#pragma once

// Keeps the undo of a change whole when the page spreads it over keys the changed part is not
// bound to (every key of a resonator, every block of a row): the keys' texts before the first
// write are noted and, once the part has settled, recorded as one paste entry beside the part's
// own entry. A dragged part writes at every step; the texts from before its first step are kept
// until the drag ends. GUI thread only.

#include <QHash>
#include <QList>
#include <QString>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class EditorPartsMixin;
class EditorWidgetBase;

class SpreadUndoRecorder
{
public:
    // Notes the key's stored text unless it was noted since the last record.
    void noteBefore(data::PsDataContainer *container, const QString &key);
    // With the part settled, records into the page's history the noted keys whose text changed,
    // then forgets them; while the part is held, nothing.
    void recordIfSettled(EditorWidgetBase *page, const EditorPartsMixin *part);

private:
    QList<QString> keys_;
    QHash<QString, QString> before_;
};

} // namespace kub::ted::gui
