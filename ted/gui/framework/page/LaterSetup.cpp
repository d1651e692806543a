#include <ted/gui/framework/page/LaterSetup.h>

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace kub::ted::gui {

LaterSetup::LaterSetup(QObject *parent) : QObject(parent)
{
}

void LaterSetup::add(QWidget *shownBy, Step step, bool takesTurn)
{
    Q_ASSERT_X(shownBy || takesTurn, "LaterSetup", "a step that takes no turn waits for a widget");
    if (shownBy)
        shownBy->installEventFilter(this);
    pending_.append(Pending{std::move(step), shownBy, shownBy != nullptr, takesTurn, ++lastId_});
}

int LaterSetup::size() const
{
    // One whose widget is gone has nothing to fill.
    return int(std::count_if(pending_.cbegin(), pending_.cend(), [](const Pending &pending) {
        return pending.takesTurn && (!pending.fillsWidget || pending.shownBy);
    }));
}

bool LaterSetup::runNext()
{
    for (;;) {
        const auto next =
            std::find_if(pending_.cbegin(), pending_.cend(), [](const Pending &pending) { return pending.takesTurn; });
        if (next == pending_.cend())
            return false;
        if (next->fillsWidget && !next->shownBy) {
            pending_.erase(next);
            continue;
        }
        runThrough(next->id);
        return true;
    }
}

bool LaterSetup::waitsFor(const QWidget *shownBy) const
{
    return shownBy && std::any_of(pending_.cbegin(), pending_.cend(), [shownBy](const Pending &pending) {
               return pending.shownBy.data() == shownBy;
           });
}

void LaterSetup::runFor(const QWidget *shownBy)
{
    if (!shownBy)
        return;
    const auto fills = [shownBy](const Pending &pending) { return pending.shownBy.data() == shownBy; };
    // Searched again after each step: a step may run or leave others.
    for (auto next = std::find_if(pending_.cbegin(), pending_.cend(), fills); next != pending_.cend();
         next = std::find_if(pending_.cbegin(), pending_.cend(), fills))
        runAt(next - pending_.cbegin());
}

void LaterSetup::runThrough(quint64 id)
{
    const auto find = [this, id] {
        return std::find_if(pending_.cbegin(), pending_.cend(), [id](const Pending &pending) { return pending.id == id; });
    };
    const auto first = find();
    if (first == pending_.cend())
        return;
    const QPointer<QWidget> widget = first->shownBy;
    // Searched again after each step: a step may run or leave others.
    for (auto target = first; target != pending_.cend(); target = find()) {
        const auto next = widget ? std::find_if(pending_.cbegin(), target,
                                                [&widget](const Pending &pending) { return pending.shownBy == widget; })
                                 : target;
        const bool last = next == target;
        runAt(next - pending_.cbegin());
        if (last)
            return;
    }
}

void LaterSetup::runAt(qsizetype index)
{
    // Taken out first: what the step builds may ask for it again.
    const Pending next = pending_.takeAt(index);
    QWidget *widget = next.shownBy;
    if (widget && !waitsFor(widget))
        widget->removeEventFilter(this);
    if (!next.fillsWidget || widget)
        next.step();
}

bool LaterSetup::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes after the widget's layout was set up and before anything is painted.
    if (event->type() == QEvent::Show && watched->isWidgetType())
        runFor(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace kub::ted::gui
