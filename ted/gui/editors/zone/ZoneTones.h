#pragma once

// The tone rules the stage setting's zone and part pages share: which zones or parts a tone may
// be copied into when units are linked, and how a zone's tone is labelled on its button.

#include <ped/gui/selector/EditDataSelector.h>

#include <QPair>
#include <QString>

#include <optional>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class EditorPartsMixin;

// True when source is the tone number of a zone or part and the tone it now holds may not be
// copied into target's zone or part: a drum tone plays in zone (part) 1 and from part 5 up, a
// layer tone in zones 1 and 2 only, as the tone selector offers them. Any other source: false.
bool isToneSyncExcluded(data::PsDataContainer *container, EditorPartsMixin *source, EditorPartsMixin *target);

// Whether the zone (part, 0 based) can hold the tone of the global tone number, as the tone
// selector offers tones and the tone tabs have pages for them: a drum kit in zone 1 and from part
// 5 up, a layer tone in zones 1 and 2 only, a melody tone anywhere. A number the tone table lacks
// is no kind of tone the rule knows: true.
bool zoneTakesTone(int toneNumber, uint zone);

// The number label of a global tone number and the name of the Work tone the instrument holds
// for the zone, read while the caller waits (empty when it does not answer). Two empty texts for
// a number the tone table lacks.
QPair<QString, QString> toneDisplayNameForZone(int toneNumber, int zone);

// Opens the tone selector on the area of a global tone number, with the timbres the zone (part)
// cannot play disabled. Empty when the user cancels.
std::optional<ped::gui::EditDataSelector::Selection> selectToneForZone(int toneNumber, int zone);

// The global tone number of a selector's choice for a zone (part): a user memory counts after
// the model's presets of its category.
int toneNumberOfSelection(bool preset, int category, int number, int zone);

} // namespace kub::ted::gui
