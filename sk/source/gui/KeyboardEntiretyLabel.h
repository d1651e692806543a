#pragma once

// The big picture of the instrument on the backup and package transfer pages; a package file
// dropped on it is sent whole. Taking the drops comes with the package send.

#include <QLabel>

namespace kub::skpr::gui {

class KeyboardEntiretyLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    void setDragStartEnabled(bool enabled) { dragStartEnabled = enabled; }
    void setAcceptedSuffix(const QString &suffix) { acceptedSuffix = suffix; }

signals:
    void packageFileDropped(QString path);
    void backupFileDropped(QString path);

private:
    bool dragStartEnabled = true;
    QString acceptedSuffix;
};

} // namespace kub::skpr::gui
