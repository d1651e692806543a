#pragma once

#include <QToolButton>

#include <functional>

namespace kub::skpr::gui {

// A button that asks the user for a folder in the system's folder dialog and reports the folder
// chosen.
class DirectoryDialogToolButton : public QToolButton
{
    Q_OBJECT

public:
    // Shows the folder dialog over parent, starting in startFolder; an empty text when cancelled.
    // Tests put their own in place of the real dialog.
    using FolderDialog = std::function<QString(QWidget *parent, const QString &startFolder)>;

    explicit DirectoryDialogToolButton(QWidget *parent = nullptr);

    void setFolderDialog(FolderDialog dialog) { folderDialog = std::move(dialog); }
    QString defaultPath() const { return defaultPath_; }

public slots:
    void setDefaultPath(QString path);

signals:
    void gotDirectoryPath(QString);

private slots:
    void getDirectoryPath();

private:
    static QString systemFolderDialog(QWidget *parent, const QString &startFolder);

    QString defaultPath_;
    FolderDialog folderDialog = systemFolderDialog;
};

} // namespace kub::skpr::gui
