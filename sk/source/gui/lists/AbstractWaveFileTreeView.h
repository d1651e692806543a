#pragma once

// The audio files of the PC data folder, the PC side of the card audio page: files dropped from
// the desktop are copied in (WAV only), card entries dropped from a card audio list are exported
// into the folder, and after every change the page is asked to reload. When the data folder is
// itself a card's audio folder, the card's own files (those its control file names) are hidden.
// Subclasses choose the files listed and which card entries they take.

#include <sk/source/gui/lists/LocalTreeView.h>

#include <sk/source/base/CommandErrorCode.h>
#include <sk/source/file/CardAudioControlFile.h>

#include <optional>

namespace kub::skpr::gui {

class AbstractWaveFileTreeView : public LocalTreeView
{
    Q_OBJECT

public:
    using Entry = file::CardAudioControlFile::Entry;

    explicit AbstractWaveFileTreeView(QWidget *parent);

    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    // Whole megabytes, as the card audio lists show them.
    QString sizeText(quint64 bytes) const override;
    // Only WAV files come in from the desktop.
    bool isImportableSuffix(const QString &suffix) const override;
    // The settings' data folder, created when missing.
    QDir directory() const override;

    virtual QStringList nameFilters() const = 0;
    virtual QIcon fileIcon() const = 0;
    // The exports of the three kinds of card entry: a recording (free slot), audio at 42819 Hz
    // and audio at 44100 Hz. A list that does not take a kind does nothing.
    virtual void exportRecordedEntry(const QString &path, const Entry &entry) = 0;
    virtual void exportEntry42819(const QString &path, const Entry &entry) = 0;
    virtual void exportEntry44100(const QString &path, const Entry &entry) = 0;

    // The progress title of an entry's export.
    static QString exportTitle(const Entry &entry);

    using LocalTreeView::reload;

public slots:
    void reload() override;
    void onFinishFileAudioExportCommand(QVariant result);
    void onFinishFileCopyCommand(QVariant result);
    void sendToTrash() override;

signals:
    void notifyError(comm::CommandErrorCode::T code, QString detail);

protected:
    // Checks a card audio file and gives the position where its audio data ends; throws the
    // error code when it cannot be read (6) or is no audio the instrument plays (3).
    static qint64 audioDataEnd(const QString &path);
    void startRecordedAudioExport(const QString &path, const Entry &entry, const QString &title);
    void startFileCopy(const QString &path, const Entry &entry, const QString &suffix, const QString &title);

private:
    // The data end of path, or nothing after reporting the error and asking for a reload.
    std::optional<qint64> checkedDataEnd(const QString &path);
    void finishExport(const QVariant &result);
};

} // namespace kub::skpr::gui
