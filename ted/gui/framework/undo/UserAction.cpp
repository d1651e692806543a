#include <ted/gui/framework/page/UserAction.h>

#include <utility>

namespace kub::ted::gui {

int UserAction::depth_ = 0;
int UserAction::current_ = 0;
int UserAction::last_ = 0;

UserAction::UserAction()
{
    if (depth_++ == 0)
        current_ = ++last_;
}

UserAction::~UserAction()
{
    if (--depth_ == 0)
        current_ = 0;
}

bool UserAction::isRunning()
{
    return depth_ > 0;
}

int UserAction::current()
{
    return current_;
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
