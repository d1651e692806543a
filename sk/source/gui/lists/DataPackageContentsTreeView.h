#pragma once

// The package being edited, one category at a time: one row per item of the category's group.
// Files dropped from the PC folder list or the desktop fill rows, the trash empties them, rows
// dragged onto the PC folder list are extracted there. New, Open and Save work on the whole
// package. Stored items are always read from a private copy of the package file, so the file
// itself may be overwritten or removed while it is being edited.

#include <sk/source/gui/lists/RemoteTreeView.h>

#include <sk/source/file/PackageFile.h>

#include <QDate>
#include <QDir>
#include <QHash>
#include <QTemporaryFile>

#include <functional>
#include <memory>

namespace kub::skpr::gui {

class DataPackageContentsTreeView : public RemoteTreeView
{
    Q_OBJECT

public:
    // Asks the user for a file: parent, title, start folder or proposed file, filter; the path
    // chosen, empty when cancelled. Tests put their own in place of the system's dialogs.
    using FileDialog = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    // Today's date, for the proposed name of a new package.
    using Today = std::function<QDate()>;

    // Longer package file names are cut to this many characters and "..." in the page's label.
    static constexpr int kMaximumNameLength = 20;

    explicit DataPackageContentsTreeView(QWidget *parent = nullptr);
    ~DataPackageContentsTreeView() override;

    // The file-dialog filter of package files.
    static QString packageFileFilter();
    // The memory bar's percentage of used above base out of capacity above base; at least 1 when
    // anything above the empty areas is used.
    static int memoryPercent(qint64 used, qint64 base, qint64 capacity);

    void setOpenFileDialog(FileDialog dialog) { openFileDialog = std::move(dialog); }
    void setSaveFileDialog(FileDialog dialog) { saveFileDialog = std::move(dialog); }
    void setToday(Today today) { this->today = std::move(today); }

    // True when the caller may discard the current package: nothing unsaved, or the user saved
    // it or chose not to.
    bool confirmSaveIfModified();

    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    QPixmap dragPixmap(const QModelIndexList &indexes) const override;
    bool acceptsFileName(QString fileName) const override;
    // Rows dragged within the list stay where they are.
    void dropOntoSelf(const QModelIndex &target, const QMimeData *data) override;

    file::PackageFile package;
    // The package file opened or saved last; empty for a new package.
    QString packageFilePath;
    // Changed since it was made, opened or saved.
    bool modified = false;

public slots:
    // A new empty package for the current model.
    virtual void initialize();
    virtual void initializeWithConfirm();
    virtual void reload(kub::skpr::data::const_DataCategory *category);
    // Loads the package file; an unreadable file leaves the current package as it was.
    virtual void reload(QString filePath);
    // Lists the current category of the package.
    virtual void reload();
    // Asks for a name and writes the package there; true when written.
    virtual bool save();
    virtual void clearSelectedArea();
    virtual void reloadMemoryBar(kub::skpr::data::const_DataCategory *category);
    void openFile();
    void openFileWithConfirm();
    void sendToTrash() override;

signals:
    // A copy of the package after each listing; an invalid value when nothing can be listed.
    void reloaded(QVariant package);
    void notifyPackageFileName(QString name);
    void notifyMemoryDisplayRequired(bool visible);
    void notifyCategoryTotalMemory(int total);
    void notifyCategoryCurrentMemory(int current);

private:
    // The main data folder of the settings, created when missing.
    static QDir dataDirectory();
    static QString systemOpenFileDialog(QWidget *parent, const QString &title, const QString &start,
                                        const QString &filter);
    static QString systemSaveFileDialog(QWidget *parent, const QString &title, const QString &proposed,
                                        const QString &filter);

    // False, with the user told why, when the file could not be read as a package.
    bool load(const QString &filePath);
    void setItem(int index, const QString &path);
    // The body bytes of an item as the instrument's memory counts them; cached.
    int itemBodySize(const data::DataCategory *category, int index);
    int usedMemory(const data::DataCategory *category, const data::KeyboardInfo *model);
    // The model the package was made for; null, with the user told, when none is known.
    const data::KeyboardInfo *packageModel() const;

    const data::DataCategory *previousCategory = nullptr;
    std::unique_ptr<QTemporaryFile> workingCopy;
    QHash<const data::DataCategory *, QList<int>> bodySizeCache;
    FileDialog openFileDialog = systemOpenFileDialog;
    FileDialog saveFileDialog = systemSaveFileDialog;
    Today today = &QDate::currentDate;
};

} // namespace kub::skpr::gui
