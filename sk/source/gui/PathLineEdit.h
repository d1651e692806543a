#pragma once

#include <QLineEdit>

namespace kub::skpr::gui {

// A line edit that shows a folder path with the system's separators but reports it in the form
// it was given.
class PathLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit PathLineEdit(QWidget *parent = nullptr);

public slots:
    // Shows rawPath with native separators; textChangedOriginal carries rawPath itself, once.
    void setPathText(QString rawPath);

signals:
    // Every change of the text: the path as set by setPathText, or the text the user typed.
    void textChangedOriginal(QString);

private:
    void connectRelay();
};

} // namespace kub::skpr::gui
