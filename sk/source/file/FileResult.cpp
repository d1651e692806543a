#include "FileResult.h"

namespace kub::skpr::file {

comm::CommandErrorCode::T fileResultToCommandError(int fileResult)
{
    switch (fileResult) {
    case FileResult::Ok: return comm::CommandErrorCode::None;
    case FileResult::ReadError: return comm::CommandErrorCode::FileRead;
    case FileResult::WriteError: return comm::CommandErrorCode::FileWrite;
    case FileResult::FormatError: return comm::CommandErrorCode::FileFormat;
    default: return comm::CommandErrorCode::Other;
    }
}

} // namespace kub::skpr::file
