#pragma once

// The memory card's audio page: WAV files on the PC beside the card's audio entries. The lists'
// content, the card folder choice and the copies come with the card audio page.

#include <CommandErrorCode.h>

#include <QList>
#include <QWidget>

namespace kub::skpr::comm {
class KeyboardCommunicator;
}

namespace kub::skpr::gui {

class BaseTreeView;
class PcTreeView;

class CardAudioWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CardAudioWidget(QWidget *parent = nullptr);

    void setCommunicator(comm::KeyboardCommunicator *communicator);
    // The lists that start commands, PC list first.
    QList<QObject *> commandViews() const;

public slots:
    void reload();

signals:
    void notifyError(comm::CommandErrorCode::T code, QString detail);

private:
    PcTreeView *pcWaveFileTreeView;
    BaseTreeView *cardAudioPlayOnlyTreeView;
};

} // namespace kub::skpr::gui
