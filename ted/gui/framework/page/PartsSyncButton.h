#pragma once

// The small "S" switch of a linked unit: on links the unit's group, its lamp colour shows the
// synchronizer's mode (green absolute, red relative), and its menu switches every group and the
// mode.

#include <ted/gui/framework/page/PartsSyncController.h>
#include <ted/gui/framework/widgets/IlluminatedSwitchButton.h>

#include <memory>

class QMenu;

namespace kub::ted::gui {

class PartsSyncButton : public kub::IlluminatedSwitchButton, public PartsSyncController {
    Q_OBJECT

public:
    PartsSyncButton(PartsSynchronizer *synchronizer, const QString &groupName, QWidget *parent = nullptr);

    void setSyncIndicator(bool on) override;
    void updateModeIndicator() override;

    // "Sync All On", "Sync All Off", "Absolute Mode", "Relative Mode"; the caller runs it.
    std::unique_ptr<QMenu> createContextMenu();

protected:
    bool event(QEvent *event) override;

private slots:
    void setSyncState(bool on);
    void showContextMenu(QPoint pos);
    void syncAllOn();
    void syncAllOff();
    void setAbsoluteMode();
    void setRelativeMode();

private:
    bool paletteGuard_ = false;
};

} // namespace kub::ted::gui
