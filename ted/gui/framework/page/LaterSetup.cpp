#include <ted/gui/framework/page/LaterSetup.h>

#include <QEvent>

namespace kub::ted::gui {

LaterSetup::LaterSetup(std::function<void(const Step &)> runStep, QObject *parent)
    : QObject(parent), runStep_(std::move(runStep))
{
}

void LaterSetup::add(QWidget *shownBy, Step step)
{
    if (shownBy)
        shownBy->installEventFilter(this);
    pending_.append({shownBy, std::move(step)});
}

bool LaterSetup::runNext()
{
    if (pending_.isEmpty())
        return false;
    run(pending_.takeFirst());
    return true;
}

void LaterSetup::runAll()
{
    while (runNext()) {
    }
}

void LaterSetup::run(const Pending &pending)
{
    if (pending.shownBy)
        pending.shownBy->removeEventFilter(this);
    QWidget *built = nullptr;
    runStep_([&] { return built = pending.step(); });
    // Shown while it was built: what it built goes on screen now, not after a first paint
    // without it.
    if (built && pending.shownBy && pending.shownBy->isVisible() && built->isHidden()
        && !built->testAttribute(Qt::WA_WState_ExplicitShowHide))
        built->show();
}

bool LaterSetup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        for (int i = 0; i < pending_.size(); ++i) {
            if (pending_.at(i).shownBy == watched) {
                run(pending_.takeAt(i));
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kub::ted::gui
