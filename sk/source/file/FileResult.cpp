/*
 * Maps integer file results to command error codes in one stateless switch that accepts any int,
 * including values outside the enumeration.
 */
#include <sk/source/file/FileResult.h>

namespace kub::skpr::file {

comm::CommandErrorCode::T fileResultToCommandError(int fileResult)
{
    switch (fileResult) {
    case FileResult::Ok: return comm::CommandErrorCode::None;
    case FileResult::ReadError: return comm::CommandErrorCode::FileRead;
    case FileResult::WriteError: return comm::CommandErrorCode::FileWrite;
    case FileResult::FormatError:
    // Shares its return with FormatError, so the two can't be told apart afterwards.
    case FileResult::ModelMismatch: return comm::CommandErrorCode::FileFormat;
    case FileResult::TooLarge: return comm::CommandErrorCode::FileTooLarge;
    default: return comm::CommandErrorCode::Other;
    }
}

} // namespace kub::skpr::file
