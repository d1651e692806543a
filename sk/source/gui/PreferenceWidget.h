#pragma once

// The preferences page: the instrument's MIDI ports and the state of the connection, the data
// folder, the version. It shows what the settings hold; changing them and the MIDI OUT interval
// calibration come with the preferences page's own work.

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
    explicit PreferenceWidget(QWidget *parent = nullptr);
    ~PreferenceWidget() override;

    void setCommunicator(comm::KeyboardCommunicator *communicator) { this->communicator = communicator; }

public slots:
    void reload();
    void onSuccessMidiDeviceConnection();
    void onFailMidiDeviceConnection();

signals:
    void midiDeviceConnectionRequired();

private:
    void reloadMidiDeviceList();

    std::unique_ptr<Ui::PreferenceWidget> ui;
    comm::KeyboardCommunicator *communicator = nullptr;
};

} // namespace kub::skpr::gui
