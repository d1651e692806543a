/*
 * Turns the widgets of a tool window into raw MIDI messages. setupControls fills the lists and
 * connects groups of widgets to shared slots; a slot finds out through sender() which widget
 * fired, builds the bytes with message() and passes them to sendMessage. A spin box paired with a
 * slider does not send: it moves the slider, and the slider's slot writes the value back and
 * sends. That loop ends because Qt emits valueChanged only on a real change. The piano keys are
 * made in code and carry their note number in the object name. The hexadecimal line has its own
 * path through an event filter.
 */
#include <ted/gui/tools/GeneralController.h>

#include "ui_GeneralController.h"

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <array>
#include <cmath>
#include <initializer_list>

namespace kub::ted::gui {

namespace {

// Controller numbers 0x00 to 0x77; the numbers without a name here are reserved.
const char *controllerName(int number)
{
    static const QHash<int, const char *> names{
        {0x00, "BankMSB"},      {0x01, "Mod"},          {0x02, "BreathCtrl"},   {0x04, "FootCtrl"},
        {0x05, "PortaTime"},    {0x06, "DataMSB"},      {0x07, "Volume"},       {0x08, "Balance"},
        {0x0A, "Pan"},          {0x0B, "Express"},      {0x0C, "FxCtrl1"},      {0x0D, "FxCtrl2"},
        {0x10, "GenCtrl1"},     {0x11, "GenCtrl2"},     {0x12, "GenCtrl3"},     {0x13, "GenCtrl4"},
        {0x20, "BankLSB"},      {0x21, "ModLSB"},       {0x22, "BreathLSB"},    {0x24, "FootCtrlLSB"},
        {0x25, "PortaTimeLSB"}, {0x26, "DataLSB"},      {0x27, "VolumeLSB"},    {0x28, "BalanceLSB"},
        {0x2A, "PanLSB"},       {0x2B, "ExpressLSB"},   {0x2C, "FxCtrl1LSB"},   {0x2D, "FxCtrl2LSB"},
        {0x30, "GenCtrl1LSB"},  {0x31, "GenCtrl2LSB"},  {0x32, "GenCtrl3LSB"},  {0x33, "GenCtrl4LSB"},
        {0x40, "Damper"},       {0x41, "Portamento"},   {0x42, "Sostenuto"},    {0x43, "Soft"},
        {0x44, "Legato"},       {0x45, "Hold2"},        {0x46, "SoundVari"},    {0x47, "HarmoInt"},
        {0x48, "Release"},      {0x49, "Attack"},       {0x4A, "Brightness"},   {0x4B, "DecayTime"},
        {0x4C, "VibRate"},      {0x4D, "VibDepth"},     {0x4E, "VibDelay"},     {0x4F, "SoundCtrl10"},
        {0x50, "GenCtrl5"},     {0x51, "GenCtrl6"},     {0x52, "GenCtrl7"},     {0x53, "GenCtrl8"},
        {0x54, "PortaCtrl"},    {0x58, "HiResoVel"},    {0x5B, "RevSendLv"},    {0x5C, "TremoloDepth"},
        {0x5D, "ChoSendLv"},    {0x5E, "CelesteDepth"}, {0x5F, "PhaserDepth"},  {0x60, "DataInc"},
        {0x61, "DataDec"},      {0x62, "NRPN LSB"},     {0x63, "NRPN MSB"},     {0x64, "RPN LSB"},
        {0x65, "RPN MSB"},
    };
    return names.value(number, "reserved");
}

// The lists stop at 0x77 because 0x78 to 0x7F are channel mode messages, which have controls of
// their own here.
constexpr int kControllerItems = 0x78;
constexpr int kNotes = 128;
constexpr std::array<const char *, 12> kNoteLetters{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The position in the list is the type number that is sent, so the order must follow the
// hexadecimal prefixes. All sixteen entries are needed, because setupControls appends the bare
// numbers from 10 on.
const QStringList kReverbNames{"00 Room 1",   "01 Room 2",     "02 Room 3",     "03 Hall 1",
                               "04 Hall 2",   "05 Plate 1",    "06 Delay",      "07 PanDelay",
                               "08 Plate 2",  "09 Plate 3",    "0A LrgRoom 1",  "0B LrgRoom 2",
                               "0C Stadium 1", "0D Stadium 2", "0E Long Delay 1", "0F Long Delay 2"};
// Position is type number here too, with the same need for sixteen entries in order.
const QStringList kChorusNames{"00 Chorus 1",  "01 Chorus 2",  "02 Chorus 3", "03 Chorus 4",
                               "04 FBChorus",  "05 Flanger 1", "06 SDelay 1", "07 SDelay 2",
                               "08 SFChorus",  "09 BRChorus",  "0A DPChorus", "0B Flanger 2",
                               "0C Flanger 3", "0D Flanger 4", "0E SDelay 3", "0F SDelay 4"};
// rpnOf turns a position in this list into the number pair, so a new or moved entry needs a change
// there as well.
const QStringList kRpnItems{"00-00 Bend", "00-01 Fine", "00-02 Coarse", "00-03 TunePrg", "00-04 TunD#nk", "7F-7F Null"};
// nrpnOf depends on this order in the same way, with the null entry at position 15.
const QStringList kNrpnItems{"01-20 Filter Cutoff", "01-21 Filter Reso",  "00-40 Dbar 16'",      "01-40 Dbar 5 1/3'",
                             "02-40 Dbar 8'",       "03-40 Dbar 4'",      "04-40 Dbar 2 1/3'",   "05-40 Dbar 2'",
                             "06-40 Dbar 1 3/5'",   "07-40 Dbar 1 1/3'",  "08-40 Dbar 1'",       "09-40 Dbar Click",
                             "0A-40 Dbar 2nd Parc", "0B-40 Dbar 3rd Parc", "0C-40 Dbar Parc Decay", "7F-7F Null"};

// The checked background equals the pressed one, so a key left sounding goes on looking held down.
const QString kWhiteKeyStyle = QStringLiteral(
    "QPushButton {background-color: #FFFFFF; color: white; border-style: ridge; border-width: 2px; border-color: "
    "#bbbbbb} QPushButton:pressed {background-color: #cccccc} QPushButton:hover {border-color: #daa520} "
    "QPushButton:checked{background-color: #cccccc}");
const QString kBlackKeyStyle = QStringLiteral(
    "QPushButton {background-color: #000000; color: black; border-style: ridge; border-width: 3px; border-color: "
    "#444444} QPushButton:pressed {background-color: #999999} QPushButton:hover {border-color: #daa520} "
    "QPushButton:checked{background-color: #999999; border-color: #777777}");

QString hex2(int number)
{
    // Pads to two digits and uses capitals: 10 gives "0A".
    return QStringLiteral("%1").arg(number, 2, 16, QLatin1Char('0')).toUpper();
}

bool isBlackKey(int note)
{
    // Only the sharps have a two-character name, so the length tells the colour: note 61 is 61 %
    // 12 = 1, "C#", and therefore black.
    return QByteArrayView(kNoteLetters[note % 12]).size() == 2;
}

// "3C C  4": the number, the letter, "#" or a space, the octave in two characters.
QString noteItem(int note)
{
    const QString name = QString::fromLatin1(kNoteLetters[note % 12]).leftJustified(2, u' ');
    // Note 60 gives octave 60 / 12 - 1 = 4. Notes 0 to 11 give -1, which is why the octave takes
    // two characters.
    return hex2(note) + u' ' + name + QString::number(note / 12 - 1).rightJustified(2, u' ');
}

QByteArray message(std::initializer_list<int> bytes)
{
    // Each int is cut to its low byte, so callers must pass values from 0 to 255, and data bytes
    // must stay below 0x80 to be valid MIDI.
    QByteArray m;
    m.reserve(qsizetype(bytes.size()));
    for (int b : bytes)
        m += char(b);
    return m;
}

// Master fine tuning of -99 to 99 cents as the 14-bit value 8192 + 81.92 per cent, rounded; no
// entry falls half-way.
const std::array<int, 199> &fineTuneTable()
{
    // Computed once, on the first call. The index is the cents plus 99: entry 0 is -99 cents, 8192
    // - 8110.08 = 81.92, rounded to 82; entry 198 is 99 cents, 16302, which still fits in 14 bits.
    static const std::array<int, 199> table = [] {
        std::array<int, 199> t{};
        for (int v = -99; v <= 99; ++v)
            t[std::size_t(v + 99)] = int(std::lround(8192 + 81.92 * v));
        return t;
    }();
    return table;
}

// The (mm, ll) of an RPN or NRPN list item, as its text begins.
std::pair<int, int> rpnOf(int index)
{
    // The first five entries are numbered in sequence under 00, so the position is the low number;
    // position 5 is the null entry.
    return index == 5 ? std::pair{0x7F, 0x7F} : std::pair{0x00, index};
}

std::pair<int, int> nrpnOf(int index)
{
    switch (index) {
    case 0: return {0x01, 0x20};
    case 1: return {0x01, 0x21};
    case 2: return {0x00, 0x40};
    case 3: return {0x01, 0x40};
    case 15: return {0x7F, 0x7F};
    // The remaining drawbar entries count up in the first number: position 4 gives 02-40 and
    // position 14 gives 0C-40.
    default: return {index - 2, 0x40};
    }
}

// The signal and slot are given as text and looked up at run time, so the compiler does not notice
// a renamed slot or a sender without that signal.
void connectEach(std::initializer_list<QObject *> senders, const char *signal, QObject *receiver, const char *slot)
{
    for (QObject *sender : senders)
        kub::checkedConnect(sender, signal, receiver, slot);
}

} // namespace

GeneralController::GeneralController(QWidget *parent) : QWidget(parent), ui(new Ui::GeneralController)
{
    // Must come first, since it creates the widgets that setupControls fills and the keyboard area
    // that createKeyboard puts its keys in.
    ui->setupUi(this);
    setWindowTitle(tr("GeneralController"));
    setupControls();
    createKeyboard();
}

GeneralController::~GeneralController()
{
    delete ui;
}

GeneralController *GeneralController::instance()
{
    // The QPointer turns null when the window is destroyed, so a later call makes a new window
    // instead of returning a dead pointer.
    static QPointer<GeneralController> window;
    if (!window) {
        window = new GeneralController;
        // A parentless window left to a static would be deleted after the application object.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete window; });
    }
    return window;
}

void GeneralController::showController()
{
    instance()->setVisible(true);
}

void GeneralController::setupControls()
{
    // The labels count from 1 but the position counts from 0, and status() adds the position to
    // the status byte.
    for (int channel = 1; channel <= 16; ++channel)
        ui->comboBox_MIDICh->addItem(QString::number(channel));
    // "Off" takes position 0, so that each number below it stands at its own position, which
    // combo_change sends as the value.
    ui->comboBox_MonoMode->addItem(QStringLiteral("Off"));
    for (int channel = 1; channel <= 16; ++channel)
        ui->comboBox_MonoMode->addItem(QString::number(channel));
    for (int device = 1; device <= 31; ++device)
        ui->comboBox_GSReset->addItem(QString::number(device));
    ui->comboBox_GSReset->addItem(QStringLiteral("7F BroadCast"));
    // Position 16 is the entry labelled 17, which goes out as device 0x10, because
    // button_GSReset_pushed sends the position and not the label.
    ui->comboBox_GSReset->setCurrentIndex(16);
    // Position 0 is labelled 001 and goes out as program byte 0.
    for (int program = 1; program <= 128; ++program)
        ui->comboBox_ProChange->addItem(QString::number(program).rightJustified(3, u'0'));
    for (int note = 0; note < kNotes; ++note)
        ui->comboBox_PolyAfter->addItem(noteItem(note));
    // Numbers without a name fill the type lists up to 7F, so that position and type number agree
    // over the whole range of a data byte.
    QStringList typeNumbers;
    for (int type = 0x10; type <= 0x7F; ++type)
        typeNumbers << hex2(type);
    ui->comboBox_RevType->addItems(kReverbNames + typeNumbers);
    ui->comboBox_ChoType->addItems(kChorusNames + typeNumbers);
    QStringList controllers;
    for (int number = 0; number < kControllerItems; ++number)
        controllers << hex2(number) + u' ' + QLatin1String(controllerName(number));
    // The list holds every controller from 0 without gaps, so a controller number serves directly
    // as the start position; 0x07 selects "07 Volume".
    const std::pair<QComboBox *, int> assignable[] = {
        {ui->comboBox_Ass1, 0x07}, {ui->comboBox_Ass2, 0x0A}, {ui->comboBox_Ass3, 0x49},
        {ui->comboBox_Ass4, 0x4A}, {ui->comboBox_Ass5, 0x10}};
    for (const auto &[combo, start] : assignable) {
        combo->addItems(controllers);
        combo->setCurrentIndex(start);
    }
    ui->comboBox_RPN->addItems(kRpnItems);
    ui->comboBox_NRPN->addItems(kNrpnItems);
    ui->textEdit_ASS5->setText(QStringLiteral("0"));

    // setChecked does not emit clicked(), so radio_checked can set the other buttons without being
    // called again.
    connectEach({ui->radioButton_NOT9, ui->radioButton_NOT8, ui->radioButton_GMOFF, ui->radioButton_GML1,
                 ui->radioButton_GML2},
                SIGNAL(clicked()), this, SLOT(radio_checked()));
    connectEach({ui->pushButton_BendReset, ui->pushButton_ModReset, ui->pushButton_AfterReset, ui->pushButton_DampReset},
                SIGNAL(clicked()), this, SLOT(button_basic_pushed()));
    connectEach({ui->pushButton_Assinable, ui->pushButton_Portamento, ui->pushButton_Sostenuto, ui->pushButton_Soft,
                 ui->pushButton_Legato, ui->pushButton_LocalCtrl},
                SIGNAL(clicked()), this, SLOT(button_switch_pushed()));
    connectEach({ui->pushButton_AllSoundOff, ui->pushButton_ResetAllCtrl, ui->pushButton_AllNoteOff,
                 ui->pushButton_OmniOff, ui->pushButton_OmniOn, ui->pushButton_PolyMode},
                SIGNAL(clicked()), this, SLOT(button_mode_pushed()));
    connectEach({ui->pushButton_PolyAfterReset}, SIGNAL(clicked()), this, SLOT(button_PAR_pushed()));
    connectEach({ui->pushButton_ReverbSendAll}, SIGNAL(clicked()), this, SLOT(button_RevAll_pushed()));
    connectEach({ui->pushButton_ChorusSendAll}, SIGNAL(clicked()), this, SLOT(button_ChoAll_pushed()));
    connectEach({ui->pushButton_GSReset}, SIGNAL(clicked()), this, SLOT(button_GSReset_pushed()));
    // valueChanged also fires when a program sets the value. The paired spin boxes rely on this:
    // moving the slider from code is what makes it send.
    connectEach({ui->Slider_ASS1, ui->Slider_ASS2, ui->Slider_ASS3, ui->Slider_ASS4, ui->Slider_Mod, ui->Slider_Damp,
                 ui->Slider_PolyAfter, ui->Slider_Bend},
                SIGNAL(valueChanged(int)), this, SLOT(slider_ASS_moved(int)));
    connectEach({ui->Slider_MasterVol, ui->Slider_MasterPan}, SIGNAL(valueChanged(int)), this,
                SLOT(slider_master_moved(int)));
    connectEach({ui->Slider_After}, SIGNAL(valueChanged(int)), this, SLOT(slider_BasicAfter_moved(int)));
    connectEach({ui->Slider_RevTime, ui->Slider_ModRate, ui->Slider_ModDepth, ui->Slider_FeedBack, ui->Slider_SendToRev},
                SIGNAL(valueChanged(int)), this, SLOT(slider_RevCho_moved(int)));
    connectEach({ui->Slider_NOnVel, ui->Slider_NOffVel}, SIGNAL(valueChanged(int)), this,
                SLOT(slider_nomessage_moved(int)));
    connectEach({ui->spinBox_ASS1, ui->spinBox_ASS2, ui->spinBox_ASS3, ui->spinBox_ASS4, ui->spinBox_NOnVel,
                 ui->spinBox_NOffVel, ui->spinBox_Bend, ui->spinBox_Mod, ui->spinBox_After, ui->spinBox_Damp,
                 ui->spinBox_PolyAfter, ui->spinBox_MasterVol, ui->spinBox_MasterPan, ui->spinBox_RevTime,
                 ui->spinBox_ModRate, ui->spinBox_ModDepth, ui->spinBox_FeedBack, ui->spinBox_SendToRev},
                SIGNAL(valueChanged(int)), this, SLOT(spinbox_with_slider(int)));
    // activated fires only on a choice by the user, even of the entry already shown. A message can
    // thus be repeated by choosing it again, and setting a position from code sends nothing.
    connectEach({ui->comboBox_ProChange, ui->comboBox_MonoMode, ui->comboBox_RevType, ui->comboBox_ChoType,
                 ui->comboBox_RPN, ui->comboBox_NRPN},
                SIGNAL(activated(int)), this, SLOT(combo_change(int)));
    connectEach({ui->spinBox_BankMSB, ui->spinBox_BankLSB, ui->spinBox_MasterFTune, ui->spinBox_MasterCTune,
                 ui->spinBox_R_Num_MSB, ui->spinBox_R_Num_LSB, ui->spinBox_R_Val_MSB, ui->spinBox_R_Val_LSB,
                 ui->spinBox_NR_Num_MSB, ui->spinBox_NR_Num_LSB, ui->spinBox_NR_Val_MSB, ui->spinBox_NR_Val_LSB},
                SIGNAL(valueChanged(int)), this, SLOT(spinbox_change(int)));
    // The filter sees Backspace and Enter before the line edit does, so manualLineKey can replace
    // what they would do there.
    ui->lineEdit_MMSender->installEventFilter(this);
    // textEdited is not emitted by setText, so the slot can rewrite the line without calling
    // itself.
    kub::checkedConnect(ui->lineEdit_MMSender, SIGNAL(textEdited(QString)), this, SLOT(mmsender_change(QString)));
}

void GeneralController::createKeyboard()
{
    // White keys first, so that the black ones lie on top of them.
    QList<int> whiteX(kNotes, 0);
    // Counts the white keys placed so far, which gives each its column.
    int white = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int note = 0; note < kNotes; ++note) {
            const bool black = isBlackKey(note);
            // Pass 0 takes the white keys and pass 1 the black ones; the other colour is skipped.
            if (black != (pass == 1))
                continue;
            auto *key = new QPushButton(ui->widget_key);
            // key_pressed and key_clicked read the note number back from this name through
            // noteOfKey, so the three-letter prefix must stay.
            key->setObjectName(QStringLiteral("key%1").arg(note));
            key->setCheckable(true);
            if (black) {
                key->setStyleSheet(kBlackKeyStyle);
                // The note below a black key is a white one, placed in the first pass. Note 1 sits
                // at 45 + 7 = 52 and is 11 wide, so it straddles the border at 57 between notes 0
                // and 2.
                key->setGeometry(whiteX[note - 1] + 7, 5, 11, 42);
            } else {
                // White keys stand 12 pixels apart from 45 on. Note 60 is the 36th of them, so its
                // x is 45 + 12 * 35 = 465.
                whiteX[note] = 45 + 12 * white++;
                key->setStyleSheet(kWhiteKeyStyle);
                key->setGeometry(whiteX[note], 5, 12, 70);
            }
            kub::checkedConnect(key, SIGNAL(pressed()), this, SLOT(key_pressed()));
            kub::checkedConnect(key, SIGNAL(clicked()), this, SLOT(key_clicked()));
            kub::checkedConnect(key, SIGNAL(released()), this, SLOT(key_released()));
        }
    }
}

