#include <sk/source/gui/services/InputInterlude.h>

namespace kub::skpr::gui {

namespace {

InputInterlude::Observer *observer = nullptr;

} // namespace

InputInterlude::Observer::~Observer() = default;

void InputInterlude::setObserver(Observer *o)
{
    observer = o;
}

InputInterlude::InputInterlude()
{
    if (observer)
        observer->interludeBegins();
}

InputInterlude::~InputInterlude()
{
    if (observer)
        observer->interludeEnds();
}

} // namespace kub::skpr::gui
