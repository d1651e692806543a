#pragma once

// The DSP RAM monitor window: seven RAM units, four FIR units and an area selector that sets the
// read range of six RAM units (all but VARAM) to one section of the DSP program, or to the whole
// RAM with "All". Choosing an area reads nothing; each unit reads with its own button.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class DspRamMonitorWidget;
}

namespace kub::ted::gui {

class DspRamMonitorRamUnitWidget;
class DspRamMonitorFirUnitWidget;

class DspRamMonitorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit DspRamMonitorWidget(QWidget *parent = nullptr);
    ~DspRamMonitorWidget() override;

    void setupEditor() override;
    int category() const override;

    // In adoption order: PRAM A, PRAM B, WRAM, DRAM, TRAM, MPRAM, VARAM.
    QList<DspRamMonitorRamUnitWidget *> ramUnits() const;
    // Ins0 to Ins3.
    QList<DspRamMonitorFirUnitWidget *> firUnits() const;

private slots:
    // 0 "Default", 1 to 12 the sections, 13 "All".
    void changeAreaSelect(int index);

private:
    std::unique_ptr<Ui::DspRamMonitorWidget> ui;
};

} // namespace kub::ted::gui
