#pragma once

// The trash box beside a page's lists. It deletes nothing itself: rows dropped on it are thrown
// away by the list they were dragged from, which deletes what is selected in it.

#include <QLabel>
#include <QPixmap>

class QMimeData;

namespace kub::skpr::gui {

class TrashLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TrashLabel(QWidget *parent = nullptr);

    // The librarian's own drag data that may be thrown away (the setting areas may not).
    static bool isDeletable(const QMimeData *data);
    // Asks the list the deletable data came from to delete its selection.
    static void throwAway(const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPixmap normalPicture;
    QPixmap activePicture;
};

} // namespace kub::skpr::gui
