#pragma once

// What a synchronizer's on/off control of one group does: switches the group's linking, the
// mode of the whole synchronizer and all groups at once, and shows link state and mode. The
// guards stop an indicator update from coming back to the same control.

#include <QString>

namespace kub::ted::gui {

class PartsSynchronizer;

class PartsSyncController {
public:
    PartsSyncController(PartsSynchronizer *synchronizer, const QString &groupName);
    virtual ~PartsSyncController() = default;

    virtual void setSyncIndicator(bool on);
    virtual void updateModeIndicator();

    void setSyncState(bool on);
    // The mode is the synchronizer's: every controller shows it.
    void setMode(int mode);
    void setAllSyncState(bool on);

    PartsSynchronizer *synchronizer() const { return synchronizer_; }
    const QString &groupName() const { return groupName_; }

private:
    PartsSynchronizer *synchronizer_;
    QString groupName_;
    bool indicatorGuard_ = false;
    bool modeGuard_ = false;
};

} // namespace kub::ted::gui
