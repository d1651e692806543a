#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace kub::ped::gui {
class ParameterEditorRootWidget;
class ParameterEditorWidget;
} // namespace kub::ped::gui

namespace kub::ted::gui {

// The parameter edit page as the program builds it, read from the instrument, with buttons above
// it for the commands its tabs have but never show: the C-source and parameter-set text exports
// and receive-all, each on the tab shown. EDITORHOST_EXPORTS=<tab object name> (tabTone1, ...)
// shows that tab first; EDITORHOST_TOGGLE=exportToSourceButton, exportToPsFileButton or
// receiveAllButton runs that command once.
class ExportsHostPage : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ExportsHostPage(QWidget *parent = nullptr);

    int category() const override;
    void setupEditor() override;

private slots:
    void exportToSource();
    void exportToPsFile();
    void receiveAll();

private:
    ped::gui::ParameterEditorWidget *shownTab() const;

    ped::gui::ParameterEditorRootWidget *root = nullptr;
};

} // namespace kub::ted::gui
