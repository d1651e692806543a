#include <sk/source/gui/services/InputInterlude.h>

#include <QCoreApplication>

#include <utility>

namespace kub::skpr::gui {

namespace {

InputInterlude::Observer *observer = nullptr;
int holds = 0;
// A wait ended while a hold ran: its input is delivered when the hold is over.
bool deliveryDue = false;

} // namespace

InputInterlude::Observer::~Observer() = default;

void InputInterlude::setObserver(Observer *o)
{
    observer = o;
}

void InputInterlude::deliverWaitingInput()
{
    if (holds > 0) {
        deliveryDue = true;
        return;
    }
    const InputInterlude waited;
    QCoreApplication::processEvents();
}

InputInterlude::Hold::Hold()
{
    ++holds;
}

InputInterlude::Hold::~Hold()
{
    if (--holds == 0 && std::exchange(deliveryDue, false))
        deliverWaitingInput();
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
