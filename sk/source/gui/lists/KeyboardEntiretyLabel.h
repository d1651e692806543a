#pragma once

// The big picture of the instrument on the backup and package transfer pages. A package file
// dropped on it is handed on to be sent whole; where the owner allows it, the picture itself can
// be dragged onto a PC folder list, which takes it as the whole instrument.

#include <QLabel>
#include <QPoint>

class QMimeData;

namespace kub::skpr::gui {

class KeyboardEntiretyLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Whether a drag with these contents may be dropped: exactly one file whose upper-cased
    // suffix, with its dot, is acceptedSuffix.
    bool acceptsDrop(const QMimeData *data) const;

    QPoint dragStartPosition;
    bool dragOutEnabled = false;
    QString acceptedSuffix;

signals:
    void backupFileDropped(QString filePath);
    void packageFileDropped(QString filePath);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString droppedPath(const QMimeData *data) const;
};

} // namespace kub::skpr::gui