void GeneralController::sendMessage(const QByteArray &bytes)
{
    // The slots all send through here, and the bytes must already be complete, with the status
    // byte or the system-exclusive frame in place.
    comm::KeyboardCommunicatorTed::instance()->sendMidiMessage(bytes);
}

int GeneralController::status(int highNibble) const
{
    // The position 0 to 15 is the channel nibble: 0x90 with the entry "3" chosen gives 0x92.
    return highNibble + ui->comboBox_MIDICh->currentIndex();
}

QString GeneralController::senderName() const
{
    // sender() is null when no signal led here; the name is then empty and matches no widget.
    return sender() ? sender()->objectName() : QString();
}

namespace {

int noteOfKey(const QString &keyName)
{
    // Skips "key" and takes up to three digits, enough for "key127".
    return keyName.mid(3, 3).toInt();
}

} // namespace

void GeneralController::key_pressed()
{
    // Pressing sends the note on at once; the matching note off waits for key_clicked.
    sendMessage(message({status(0x90), noteOfKey(senderName()), ui->spinBox_NOnVel->value()}));
}

void GeneralController::key_released()
{
    // A key left with the button held stays checked: its note still sounds.
    if (auto *key = qobject_cast<QAbstractButton *>(sender()))
        key->setChecked(true);
}

