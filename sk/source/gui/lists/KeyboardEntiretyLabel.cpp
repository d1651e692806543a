/*
 * Makes the label a drop target for a single file and, where dragOutEnabled is set, also a drag
 * source. Moves and drops both go through acceptsDrop, so acceptedSuffix must be set, in upper
 * case with its dot, before anything can be dropped. A press stores the point from which later
 * moves are measured.
 */
#include <sk/source/gui/lists/KeyboardEntiretyLabel.h>

#include <sk/source/gui/TranslucentPixmap.h>

#include <sk/source/gui/lists/MimeData.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QUrl>

namespace kub::skpr::gui {

// Gives a path only for exactly one file. A URL that is not local becomes an empty candidate but
// still counts, so a local file dragged along with it is refused too.
QString KeyboardEntiretyLabel::droppedPath(const QMimeData *data) const
{
    QStringList candidates;
    if (const auto *ours = qobject_cast<const data::MimeData *>(data)) {
        candidates = ours->filePaths;
    } else if (data) {
        for (const QUrl &url : data->urls())
            candidates << url.toLocalFile();
    }
    return candidates.size() == 1 ? candidates.first() : QString();
}

bool KeyboardEntiretyLabel::acceptsDrop(const QMimeData *data) const
{
    const QString path = droppedPath(data);
    return !path.isEmpty() && !acceptedSuffix.isEmpty()
           && QLatin1Char('.') + QFileInfo(path).suffix().toUpper() == acceptedSuffix;
}

void KeyboardEntiretyLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (dragOutEnabled && event->buttons() & Qt::LeftButton)
        dragStartPosition = event->position().toPoint();
}

void KeyboardEntiretyLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    if (!dragOutEnabled || !(event->buttons() & Qt::LeftButton))
        return;
    // With a drag distance of 10, a move of 6 across and 4 down sums to 10 and starts nothing yet;
    // 11 does.
    if ((dragStartPosition - event->position().toPoint()).manhattanLength() <= QApplication::startDragDistance())
        return;
    auto *mime = new data::MimeData(this);
    // The whole instrument is no file the trash could take.
    mime->deletable = false;
    QDrag drag(this);
    drag.setMimeData(mime);
    drag.setPixmap(scaledTranslucentPixmap(QPixmap(QStringLiteral(":/images/kbdbig.png")), 0.25, 0.5));
    drag.exec(Qt::CopyAction);
}

void KeyboardEntiretyLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepted whatever it carries, so that the moves follow and decide.
    event->accept();
}

void KeyboardEntiretyLabel::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrop(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void KeyboardEntiretyLabel::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void KeyboardEntiretyLabel::dropEvent(QDropEvent *event)
{
    event->accept();
    const QString path = droppedPath(event->mimeData());
    // Both tests are needed: acceptedSuffix may name another kind of file, which must not be
    // announced as a package.
    if (acceptsDrop(event->mimeData()) && QLatin1Char('.') + QFileInfo(path).suffix().toLower() == QLatin1String(".zpk"))
        emit packageFileDropped(path);
}

} // namespace kub::skpr::gui

#include "moc_KeyboardEntiretyLabel.cpp"
