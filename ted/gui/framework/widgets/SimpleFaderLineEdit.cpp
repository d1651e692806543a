/*
 * Lets the base class edit first, so receivers of keyPressed() find the text already updated.
 */
#include <ted/gui/framework/widgets/SimpleFaderLineEdit.h>

#include <QKeyEvent>

namespace kub::ted::gui {

void SimpleFaderLineEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    // Keeps keys the base class ignored from going on to the parent widget.
    event->accept();
    emit keyPressed(event->key());
}

} // namespace kub::ted::gui

#include "moc_SimpleFaderLineEdit.cpp"
