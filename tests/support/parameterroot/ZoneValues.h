#pragma once

// What the tabs of a started parameter edit root and the simulated instrument hold of the zones'
// tones and effect sends and of the rest of the stage setting, and the tabs that carry the edited
// mark: the columns of the tests that check one value across the tabs; and a control turned as the
// user turns it.

#include <ped/gui/ParameterEditorRootWidget.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QList>
#include <QStringList>

class QWidget;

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


// A value of the instrument: category, area number, parameter, blocks.
struct InstrumentKey {
    int category = 0;
    int area = 0;
    uint psId = 0;
    kub::skpr::sysex::BlockNumber block;
};

// The values the pages show that differ from the instrument's Work data, one line each ("page
// key: shown, Work"); empty when every page agrees. Read after whatever the program queued has
// reached the instrument.
QStringList valuesApartFromWork(kub::ped::gui::ParameterEditorRootWidget &root,
                                platform::instrument::SimulatedInstrument &instrument);
// The instrument's values of the keys in its Work data, or in the memory and area given.
QList<int> instrumentValues(platform::instrument::SimulatedInstrument &instrument, const QList<InstrumentKey> &keys);
QList<int> storedValues(platform::instrument::SimulatedInstrument &instrument, const QList<InstrumentKey> &keys,
                        int memType, int area);
// The System Setting tab's holder of the stage setting's master volume and pan.
kub::ted::gui::EditorWidgetBase *masterHolder(kub::ped::gui::ParameterEditorRootWidget &root);
// The control set to the value as the user sets it (a list's row, a dial's or slider's
// position); false when it is none of those (or null).
bool turnWidget(QWidget *control, int value);
// That control's value as it shows it; -1 when it is none of those (or null).
int widgetValue(QWidget *control);
// turnWidget and widgetValue on the first control within the widget bound to the parameter (of
// whatever category: give the narrowest widget).
bool turnControl(QWidget *within, uint psId, int value);
int controlValue(QWidget *within, uint psId);
// The data label of a global tone number ("PNO:U:20"), as a tone tab shows its tone; the number
// itself where no tone has it.
QString toneLabel(int toneNumber);

} // namespace fixture
