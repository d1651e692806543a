#include <ted/gui/framework/page/FirstShowBuild.h>

#include <QEvent>
#include <QWidget>

#include <utility>

namespace kub::ted::gui {

FirstShowBuild::FirstShowBuild(QWidget *holder, std::function<void()> build) : QObject(holder), build_(std::move(build))
{
    holder->installEventFilter(this);
}

void FirstShowBuild::ensureBuilt()
{
    if (built_)
        return;
    // Set first: what the build reaches may ask again.
    built_ = true;
    parent()->removeEventFilter(this);
    std::exchange(build_, {})();
}

bool FirstShowBuild::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes after the holder's layout was set up and before anything is painted.
    if (watched == parent() && event->type() == QEvent::Show)
        ensureBuilt();
    return QObject::eventFilter(watched, event);
}

} // namespace kub::ted::gui

#include "moc_FirstShowBuild.cpp"
