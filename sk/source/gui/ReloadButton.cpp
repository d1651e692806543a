/*
 * Passes clicks and direct request() calls through one slot, so both reach listeners as the same
 * requested() signal.
 */
#include <sk/source/gui/ReloadButton.h>

#include <sk/source/base/CheckedConnect.h>

namespace kub::skpr::gui {

ReloadButton::ReloadButton(QWidget *parent)
    : QToolButton(parent)
{
    kub::checkedConnect(this, SIGNAL(clicked()), this, SLOT(request()));
}

void ReloadButton::request()
{
    emit requested();
}

} // namespace kub::skpr::gui

#include "moc_ReloadButton.cpp"
