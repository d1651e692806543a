#pragma once

// Results of the file routines and of the checks before a send, and their command error codes.

#include <sk/source/base/CommandErrorCode.h>

namespace kub::skpr::file {

namespace FileResult {
enum : int {
    Ok = 0,
    ReadError = 1,      // missing, or cannot be opened for reading
    WriteError = 2,     // cannot be opened or written, or too little free space on its volume
    FormatError = 3,    // the bytes are not a valid file of the class
    ModelMismatch = 4,  // checks before a send: the file belongs to another model
    TooLarge = 5,       // checks before a send: the body exceeds the model's limit
};
} // namespace FileResult

// 0 -> None, 1 -> FileRead, 2 -> FileWrite, 3 -> FileFormat, 4 -> FileFormat (a file of another
// model is no valid file here, as the send checks judge it), 5 -> FileTooLarge, anything else ->
// Other. Both failures of the send checks thus reach the user instead of ending silently.
comm::CommandErrorCode::T fileResultToCommandError(int fileResult);

} // namespace kub::skpr::file
