#pragma once

// One tab of the parameter edit page: a tool bar of data commands above a stack of pages, each
// page holding the editor of one data category. This is the frame: how editors and pages are
// attached, the keyboard shortcuts, the data-name area and page switching. The tab edits one data
// item at a time (its PC current area); area -1 means nothing is selected.

#include <sk/source/ps/PsCatalog.h>

#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>

class QLineEdit;
class QMenu;
class QToolButton;

namespace Ui {
class ParameterEditorWidget;
}

namespace kub::ted::gui {
class EditorWidgetBase;
}

namespace kub::ped::gui {

class ParameterEditorPage;
class ParameterEditorRootWidget;

class ParameterEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterEditorWidget(QWidget *parent = nullptr);
    ~ParameterEditorWidget() override;

    // Gives the editor a parameter-set container of its own (a child of the editor) for the
    // area number and builds the editor.
    void prepareEditor(ted::gui::EditorWidgetBase *editor, int area = 0);
    // Adds the pages to the stack (the first becomes current), wires each editor to the tab and
    // creates the shortcuts. categories has one entry per page.
    void setupPages(const QList<ParameterEditorPage *> &pages, const QList<skpr::sysex::PS::Category> &categories);
    void setupPage(ParameterEditorPage *page);
    // Shows the line edit in the data-name area in place of the one there; null changes nothing.
    void showDataNameEdit(QLineEdit *edit);
    // The file, store and reset buttons are enabled while an area is selected; a hidden data
    // button is never enabled, so that its shortcut cannot click it.
    void updateDataButtonsEnabled();
    // The Mixer and System Setting tabs: no data selection, files, store or reset.
    void hideDataButtons();
    void showFileButtons();
    // "reloadData" becomes a plain button; the menu stays a child of the tab.
    void removeReloadMenu();

    void setRootWidget(ParameterEditorRootWidget *root) { rootWidget = root; }

signals:
    void keyboardCurrentAreaChanged(kub::skpr::sysex::PS::Category category, kub::skpr::sysex::PS::MemType memType,
                                    int uiArea);
    void pcCurrentAreaChanged(kub::skpr::sysex::PS::Category category, kub::skpr::sysex::PS::MemType memType,
                              int area);
    void resetWidgetTabPosition();

public slots:
    void clickDataSelectButton();
    // Asks the editors of the shown page only.
    void setDetachedWindowVisibles(bool visible);
    void onChangePage(int index);
    void setupReloadMenu();
    void setWidgetVisiblesForDsp(bool visible);
    void showCommunicationError();
    void showBulkDumpDisabledError();

protected:
    void paintEvent(QPaintEvent *event) override;

    // "Not Selected" while no area is selected, else the area's number label.
    QString currentDataLabel() const;
    // The page the stack shows; null when it shows something else.
    ParameterEditorPage *currentPage() const;

    // The PC current area, set by the data selection.
    skpr::sysex::PS::Category pcCategory = skpr::sysex::PS::NoCategory;
    skpr::sysex::PS::MemType pcMemType = skpr::sysex::PS::Preset;
    int pcArea = -1;
    ParameterEditorRootWidget *rootWidget = nullptr;
    int zoneIndex = 0;
    QHash<skpr::sysex::PS::Category, ParameterEditorPage *> pagesByCategory;

private:
    QList<QToolButton *> dataButtons() const;
    void createShortcuts();

    std::unique_ptr<Ui::ParameterEditorWidget> form;
    QMenu *reloadMenu;
};

} // namespace kub::ped::gui
