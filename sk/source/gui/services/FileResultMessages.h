#pragma once

// The message a file routine's result shows: 1 File Read Error, 2 File Write Error, 3 File Format
// Error, 4 Model Name Mismatch, 5 File Too Large; every other result none (0).

namespace kub::skpr::gui {

int fileResultToMessageType(int fileResult);

} // namespace kub::skpr::gui
