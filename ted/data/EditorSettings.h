#pragma once

// The parameter editors' settings: one process-wide table from setting name to value. Readers
// use the table's inserting index operator, so an absent setting reads as an empty value (empty
// text, 0, false) and is entered from then on.

#include <QHash>
#include <QString>
#include <QVariant>

namespace kub::ted::data {

class EditorSettings {
public:
    // The per-category settings that categoryKey names.
    enum CategoryItem {
        Directory = 0,
        PresetList = 1,
        WorkList = 2,
        Preset2List = 3,
        PresetNumber = 4,
        WorkNumber = 5,
        Preset2Number = 6,
        GenerateSource = 7,
        ConstPresetData = 8,
        WindowGeometry = 9,
    };

    // The store the editors use; it lives until exit and starts empty, kept in memory only.
    static EditorSettings *instance();

    // The category's display name, "_" and the item's name ("Tone_PresetList"); an item
    // without a name leaves just the "_", a number that is no category an empty name.
    static QString categoryKey(int category, int item);

    QHash<QString, QVariant> values;
};

} // namespace kub::ted::data
