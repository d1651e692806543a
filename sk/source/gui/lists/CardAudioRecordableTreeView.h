#pragma once

// The card's free entries, the slots the instrument records into, in a list exactly five rows
// high. Recordings can be dragged out for export; the list takes no drops and deletes nothing.

#include <sk/source/gui/lists/CardAudioTreeView.h>

namespace kub::skpr::gui {

class CardAudioRecordableTreeView : public CardAudioTreeView
{
    Q_OBJECT

public:
    static constexpr int VisibleRows = 5;

    explicit CardAudioRecordableTreeView(QWidget *parent = nullptr);

    void dropItems(const QModelIndex &, const QMimeData *) override {}
    bool listsEntry(const Entry &entry) const override { return !entry.isUsed(); }
    bool isRecordable() const override { return true; }
    QIcon entryIcon(const Entry &) const override { return cardAudioIcon(); }

public slots:
    void sendToTrash() override {}

protected:
    void loaded() override { fitHeight(); }
    void changeEvent(QEvent *event) override;

private:
    void fitHeight();
};

} // namespace kub::skpr::gui
