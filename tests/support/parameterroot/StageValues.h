#pragma once

// What the pages of a started parameter edit root keep of the stage setting and the zones' tones
// (the Stage Setting tab, the Mixer, the System Setting tab's master dials, the tone tabs) against
// the instrument's Work data, and a control turned as the user turns it.

#include <ped/gui/ParameterEditorRootWidget.h>
#include <sk/source/ps/PsCatalog.h>

#include <QList>
#include <QStringList>

class QWidget;

namespace platform::instrument {
class SimulatedInstrument;
}

namespace fixture {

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
// The first control within the widget bound to the parameter (of whatever category: give the
// narrowest widget), set to the value as the user sets it (a list's row, a dial's or slider's
// position); false when there is none.
bool turnControl(QWidget *within, uint psId, int value);
// That control's value as it shows it; -1 when there is none.
int controlValue(QWidget *within, uint psId);

} // namespace fixture
