#include <sk/source/gui/PathLineEdit.h>

#include <sk/source/base/CheckedConnect.h>

#include <QDir>

namespace kub::skpr::gui {

PathLineEdit::PathLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connectRelay();
}

void PathLineEdit::connectRelay()
{
    kub::checkedConnect(this, SIGNAL(textChanged(QString)), this, SIGNAL(textChangedOriginal(QString)));
}

void PathLineEdit::setPathText(QString rawPath)
{
    // The shown text differs from the path, so the relay would report the wrong one.
    kub::checkedDisconnect(this, SIGNAL(textChanged(QString)), this, SIGNAL(textChangedOriginal(QString)));
    setText(QDir::toNativeSeparators(rawPath));
    emit textChangedOriginal(rawPath);
    connectRelay();
}

} // namespace kub::skpr::gui

#include "moc_PathLineEdit.cpp"
