#pragma once

// A context action that carries the part it acts on, so that one slot of the page serves the
// actions of all its parts ("Default").

#include <QAction>

namespace kub::ted::gui {

class EditorPartsMixin;

class ActionWithEditorParts : public QAction
{
    Q_OBJECT

public:
    // Parented to the part's widget.
    explicit ActionWithEditorParts(EditorPartsMixin *part);

    EditorPartsMixin *part() const { return part_; }

private:
    EditorPartsMixin *part_;
};

} // namespace kub::ted::gui
