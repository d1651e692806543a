#pragma once

// The editor forms editorhost can open, by name, each in a temporary data folder of sample set
// and list files. A category's form joins with a line in EditorHostForms.cpp.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace kub::ted::gui {
class EditorFormBase;
}

struct EditorHostForm {
    QString name;
    QString description;
    std::function<kub::ted::gui::EditorFormBase *(QWidget *parent)> create;
};

const QList<EditorHostForm> &editorHostForms();
// Null when no form has the name.
const EditorHostForm *findEditorHostForm(const QString &name);

// Creates the form's data folder under folder (list files of a few named sets, the sets), opens
// the form as a host does (initialize, then endContainerBusy) and marks two entries as edited,
// the second through a linked selection. A category without Preset areas (System) opens on its
// Work list of one set, unmarked.
kub::ted::gui::EditorFormBase *openEditorHostForm(const EditorHostForm &form, const QString &folder);
