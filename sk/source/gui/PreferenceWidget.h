#pragma once

// The preferences page: the instrument's MIDI ports or their automatic search, the state of the
// connection, the MIDI OUT interval and its calibration, the data folder and the version. Every
// change is stored at once; a run of port changes asks the main window for one connection
// attempt once it has settled.

#include <sk/source/gui/MidiOutIntervalCalibration.h>

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class PreferenceWidget;
}
namespace kub::skpr::comm {
class KeyboardCommunicator;
}

namespace kub::skpr::gui {

class PreferenceWidget : public QWidget
{
    Q_OBJECT

public:
    // A connection attempt follows this long after the last change of the port choice.
    static constexpr int kSearchDelayMs = 800;

    explicit PreferenceWidget(QWidget *parent = nullptr);
    ~PreferenceWidget() override;

    void setCommunicator(comm::KeyboardCommunicator *communicator) { this->communicator = communicator; }

    // For tests: a shorter settling time, and the calibration's clock and pauses.
    void setSearchDelay(int ms) { searchTimer.setInterval(ms); }
    bool isSearchPending() const { return searchTimer.isActive(); }
    void setCalibrationTiming(std::unique_ptr<MidiOutIntervalCalibration::Timing> timing);

    // "Interval : 15 msec", or "Interval : No Wait" for 0.
    static QString intervalText(uint ms);

public slots:
    void reload();
    void onSuccessMidiDeviceConnection();
    void onFailMidiDeviceConnection();

signals:
    void midiDeviceConnectionRequired();

private slots:
    void setMainDataDirectory(QString path);
    void setMidiDeviceAutoSearch(bool b);
    void setMidiInDeviceName(QString name);
    void setMidiOutDeviceName(QString name);
    void reloadMidiDeviceList();
    void startMidiDeviceSearch();
    void on_midiDeviceReload_clicked();
    void on_calibrateMidiOutIntervalButton_clicked();

private:
    void selectSavedPorts();
    // Stores a chosen port name into saved (never an empty one) and restarts the search timer.
    void takePortName(QString &saved, const QString &name);
    bool ignoresChanges() const { return reloading || !acceptingChanges; }

    std::unique_ptr<Ui::PreferenceWidget> ui;
    comm::KeyboardCommunicator *communicator = nullptr;
    QTimer searchTimer;
    // False while the page itself refills the port lists or selects the saved ports.
    bool acceptingChanges = true;
    // True while reload() shows the settings.
    bool reloading = false;
    std::unique_ptr<MidiOutIntervalCalibration::Timing> calibrationTiming;
};

} // namespace kub::skpr::gui
