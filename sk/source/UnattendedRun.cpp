#include <sk/source/UnattendedRun.h>

#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/MessagePresenter.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace kub::skpr {

namespace {

class ErrorOutputPresenter : public gui::MessagePresenter
{
public:
    QMessageBox::StandardButton exec(const gui::MessageBoxContent &box, QObject *, const char *) override
    {
        QTextStream(stderr) << box.title << ": " << box.text << '\n';
        return box.defaultButton != QMessageBox::NoButton ? box.defaultButton : QMessageBox::Ok;
    }
    void beep() override {}
};

} // namespace

bool UnattendedRun::isRequested()
{
    return qEnvironmentVariableIsSet("TONALIS_UNATTENDED");
}

void UnattendedRun::takeOverMessageBoxes()
{
    gui::MessageDialog::setPresenter(std::make_shared<ErrorOutputPresenter>());
}

void UnattendedRun::reportShown(QWidget *window, bool connected)
{
    QTimer::singleShot(0, window, [connected] {
        QTextStream(stdout) << "Main window shown: " << (connected ? "connected" : "disconnected") << Qt::endl;
    });
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [] {
        QTextStream(stdout) << "Last window closed" << Qt::endl;
    });
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
    QObject::connect(input, &QSocketNotifier::activated, window, [input, window] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input->setEnabled(false);
            QApplication::quit();
        } else if (QByteArray(buffer, int(count)).contains("close")) {
            window->close();
        }
    });
}

} // namespace kub::skpr
