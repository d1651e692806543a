/*
 * Translates a file result code into the message type that reports it. A code without a case here
 * gives None, so a new kind of failure needs its own case to get a message type.
 */
#include <sk/source/gui/services/FileResultMessages.h>

#include <sk/source/gui/services/MessageDialog.h>

#include <sk/source/file/FileResult.h>

namespace kub::skpr::gui {

int fileResultToMessageType(int fileResult)
{
    switch (fileResult) {
    case file::FileResult::ReadError: return MessageDialog::FileReadError;
    case file::FileResult::WriteError: return MessageDialog::FileWriteError;
    case file::FileResult::FormatError: return MessageDialog::FileFormatError;
    case file::FileResult::ModelMismatch: return MessageDialog::ModelNameMismatch;
    case file::FileResult::TooLarge: return MessageDialog::FileTooLarge;
    default: return MessageDialog::None;
    }
}

} // namespace kub::skpr::gui
