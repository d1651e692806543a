/*
 * Wires the child widgets of the card audio page to one another; the class itself mostly passes
 * calls on to them. A choice on the card button reaches the card list as a folder and the PC list
 * as a plain request to reload. Both lists ask for a common reload by clicking the Reload button,
 * and reload() uses the same click. A folder chosen after construction is also written to the
 * settings.
 */
#include <sk/source/gui/card/CardAudioWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_CardAudioWidget.h"

#include <sk/source/etc/settings/Settings.h>
#include <sk/source/gui/services/OwnStyle.h>

namespace kub::skpr::gui {

CardAudioWidget::CardAudioWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::CardAudioWidget>())
{
    ui->setupUi(this);
    auto *const pcList = ui->pcWaveFileTreeView;
    auto *const cardList = ui->cardAudioPlayOnlyTreeView;
    auto *const cardButton = ui->sdDirSelectButton;
    auto *const reloadButton = ui->audioReloadButton;
    auto *const bar = ui->sdProgressBar;
    kub::checkedConnect(cardButton, SIGNAL(selected(QString)), pcList, SLOT(reload()));
    kub::checkedConnect(cardButton, SIGNAL(selected(QDir)), cardList, SLOT(reload(QDir)));
    // With no card chosen the card list forgets its folder; nothing else stands in for the card.
    kub::checkedConnect(cardButton, SIGNAL(selectionCleared()), cardList, SLOT(forgetCard()));
    // One click reloads both lists and then, through the connection to selectLastSelectedItem
    // below, has the card button repeat its last choice, which reaches the lists again through the
    // button's own signals.
    kub::checkedConnect(reloadButton, SIGNAL(clicked()), pcList, SLOT(reload()));
    kub::checkedConnect(reloadButton, SIGNAL(clicked()), cardList, SLOT(reload()));
    kub::checkedConnect(cardList, SIGNAL(cardLoadFailed()), bar, SLOT(hide()));
    kub::checkedConnect(cardList, SIGNAL(cardLoadSucceeded()), bar, SLOT(show()));
    // When the last chosen volume has gone, this clears the choice instead, so the card list
    // forgets the folder.
    kub::checkedConnect(reloadButton, SIGNAL(clicked()), cardButton, SLOT(selectLastSelectedItem()));
    kub::checkedConnect(cardButton, SIGNAL(selected(QString)), cardButton, SLOT(setButtonText(QString)));
    kub::checkedConnect(pcList, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)), this,
                        SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    kub::checkedConnect(cardList, SIGNAL(allReloadRequired()), reloadButton, SLOT(click()));
    kub::checkedConnect(pcList, SIGNAL(allReloadRequired()), reloadButton, SLOT(click()));
    kub::checkedConnect(cardList, SIGNAL(requireAudioSizeReset()), bar, SLOT(reset()));
    // Maximum first, once the load is back in the event loop.
    kub::checkedConnect(cardList, SIGNAL(notifyAudioSizeTotal(int)), bar, SLOT(setMaximum(int)), Qt::QueuedConnection);
    // Queued like the maximum, so the two arrive in the order they were emitted. A value beyond
    // the maximum still in force would be ignored by the bar.
    kub::checkedConnect(cardList, SIGNAL(notifyAudioSizeCurrent(int)), bar, SLOT(setValue(int)), Qt::QueuedConnection);

    // The stored card is chosen again when its volume is there; that choice is not written back.
    cardButton->setSdDirToMenu();
    // Searches only the entries already in the menu, which is why setSdDirToMenu comes first. The
    // connection to sdCardDirectoryChanged has to stay below this call, or the start would save
    // the settings again.
    cardButton->selectSpecifiedPathItem(etc::Settings::instance()->sdCardDirectory);
    kub::checkedConnect(cardButton, SIGNAL(selected(QDir)), this, SLOT(sdCardDirectoryChanged(QDir)));
    setOwnFusionStyle(bar, bar);
}

CardAudioWidget::~CardAudioWidget() = default;

void CardAudioWidget::setCommunicator(comm::KeyboardCommunicator *communicator)
{
    ui->pcWaveFileTreeView->setCommunicator(communicator);
    ui->cardAudioPlayOnlyTreeView->setCommunicator(communicator);
}

QList<QObject *> CardAudioWidget::commandViews() const
{
    return {ui->pcWaveFileTreeView, ui->cardAudioPlayOnlyTreeView};
}

void CardAudioWidget::reload()
{
    ui->audioReloadButton->click();
}

// Runs only for selected(QDir). Clearing the choice does not come here, so the stored folder
// outlives a missing card and can be chosen again at a later start.
void CardAudioWidget::sdCardDirectoryChanged(QDir dir)
{
    etc::Settings *settings = etc::Settings::instance();
    settings->sdCardDirectory = dir.absolutePath();
    settings->save();
}

} // namespace kub::skpr::gui

#include "moc_CardAudioWidget.cpp"
