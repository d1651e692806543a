#pragma once

// The base of the memory card's audio lists. The card is reached as a folder of the PC: its
// audio folder "MUSICDAT" holds the control file "VORANWAV.DIR" and one audio file per entry.
// A list reads the control file, shows the entries its subclass takes (numbered by their place
// among all entries), reports the card's capacity in megabytes and drags its entries out.

#include <sk/source/gui/lists/BaseTreeView.h>

#include <platform/win32/FileSystem.h>
#include <sk/source/file/CardAudioControlFile.h>

#include <QDir>

#include <functional>

namespace kub::skpr::gui {

class CardAudioTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    using Entry = file::CardAudioControlFile::Entry;
    using DiskSpaceSource = std::function<DiskFreeSpace(const QDir &)>;

    explicit CardAudioTreeView(QWidget *parent);

    // Replaces the volume size query, for tests; an empty function brings the system's back.
    static void setDiskSpaceSource(DiskSpaceSource source);
    static QDir audioFolder(const QString &cardPath);

    // The card folder of the last load; empty when no card is chosen.
    QString cardFolder() const { return cardPath; }
    // The entry a row shows, from the control file of the last load; null when there is none.
    const Entry *entryAtRow(int row) const;

    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    QPixmap dragPixmap(const QModelIndexList &indexes) const override;
    QString sizeText(quint64 bytes) const override;
    bool acceptsFileUrls() const override { return false; }

    virtual bool listsEntry(const Entry &entry) const = 0;
    virtual bool isRecordable() const = 0;
    virtual QIcon entryIcon(const Entry &entry) const = 0;

public slots:
    // Loads the card whose folder is sdDir.
    void reload(QDir sdDir);
    // Loads the card folder of the last load again.
    void reload();
    // No card is chosen: the list shows a failed load and keeps no folder.
    void forgetCard();

signals:
    void cardLoadSucceeded();
    void cardLoadFailed();
    void resized();
    void requireAudioSizeReset();
    void notifyAudioSizeTotal(int megabytes);
    void notifyAudioSizeCurrent(int megabytes);

protected:
    // Reads the card's control file into the list's copy; a FileResult code.
    int loadControlFile(const QString &cardPath);
    int saveControlFile(const file::CardAudioControlFile &controlFile) const;
    // The picture of a card's audio file.
    static QIcon cardAudioIcon();
    // Called after every load, successful or not.
    virtual void loaded() {}
    void resizeEvent(QResizeEvent *event) override;

    file::CardAudioControlFile controlFile;

private:
    void load(bool folderPresent);
    bool fillRows(); // false when the card cannot be used

    QString cardPath;
};

} // namespace kub::skpr::gui
