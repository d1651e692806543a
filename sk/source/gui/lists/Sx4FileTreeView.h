#pragma once

// The ".sx4" files of the data folder, the memory card's own audio files. Recordings and card
// audio at 42819 Hz are copied in as they are; audio at 44100 Hz is left to the ".wav" list.

#include <sk/source/gui/lists/AbstractWaveFileTreeView.h>

namespace kub::skpr::gui {

class Sx4FileTreeView : public AbstractWaveFileTreeView
{
    Q_OBJECT

public:
    explicit Sx4FileTreeView(QWidget *parent = nullptr);

    QStringList nameFilters() const override;
    QIcon fileIcon() const override;
    void exportRecordedEntry(const QString &path, const Entry &entry) override;
    void exportEntry42819(const QString &path, const Entry &entry) override;
    void exportEntry44100(const QString &path, const Entry &entry) override;
};

} // namespace kub::skpr::gui
