#pragma once

// One zone's box on the home page, with a "Tone" and a "DSP" button.

#include <QWidget>

#include <memory>

namespace Ui {
class ParameterEditorHomeZoneWidget;
}

namespace kub::ped::gui {

class ParameterEditorHomeZoneWidget : public QWidget
{
    Q_OBJECT

public:
    ParameterEditorHomeZoneWidget(int zoneIndex, QWidget *parent = nullptr);
    ~ParameterEditorHomeZoneWidget() override;

private:
    std::unique_ptr<Ui::ParameterEditorHomeZoneWidget> form;
    int zoneIndex;
};

} // namespace kub::ped::gui
