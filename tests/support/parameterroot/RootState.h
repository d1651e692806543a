#pragma once

// All that the parameter edit page and the simulated instrument hold, taken whole: every tab's
// shown data as the byte images of its editors' sets, the instrument's Work areas those sets stand
// for, the tabs' edited marks and the instrument's own. Two states compared give one line for
// each value that differs, so that a step that changes a value nobody touched shows it by name.

#include <ped/gui/ParameterEditorRootWidget.h>

#include <QByteArray>
#include <QMap>
#include <QStringList>

namespace platform::instrument {
class SimulatedInstrument;
}

namespace kub::ted::gui {
class EditorWidgetBase;
}

namespace kub::ped::gui {
class ParameterEditorWidget;
}

namespace fixture {

struct RootState {
    struct Image {
        int category = 0;
        QByteArray bytes;
    };
    // "tabTone3 Tone 2" (tab, category, the set's area) and "Work Tone 2" (category, area).
    QMap<QString, Image> images;
    // The tabs whose data label carries "!", then "instrument Patch" and "instrument Tone <zone>"
    // for the instrument's own marks that are set.
    QStringList marks;
};

// Read after whatever the program queued has reached the instrument.
RootState rootState(kub::ped::gui::ParameterEditorRootWidget &root, platform::instrument::SimulatedInstrument &instrument);
// One line per value that differs ("Work Tone 2 0|TONE_TONE_LEVEL|0: 81 -> 67"), and per image
// only one side has. A stage setting's copies of its zones' data (and the flags that say it holds
// them) are left out: a stash or a store writes them afresh from the tone tabs, whose own images
// and Work areas are compared.
QStringList differences(const RootState &before, const RootState &after);
// One line per value the sets of the tab's shown page hold that differs from the instrument's Work
// area ("0|PATCH_PART_VOLUME|0: 86, Work 40"), a stage setting's zone copies and their flags left
// out as above; empty when the page equals the instrument. Read after whatever the program queued
// has reached the instrument.
QStringList pageApartFromWork(kub::ped::gui::ParameterEditorWidget *tab,
                              platform::instrument::SimulatedInstrument &instrument);
// The control of the editor's own parts, or of its children's, bound to the parameter, set to
// the value as the user sets it (a list's row, a dial's or slider's position): the controls a
// drum or layer-tone page lays out for its companion tone page are found there. False when there
// is none.
bool turnPart(kub::ted::gui::EditorWidgetBase *editor, uint psId, int value);
// That control's value; -1 when there is none.
int partValue(kub::ted::gui::EditorWidgetBase *editor, uint psId);
// That control itself, for a step the user takes on it other than setting a value (a drag's press
// and release); null when there is none.
QWidget *partWidget(kub::ted::gui::EditorWidgetBase *editor, uint psId);

} // namespace fixture
