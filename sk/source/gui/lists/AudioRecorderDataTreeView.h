#pragma once

// The instrument-side list meant for the audio recorder's data. The instrument keeps no such
// data this program moves, so the list takes part in drag and drop but lists, moves and deletes
// nothing: drags of its rows carry no items, and drops on it change nothing.

#include <sk/source/gui/lists/RemoteTreeView.h>

namespace kub::skpr::gui {

class AudioRecorderDataTreeView : public RemoteTreeView
{
    Q_OBJECT

public:
    explicit AudioRecorderDataTreeView(QWidget *parent);

    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    void dropOntoSelf(const QModelIndex &target, const QMimeData *data) override;

public slots:
    void sendToTrash() override;
};

} // namespace kub::skpr::gui
