/*
 * Keeps a menu of volumes and a list of their root folders in step, and turns the choice of an
 * entry into signals. Clicks by the user and choices made by path both end in emitSelectedSignal,
 * the latter by triggering the matching menu entry. The last chosen root is remembered as a path,
 * so it stays usable when the menu is rebuilt.
 */
#include <sk/source/gui/card/SdDirSelectToolButton.h>

#include <sk/source/base/CheckedConnect.h>

#include <platform/win32/ShellFolders.h>

#include <QAction>
#include <QMenu>

namespace kub::skpr::gui {

SdDirSelectToolButton::SdDirSelectToolButton(QWidget *parent) : QToolButton(parent), volumeMenu(new QMenu(this))
{
    setMenu(volumeMenu);
    setPopupMode(QToolButton::InstantPopup);
    kub::checkedConnect(volumeMenu, SIGNAL(aboutToShow()), this, SLOT(setSdDirToMenu()));
    kub::checkedConnect(volumeMenu, SIGNAL(triggered(QAction*)), this, SLOT(emitSelectedSignal(QAction*)));
}

QString SdDirSelectToolButton::volumeText(const QString &rootPath)
{
    // A volume labelled CARD at E:/ gives "CARD (E:\)" on Windows; without a label only "(E:\)" is
    // left.
    const QString label = volumeLabel(rootPath);
    const QString place = QLatin1Char('(') + QDir::toNativeSeparators(rootPath) + QLatin1Char(')');
    return label.isEmpty() ? place : label + QLatin1Char(' ') + place;
}

void SdDirSelectToolButton::setSdDirToMenu()
{
    // Menu and list are emptied together and filled in the same loop, because an action's position
    // in the menu is later used as the index into directoryList.
    volumeMenu->clear();
    directoryList.clear();
    for (const QFileInfo &root : driveList()) {
        directoryList.append(QDir(root.absoluteFilePath()));
        // The path is shown as it is; an "&" in it is no shortcut.
        QString text = root.absoluteFilePath();
        volumeMenu->addAction(text.replace(QLatin1Char('&'), QLatin1String("&&")));
    }
    if (volumeMenu->actions().isEmpty())
        volumeMenu->addAction(NotFoundText);
}

void SdDirSelectToolButton::emitSelectedSignal(QAction *action)
{
    if (!action) {
        emit selected(QString());
        emit selectionCleared();
        return;
    }
    if (action->text() == NotFoundText)
        return;
    // The position is looked up afresh, and one without a folder in directoryList is dropped
    // without a signal.
    const int position = int(volumeMenu->actions().indexOf(action));
    if (position < 0 || position >= directoryList.size())
        return;
    const QDir root = directoryList.at(position);
    // The text goes out before the folder, so whoever listens to both has handled the name first.
    // lastSelectedPath is already set when the folder signal runs.
    emit selected(volumeText(root.absolutePath()));
    lastSelectedPath = root.absolutePath();
    emit selected(root);
}

void SdDirSelectToolButton::selectSpecifiedPathItem(QString path)
{
    // An empty path would name the working folder, which is no card.
    if (!path.isEmpty()) {
        const QDir wanted(path);
        const QList<QAction *> actions = volumeMenu->actions();
        for (int i = 0; i < directoryList.size() && i < actions.size(); ++i) {
            // The list dates from the last filling of the menu, so a volume in it may have been
            // removed since; exists() asks again now.
            if (directoryList.at(i) == wanted && directoryList.at(i).exists()) {
                actions.at(i)->trigger();
                return;
            }
        }
    }
    emitSelectedSignal(nullptr);
    // Has to follow the signals: where selected(QString) is connected to setButtonText, the null
    // text has just left the button with two blanks only.
    setButtonText(tr("Select"));
}

void SdDirSelectToolButton::selectLastSelectedItem()
{
    selectSpecifiedPathItem(lastSelectedPath);
}

void SdDirSelectToolButton::setButtonText(QString s)
{
    setText(s + QStringLiteral("  "));
}

} // namespace kub::skpr::gui

#include "moc_SdDirSelectToolButton.cpp"
