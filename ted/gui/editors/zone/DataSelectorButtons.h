#pragma once

// Selector buttons of the stage-setting units: a hidden combo box holds a data number (a
// category's preset areas first, its user areas after them) and a button beside it shows that
// item's number label and name and opens the data selector.

class QAbstractButton;
class QComboBox;

namespace kub::ted::gui {

// A stage setting names a phrase by a number below this; the phrases are the PhraseDir category.
inline constexpr int kPhraseNumbers = 1000;
// The model's preset arpeggios; a stage setting's arpeggio numbers count them before the user ones.
inline constexpr int kPresetArpeggios = 100;

// The memory type (0 preset, 1 user) and number of a combined index: the rows the selector lists
// under Preset (the model's preset names) come first.
void splitDataIndex(int category, int index, int *number, int *memType);
// Runs the data selector on the box's item and moves the box to the item chosen; a cancelled
// selector changes nothing. Phrases are offered from user memory only.
void selectDataForComboBox(int category, QComboBox *comboBox);
// The item's number label, a line feed and its name; a negative index, or no connected model,
// changes nothing.
void updateSelectorButtonText(int index, int category, QAbstractButton *button);

} // namespace kub::ted::gui
