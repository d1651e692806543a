/*
 * Sets up the form of one zone's box and keeps the zone index it is given.
 */
#include <ped/gui/home/ParameterEditorHomeZoneWidget.h>

#include "ui_ParameterEditorHomeZoneWidget.h"

namespace kub::ped::gui {

ParameterEditorHomeZoneWidget::ParameterEditorHomeZoneWidget(int zoneIndex, QWidget *parent)
    : QWidget(parent), form(std::make_unique<Ui::ParameterEditorHomeZoneWidget>()), zoneIndex(zoneIndex)
{
    form->setupUi(this);
}

// Needs the complete Ui class to delete the form.
ParameterEditorHomeZoneWidget::~ParameterEditorHomeZoneWidget() = default;

} // namespace kub::ped::gui

#include "moc_ParameterEditorHomeZoneWidget.cpp"