void GeneralController::key_clicked()
{
    // On a normal release Qt emits released() before clicked(), so this takes back the check that
    // key_released has just set. If the mouse button is let go outside the key, clicked() does not
    // come and no note off is sent; a later full click on the key ends the note.
    if (auto *key = qobject_cast<QAbstractButton *>(sender()))
        key->setChecked(false);
    const int note = noteOfKey(senderName());
    // A note on with velocity 0 counts as a note off in MIDI. It has no room for a release
    // velocity, so the chosen one goes out only with status 0x80.
    if (ui->radioButton_NOT9->isChecked())
        sendMessage(message({status(0x90), note, 0x00}));
    else
        sendMessage(message({status(0x80), note, ui->spinBox_NOffVel->value()}));
}

void GeneralController::radio_checked()
{
    const QString name = senderName();
    if (name == QLatin1String("radioButton_NOT9") || name == QLatin1String("radioButton_NOT8")) {
        // The pair is set by hand and nothing is sent: the choice takes effect at the next
        // key_clicked. The release velocity controls are enabled only for the form that carries
        // one.
        const bool eight = name == QLatin1String("radioButton_NOT8");
        ui->radioButton_NOT9->setChecked(!eight);
        ui->radioButton_NOT8->setChecked(eight);
        ui->spinBox_NOffVel->setEnabled(eight);
        ui->Slider_NOffVel->setEnabled(eight);
        return;
    }
    // The mode byte of the universal General MIDI message: 01 turns level 1 on, 02 turns General
    // MIDI off and 03 turns level 2 on. Device 7F addresses all devices.
    const std::pair<QRadioButton *, int> gm[] = {
        {ui->radioButton_GMOFF, 0x02}, {ui->radioButton_GML1, 0x01}, {ui->radioButton_GML2, 0x03}};
    for (const auto &[radio, mode] : gm) {
        radio->setChecked(radio->objectName() == name);
        if (radio->objectName() == name)
            sendMessage(message({0xF0, 0x7E, 0x7F, 0x09, mode, 0xF7}));
    }
}

