#pragma once

// The System Setting page as the parameter edit mode builds it: on one page of a tab, the Spec
// page and then the holder of the stage setting's master volume and pan, each prepared by the
// tab on a parameter-set container of its own (Spec, Patch); the holder's dials are embedded into
// the Spec page last. Both containers hold the sets' defaults until read.

#include <ped/gui/ParameterEditorPage.h>
#include <ped/gui/ParameterEditorWidget.h>
#include <ted/gui/editors/patch/SpecEditorWidget.h>
#include <ted/gui/editors/patch/SpecPatchEditorWidget.h>

#include <QPointer>

namespace fixture {

class SystemSettingPage
{
public:
    explicit SystemSettingPage(QWidget *parent = nullptr);

    // Reads the Work Spec set and the Work stage setting's master volume and pan from the
    // instrument, without sending, and shows them.
    void readFromInstrument();

    kub::ted::data::PsDataContainer *specContainer() const;
    kub::ted::data::PsDataContainer *holderContainer() const;

    // The tab owns the page; a test may delete the tab, the page or either editor.
    QPointer<kub::ped::gui::ParameterEditorWidget> tab;
    QPointer<kub::ped::gui::ParameterEditorPage> page;
    QPointer<kub::ted::gui::SpecEditorWidget> spec;
    QPointer<kub::ted::gui::SpecPatchEditorWidget> holder;
};

} // namespace fixture
