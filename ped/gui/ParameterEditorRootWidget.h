#pragma once

// The parameter edit page: the instrument's stage setting, the tones of the four zones, the mixer
// and the system settings, each on a detachable tab. The editors on the tabs come with the
// parameter editors; until then each tab names what it will edit.

#include <QWidget>

namespace kub::skpr::gui {
class DetachableTabWidget;
}

namespace kub::ped::gui {

class ParameterEditorRootWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterEditorRootWidget(QWidget *parent = nullptr);

    // Builds the editor pages once the communicator, the item names and the editors' settings
    // exist.
    void initializeEditors();
    skpr::gui::DetachableTabWidget *tabWidget() const { return tabs; }

public slots:
    void setDetachedWindowVisibles(bool visible);

signals:
    void signalInitializeProgress(double progress);
    void midiDeviceConnectionSucceeded();

private:
    skpr::gui::DetachableTabWidget *tabs;
};

} // namespace kub::ped::gui
