#include <ted/gui/framework/page/LaterSetup.h>

#include <ted/gui/framework/page/FirstShowBuild.h>

#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>

namespace kub::ted::gui {

LaterSetup::LaterSetup(std::function<QWidget *(const Step &)> runStep, QObject *parent)
    : QObject(parent), runStep_(std::move(runStep))
{
}

void LaterSetup::add(QWidget *shownBy, Step step)
{
    if (!shownBy) {
        pending_.append(Pending{std::move(step), {}});
        return;
    }
    const QPointer<LaterSetup> self(this);
    const QPointer<QWidget> holder(shownBy);
    const auto me = std::make_shared<QPointer<FirstShowBuild>>();
    *me = new FirstShowBuild(shownBy, [self, holder, me, step = std::move(step)] {
        if (!self)
            return;
        // The steps left before it for the same widget come first, whichever of them the show
        // reaches first, so what they build keeps its order.
        for (qsizetype i = 0; i < self->pending_.size() && self->pending_.at(i).onShow != *me;) {
            const QPointer<FirstShowBuild> &ahead = self->pending_.at(i).onShow;
            if (ahead && ahead->parent() == holder && !ahead->isBuilt())
                self->runAt(i);
            else
                ++i;
        }
        self->run(step, holder);
    });
    pending_.append(Pending{{}, *me});
}

int LaterSetup::size() const
{
    return int(std::count_if(pending_.cbegin(), pending_.cend(), [](const Pending &pending) {
        return pending.step || (pending.onShow && !pending.onShow->isBuilt());
    }));
}

bool LaterSetup::runAt(qsizetype index)
{
    const Pending next = pending_.at(index);
    if (next.step) {
        pending_.removeAt(index);
        run(next.step, nullptr);
        return true;
    }
    // Built while still in its place, so that it finds the steps ahead of it and runs nothing
    // twice. One that showed was built then; one whose widget is gone has nothing to fill.
    const bool runs = next.onShow && !next.onShow->isBuilt();
    if (runs)
        next.onShow->ensureBuilt();
    pending_.removeIf([&next](const Pending &pending) { return !pending.step && pending.onShow == next.onShow; });
    return runs;
}

bool LaterSetup::runNext()
{
    while (!pending_.isEmpty()) {
        if (runAt(0))
            return true;
    }
    return false;
}

void LaterSetup::run(const Step &step, QWidget *shownBy)
{
    QWidget *built = runStep_(step);
    // Built as its widget shows: it goes on screen now, not after a first paint without it.
    if (built && shownBy && shownBy->isVisible() && built->isHidden()
        && !built->testAttribute(Qt::WA_WState_ExplicitShowHide))
        built->show();
}

} // namespace kub::ted::gui
