#pragma once

// A whole parameter-set container to and from its byte image.

#include "PsByteImage.h"

namespace kub::ted::data {

class PsDataContainer;

// The image of every element the category's template lists, from the container's texts (an
// unreadable text counts as the default).
QByteArray PsToByteImage(PsDataContainer *container);
// Replaces the container's values by the image's, priority parameters first, sending nothing.
void PsApplyByteImage(PsDataContainer *container, const QByteArray &image);
// Writes the pairs of one pass (the priority parameters or all others) into the container.
void PsApplyValues(PsDataContainer *container, const PsKeyValues &pairs, bool priorityPass);

} // namespace kub::ted::data
