#pragma once

// The card folder button of the card audio page: a drop-down menu of the mounted volumes, rebuilt
// each time it opens. Choosing a volume makes its root the memory card's folder; the button then
// names the volume by its label and mount point.

#include <QDir>
#include <QList>
#include <QString>
#include <QToolButton>

class QAction;
class QMenu;

namespace kub::skpr::gui {

class SdDirSelectToolButton : public QToolButton
{
    Q_OBJECT

public:
    static inline const QString NotFoundText = QStringLiteral("<Not Found>");

    explicit SdDirSelectToolButton(QWidget *parent = nullptr);

    // The text naming a volume: its label and a blank when it has one, then its mount point in
    // parentheses (where Windows shows the drive letter).
    static QString volumeText(const QString &rootPath);
    // The volume roots of the menu, in menu order.
    QList<QDir> directories() const { return directoryList; }

public slots:
    // Chooses the menu entry of the volume whose root is path. With none (or an empty path) the
    // choice is cleared and the button reads "Select".
    void selectSpecifiedPathItem(QString path);
    void selectLastSelectedItem();
    void setSdDirToMenu();
    // The button's text is s followed by two blanks.
    void setButtonText(QString s);

signals:
    // The text naming the chosen volume, or a null text when the choice was cleared.
    void selected(QString text);
    // The chosen volume's root; only for a volume that is there.
    void selected(QDir root);
    // No volume is chosen: nothing may be taken as the card's folder.
    void selectionCleared();

private slots:
    void emitSelectedSignal(QAction *action);

private:
    QMenu *volumeMenu;
    QList<QDir> directoryList;
    QString lastSelectedPath;
};

} // namespace kub::skpr::gui
