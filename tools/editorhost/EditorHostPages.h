#pragma once

// The pages editorhost can show, by name. An issue that builds a page adds a line to the list in
// EditorHostPages.cpp; the first page is the default.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace kub::ted::gui {
class EditorWidgetBase;
}

struct EditorHostPage {
    QString name;
    QString description;
    std::function<kub::ted::gui::EditorWidgetBase *(QWidget *parent)> create;
};

const QList<EditorHostPage> &editorHostPages();
// Null when no page has the name.
const EditorHostPage *findEditorHostPage(const QString &name);
