#include <sk/source/gui/ReloadButton.h>

namespace kub::skpr::gui {

ReloadButton::ReloadButton(QWidget *parent)
    : QToolButton(parent)
{
    const bool ok = connect(this, SIGNAL(clicked()), this, SLOT(request()));
    Q_ASSERT(ok);
    Q_UNUSED(ok);
}

void ReloadButton::request()
{
    emit requested();
}

} // namespace kub::skpr::gui
