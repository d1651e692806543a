/*
 * Ties two monitor windows to the buttons that open them. A click shows the window and disables
 * its button; the window's closed(bool) signal later carries the button's enabled state back. The
 * monitors are created as children of the page, and setupEditor registers them as detached child
 * editors.
 */
#include <ted/gui/editors/dsp/SystemEditorWidget.h>

#include "ui_SystemEditorWidget.h"

#include <ted/gui/editors/dsp/DspRamMonitorWidget.h>
#include <ted/gui/editors/dsp/ResoRamMonitorWidget.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;

namespace {

// The resonator window opens at this size every time.
constexpr QSize kResoRamMonitorSize{1300, 800};

} // namespace

SystemEditorWidget::SystemEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent)
    , ui(std::make_unique<Ui::SystemEditorWidget>())
    , dspRamMonitor_(new DspRamMonitorWidget(this))
    , resoRamMonitor_(new ResoRamMonitorWidget(this))
{
    ui->setupUi(this);
    // setupUi must come first, as it makes the buttons. The connections precede the close calls,
    // so a closed signal from those already reaches its button.
    kub::checkedConnect(dspRamMonitor_, SIGNAL(closed(bool)), ui->dspRamMonitorButton, SLOT(setEnabled(bool)));
    kub::checkedConnect(resoRamMonitor_, SIGNAL(closed(bool)), ui->resoRamMonitorButton, SLOT(setEnabled(bool)));
    dspRamMonitor_->close();
    resoRamMonitor_->close();
}

SystemEditorWidget::~SystemEditorWidget() = default;

void SystemEditorWidget::setupEditor()
{
    addDetachedChildEditor(dspRamMonitor_);
    addDetachedChildEditor(resoRamMonitor_);
}

int SystemEditorWidget::category() const
{
    return PS::System;
}

void SystemEditorWidget::on_dspRamMonitorButton_clicked()
{
    dspRamMonitor_->show();
    ui->dspRamMonitorButton->setEnabled(false);
}

void SystemEditorWidget::on_resoRamMonitorButton_clicked()
{
    resoRamMonitor_->show();
    resoRamMonitor_->resize(kResoRamMonitorSize);
    ui->resoRamMonitorButton->setEnabled(false);
}

} // namespace kub::ted::gui

#include "moc_SystemEditorWidget.cpp"
