/*
 * Shows the stored settings in the page's controls and writes the user's edits back at once. Port
 * edits also restart searchTimer; its timeout emits midiDeviceConnectionRequired, and the outcome
 * is expected back through onSuccessMidiDeviceConnection or onFailMidiDeviceConnection. Two flags,
 * reloading and acceptingChanges, keep the page's own updates of its controls from being taken for
 * edits. Calibration runs inside its button's click handler and needs a communicator with an open
 * port; without a communicator the port lists stay empty.
 */
#include <sk/source/gui/PreferenceWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/gui/services/CloseLockable.h>
#include <sk/source/gui/services/MessageDialog.h>
#include "ui_PreferenceWidget.h"

#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/etc/settings/Settings.h>
#include <sk/source/midi/DeviceHandler.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QScopeGuard>

namespace kub::skpr::gui {

namespace {

// White on red over the label's whole text.
QString alertText(const QString &text)
{
    // Escaped because the label reads the result as rich text, where a < or & in a translation
    // would be taken for markup.
    return QStringLiteral("<span style=\"color:#FFFFFF; background-color:#FF0000\">%1</span>").arg(text.toHtmlEscaped());
}

// The first line of the revision the program was built from.
QString buildRevision()
{
    QFile file(QStringLiteral(":/revision.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

// A name that is not in the box gives index -1, which clears the selection; the box then reports
// an empty text, which takePortName does not store.
void selectEntry(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void fill(QComboBox *box, const QStringList &names, const QString &saved)
{
    box->addItems(names);
    // Adding to an empty box selects its first entry, so the saved name has to be selected
    // afterwards.
    selectEntry(box, saved);
}

} // namespace

PreferenceWidget::PreferenceWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::PreferenceWidget),
      calibrationTiming(std::make_unique<MidiOutIntervalCalibration::Timing>())
{
    // Also connects the on_..._clicked slots to the controls by object name; renaming either side
    // breaks the link.
    ui->setupUi(this);
    kub::checkedConnect(ui->toolButtonBrowsePcDirectory, SIGNAL(gotDirectoryPath(QString)), ui->lineEditPcDirectory,
                        SLOT(setPathText(QString)));
    kub::checkedConnect(ui->lineEditPcDirectory, SIGNAL(textChangedOriginal(QString)), this,
                        SLOT(setMainDataDirectory(QString)));
    // The next folder dialog starts in the folder the line edit last reported, whether typed or
    // chosen.
    kub::checkedConnect(ui->lineEditPcDirectory, SIGNAL(textChangedOriginal(QString)), ui->toolButtonBrowsePcDirectory,
                        SLOT(setDefaultPath(QString)));
    kub::checkedConnect(ui->midiDeviceAutoSearch, SIGNAL(toggled(bool)), this, SLOT(setMidiDeviceAutoSearch(bool)));
    kub::checkedConnect(ui->midiInDevice, SIGNAL(currentTextChanged(QString)), this,
                        SLOT(setMidiInDeviceName(QString)));
    kub::checkedConnect(ui->midiOutDevice, SIGNAL(currentTextChanged(QString)), this,
                        SLOT(setMidiOutDeviceName(QString)));
    kub::checkedConnect(&searchTimer, SIGNAL(timeout()), this, SLOT(startMidiDeviceSearch()));
    // Each start() begins the delay anew, so a run of changes gives one search: with 800 ms,
    // changes at 0, 300 and 700 ms lead to a single attempt at 1500 ms.
    searchTimer.setSingleShot(true);
    searchTimer.setInterval(kSearchDelayMs);

    ui->revisionLabel->setText(tr("Revision : %1").arg(buildRevision()));
    ui->version->setText(tr("Version : %1").arg(QStringLiteral("1.0.1")));
    ui->copyright->setText(tr("Copyright (C) 2026 Tonalis for QN-4T"));
    ui->calibrateMidiOutIntervalButton->setEnabled(false);
}

// Defined here, where Ui::PreferenceWidget is a complete type, as the unique_ptr needs to delete
// it.
PreferenceWidget::~PreferenceWidget() = default;

void PreferenceWidget::setCalibrationTiming(std::unique_ptr<MidiOutIntervalCalibration::Timing> timing)
{
    // Destroys the previous timing, which a running calibration holds by reference, so this must
    // not be called during one.
    calibrationTiming = std::move(timing);
}

QString PreferenceWidget::intervalText(uint ms)
{
    return tr("Interval : ") + (ms == 0 ? tr("No Wait") : tr("%1 msec").arg(ms));
}

void PreferenceWidget::reloadMidiDeviceList()
{
    // Clearing and refilling the boxes emits currentTextChanged, also for a first port that is
    // selected only in passing. Without the flag that port would be stored over the saved one and
    // a search would start.
    acceptingChanges = false;
    const etc::Settings *settings = etc::Settings::instance();
    const QString savedIn = settings->midiInDevice;
    const QString savedOut = settings->midiOutDevice;
    ui->midiInDevice->clear();
    ui->midiOutDevice->clear();
    QStringList ins, outs;
    if (communicator) {
        midi::DeviceHandler *ports = communicator->deviceHandler();
        ports->refreshDeviceLists();
        for (const midi::InDeviceInfo &info : std::as_const(ports->inDeviceInfoList))
            ins << info.name();
        for (const midi::OutDeviceInfo &info : std::as_const(ports->outDeviceInfoList))
            outs << info.name();
    }
    // A box whose saved name is not among the ports shows no entry rather than the first one.
    fill(ui->midiInDevice, ins, savedIn);
    fill(ui->midiOutDevice, outs, savedOut);
    acceptingChanges = true;
}

void PreferenceWidget::selectSavedPorts()
{
    const etc::Settings *settings = etc::Settings::instance();
    selectEntry(ui->midiInDevice, settings->midiInDevice);
    selectEntry(ui->midiOutDevice, settings->midiOutDevice);
}

void PreferenceWidget::reload()
{
    // acceptingChanges is not enough here: reloadMidiDeviceList sets it back to true on its way
    // out, while the path, the check box and the selection are still to be shown.
    reloading = true;
    const etc::Settings *settings = etc::Settings::instance();
    reloadMidiDeviceList();
    etc::Settings::createDirectoryIfMissing(settings->mainDataDirectory);
    // The path still reaches the browse button as its default folder; only setMainDataDirectory
    // ignores it during a reload.
    ui->lineEditPcDirectory->setPathText(QDir(settings->mainDataDirectory).absolutePath());
    ui->midiDeviceAutoSearch->setChecked(settings->midiAutoSearch);
    selectSavedPorts();
    ui->midiOutInterval->setText(intervalText(settings->midiOutWaitTime));
    reloading = false;
}

void PreferenceWidget::setMidiDeviceAutoSearch(bool b)
{
    // Done before the check for ignored changes, so the boxes also follow the check box when
    // reload() sets it.
    ui->midiInDevice->setEnabled(!b);
    ui->midiOutDevice->setEnabled(!b);
    if (ignoresChanges())
        return;
    etc::Settings *settings = etc::Settings::instance();
    if (b != settings->midiAutoSearch) {
        settings->midiAutoSearch = b;
        settings->save();
    }
    searchTimer.start();
}

void PreferenceWidget::setMidiInDeviceName(QString name)
{
    takePortName(etc::Settings::instance()->midiInDevice, name);
}

void PreferenceWidget::setMidiOutDeviceName(QString name)
{
    takePortName(etc::Settings::instance()->midiOutDevice, name);
}

// saved refers to a field of the settings themselves, so assigning it is what save() then writes
// out.
void PreferenceWidget::takePortName(QString &saved, const QString &name)
{
    if (ignoresChanges())
        return;
    if (!name.isEmpty() && name != saved) {
        saved = name;
        etc::Settings::instance()->save();
    }
    searchTimer.start(); // also for the saved name: the user asked for that port again
}

void PreferenceWidget::setMainDataDirectory(QString path)
{
    // Tests reloading alone, since refilling the port lists never touches the path.
    if (reloading)
        return;
    etc::Settings *settings = etc::Settings::instance();
    if (path != settings->mainDataDirectory) {
        settings->mainDataDirectory = path;
        settings->save();
    }
}

void PreferenceWidget::on_midiDeviceReload_clicked()
{
    reloadMidiDeviceList();
    // The refill is not taken for a change, so the search has to be started here.
    searchTimer.start();
}

void PreferenceWidget::startMidiDeviceSearch()
{
    // Stays disabled until an attempt succeeds; a failed one leaves it so.
    ui->calibrateMidiOutIntervalButton->setEnabled(false);
    ui->midiDeviceStateLabel->setText(tr("Connecting..."));
    emit midiDeviceConnectionRequired();
}

void PreferenceWidget::onSuccessMidiDeviceConnection()
{
    reloadMidiDeviceList();
    ui->midiDeviceStateLabel->setText(tr("Connection OK"));
    // Set again because reloadMidiDeviceList has just turned it back to true.
    acceptingChanges = false;
    selectSavedPorts();
    ui->calibrateMidiOutIntervalButton->setEnabled(true);
    acceptingChanges = true;
}

void PreferenceWidget::onFailMidiDeviceConnection()
{
    reloadMidiDeviceList();
    ui->midiDeviceStateLabel->setText(alertText(tr("Communication Error")));
}

void PreferenceWidget::on_calibrateMidiOutIntervalButton_clicked()
{
    // The port may have closed since the button was enabled.
    if (!communicator || !communicator->deviceHandler()->isOpen()) {
        ui->calibrateMidiOutIntervalButton->setEnabled(false);
        return;
    }
    if (!MessageDialog::askCalibrateMidiOutInterval())
        return;
    ui->midiOutInterval->setText(tr("Calibrating..."));

    // It can take minutes: it shows how far it has come and can be cancelled, and the main
    // window stays open until it has ended.
    CloseLockable::setMainWindowCloseLocked(true);
    // Releases the lock on each way out below: cancelled, failed or found.
    const auto unlock = qScopeGuard([] { CloseLockable::setMainWindowCloseLocked(false); });
    QProgressDialog progress(tr("Calibrating MIDI OUT Interval ..."), tr("Cancel"), 0,
                             MidiOutIntervalCalibration::kTotalSteps, this);
    progress.setObjectName(QStringLiteral("calibrationProgress"));
    progress.setWindowModality(Qt::ApplicationModal);
    // Shows the dialog at once instead of after Qt's usual delay.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    MidiOutIntervalCalibration calibration(communicator, *calibrationTiming);
    // Called between the calibration's steps and during its waits, all on this thread. Running the
    // events here is what lets a click on Cancel arrive; returning false then ends the run. The
    // dialog is captured by reference and outlives the calibration.
    calibration.progress = [&progress](int done) {
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    const std::optional<int> found = calibration.run();
    etc::Settings *settings = etc::Settings::instance();
    // Asked before found, because run() returns no interval for a cancelled run as well as for a
    // failed one.
    if (calibration.cancelled()) {
        // The test writes still waiting are dropped; the stored interval applies again.
        communicator->clearQueue(comm::KeyboardCommunicator::kParameterQueue);
        // The run has left the port layer at the last candidate's interval.
        communicator->deviceHandler()->outWaitTime = int(settings->midiOutWaitTime);
        ui->midiOutInterval->setText(intervalText(settings->midiOutWaitTime));
        return;
    }
    if (!found) {
        ui->midiOutInterval->setText(alertText(tr("Calibration Failed")));
        return;
    }
    // Read back as stored at the next start.
    static_assert(uint(MidiOutIntervalCalibration::kCandidates.back().intervalMs)
                  <= etc::Settings::kLongestMidiOutWaitTimeMs);
    // The port layer already uses this interval, the last one tried, so only the setting is left
    // to update.
    settings->midiOutWaitTime = uint(*found);
    settings->save();
    ui->midiOutInterval->setText(intervalText(settings->midiOutWaitTime));
}

} // namespace kub::skpr::gui

#include "moc_PreferenceWidget.cpp"
