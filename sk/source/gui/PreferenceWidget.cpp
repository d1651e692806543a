#include "PreferenceWidget.h"

#include "ui_PreferenceWidget.h"

#include <DeviceHandler.h>
#include <KeyboardCommunicator.h>
#include <Settings.h>

#include <QDir>

namespace kub::skpr::gui {

namespace {

void fill(QComboBox *box, const QStringList &names, const QString &saved)
{
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(names.indexOf(saved));
}

} // namespace

PreferenceWidget::PreferenceWidget(QWidget *parent) : QWidget(parent), ui(new Ui::PreferenceWidget)
{
    ui->setupUi(this);
    ui->version->setText(tr("Version : %1").arg(QStringLiteral("1.0.1")));
    ui->revisionLabel->setText(tr("Revision : %1").arg(QStringLiteral(TONALIS_REVISION)));
    ui->copyright->setText(tr("Copyright (C) VORAN Corporation. All rights reserved."));
    ui->midiDeviceStateLabel->clear();
}

PreferenceWidget::~PreferenceWidget() = default;

void PreferenceWidget::reloadMidiDeviceList()
{
    QStringList ins, outs;
    if (communicator) {
        midi::DeviceHandler *ports = communicator->deviceHandler();
        ports->refreshDeviceLists();
        for (const midi::InDeviceInfo &info : std::as_const(ports->inDeviceInfoList))
            ins << info.name();
        for (const midi::OutDeviceInfo &info : std::as_const(ports->outDeviceInfoList))
            outs << info.name();
    }
    const etc::Settings *settings = etc::Settings::instance();
    fill(ui->midiInDevice, ins, settings->midiInDevice);
    fill(ui->midiOutDevice, outs, settings->midiOutDevice);
}

void PreferenceWidget::reload()
{
    const etc::Settings *settings = etc::Settings::instance();
    reloadMidiDeviceList();
    etc::Settings::createDirectoryIfMissing(settings->mainDataDirectory);
    ui->lineEditPcDirectory->setPathText(QDir(settings->mainDataDirectory).absolutePath());
    ui->midiDeviceAutoSearch->setChecked(settings->midiAutoSearch);
    ui->midiInDevice->setEnabled(!settings->midiAutoSearch);
    ui->midiOutDevice->setEnabled(!settings->midiAutoSearch);
    ui->midiOutInterval->setText(settings->midiOutWaitTime == 0
                                     ? tr("Interval : No Wait")
                                     : tr("Interval : %1 msec").arg(settings->midiOutWaitTime));
}

void PreferenceWidget::onSuccessMidiDeviceConnection()
{
    reloadMidiDeviceList();
    ui->midiDeviceStateLabel->setText(tr("Connection OK"));
    ui->calibrateMidiOutIntervalButton->setEnabled(true);
}

void PreferenceWidget::onFailMidiDeviceConnection()
{
    reloadMidiDeviceList();
    ui->midiDeviceStateLabel->setText(
        QStringLiteral("<span style=\"color:#FFFFFF; background-color:#FF0000\">%1</span>").arg(tr("Communication Error")));
}

} // namespace kub::skpr::gui
