#include <sk/source/gui/PathLineEdit.h>

#include <QDir>

namespace kub::skpr::gui {

PathLineEdit::PathLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    const bool ok = connectRelay();
    Q_ASSERT(ok);
    Q_UNUSED(ok);
}

bool PathLineEdit::connectRelay()
{
    return connect(this, SIGNAL(textChanged(QString)), this, SIGNAL(textChangedOriginal(QString)));
}

void PathLineEdit::setPathText(QString rawPath)
{
    // The shown text differs from the path, so the relay would report the wrong one.
    disconnect(this, SIGNAL(textChanged(QString)), this, SIGNAL(textChangedOriginal(QString)));
    setText(QDir::toNativeSeparators(rawPath));
    emit textChangedOriginal(rawPath);
    const bool ok = connectRelay();
    Q_ASSERT(ok);
    Q_UNUSED(ok);
}

} // namespace kub::skpr::gui
