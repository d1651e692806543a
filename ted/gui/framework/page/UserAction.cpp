/*
 * Counts the living UserAction objects, so isRunning() stays true until the outermost one ends.
 */
#include <ted/gui/framework/page/UserAction.h>

namespace kub::ted::gui {

int UserAction::depth_ = 0;

UserAction::UserAction()
{
    ++depth_;
}

UserAction::~UserAction()
{
    --depth_;
}

bool UserAction::isRunning()
{
    return depth_ > 0;
}

} // namespace kub::ted::gui
