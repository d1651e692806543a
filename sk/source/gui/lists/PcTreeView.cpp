/*
 * Gives the inherited list its folder, reading the settings at each call and creating missing
 * parent folders as well.
 */
#include <sk/source/gui/lists/PcTreeView.h>

#include <sk/source/etc/settings/Settings.h>

namespace kub::skpr::gui {

PcTreeView::PcTreeView(QWidget *parent) : LocalTreeView(parent) {}

QDir PcTreeView::directory() const
{
    const QString folder = etc::Settings::instance()->mainDataDirectory;
    QDir().mkpath(folder);
    return QDir(folder);
}

} // namespace kub::skpr::gui

#include "moc_PcTreeView.cpp"
