/*
 * Wires the page's parts together and passes their signals on. A reload of the page enters through
 * the MIDI list and spreads to the phrase list by signal, while the settings are reloaded by a
 * direct call. Drags from the phrase list switch the MIDI list off and on again.
 */
#include <sk/source/gui/phrase/PhraseConverterWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_PhraseConverterWidget.h"

#include <sk/source/gui/services/ToolButtonStyle.h>

namespace kub::skpr::gui {

PhraseConverterWidget::PhraseConverterWidget(QWidget *parent) : QWidget(parent), ui(new Ui::PhraseConverterWidget)
{
    ui->setupUi(this);
    ui->reload->setStyleSheet(toolButtonStyleSheet());

    kub::checkedConnect(ui->reload, SIGNAL(clicked()), this, SLOT(reload()));
    kub::checkedConnect(ui->pcPhraseTreeView, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)), this,
                        SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    // Reloading either list reloads the other; each list's guard ends the round.
    kub::checkedConnect(ui->pcMidiTreeView, SIGNAL(reloaded()), ui->pcPhraseTreeView, SLOT(reload()));
    kub::checkedConnect(ui->pcPhraseTreeView, SIGNAL(reloaded()), ui->pcMidiTreeView, SLOT(reload()));
    // Phrase files dragged out of their list are never dropped on the MIDI list.
    kub::checkedConnect(ui->pcPhraseTreeView, SIGNAL(dragStarted()), this, SLOT(disableMidiTreeView()));
    kub::checkedConnect(ui->pcPhraseTreeView, SIGNAL(dragEnded()), this, SLOT(enableMidiTreeView()));
}

PhraseConverterWidget::~PhraseConverterWidget()
{
    delete ui;
}

PhraseFileTreeView *PhraseConverterWidget::phraseTreeView() const
{
    return ui->pcPhraseTreeView;
}

void PhraseConverterWidget::reload()
{
    // The phrase list needs no call here: the MIDI list's reloaded signal reaches it, and the
    // signal it sends back is dropped because the MIDI list is still reloading.
    ui->pcMidiTreeView->reload();
    ui->setting->reload();
    emit reloaded();
}

void PhraseConverterWidget::disableSettingPanel()
{
    // This is ui->settings, a separate member from the ui->setting that reload() refreshes.
    ui->settings->setEnabled(false);
}

void PhraseConverterWidget::enableSettingPanel()
{
    ui->settings->setEnabled(true);
}

void PhraseConverterWidget::disableMidiTreeView()
{
    // A disabled widget receives no drops. The list stays disabled until dragEnded arrives.
    ui->pcMidiTreeView->setEnabled(false);
}

void PhraseConverterWidget::enableMidiTreeView()
{
    ui->pcMidiTreeView->setEnabled(true);
}

} // namespace kub::skpr::gui

#include "moc_PhraseConverterWidget.cpp"
