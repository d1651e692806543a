#pragma once

// Each generator adds one kind of resource to the set. A later kind of generated resource gets a
// generator of its own here and a line in main.

#include <tools/resgen/ResourceSet.h>

namespace resgen {

// "AllPsStructSizes.txt": the structure size of categories 0..48, one decimal number a line.
void addStructSizes(ResourceSet &out);
// "tmpl/ps_<category>.c.tmpl": a brace initializer with one $$key$$ per element.
void addSourceTemplates(ResourceSet &out);
// "bitplace/<category>.csv": "key,first bit,last bit" per placed field.
void addBitPlacements(ResourceSet &out);
// "empty/<folder>/Untitled*": the empty data files of each template folder, their parameter
// structures holding the placed elements' defaults.
void addEmptyDataFiles(ResourceSet &out);
// "tmpl/ParameterList_<category>.csv.tmpl": the parameter list CSV template, CR LF, three header
// lines (category name, column groups, column names), then one file's rows of placeholders.
void addParameterListTemplates(ResourceSet &out);

} // namespace resgen
