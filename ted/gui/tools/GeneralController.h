#pragma once

// The MIDI test controller: a tool window that sends single MIDI messages by hand (notes from an
// on-screen keyboard, controllers, program and bank, pressure, bend, channel mode, RPN/NRPN,
// universal system-exclusive messages, resets, and any bytes typed in hexadecimal). Every message
// is built from what the controls show at the moment and goes out through the communicator's raw
// MIDI output; the window keeps no state of its own.
//
// One window per process, created on first use. It is deleted when the application quits, with
// the other windows, never after the application object.

#include <QWidget>

namespace Ui {
class GeneralController;
}

namespace kub::ted::gui {

class GeneralController : public QWidget {
    Q_OBJECT

public:
    explicit GeneralController(QWidget *parent = nullptr);
    ~GeneralController() override;

    static GeneralController *instance();
    // Shows the one window; a window already shown is left as it is (not raised).
    static void showController();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void key_pressed();
    void key_clicked();
    void key_released();
    void radio_checked();
    void button_basic_pushed();
    void button_switch_pushed();
    void button_mode_pushed();
    void button_PAR_pushed();
    void button_RevAll_pushed();
    void button_ChoAll_pushed();
    void button_GSReset_pushed();
    void slider_ASS_moved(int v);
    void slider_master_moved(int v);
    void slider_BasicAfter_moved(int v);
    void slider_RevCho_moved(int v);
    void slider_nomessage_moved(int v);
    void combo_change(int v);
    void spinbox_change(int v);
    void spinbox_with_slider(int v);
    void mmsender_change(QString text);

private:
    void setupControls();
    void createKeyboard();
    void sendMessage(const QByteArray &message);
    // The status byte of a channel message: the high nibble plus the chosen channel.
    int status(int highNibble) const;
    QString senderName() const;
    // The sends of the manual message line's keys; true when the key was taken.
    bool manualLineKey(int key);

    Ui::GeneralController *ui;
};

} // namespace kub::ted::gui
