#pragma once

// A home page whose buttons name the areas of the parameter edit page. Two of them announce the
// tab they stand for. Nothing in the program constructs it; tools/editorhost shows it.

#include <QWidget>

#include <memory>

namespace Ui {
class ParameterEditorHomeWidget;
}

namespace kub::ped::gui {

class ParameterEditorHomeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterEditorHomeWidget(QWidget *parent = nullptr);
    ~ParameterEditorHomeWidget() override;

    // Four zone boxes, one below the other, in the zone area.
    virtual void createZoneWidgets();

signals:
    // A tab index of the parameter edit page: 5 Mixer, 6 System Setting.
    void emitEditorTab(uint num);

private slots:
    void on_mixerButton_clicked();
    void on_settingButton_clicked();
    void on_zoneEditButton_clicked();
    void on_systemEffectButton_clicked();
    void on_masterEffectButton_clicked();

private:
    std::unique_ptr<Ui::ParameterEditorHomeWidget> form;
};

} // namespace kub::ped::gui
