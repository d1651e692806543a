#include "PcTreeView.h"

#include <Settings.h>

namespace kub::skpr::gui {

PcTreeView::PcTreeView(QWidget *parent) : LocalTreeView(parent) {}

QDir PcTreeView::directory() const
{
    const QString folder = etc::Settings::instance()->mainDataDirectory;
    QDir().mkpath(folder);
    return QDir(folder);
}

} // namespace kub::skpr::gui
