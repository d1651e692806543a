#pragma once

// The card's entries that hold audio for playback. WAV files dropped anywhere on the list are
// converted and copied to the card, one command each; rows thrown on the trash are deleted from
// the card.

#include <sk/source/gui/lists/CardAudioTreeView.h>

namespace kub::skpr::gui {

class CardAudioPlayOnlyTreeView : public CardAudioTreeView
{
    Q_OBJECT

public:
    explicit CardAudioPlayOnlyTreeView(QWidget *parent = nullptr);

    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    bool listsEntry(const Entry &entry) const override { return entry.isUsed(); }
    bool isRecordable() const override { return false; }
    QIcon entryIcon(const Entry &) const override { return cardAudioIcon(); }

public slots:
    // Deletes the selected entries' files and their entries from the card's control file.
    void sendToTrash() override;

private slots:
    void onFinishCommand(QVariant result);

private:
    // The used-entry numbers of the selected rows, in selection order, when every row still shows
    // the entry that the card's control file holds at its place.
    bool selectedEntriesStillOnCard(const file::CardAudioControlFile &onCard, QList<int> &numbers) const;
};

} // namespace kub::skpr::gui
