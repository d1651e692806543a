#include <ted/gui/framework/page/LaterSetup.h>

#include <ted/gui/framework/page/FirstShowBuild.h>

#include <QWidget>

#include <algorithm>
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
    pending_.append(Pending{{}, new FirstShowBuild(shownBy, [self, holder, step = std::move(step)] {
                                if (self)
                                    self->run(step, holder);
                            })});
}

int LaterSetup::size() const
{
    return int(std::count_if(pending_.cbegin(), pending_.cend(), [](const Pending &pending) {
        return pending.step || (pending.onShow && !pending.onShow->isBuilt());
    }));
}

bool LaterSetup::runNext()
{
    while (!pending_.isEmpty()) {
        const Pending next = pending_.takeFirst();
        if (next.step) {
            run(next.step, nullptr);
            return true;
        }
        // One that showed was built then; one whose widget is gone has nothing to fill.
        if (next.onShow && !next.onShow->isBuilt()) {
            next.onShow->ensureBuilt();
            return true;
        }
    }
    return false;
}

void LaterSetup::runAll()
{
    while (runNext()) {
    }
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
