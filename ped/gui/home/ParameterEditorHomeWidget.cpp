/*
 * Shows the home form and turns two of its button slots into tab requests; the zone boxes come
 * only with a separate createZoneWidgets call.
 */
#include <ped/gui/home/ParameterEditorHomeWidget.h>

#include <ped/gui/home/ParameterEditorHomeZoneWidget.h>
#include "ui_ParameterEditorHomeWidget.h"

#include <QVBoxLayout>

namespace kub::ped::gui {

ParameterEditorHomeWidget::ParameterEditorHomeWidget(QWidget *parent)
    : QWidget(parent), form(std::make_unique<Ui::ParameterEditorHomeWidget>())
{
    form->setupUi(this);
}

// Defaulted here, where the generated Ui class is complete, as unique_ptr needs to delete the
// form.
ParameterEditorHomeWidget::~ParameterEditorHomeWidget() = default;

void ParameterEditorHomeWidget::createZoneWidgets()
{
    // To be called once: a widget that already has a layout refuses another.
    auto *layout = new QVBoxLayout;
    for (int zone = 0; zone < 4; ++zone)
        layout->addWidget(new ParameterEditorHomeZoneWidget(zone, this));
    // setLayout makes zoneWidget the boxes' parent in place of this.
    form->zoneWidget->setLayout(layout);
    form->zoneWidget->setContentsMargins(0, 0, 0, 0);
}

void ParameterEditorHomeWidget::on_mixerButton_clicked()
{
    emit emitEditorTab(5);
}

void ParameterEditorHomeWidget::on_settingButton_clicked()
{
    emit emitEditorTab(6);
}

// The stage setting's own pages are tabs of their editor, which the home page does not reach.
void ParameterEditorHomeWidget::on_zoneEditButton_clicked() {}

void ParameterEditorHomeWidget::on_systemEffectButton_clicked() {}

void ParameterEditorHomeWidget::on_masterEffectButton_clicked() {}

} // namespace kub::ped::gui

#include "moc_ParameterEditorHomeWidget.cpp"
