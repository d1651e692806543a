// The yardstick for the start and quit benchmarks: an empty Qt Widgets program that answers the
// way the unattended program does. It shows one main window, says so on its output at the first
// turn of the event loop, closes the window on "close" and ends when its input ends.

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &window, [] { QTextStream(stdout) << "Main window shown: connected" << Qt::endl; });
    QObject::connect(&app, &QGuiApplication::lastWindowClosed,
                     [] { QTextStream(stdout) << "Last window closed" << Qt::endl; });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&input, &window] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false);
            QApplication::quit();
        } else if (QByteArray(buffer, int(count)).contains("close")) {
            window.close();
        }
    });
    return QApplication::exec();
}