void GeneralController::button_basic_pushed()
{
    struct Reset {
        QPushButton *button;
        QSpinBox *spinBox;
        QSlider *slider;
        QByteArray bytes;
    };
    const Reset resets[] = {
        {ui->pushButton_BendReset, ui->spinBox_Bend, ui->Slider_Bend, message({status(0xE0), 0x00, 0x40})},
        {ui->pushButton_ModReset, ui->spinBox_Mod, ui->Slider_Mod, message({status(0xB0), 0x01, 0x00})},
        {ui->pushButton_AfterReset, ui->spinBox_After, ui->Slider_After, message({status(0xD0), 0x00})},
        {ui->pushButton_DampReset, ui->spinBox_Damp, ui->Slider_Damp, message({status(0xB0), 0x40, 0x00})}};
    for (const Reset &reset : resets) {
        if (reset.button != sender())
            continue;
        // If the value was not 0, this moves the slider, whose slot already sends the zero.
        reset.spinBox->setValue(0);
        reset.slider->setValue(0);
        // Sent in any case, so that the button also resets the instrument when the controls stand
        // at 0 and no change signal fires. For the bend, zero is the middle of the range, 00 40.
        sendMessage(reset.bytes);
    }
}

void GeneralController::button_switch_pushed()
{
    auto *button = qobject_cast<QAbstractButton *>(sender());
    if (!button)
        return;
    // clicked() comes after the button has changed state, so this is the new state: 7F for on, 00
    // for off.
    const int value = button->isChecked() ? 0x7F : 0x00;
    int controller = 0;
    if (button == ui->pushButton_Portamento)
        controller = 0x41;
    else if (button == ui->pushButton_Sostenuto)
        controller = 0x42;
    else if (button == ui->pushButton_Soft)
        controller = 0x43;
    else if (button == ui->pushButton_Legato)
        controller = 0x44;
    else if (button == ui->pushButton_LocalCtrl)
        controller = 0x7A;
    else {
        // The button left over is the assignable one. It takes its controller from the fifth list,
        // where position equals number, and shows the value sent beside it.
        controller = ui->comboBox_Ass5->currentIndex();
        ui->textEdit_ASS5->setText(button->isChecked() ? QStringLiteral("7F") : QStringLiteral("0"));
    }
    sendMessage(message({status(0xB0), controller, value}));
}

