#pragma once

// A stage setting can carry its own copies of its zones' tones: a tone for each of the four zones,
// a layer tone for zones 1 and 2 and a drum kit for zone 1, each laid out as the data of its
// category at an offset the stage setting's placement gives.

#include <QByteArray>

namespace platform::instrument {

// The byte offset of a category's copy for a zone (0 to 3) in a stage-setting image: where the
// first key of that copy lies in the stage setting's placement; -1 when there is none.
int zoneCopyOffset(int category, int zone);
// That copy out of an image; empty when the image holds none.
QByteArray zoneCopy(const QByteArray &stageSetting, int category, int zone);

} // namespace platform::instrument
