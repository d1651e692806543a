#include "CardAudioWidget.h"

#include <lists/PcTreeView.h>

#include <QGridLayout>
#include <QLabel>

namespace kub::skpr::gui {

CardAudioWidget::CardAudioWidget(QWidget *parent)
    : QWidget(parent), pcWaveFileTreeView(new PcTreeView(this)), cardAudioPlayOnlyTreeView(new PcTreeView(this))
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("PC Audio Files"), this), 0, 0);
    layout->addWidget(new QLabel(tr("Card Audio"), this), 0, 1);
    layout->addWidget(pcWaveFileTreeView, 1, 0);
    layout->addWidget(cardAudioPlayOnlyTreeView, 1, 1);
}

void CardAudioWidget::setCommunicator(comm::KeyboardCommunicator *communicator)
{
    pcWaveFileTreeView->setCommunicator(communicator);
    cardAudioPlayOnlyTreeView->setCommunicator(communicator);
}

QList<QObject *> CardAudioWidget::commandViews() const
{
    return {pcWaveFileTreeView, cardAudioPlayOnlyTreeView};
}

void CardAudioWidget::reload() {}

} // namespace kub::skpr::gui