void GeneralController::button_mode_pushed()
{
    // Mono mode, 0x7E, is not among these because it needs a channel count; combo_change sends it
    // from its list.
    const std::pair<QObject *, int> modes[] = {
        {ui->pushButton_AllSoundOff, 0x78}, {ui->pushButton_ResetAllCtrl, 0x79}, {ui->pushButton_AllNoteOff, 0x7B},
        {ui->pushButton_OmniOff, 0x7C},     {ui->pushButton_OmniOn, 0x7D},      {ui->pushButton_PolyMode, 0x7F}};
    for (const auto &[button, controller] : modes)
        if (button == sender())
            sendMessage(message({status(0xB0), controller, 0x00}));
}

void GeneralController::button_PAR_pushed()
{
    // Poly pressure is kept per note, so clearing it takes one message for each of the 128 notes.
    // The slider and spin box stay where they are.
    for (int note = 0; note < kNotes; ++note)
        sendMessage(message({status(0xA0), note, 0x00}));
}

void GeneralController::button_RevAll_pushed()
{
    // After the slot 01 01 come pairs of parameter and value: 00 with the type and 01 with the
    // time. Sending them together brings the instrument to the state on screen in one message.
    sendMessage(message({0xF0, 0x7F, 0x7F, 0x04, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00,
                         ui->comboBox_RevType->currentIndex(), 0x01, ui->spinBox_RevTime->value(), 0xF7}));
}

