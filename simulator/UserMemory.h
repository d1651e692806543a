#pragma once

// What the model's description and its data categories say of a category's user memory: how
// large the whole of it is where the model limits it, and what an area takes while it holds no
// data (a phrase area keeps 44 bytes). The instrument keeps its memory by these figures, so that
// a check the program makes against the model is one the instrument passes.

#include <QHash>

namespace platform::instrument {

struct UserMemoryRule {
    int capacity = -1;      // the whole user memory; -1 where the model sets no limit
    int emptyAreaBytes = 0; // what each user area takes while it holds no data
    int areaCount = 0;

    // What user area number takes while it holds no data.
    int emptyBytesOf(int number) const { return number >= 0 && number < areaCount ? emptyAreaBytes : 0; }
};

// By the category of the instrument's areas; a category the model says nothing of is left out.
QHash<int, UserMemoryRule> userMemoryRules();

} // namespace platform::instrument
