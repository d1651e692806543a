/*
 * Lets another process drive the program through its standard input and output. Once the window is
 * handed over, a notifier on the input reads commands and acts on them in the GUI thread, a watch
 * measures how long the event loop is held up from the first paint on, and a visit steps through
 * the tabs while pumping events itself. The helpers act on the same window, and the watch and the
 * notifier belong to it.
 */
#include <sk/source/UnattendedRun.h>

#include <ped/gui/ParameterEditorRootWidget.h>
#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/MessagePresenter.h>
#include <sk/source/ps/PsCatalog.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>

namespace kub::skpr {

namespace {

namespace PS = sysex::PS;

class ErrorOutputPresenter : public gui::MessagePresenter
{
public:
    QMessageBox::StandardButton exec(const gui::MessageBoxContent &box, QObject *, const char *) override
    {
        QTextStream(stderr) << box.title << ": " << box.text << '\n';
        // A box without a default button is answered with Ok, so the caller gets an answer without
        // waiting for anyone.
        return box.defaultButton != QMessageBox::NoButton ? box.defaultButton : QMessageBox::Ok;
    }
    void beep() override {}
};

void say(const QString &line)
{
    // endl flushes, so a process reading through a pipe sees the line at once.
    QTextStream(stdout) << line << Qt::endl;
}

// The longest time the event loop did not come round, from the window's first paint until the
// parameter edit tabs are built and two seconds have passed: a timer that should fire every few
// milliseconds, and the largest gap between its turns.
class StallWatch : public QObject
{
public:
    StallWatch(QWidget *window, ped::gui::ParameterEditorRootWidget *root) : QObject(window), root(root)
    {
        window->installEventFilter(this);
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(kTickMs);
        connect(&tick, &QTimer::timeout, this, &StallWatch::onTick);
    }

    // Says the figure once the watch has ended.
    void report()
    {
        // A request that comes too early is remembered, and the last tick answers it.
        reportWanted = true;
        if (ended)
            say(QStringLiteral("Longest stall: %1 ms").arg(longestMs));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The clock is invalid until the first paint. The filter then takes itself off, and
        // returning false lets the paint go on to the window.
        if (event->type() == QEvent::Paint && !clock.isValid()) {
            watched->removeEventFilter(this);
            clock.start();
            last = 0;
            tick.start();
        }
        return false;
    }

private:
    static constexpr int kTickMs = 5;
    static constexpr qint64 kWatchedMs = 2000;

    void onTick()
    {
        const qint64 now = clock.elapsed();
        // The gap less the interval is the delay: turns at 100 and 130 ms count as a stall of 25
        // ms.
        longestMs = std::max(longestMs, now - last - kTickMs);
        last = now;
        // Both conditions must be met, so a slow build of the tabs stretches the watch past two
        // seconds; without a root the time alone ends it.
        if (now < kWatchedMs || (root && !root->isInitialized()))
            return;
        tick.stop();
        ended = true;
        if (reportWanted)
            report();
    }

    ped::gui::ParameterEditorRootWidget *root;
    QTimer tick;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestMs = 0;
    bool ended = false;
    bool reportWanted = false;
};

// A user's first look round: the parameter edit page walked tab by tab, inner tabs included.
class Visit
{
public:
    explicit Visit(QWidget *window) : window(window) {}

    void run()
    {
        QWidget *stageSetting = window->findChild<QWidget *>(QStringLiteral("tabPatch"));
        QWidget *zone1 = window->findChild<QWidget *>(QStringLiteral("tabTone1"));
        auto *root = window->findChild<ped::gui::ParameterEditorRootWidget *>();
        if (!stageSetting || !zone1 || !root)
            return;
        for (int area = 0; area < kStageSettings; ++area)
            select(stageSetting, PS::Patch, area);
        for (PS::Category kind : {PS::Melody, PS::Drum, PS::LayerTone}) {
            select(zone1, kind, 0);
            showEveryTab(zone1);
        }
        showEveryTab(root);
    }

private:
    static constexpr int kStageSettings = 11;

    void select(QWidget *tab, PS::Category category, int area)
    {
        // The slot is found by name and argument types at run time, so a change to its signature
        // does not show when this is compiled.
        QMetaObject::invokeMethod(tab, "onSelectData", Q_ARG(kub::skpr::sysex::PS::Category, category),
                                  Q_ARG(kub::skpr::sysex::PS::MemType, PS::User), Q_ARG(int, area));
        settle();
    }

    // Every tab of the tab widgets below tree, each made current and drawn with the tab widgets
    // inside it, then the first again.
    void showEveryTab(QWidget *tree)
    {
        // Nested tab widgets are left to the recursion, which reaches them while their page is the
        // current one.
        for (QTabWidget *tabs : tree->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible() || !isOutermost(tabs, tree))
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                settle();
                showEveryTab(tabs->widget(i));
            }
            tabs->setCurrentIndex(0);
            settle();
        }
    }

    static bool isOutermost(const QTabWidget *tabs, const QWidget *tree)
    {
        // The walk stops at tree, so a tab widget that holds tree itself does not count.
        for (const QWidget *above = tabs->parentWidget(); above && above != tree; above = above->parentWidget()) {
            if (qobject_cast<const QTabWidget *>(above))
                return false;
        }
        return true;
    }

    // Handles events for at least 30 ms, so that paints and short timers are done before the next
    // step. The loop is needed because one processEvents call can return as soon as nothing is
    // pending.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QWidget *window;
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
        say(QStringLiteral("Main window shown: ") + (connected ? "connected" : "disconnected"));
    });
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [] { say(QStringLiteral("Last window closed")); });
    // The watch starts with the next paint it sees, so it has to be in place before the window is
    // first painted.
    auto *stalls = new StallWatch(window, window->findChild<ped::gui::ParameterEditorRootWidget *>());
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
    QObject::connect(input, &QSocketNotifier::activated, window, [input, window, stalls] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            // A closed input stays readable, so the notifier would fire again and again until the
            // program ends.
            input->setEnabled(false);
            QApplication::quit();
            return;
        }
        // One read can bring several commands; they run in the order stall, visit, close, whatever
        // their order in the input.
        const QByteArray lines(buffer, int(count));
        if (lines.contains("stall"))
            stalls->report();
        if (lines.contains("visit")) {
            // The visit runs nested event loops; further input waits until it is done.
            input->setEnabled(false);
            Visit(window).run();
            input->setEnabled(true);
            say(QStringLiteral("Visited"));
        }
        if (lines.contains("close"))
            window->close();
    });
}

} // namespace kub::skpr
