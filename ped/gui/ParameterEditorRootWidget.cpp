#include <ped/gui/ParameterEditorRootWidget.h>

#include <ped/gui/ParameterEditorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/DetachableTabWidget.h>
#include <ted/gui/framework/undo/UndoBuffer.h>
#include "ui_ParameterEditorRootWidget.h"

#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kub::ped::gui {

namespace {

// What a tab shows until its page builder puts its editors there.
void showUnavailable(ParameterEditorWidget *tab, const QString &title, const QString &offer)
{
    auto *page = new QWidget;
    auto *heading = new QLabel(title, page);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(offer, page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch(1);
    tab->findChild<QStackedWidget *>(QStringLiteral("pages"))->addWidget(page);
    tab->removeReloadMenu();
}

} // namespace

ParameterEditorRootWidget::ParameterEditorRootWidget(QWidget *parent)
    : QWidget(parent), form(std::make_unique<Ui::ParameterEditorRootWidget>())
{
    form->setupUi(this);
    allTabs = {form->tabPatch, form->tabTone1, form->tabTone2, form->tabTone3,
               form->tabTone4, form->tabMixer, form->tabSpec};
    toneTabs = {form->tabTone1, form->tabTone2, form->tabTone3, form->tabTone4};
    for (ParameterEditorWidget *tab : allTabs) {
        kub::checkedConnect(tab,
                            SIGNAL(keyboardCurrentAreaChanged(kub::skpr::sysex::PS::Category,
                                                              kub::skpr::sysex::PS::MemType, int)),
                            this,
                            SLOT(propagateKeyboardCurrentAreaChanging(kub::skpr::sysex::PS::Category,
                                                                      kub::skpr::sysex::PS::MemType, int)));
        tab->setRootWidget(this);
    }
    // The main window relays every connection after its first one; the Stage Setting tab then
    // reads the instrument again, and the tone tabs follow its zones.
    kub::checkedConnect(this, SIGNAL(midiDeviceConnectionSucceeded()), form->tabPatch, SLOT(reloadAfterConnection()));
}

ParameterEditorRootWidget::~ParameterEditorRootWidget() = default;

skpr::gui::DetachableTabWidget *ParameterEditorRootWidget::tabWidget() const
{
    return form->tabWidget;
}

void ParameterEditorRootWidget::initializeEditors()
{
    // Filling the editors with their first data is nothing the user could undo.
    ted::gui::UndoBuffer::suspendAll();
    const auto resumeUndo = qScopeGuard([] { ted::gui::UndoBuffer::resumeAll(); });

    emit signalInitializeProgress(0.0);
    buildSettingPage();
    emit signalInitializeProgress(0.1);
    buildPatchPage();
    emit signalInitializeProgress(0.3);
    for (int i = 0; i < toneTabs.size(); ++i) {
        emit signalInitializeProgress(0.15 * i + 0.3);
        buildTonePages(toneTabs.at(i), uint(i));
    }
    emit signalInitializeProgress(0.9);
    buildMixerPage();
    emit signalInitializeProgress(1.0);
    initialized = true;

    for (int i = 0; i < form->tabWidget->count(); ++i)
        form->tabWidget->setDetachedWindowTitle(form->tabWidget->tabContainer(i),
                                                form->tabWidget->tabText(i) + QStringLiteral("Tab"));
}

void ParameterEditorRootWidget::buildSettingPage()
{
    showUnavailable(form->tabSpec, tr("System Setting"),
                    tr("Editing the instrument's system settings is not available yet."));
    form->tabSpec->hideDataButtons();
}

void ParameterEditorRootWidget::buildPatchPage()
{
    showUnavailable(form->tabPatch, tr("Stage Setting"),
                    tr("Editing the stage setting's zones, effects and controllers is not available yet."));
}

void ParameterEditorRootWidget::buildMixerPage()
{
    showUnavailable(form->tabMixer, tr("Mixer"), tr("Mixing the four zones is not available yet."));
    form->tabMixer->hideDataButtons();
}

void ParameterEditorRootWidget::buildTonePages(ParameterEditorWidget *tab, uint zone)
{
    showUnavailable(tab, tr("Tone of Zone %1").arg(zone + 1), tr("Editing the tone of this zone is not available yet."));
}

void ParameterEditorRootWidget::setEditorTab(uint num)
{
    if (num < uint(form->tabWidget->count()))
        form->tabWidget->setCurrentIndex(int(num));
}

void ParameterEditorRootWidget::setEditorTabNext()
{
    setEditorTab(uint(form->tabWidget->currentIndex() + 1));
}

void ParameterEditorRootWidget::setEditorTabPrev()
{
    // From the first tab this asks for an index out of range, which changes nothing.
    setEditorTab(uint(form->tabWidget->currentIndex() - 1));
}

bool ParameterEditorRootWidget::isLoadingFromFile() const
{
    return property("LOADFROMFILE").toBool();
}

void ParameterEditorRootWidget::propagateKeyboardCurrentAreaChanging(skpr::sysex::PS::Category category,
                                                                     skpr::sysex::PS::MemType, int)
{
    if (category != skpr::sysex::PS::Patch)
        return;
    for (ParameterEditorWidget *tab : toneTabs)
        tab->reloadKeyboardToPc();
}

void ParameterEditorRootWidget::broadcastPsDataChanged(ted::data::PsDataContainer *container, QString key)
{
    // Nested broadcasts stack the suspension; recording resumes with the outermost.
    ted::gui::UndoBuffer::suspendAll();
    const auto resumeUndo = qScopeGuard([] { ted::gui::UndoBuffer::resumeAll(); });
    for (ParameterEditorWidget *tab : allTabs)
        tab->applyBroadcastChange(container, key);
}

void ParameterEditorRootWidget::setDetachedWindowVisibles(bool b)
{
    form->tabWidget->setDetachedWindowVisibles(b);
    form->tabPatch->setDetachedWindowVisibles(b);
    for (ParameterEditorWidget *tab : toneTabs)
        tab->setDetachedWindowVisibles(b);
}

} // namespace kub::ped::gui

#include "moc_ParameterEditorRootWidget.cpp"