void GeneralController::button_ChoAll_pushed()
{
    // Slot 01 02 is the chorus. Its pairs are 00 type, 01 rate, 02 depth, 03 feedback and 04 send
    // to reverb, the same numbers that slider_RevCho_moved sends one at a time.
    sendMessage(message({0xF0, 0x7F, 0x7F, 0x04, 0x05, 0x01, 0x01, 0x01, 0x01, 0x02, 0x00,
                         ui->comboBox_ChoType->currentIndex(), 0x01, ui->spinBox_ModRate->value(), 0x02,
                         ui->spinBox_ModDepth->value(), 0x03, ui->spinBox_FeedBack->value(), 0x04,
                         ui->spinBox_SendToRev->value(), 0xF7}));
}

void GeneralController::button_GSReset_pushed()
{
    const int index = ui->comboBox_GSReset->currentIndex();
    // The last entry is the broadcast one, 7F; for the others the position is the device byte, one
    // less than the label.
    const int device = index == ui->comboBox_GSReset->count() - 1 ? 0x7F : index;
    // The 41 before F7 is the checksum over 40 00 7F 00: the sum is 191, 191 % 128 = 63 and 128 -
    // 63 = 65, or 0x41. The device byte is not part of it, so it can stay fixed for every device.
    sendMessage(message({0xF0, 0x41, device, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}));
}

