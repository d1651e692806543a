#pragma once

// A whole parameter-set container to and from its byte image.

#include <ted/data/byteimage/PsByteImage.h>

#include <functional>

namespace kub::ted::data {

class PsDataContainer;

// The image of every element the category's template lists, from the container's texts (an
// unreadable text counts as the default).
QByteArray PsToByteImage(PsDataContainer *container);
// Replaces the container's values by the image's, priority parameters first, sending nothing.
void PsApplyByteImage(PsDataContainer *container, const QByteArray &image);
// Writes the pairs of one pass (the priority parameters or all others) into the container.
void PsApplyValues(PsDataContainer *container, const PsKeyValues &pairs, bool priorityPass);

// Called by PsApplyValues before the first pair and then every kPsApplyHookInterval pairs, so
// that a waiting window can repaint during a long apply (the shell's hook processes pending
// events while its waiting window is on screen). While the hook runs, the container being
// applied is busy and refuses writes and nested applies, and the hook is not called again from
// within itself. An empty hook (the default) does nothing. GUI thread only.
using PsApplyHook = std::function<void()>;
void PsSetApplyHook(PsApplyHook hook);
inline constexpr int kPsApplyHookInterval = 64;

} // namespace kub::ted::data
