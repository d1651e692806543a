#pragma once

// The System set's maintenance page: two buttons, each opening a monitor window of its own (the
// DSP RAM monitor and the resonator RAM monitor). The windows are made once, with the page, and
// keep their contents while closed; a window's button stays disabled while it is open.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class SystemEditorWidget;
}

namespace kub::ted::gui {

class DspRamMonitorWidget;
class ResoRamMonitorWidget;

class SystemEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit SystemEditorWidget(QWidget *parent = nullptr);
    ~SystemEditorWidget() override;

    void setupEditor() override;
    int category() const override;

    DspRamMonitorWidget *dspRamMonitor() const { return dspRamMonitor_; }
    ResoRamMonitorWidget *resoRamMonitor() const { return resoRamMonitor_; }

private slots:
    void on_dspRamMonitorButton_clicked();
    void on_resoRamMonitorButton_clicked();

private:
    std::unique_ptr<Ui::SystemEditorWidget> ui;
    DspRamMonitorWidget *dspRamMonitor_;
    ResoRamMonitorWidget *resoRamMonitor_;
};

} // namespace kub::ted::gui
