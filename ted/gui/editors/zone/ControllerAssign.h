#pragma once

// What the knob, slider, modulation and pedal assign units share: their item lists, the look of
// their two slot buttons and the reset of a newly assigned controller.

#include <QtGlobal>

#include <initializer_list>

class QAbstractButton;
class QButtonGroup;
class QWidget;

namespace kub::ted::gui {

class EditorPartsMixin;
class EditorWidgetBase;

// Registers "MSB", "LSB" for a send data parameter.
void registerAssignSendDataList(uint psId);
// Registers the assign target list with its values for target parameters: the pedals' list
// ends with the arpeggio, song, phrase and audio switches, the others' with the pedal rates. The
// current model is asked before each group of additional targets.
void registerAssignTargetList(std::initializer_list<uint> psIds, bool pedal);

// The two slot buttons in their group, with the ids 0 and 1.
void setUpAssignButtons(QButtonGroup *group, QAbstractButton *first, QAbstractButton *second);
// Marks the button of the shown slot and shows its panel; any other slot changes nothing.
void showAssignSlot(int slot, QAbstractButton *first, QAbstractButton *second, QWidget *firstPanel,
                    QWidget *secondPanel);

// After the user chose a target: when it is modulation, expression, hold, sostenuto or soft,
// returns that controller to rest on the channel of every zone that enables it on the
// instrument (zone enables read one by one; the first unanswered read ends the reset).
void resetAssignedController(EditorWidgetBase *editor, EditorPartsMixin *targetPart, uint zoneEnablePsId);

} // namespace kub::ted::gui
