#pragma once

// The tone rules the stage setting's zone and part pages share: which zones or parts a tone may
// be copied into when units are linked, and how a zone's tone is labelled on its button.

#include <QPair>
#include <QString>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class EditorPartsMixin;

// True when source is the tone number of a zone or part and the tone it now holds may not be
// copied into target's zone or part: a drum tone plays in zone (part) 1 and from part 5 up, a
// layer tone in zones 1 and 2 only, as the tone selector offers them. Any other source: false.
bool isToneSyncExcluded(data::PsDataContainer *container, EditorPartsMixin *source, EditorPartsMixin *target);

// The number label of a global tone number and the name of the Work tone the instrument holds
// for the zone, read while the caller waits (empty when it does not answer). Two empty texts for
// a number the tone table lacks.
QPair<QString, QString> toneDisplayNameForZone(int toneNumber, int zone);

} // namespace kub::ted::gui
