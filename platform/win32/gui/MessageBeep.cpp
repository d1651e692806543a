#include <platform/win32/gui/MessageBeep.h>

#include <QApplication>

void messageBeep()
{
    // Only a GUI application has a platform to ring.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}
