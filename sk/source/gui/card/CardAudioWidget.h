#pragma once

// The memory card's audio page: the WAV files of the PC data folder beside the audio entries of
// the card, the card folder button, the card's capacity bar, Reload and the trash box. Audio
// moves between the two lists by drag and drop. The chosen card folder lives in the settings.

#include <sk/source/base/CommandErrorCode.h>

#include <QDir>
#include <QList>
#include <QWidget>

#include <memory>

namespace Ui {
class CardAudioWidget;
}

namespace kub::skpr::comm {
class KeyboardCommunicator;
}

namespace kub::skpr::gui {

class CardAudioWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CardAudioWidget(QWidget *parent = nullptr);
    ~CardAudioWidget() override;

    void setCommunicator(comm::KeyboardCommunicator *communicator);
    // The lists that start commands, PC list first.
    QList<QObject *> commandViews() const;

public slots:
    void reload();

signals:
    void notifyError(comm::CommandErrorCode::T code, QString detail);

private slots:
    void sdCardDirectoryChanged(QDir dir);

private:
    std::unique_ptr<Ui::CardAudioWidget> ui;
};

} // namespace kub::skpr::gui
