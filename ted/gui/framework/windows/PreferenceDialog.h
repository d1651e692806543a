#pragma once

// The parameter editors' own preferences: the MIDI ports the editors' communicator talks
// through, the soft MIDI thru and the switch for logging sent messages. The choices live in the
// editor settings ("MidiInDevice", "MidiOutDevice", "MidiThru", "LogSentMidiMessages"; the
// switches as "1" and "0") and are applied to the device handler on OK.

#include <QDialog>

#include <memory>

namespace Ui {
class PreferenceDialog;
}

namespace kub::ted::gui {

class PreferenceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreferenceDialog(QWidget *parent = nullptr);
    ~PreferenceDialog() override;

public slots:
    void onAccept();

private:
    void load();
    void save();

    std::unique_ptr<Ui::PreferenceDialog> form;
};

} // namespace kub::ted::gui