void GeneralController::slider_ASS_moved(int v)
{
    const QObject *slider = sender();
    if (slider == ui->Slider_Bend) {
        ui->spinBox_Bend->setValue(v);
        // Shifts the signed bend to the unsigned 14-bit form, low seven bits first. 0 becomes 8192
        // and goes out as 00 40; 100 becomes 8292 and goes out as 64 40.
        const int w = v + 8192;
        sendMessage(message({status(0xE0), w & 0x7F, (w >> 7) & 0x7F}));
        return;
    }
    struct Row {
        QSlider *slider;
        QSpinBox *spinBox;
        int statusNibble;
        int number; // the controller or, for poly pressure, the note
    };
    // The lists are read at each move, so a newly chosen controller or note applies from the next
    // move on; choosing it sends nothing.
    const Row rows[] = {
        {ui->Slider_ASS1, ui->spinBox_ASS1, 0xB0, ui->comboBox_Ass1->currentIndex()},
        {ui->Slider_ASS2, ui->spinBox_ASS2, 0xB0, ui->comboBox_Ass2->currentIndex()},
        {ui->Slider_ASS3, ui->spinBox_ASS3, 0xB0, ui->comboBox_Ass3->currentIndex()},
        {ui->Slider_ASS4, ui->spinBox_ASS4, 0xB0, ui->comboBox_Ass4->currentIndex()},
        {ui->Slider_Mod, ui->spinBox_Mod, 0xB0, 0x01},
        {ui->Slider_Damp, ui->spinBox_Damp, 0xB0, 0x40},
        {ui->Slider_PolyAfter, ui->spinBox_PolyAfter, 0xA0, ui->comboBox_PolyAfter->currentIndex()}};
    for (const Row &row : rows) {
        if (row.slider != slider)
            continue;
        // This calls spinbox_with_slider, which sets the slider to the value it already has. No
        // second change fires, so one move sends one message.
        row.spinBox->setValue(v);
        sendMessage(message({status(row.statusNibble), row.number, v}));
    }
}

void GeneralController::slider_master_moved(int v)
{
    const bool volume = sender() == ui->Slider_MasterVol;
    (volume ? ui->spinBox_MasterVol : ui->spinBox_MasterPan)->setValue(v);
    // The value is 14 bits with the low half first. The slider gives only the high half, so the
    // low byte stays 00.
    sendMessage(message({0xF0, 0x7F, 0x7F, 0x04, volume ? 0x01 : 0x02, 0x00, v, 0xF7}));
}

void GeneralController::slider_BasicAfter_moved(int v)
{
    ui->spinBox_After->setValue(v);
    sendMessage(message({status(0xD0), v}));
}

void GeneralController::slider_RevCho_moved(int v)
{
    struct Row {
        QSlider *slider;
        QSpinBox *spinBox;
        int slot;
        int parameter;
    };
    // Slot and parameter must agree with the pairs in button_RevAll_pushed and
    // button_ChoAll_pushed.
    const Row rows[] = {{ui->Slider_RevTime, ui->spinBox_RevTime, 0x01, 0x01},
                        {ui->Slider_ModRate, ui->spinBox_ModRate, 0x02, 0x01},
                        {ui->Slider_ModDepth, ui->spinBox_ModDepth, 0x02, 0x02},
                        {ui->Slider_FeedBack, ui->spinBox_FeedBack, 0x02, 0x03},
                        {ui->Slider_SendToRev, ui->spinBox_SendToRev, 0x02, 0x04}};
    for (const Row &row : rows) {
        if (row.slider != sender())
            continue;
        row.spinBox->setValue(v);
        sendMessage(message({0xF0, 0x7F, 0x7F, 0x04, 0x05, 0x01, 0x01, 0x01, 0x01, row.slot, row.parameter, v, 0xF7}));
    }
}

// Velocities are not messages of their own; the key slots read the spin boxes when a note starts
// or ends.
void GeneralController::slider_nomessage_moved(int v)
{
    (sender() == ui->Slider_NOnVel ? ui->spinBox_NOnVel : ui->spinBox_NOffVel)->setValue(v);
}

void GeneralController::spinbox_with_slider(int v)
{
    // spinBox_<row> drives Slider_<row>, whose own handler sends.
    const QString row = senderName().mid(int(qstrlen("spinBox_")));
    // The pairing rests on the object names alone: spinBox_Mod finds Slider_Mod. Without a slider
    // of that name nothing happens, so both must be renamed together.
    if (auto *slider = findChild<QSlider *>(QStringLiteral("Slider_") + row))
        slider->setValue(v);
}

void GeneralController::combo_change(int v)
{
    const QObject *combo = sender();
    if (combo == ui->comboBox_ProChange) {
        sendMessage(message({status(0xC0), v}));
    } else if (combo == ui->comboBox_MonoMode) {
        sendMessage(message({status(0xB0), 0x7E, v}));
    } else if (combo == ui->comboBox_RevType || combo == ui->comboBox_ChoType) {
        const int slot = combo == ui->comboBox_RevType ? 0x01 : 0x02;
        sendMessage(message({0xF0, 0x7F, 0x7F, 0x04, 0x05, 0x01, 0x01, 0x01, 0x01, slot, 0x00, v, 0xF7}));
    } else {
        const bool rpn = combo == ui->comboBox_RPN;
        // This only selects a parameter, high number first. RPN position 1 sends 65 with 00 and
        // then 64 with 01; the value follows later from the value spin boxes.
        const auto [mm, ll] = rpn ? rpnOf(v) : nrpnOf(v);
        sendMessage(message({status(0xB0), rpn ? 0x65 : 0x63, mm}));
        sendMessage(message({status(0xB0), rpn ? 0x64 : 0x62, ll}));
    }
}

