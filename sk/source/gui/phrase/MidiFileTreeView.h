#pragma once

// The standard MIDI files ("*.mid", any case) of the data folder on the phrase convert page.

#include <sk/source/gui/lists/PcTreeView.h>

namespace kub::skpr::gui {

class MidiFileTreeView : public PcTreeView
{
    Q_OBJECT

public:
    explicit MidiFileTreeView(QWidget *parent = nullptr);

    QPixmap dragPixmap(const QModelIndexList &indexes) const override;

public slots:
    void reload() override;

signals:
    void reloaded();

private:
    // Ends the round in which this list and the phrase list reload each other.
    bool reloading = false;
};

} // namespace kub::skpr::gui
