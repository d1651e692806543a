/*
 * Moves the editors' MIDI choices between the form, the editor settings and the device handler.
 * Opening the dialog refreshes the handler's port lists, fills the boxes from them and then
 * selects what the settings hold. On OK the form is first written to the settings and then applied
 * to the handler. The boxes list the ports in the order of the handler's lists, so a box index
 * also serves as an index into the matching list.
 */
#include <ted/gui/framework/windows/PreferenceDialog.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_PreferenceDialog.h"

#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/midi/DeviceHandler.h>
#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>

namespace kub::ted::gui {

using data::EditorSettings;

namespace {

// load() and save() share these keys; after a change of one, a choice stored under the old key is
// no longer found.
const QString kInKey = QStringLiteral("MidiInDevice");
const QString kOutKey = QStringLiteral("MidiOutDevice");
const QString kThruKey = QStringLiteral("MidiThru");
const QString kLogKey = QStringLiteral("LogSentMidiMessages");

skpr::midi::DeviceHandler *deviceHandler()
{
    return data::keyboardCommunicatorTed()->deviceHandler();
}

// The item of exactly that text, else the first.
void selectPort(QComboBox *box, const QString &name)
{
    // A port that is gone gives -1, which qMax() raises to 0. In an empty box even 0 selects
    // nothing and the index stays -1, which onAccept() checks for.
    box->setCurrentIndex(qMax(box->findData(name, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive), 0));
}

QString onOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

PreferenceDialog::PreferenceDialog(QWidget *parent) : QDialog(parent), form(std::make_unique<Ui::PreferenceDialog>())
{
    form->setupUi(this);
    kub::checkedConnect(form->buttonBox, SIGNAL(accepted()), this, SLOT(onAccept()));
    skpr::midi::DeviceHandler *handler = deviceHandler();
    handler->refreshDeviceLists();
    for (const auto &in : handler->inDeviceInfoList)
        form->midiInDevice->addItem(in.name());
    for (const auto &out : handler->outDeviceInfoList)
        form->midiOutDevice->addItem(out.name());
    // Comes after the boxes are filled, since a stored port can only be selected among existing
    // items.
    load();
}

PreferenceDialog::~PreferenceDialog() = default;

void PreferenceDialog::load()
{
    EditorSettings *settings = EditorSettings::instance();
    settings->load();
    selectPort(form->midiInDevice, settings->values[kInKey].toString());
    selectPort(form->midiOutDevice, settings->values[kOutKey].toString());
    // Any text other than "1" reads as off.
    form->midiThru->setChecked(settings->values[kThruKey].toString() == QLatin1String("1"));
    form->logSentMidiMessage->setChecked(settings->values[kLogKey].toString() == QLatin1String("1"));
}

void PreferenceDialog::save()
{
    EditorSettings *settings = EditorSettings::instance();
    // Ports are stored by name, because an index would mean another port once the list changes.
    settings->values[kInKey] = form->midiInDevice->currentText();
    settings->values[kOutKey] = form->midiOutDevice->currentText();
    settings->values[kThruKey] = onOff(form->midiThru->isChecked());
    settings->values[kLogKey] = onOff(form->logSentMidiMessage->isChecked());
    settings->save();
}

void PreferenceDialog::onAccept()
{
    // Saved before the ports are opened, so the choice is stored even when there is nothing to
    // open.
    save();
    skpr::midi::DeviceHandler *handler = deviceHandler();
    const int in = form->midiInDevice->currentIndex();
    const int out = form->midiOutDevice->currentIndex();
    // Without a port on either side (or with lists that shrank since they were shown) there is
    // nothing to open.
    if (in >= 0 && out >= 0 && in < handler->inDeviceInfoList.size() && out < handler->outDeviceInfoList.size())
        handler->open(handler->inDeviceInfoList[in], handler->outDeviceInfoList[out]);
    // Stands outside the condition, so the thru switch takes effect without a port being opened.
    handler->setMidiThru(form->midiThru->isChecked());
}

} // namespace kub::ted::gui

#include "moc_PreferenceDialog.cpp"
