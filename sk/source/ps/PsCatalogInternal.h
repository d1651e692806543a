#pragma once

// Sizes of the lazily built lookup tables, so that tests can see that lookups never add entries.

#include <sk/source/ps/PsCatalog.h>

namespace kub::skpr::sysex::catalog {

qsizetype categoryNameTableSize();
qsizetype parameterIdTableSize(PS::Category category);

} // namespace kub::skpr::sysex::catalog
