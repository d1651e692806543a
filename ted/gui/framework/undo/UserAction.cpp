/*
 * Counts nested user actions in two pairs of static values. An Aside zeroes depth_ and current_
 * for its scope but leaves underwayDepth_ and underway_, so the work it holds back still belongs
 * to the outer action. Constructing raises both depths and destroying lowers them, so scopes must
 * close in reverse order.
 */
#include <ted/gui/framework/undo/UserAction.h>

#include <ted/gui/framework/undo/UndoBuffer.h>
#include <ted/gui/framework/undo/UndoWatch.h>

#include <utility>

namespace kub::ted::gui {

int UserAction::depth_ = 0;
int UserAction::current_ = 0;
int UserAction::last_ = 0;
int UserAction::underwayDepth_ = 0;
int UserAction::underway_ = 0;

UserAction::UserAction(UndoBuffer *startsOn)
{
    begin(startsOn);
}

UserAction::UserAction(OnNoPage)
{
    begin(nullptr);
}

void UserAction::begin(UndoBuffer *startsOn)
{
    // Within an Aside depth_ is 0 again, so an action opened there gets a new number, while
    // underway_ keeps the outer one's and startsOn goes unused.
    if (depth_++ == 0)
        current_ = ++last_;
    if (underwayDepth_++ == 0) {
        underway_ = current_;
        if (startsOn)
            startsOn->act(underway_);
    }
}

UserAction::~UserAction()
{
    if (--depth_ == 0)
        current_ = 0;
    if (--underwayDepth_ > 0)
        return;
    // The histories tell their own work from the rest once all of it is done.
    const int over = std::exchange(underway_, 0);
    // underway_ is already 0 here, so whatever this sets off finds no action underway.
    UndoWatch::actionOver(over);
}

bool UserAction::isRunning()
{
    return depth_ > 0;
}

int UserAction::current()
{
    return current_;
}

int UserAction::underway()
{
    return underway_;
}

UserAction::State UserAction::takeRunning()
{
    return {std::exchange(depth_, 0), std::exchange(current_, 0), std::exchange(underwayDepth_, 0),
            std::exchange(underway_, 0)};
}

void UserAction::giveBackRunning(const State &state)
{
    depth_ = state.depth;
    current_ = state.current;
    underwayDepth_ = state.underwayDepth;
    underway_ = state.underway;
}

UserAction::Aside::Aside() : savedDepth_(std::exchange(depth_, 0)), savedCurrent_(std::exchange(current_, 0))
{
}

UserAction::Aside::~Aside()
{
    depth_ = savedDepth_;
    current_ = savedCurrent_;
}

} // namespace kub::ted::gui
