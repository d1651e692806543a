#pragma once

// The ".wav" files of the data folder. Card audio at 44100 Hz is copied in as it is, recordings
// are exported (resampled to 44100 Hz); audio at 42819 Hz is left to the ".sx4" list.

#include <sk/source/gui/lists/AbstractWaveFileTreeView.h>

namespace kub::skpr::gui {

class WaveFileTreeView : public AbstractWaveFileTreeView
{
    Q_OBJECT

public:
    explicit WaveFileTreeView(QWidget *parent = nullptr);

    QStringList nameFilters() const override;
    QIcon fileIcon() const override;
    void exportRecordedEntry(const QString &path, const Entry &entry) override;
    void exportEntry42819(const QString &path, const Entry &entry) override;
    void exportEntry44100(const QString &path, const Entry &entry) override;
    QPixmap dragPixmap(const QModelIndexList &indexes) const override;
};

} // namespace kub::skpr::gui
