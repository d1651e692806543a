/*
 * Joins a two-state button to the controller of one group. A state change reaches the setSyncState
 * slot, which hands it to the controller half, and that calls setSyncIndicator back to set the
 * lamp. The menu's slots go through the same controller half, so they also reach the other
 * controllers the synchronizer lists. The colours follow the synchronizer's mode and are set at
 * construction, on a mode change and on a palette change.
 */
#include <ted/gui/framework/page/PartsSyncButton.h>

#include <sk/source/base/CheckedConnect.h>
#include <ted/gui/framework/page/PartsSynchronizer.h>

#include <QEvent>
#include <QMenu>

namespace kub::ted::gui {

namespace {

struct ModeColors {
    QColor on, off, textOn, textOff;
};

const ModeColors &modeColors(int mode)
{
    static const ModeColors absolute{{0, 224, 0}, {80, 112, 16}, {255, 255, 255}, {204, 204, 204}};
    static const ModeColors relative{{255, 16, 16}, {112, 48, 48}, {255, 224, 224}, {204, 204, 204}};
    return mode == PartsSynchronizer::Absolute ? absolute : relative;
}

} // namespace

PartsSyncButton::PartsSyncButton(PartsSynchronizer *synchronizer, const QString &groupName, QWidget *parent)
    : kub::IlluminatedSwitchButton(parent, false), PartsSyncController(synchronizer, groupName)
{
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    setFont(bold);
    setText(QStringLiteral("S"));
    setMaximumSize(16, 16);
    setContextMenuPolicy(Qt::CustomContextMenu);
    updateModeIndicator();
    // PartsSyncController is not a QObject, so the slot named here has to be one of this class.
    kub::checkedConnect(this, SIGNAL(stateChanged(bool)), this, SLOT(setSyncState(bool)));
    kub::checkedConnect(this, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(showContextMenu(QPoint)));
}

void PartsSyncButton::setSyncIndicator(bool on)
{
    setState(on);
}

void PartsSyncButton::updateModeIndicator()
{
    const int mode = synchronizer()->mode();
    // Any other mode keeps the present lamp colours; modeColors() would answer the relative ones
    // for it.
    if (mode != PartsSynchronizer::Absolute && mode != PartsSynchronizer::Relative)
        return;
    setOnColor(modeColors(mode).on);
    setOffColor(modeColors(mode).off);
}

bool PartsSyncButton::event(QEvent *e)
{
    // setPalette() below makes Qt send another PaletteChange to this button. The guard lets that
    // nested event go straight to QToolButton instead of setting the palette again without end.
    if (e->type() == QEvent::PaletteChange && !paletteGuard_) {
        paletteGuard_ = true;
        updateModeIndicator();
        const ModeColors &colors = modeColors(synchronizer()->mode());
        QPalette p = palette();
        p.setColor(QPalette::All, QPalette::ButtonText, state() ? colors.textOn : colors.textOff);
        setPalette(p);
        paletteGuard_ = false;
    }
    return QToolButton::event(e);
}

std::unique_ptr<QMenu> PartsSyncButton::createContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("Sync All On"), this, SLOT(syncAllOn()));
    menu->addAction(QStringLiteral("Sync All Off"), this, SLOT(syncAllOff()));
    menu->addSeparator();
    QAction *absolute = menu->addAction(QStringLiteral("Absolute Mode"), this, SLOT(setAbsoluteMode()));
    absolute->setCheckable(true);
    absolute->setChecked(synchronizer()->mode() == PartsSynchronizer::Absolute);
    QAction *relative = menu->addAction(QStringLiteral("Relative Mode"), this, SLOT(setRelativeMode()));
    relative->setCheckable(true);
    relative->setChecked(synchronizer()->mode() == PartsSynchronizer::Relative);
    return menu;
}

void PartsSyncButton::showContextMenu(QPoint pos)
{
    // The temporary menu lives until exec() returns, so it is deleted once it has closed. The
    // position comes in the button's own coordinates, but exec() takes global ones.
    createContextMenu()->exec(mapToGlobal(pos));
}

void PartsSyncButton::setSyncState(bool on)
{
    // The class name is needed: an unqualified call would find this slot again and never end.
    PartsSyncController::setSyncState(on);
}

void PartsSyncButton::syncAllOn()
{
    setAllSyncState(true);
}

void PartsSyncButton::syncAllOff()
{
    setAllSyncState(false);
}

void PartsSyncButton::setAbsoluteMode()
{
    setMode(PartsSynchronizer::Absolute);
}

void PartsSyncButton::setRelativeMode()
{
    setMode(PartsSynchronizer::Relative);
}

} // namespace kub::ted::gui

#include "moc_PartsSyncButton.cpp"
