#include <sk/source/gui/card/CardAudioWidget.h>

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
    wire(cardButton, SIGNAL(selected(QString)), pcList, SLOT(reload()));
    wire(cardButton, SIGNAL(selected(QDir)), cardList, SLOT(reload(QDir)));
    // With no card chosen the card list forgets its folder; nothing else stands in for the card.
    wire(cardButton, SIGNAL(selectionCleared()), cardList, SLOT(forgetCard()));
    wire(reloadButton, SIGNAL(clicked()), pcList, SLOT(reload()));
    wire(reloadButton, SIGNAL(clicked()), cardList, SLOT(reload()));
    wire(cardList, SIGNAL(cardLoadFailed()), bar, SLOT(hide()));
    wire(cardList, SIGNAL(cardLoadSucceeded()), bar, SLOT(show()));
    wire(reloadButton, SIGNAL(clicked()), cardButton, SLOT(selectLastSelectedItem()));
    wire(cardButton, SIGNAL(selected(QString)), cardButton, SLOT(setButtonText(QString)));
    wire(pcList, SIGNAL(notifyError(comm::CommandErrorCode::T,QString)), this,
         SIGNAL(notifyError(comm::CommandErrorCode::T,QString)));
    wire(cardList, SIGNAL(allReloadRequired()), reloadButton, SLOT(click()));
    wire(pcList, SIGNAL(allReloadRequired()), reloadButton, SLOT(click()));
    wire(cardList, SIGNAL(requireAudioSizeReset()), bar, SLOT(reset()));
    // Maximum first, once the load is back in the event loop.
    wire(cardList, SIGNAL(notifyAudioSizeTotal(int)), bar, SLOT(setMaximum(int)), Qt::QueuedConnection);
    wire(cardList, SIGNAL(notifyAudioSizeCurrent(int)), bar, SLOT(setValue(int)), Qt::QueuedConnection);

    // The stored card is chosen again when its volume is there; that choice is not written back.
    cardButton->setSdDirToMenu();
    cardButton->selectSpecifiedPathItem(etc::Settings::instance()->sdCardDirectory);
    wire(cardButton, SIGNAL(selected(QDir)), this, SLOT(sdCardDirectoryChanged(QDir)));
    setOwnFusionStyle(bar, bar);
}

CardAudioWidget::~CardAudioWidget() = default;

void CardAudioWidget::wire(const QObject *sender, const char *signal, const QObject *receiver, const char *member,
                           Qt::ConnectionType type)
{
    const bool made = connect(sender, signal, receiver, member, type);
    Q_ASSERT_X(made, "CardAudioWidget", signal);
    Q_UNUSED(made);
}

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

void CardAudioWidget::sdCardDirectoryChanged(QDir dir)
{
    etc::Settings *settings = etc::Settings::instance();
    settings->sdCardDirectory = dir.absolutePath();
    settings->save();
}

} // namespace kub::skpr::gui
