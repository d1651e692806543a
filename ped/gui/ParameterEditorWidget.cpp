/*
 * Runs one tab of the parameter edit page: it gives each editor a data set, stacks the pages and
 * keeps the data buttons in step with the item the tab holds. An editor goes through prepareEditor
 * first, which creates its container, and then its page goes through setupPages, which connects
 * that container's signals. pcCategory, pcMemType and pcArea together name the held item, and a
 * negative pcArea means that none is selected. Switching pages moves pcCategory and the name field
 * to the new page. The root may be null, and the tab then works without broadcasts or the root's
 * tab looks.
 */
#include <ped/gui/ParameterEditorWidget.h>

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorRootWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/file/FileUtil.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/OwnStyle.h>
#include <sk/source/gui/services/SheetLookStyle.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>
#include <ted/gui/framework/widgets/GroupBoxPaintCache.h>
#include "ui_ParameterEditorWidget.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QShortcut>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
using skpr::gui::MessageDialog;
using ted::gui::EditorWidgetBase;

namespace {

// The style hint lets Qt pick another typewriter-like font where the named family is not
// installed. The name field counts its width in letters M, which suits a font of equal letter
// widths.
QFont typewriterFont()
{
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

ParameterEditorWidget::ParameterEditorWidget(QWidget *parent)
    : QWidget(parent), form(std::make_unique<Ui::ParameterEditorWidget>())
{
    form->setupUi(this);
    reloadMenu = new QMenu(this);
    // The menu is filled each time it is about to open, so its entries carry the model name of
    // that moment.
    kub::checkedConnect(reloadMenu, SIGNAL(aboutToShow()), this, SLOT(setupReloadMenu()));
    form->reloadData->setMenu(reloadMenu);

    form->dataSelect->setText(currentDataLabel());
    skpr::gui::setOwnFusionStyle(form->dataSelect, this);
    form->dataSelect->setFont(typewriterFont());
    // The layout starts empty; showDataNameEdit() puts a page's name field into it and does
    // nothing without it.
    new QHBoxLayout(form->dataNameBaseWidget);
    kub::checkedConnect(form->pages, SIGNAL(currentChanged(int)), this, SLOT(onChangePage(int)));

    updateDataButtonsEnabled();
    form->exportToSource->hide();
    form->exportToPsFile->hide();
}

// Defined here because deleting the form needs the complete Ui type, which the generated header
// supplies.
ParameterEditorWidget::~ParameterEditorWidget() = default;

// Gives the editor a container of its own category and sets it up with that. The container is the
// editor's child and is deleted with it. Call this before setupPages(), which connects only the
// containers it finds.
void ParameterEditorWidget::prepareEditor(EditorWidgetBase *editor, int area)
{
    auto *container = new ted::data::PsDataContainer(editor->category(), editor);
    // The model's group-box sheet and the root's tab sheets, given to the editor's boxes and tab
    // widgets alone: as sheets on the editor they would style every control below it too. They
    // take them before the set-up, which keeps the sizes it measures, and again after it for what
    // it made.
    const auto applyLooks = [this, editor] {
        editor->setGroupBoxLook(skpr::gui::modelGroupBoxLook());
        if (rootWidget)
            rootWidget->applyTabLooks(editor);
    };
    applyLooks();
    editor->setPsDataContainerAndReload(container);
    container->number = area;
    container->skipKeys = editor->psDataKeys();
    editor->reloadListsRecursively();
    editor->setupEditor();
    // As a plain widget the editor sits inside its page and opens no window of its own.
    editor->setWindowFlags(Qt::Widget);
    applyLooks();
    ted::gui::GroupBoxPaintCache::installOn(editor);
    // Until now the container was busy, so the editor's set-up wrote nothing into it.
    container->endBusy();
    // On the parameter edit page it shows defaults until the tab reads the instrument's data into
    // it: a step made meanwhile puts back what the instrument held. A tab alone (no root) shows
    // the data its set is given.
    editor->setShowsUnreadData(rootWidget != nullptr);
    // A tab edits only data it read: its first change reads the data (a zone's tone, the stage setting).
    editor->setChangeGate([this, editor] { return readBeforeChange(editor); });
    // Connected last, so nothing the container announces during the set-up above is broadcast to
    // the other tabs.
    if (rootWidget)
        kub::checkedConnect(container, SIGNAL(changed(kub::ted::data::PsDataContainer*,QString)), rootWidget,
                            SLOT(broadcastPsDataChanged(kub::ted::data::PsDataContainer*,QString)));
}

// Adds the pages to the stack and ties their editors to the tab's error messages, undo buttons and
// edited mark. The two lists are matched by position.
void ParameterEditorWidget::setupPages(const QList<ParameterEditorPage *> &pages,
                                       const QList<PS::Category> &categories)
{
    for (ParameterEditorPage *page : pages) {
        // The first page put into an empty stack becomes the current one, which runs
        // onChangePage() at once. The page's category and name field must therefore be set before
        // this call.
        form->pages->addWidget(page);
        for (EditorWidgetBase *editor : page->editors) {
            // An editor without a layout has no size hint; it keeps no negative minimum.
            const QSize least = editor->minimumSizeHint().expandedTo(QSize(0, 0));
            // A hint of (-1, -1) has become (0, 0) here, and (300, -1) would become (300, 0).
            editor->setMinimumSize(least);
            editor->resize(least);
            kub::checkedConnect(editor, SIGNAL(communicationErrorOccured()), this, SLOT(showCommunicationError()));
            kub::checkedConnect(editor, SIGNAL(bulkDumpDisalbedErrorOccured()), this,
                                SLOT(showBulkDumpDisabledError()));
            kub::checkedConnect(editor, SIGNAL(undoBufferAppended()), this, SLOT(onUndoBufferItemAppended()));
            kub::checkedConnect(editor, SIGNAL(undoBufferChanged()), this, SLOT(setUndoRedoButtonEnabled()));
            // An editor without a container is still connected for errors and undo, but its
            // changes do not mark the tab as edited.
            if (ted::data::PsDataContainer *container = editor->psDataContainer()) {
                kub::checkedConnect(container, SIGNAL(changed()), this, SLOT(setParameterEditedFlag()));
            }
            kub::checkedConnect(this, SIGNAL(resetWidgetTabPosition()), editor, SLOT(resetWidgetTabPosition()));
        }
    }
    // Stops at the shorter list: with three pages and two categories, the third page is in the
    // stack but cannot be found by category.
    for (int i = 0; i < qMin(pages.size(), categories.size()); ++i)
        pagesByCategory.insert(categories.at(i), pages.at(i));
    setUndoRedoButtonEnabled();
    createShortcuts();
}

void ParameterEditorWidget::setupPage(ParameterEditorPage *page)
{
    setupPages({page}, {page->category});
}

// A page with a name field uses its trimmed text; otherwise the name is the model and the current
// time, joined by an underscore. With no model known, that name starts with the underscore.
QString ParameterEditorWidget::defaultFileName(const QString &extension) const
{
    const ParameterEditorPage *page = currentPage();
    QString name;
    if (page && page->dataNameEdit) {
        name = page->dataNameEdit->text().trimmed();
    } else {
        const QString model =
            skpr::data::currentKeyboardInfo ? skpr::data::currentKeyboardInfo->modelName().trimmed() : QString();
        name = model + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd-hhmmss"));
    }
    // The name is typed or comes from the instrument: it must neither choose the folder nor be
    // too long to save.
    return FitFileBaseName(skpr::file::ToSafeFileName(name), extension) + extension;
}

QWidget *ParameterEditorWidget::pageStack() const
{
    return form->pages;
}

// The shortcuts press the buttons instead of calling the commands, so a disabled button also
// blocks its keys. Just the tab's direct children are searched, so a shortcut inside an editor
// does not count, but one made directly on the tab earlier would keep this whole set from being
// created.
void ParameterEditorWidget::createShortcuts()
{
    // Once per tab: a second shortcut on the same keys would make both ambiguous.
    if (!findChildren<QShortcut *>(Qt::FindDirectChildrenOnly).isEmpty())
        return;
    const QList<QPair<const char *, QToolButton *>> shortcuts = {
        {"Ctrl+Z", form->undo},         {"Ctrl+Y", form->redo},       {"Ctrl+S", form->saveToFile},
        {"Ctrl+W", form->saveToMemory}, {"Ctrl+D", form->dataSelect}, {"Ctrl+O", form->loadFromFile},
        {"Ctrl+R", form->reset},        {"Ctrl+E", form->reloadData},
    };
    for (const auto &[keys, button] : shortcuts) {
        auto *shortcut = new QShortcut(QKeySequence(QLatin1String(keys)), this);
        // Several tabs in one window can hold the same keys, because Qt passes over a shortcut
        // whose parent widget is not visible.
        shortcut->setContext(Qt::WindowShortcut);
        kub::checkedConnect(shortcut, SIGNAL(activated()), button, SLOT(animateClick()));
    }
}

// The buttons that need a selected item. dataSelect is left out, since it must stay usable while
// nothing is selected.
QList<QToolButton *> ParameterEditorWidget::dataButtons() const
{
    return {form->loadFromFile, form->saveToFile, form->saveToMemory, form->reset};
}

// Must run after a change of pcArea or of a button's visibility, as both decide the result: area
// -1 disables all four buttons, while area 0 counts as selected. isHidden() tells whether the
// button itself was hidden; isVisible() would also be false while the whole tab is not showing.
void ParameterEditorWidget::updateDataButtonsEnabled()
{
    // An animated click of a hidden but enabled button still clicks it, so a shortcut would
    // reach a command the tab does not offer.
    for (QToolButton *button : dataButtons())
        button->setEnabled(pcArea >= 0 && !button->isHidden());
    form->dataSelect->setEnabled(!form->dataSelect->isHidden());
}

void ParameterEditorWidget::hideDataButtons()
{
    for (QToolButton *button : {form->dataSelect, form->saveToFile, form->saveToMemory, form->loadFromFile, form->reset})
        button->hide();
    updateDataButtonsEnabled();
}

// dataSelect and reset are not touched, so after hideDataButtons() they stay hidden.
void ParameterEditorWidget::showFileButtons()
{
    for (QToolButton *button : {form->loadFromFile, form->saveToFile, form->saveToMemory})
        button->show();
    updateDataButtonsEnabled();
}

// The button does not own the menu, which lives on as the tab's child.
void ParameterEditorWidget::removeReloadMenu()
{
    form->reloadData->setMenu(nullptr);
}

// Swaps the name field shown beside the buttons. A null edit changes nothing.
void ParameterEditorWidget::showDataNameEdit(QLineEdit *edit)
{
    QLayout *layout = form->dataNameBaseWidget->layout();
    if (!edit || !layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (auto *previous = qobject_cast<QLineEdit *>(item->widget()))
            previous->hide();
        // takeAt() hands the layout item over, so it is deleted here. The field it held is not
        // deleted, just hidden, and can be shown again when its page returns.
        delete item;
    }
    layout->addWidget(edit);
    layout->setContentsMargins(0, 0, 0, 0);
    edit->setFont(typewriterFont());
    edit->setMaxLength(12);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Measured after the font is set, since the width depends on it. Twelve characters fit with
    // two to spare for the frame and margins: an M of 8 pixels gives 112.
    edit->setFixedWidth(14 * QFontMetrics(edit->font()).horizontalAdvance(QLatin1Char('M')));
    edit->setToolTip(tr("Data Name"));
    edit->show();
}

// An emptied stack reports index -1, for which there is no page; the category and name field then
// stay as they were.
void ParameterEditorWidget::onChangePage(int index)
{
    auto *page = qobject_cast<ParameterEditorPage *>(form->pages->widget(index));
    if (!page)
        return;
    showDataNameEdit(page->dataNameEdit);
    pcCategory = page->category;
}

// click() has no effect on a disabled button, so nothing happens where updateDataButtonsEnabled()
// found dataSelect hidden.
void ParameterEditorWidget::clickDataSelectButton()
{
    form->dataSelect->click();
}

void ParameterEditorWidget::setDetachedWindowVisibles(bool visible)
{
    if (ParameterEditorPage *page = currentPage()) {
        for (EditorWidgetBase *editor : page->editors)
            editor->setDetachedWindowVisibles(visible);
    }
}

void ParameterEditorWidget::setupReloadMenu()
{
    const QString model = skpr::data::currentKeyboardInfo->modelName().trimmed();
    // Deletes the actions of the previous opening along with their connections, so entries do not
    // pile up.
    reloadMenu->clear();
    QAction *send = reloadMenu->addAction(tr("Send to ") + model);
    kub::checkedConnect(send, SIGNAL(triggered()), this, SLOT(reloadPcToKeyboard()));
    QAction *receive = reloadMenu->addAction(tr("Receive from ") + model);
    kub::checkedConnect(receive, SIGNAL(triggered()), this, SLOT(reloadKeyboardToPc()));
}

void ParameterEditorWidget::setWidgetVisiblesForDsp(bool visible)
{
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (QWidget *widget : {static_cast<QWidget *>(form->dataSelect), form->dataNameBaseWidget,
                            static_cast<QWidget *>(form->loadFromFile), static_cast<QWidget *>(form->saveToFile),
                            static_cast<QWidget *>(form->saveToMemory)})
        widget->setVisible(visible);
    updateDataButtonsEnabled();
}

void ParameterEditorWidget::showCommunicationError()
{
    MessageDialog::request(MessageDialog::CommunicationError);
}

void ParameterEditorWidget::showBulkDumpDisabledError()
{
    MessageDialog::request(MessageDialog::BulkDumpIsDisabled);
}

void ParameterEditorWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Covers what the base class drew. Child widgets paint after their parent, so they appear on
    // top of the fill.
    painter.fillRect(rect(), QColor(247, 247, 247));
}

// Keeps the last text and asks the model again when the category, memory type, area or model
// differs from the one it was made for. With an area selected, a model must be set.
QString ParameterEditorWidget::currentDataLabel() const
{
    if (pcArea < 0)
        return tr("Not Selected");
    const skpr::data::KeyboardInfo *model = skpr::data::currentKeyboardInfo;
    if (!lastAreaLabel || lastAreaLabel->category != pcCategory || lastAreaLabel->memType != pcMemType
        || lastAreaLabel->area != pcArea || lastAreaLabel->model != model)
        lastAreaLabel =
            AreaLabel{pcCategory, pcMemType, pcArea, model, model->dataNumberText(pcCategory, pcMemType, pcArea)};
    return lastAreaLabel->text;
}

// The check for a selected item matters: without it, asking for area -1 while nothing is selected
// could match.
bool ParameterEditorWidget::isPcCurrentArea(PS::Category category, PS::MemType memType, int area) const
{
    return pcArea >= 0 && category == pcCategory && memType == pcMemType && area == pcArea;
}

// Lists the sets whose data a read of the given item would replace with another item's. With area
// 5 held, asking for 5 in the same category and memory type gives an empty list, and asking for 6
// gives the page's sets. Nothing selected also gives an empty list. Sets are not checked for
// repeats, so one that belongs to both the page and the root's list appears twice.
QList<ted::data::PsDataContainer *> ParameterEditorWidget::setsReplacedBy(ParameterEditorPage *page,
                                                                          PS::Category category, PS::MemType memType,
                                                                          int area) const
{
    QList<ted::data::PsDataContainer *> sets;
    if (pcArea < 0 || isPcCurrentArea(category, memType, area))
        return sets;
    for (ted::gui::EditorWidgetBase *editor : page->editors)
        if (ted::data::PsDataContainer *set = editor->psDataContainer())
            sets << set;
    // Another stage setting is another item for every page that holds the stage setting's values.
    if (category == PS::Patch && rootWidget)
        sets << rootWidget->stageSettingSets();
    return sets;
}

// Null while the stack is empty or shows a widget of another type, so callers have to check it.
ParameterEditorPage *ParameterEditorWidget::currentPage() const
{
    return qobject_cast<ParameterEditorPage *>(form->pages->currentWidget());
}

} // namespace kub::ped::gui

#include "moc_ParameterEditorWidget.cpp"