void GeneralController::spinbox_change(int v)
{
    const QObject *spinBox = sender();
    if (spinBox == ui->spinBox_MasterFTune) {
        // The bound keeps the index inside the table. 50 cents gives 8192 + 4096 = 12288, sent low
        // half first as 00 60.
        const int w = fineTuneTable()[std::size_t(qBound(-99, v, 99) + 99)];
        sendMessage(message({0xF0, 0x7F, 0x7F, 0x04, 0x03, w & 0x7F, w >> 7, 0xF7}));
        return;
    }
    if (spinBox == ui->spinBox_MasterCTune) {
        // Semitones are centred on 0x40, so -12 goes out as 34.
        sendMessage(message({0xF0, 0x7F, 0x7F, 0x04, 0x04, 0x00, v + 0x40, 0xF7}));
        return;
    }
    // RPN and NRPN share the data controllers 06 and 26. The receiver applies them to the
    // parameter number selected last, so a number must be sent before its value.
    const std::pair<QObject *, int> controllers[] = {
        {ui->spinBox_BankMSB, 0x00},    {ui->spinBox_BankLSB, 0x20},    {ui->spinBox_R_Num_MSB, 0x65},
        {ui->spinBox_R_Num_LSB, 0x64},  {ui->spinBox_NR_Num_MSB, 0x63}, {ui->spinBox_NR_Num_LSB, 0x62},
        {ui->spinBox_R_Val_MSB, 0x06},  {ui->spinBox_NR_Val_MSB, 0x06}, {ui->spinBox_R_Val_LSB, 0x26},
        {ui->spinBox_NR_Val_LSB, 0x26}};
    for (const auto &[box, controller] : controllers)
        if (box == spinBox)
            sendMessage(message({status(0xB0), controller, v}));
}

void GeneralController::mmsender_change(QString text)
{
    // back() below needs at least one character.
    if (text.isEmpty())
        return;
    // The line is kept as capital pairs, each with a space after it. Typing 9, 0, 3, c gives "9",
    // "90 ", "90 3" and "90 3C "; a character that is no hexadecimal digit is dropped again.
    const QChar last = text.back();
    const bool upperDigit = (last >= u'0' && last <= u'9') || (last >= u'A' && last <= u'F');
    if (last >= u'a' && last <= u'f') {
        text.back() = last.toUpper();
        ui->lineEdit_MMSender->setText(text);
    } else if (!upperDigit) {
        text.chop(1);
        ui->lineEdit_MMSender->setText(text);
    }
    // Each pair is followed by a space of the line's own.
    if (text.size() % 3 == 2)
        ui->lineEdit_MMSender->setText(text + u' ');
}

bool GeneralController::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the line edit handle the event itself. On an empty line that includes
    // Enter, so no empty message is sent. The type test must come before the cast to a key event.
    if (watched != ui->lineEdit_MMSender || event->type() != QEvent::KeyPress || ui->lineEdit_MMSender->text().isEmpty())
        return false;
    return manualLineKey(static_cast<QKeyEvent *>(event)->key());
}

bool GeneralController::manualLineKey(int key)
{
    QString text = ui->lineEdit_MMSender->text();
    if (key == Qt::Key_Backspace) {
        // A pair goes with its space; a single digit alone.
        if (text.size() % 3 == 0)
            text.chop(3);
        else if (text.size() % 3 == 1)
            text.chop(1);
        ui->lineEdit_MMSender->setText(text);
        // Taking the key keeps the line edit from deleting one more character.
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // A lone last digit becomes a full byte: "90 5" turns into "90 05 ", which keeps the groups of
    // three that the loop below counts on.
    if (text.size() % 3 == 1) {
        text.insert(text.size() - 1, u'0');
        text += u' ';
        ui->lineEdit_MMSender->setText(text);
    }
    QByteArray bytes;
    // Three characters make one byte, two digits and the space: "90 3C 40 " has nine, which gives
    // the bytes 90 3C 40.
    for (qsizetype group = 0; group < text.size() / 3; ++group)
        bytes += char(text.mid(group * 3, 2).toUInt(nullptr, 16)); // no number gives 00
    // The bytes go out as typed, without the chosen channel being added. The text stays in the
    // line, so Enter sends it again.
    sendMessage(bytes);
    return true;
}

} // namespace kub::ted::gui

#include "moc_GeneralController.cpp"
