#pragma once

// What the tabs of a started parameter edit root and the simulated instrument hold of the zones'
// tones and effect sends, and the tabs that carry the edited mark: the columns of the tests that
// check one value across the tabs.

#include <ped/gui/ParameterEditorRootWidget.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QList>
#include <QStringList>

namespace platform::instrument {
class SimulatedInstrument;
}

namespace kub::ted::gui {
class MixerPartUnitWidget;
class PatchZoneUnitWidget;
}

namespace fixture {

struct ZoneValues {
    QList<int> instrumentTones;     // the Work stage setting's parts 1 to 5
    QList<int> stageTones;          // the zone units' tone controls
    QList<int> mixerTones;          // the mixer part units' tone controls, parts 1 to 5
    QList<int> instrumentSends;     // chorus and reverb of the Work stage setting's zone parts
    QList<int> stageSends;          // the same on the Stage Setting tab
    QList<int> mixerSends;          // the same on the Mixer tab
    QList<int> instrumentToneSends; // chorus and reverb of the zones' Work tones
    QList<int> toneTabSends;        // the same on the tone tabs
};

// Read after whatever the program queued has reached the instrument.
ZoneValues zoneValues(kub::ped::gui::ParameterEditorRootWidget &root, platform::instrument::SimulatedInstrument &instrument);
// Every tab shows what the instrument holds, and the instrument plays one send for a zone's tone
// and its part (QCOMPAREs; the caller checks for a failure).
void compareWithInstrument(const ZoneValues &values);
// The Stage Setting and tone tabs whose data label carries the edited mark.
QStringList markedTabs(kub::ped::gui::ParameterEditorRootWidget &root);

kub::ted::gui::EditorWidgetBase *stageEditor(kub::ped::gui::ParameterEditorRootWidget &root);
kub::ted::gui::PatchZoneUnitWidget *zoneUnit(kub::ped::gui::ParameterEditorRootWidget &root, int zone);
kub::ted::gui::MixerPartUnitWidget *mixerUnit(kub::ped::gui::ParameterEditorRootWidget &root, int part);

} // namespace fixture
