#pragma once

// The resonator RAM monitor: a key selector ("Read Key Number", hexadecimal) and one unit per
// resonator value. The selector sets the first key of every unit and sends nothing; each unit
// reads and writes on its own.

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class ResoRamMonitorWidget;
}

namespace kub::ted::gui {

class ResoRamMonitorUnitWidget;

class ResoRamMonitorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ResoRamMonitorWidget(QWidget *parent = nullptr);
    ~ResoRamMonitorWidget() override;

    void setupEditor() override;
    int category() const override;

    // In adoption order.
    QList<ResoRamMonitorUnitWidget *> units() const { return units_; }

private slots:
    // str: the key in decimal.
    void setReso_readKey(QString str);

private:
    std::unique_ptr<Ui::ResoRamMonitorWidget> ui;
    QList<ResoRamMonitorUnitWidget *> units_;
};

} // namespace kub::ted::gui
