#pragma once

namespace kub::skpr::comm {

// The failure a command ends with. Commands throw it by value inside their steps and catch it
// themselves; result records start with Unset until a result is stored.
namespace CommandErrorCode {
enum T : int {
    None = 0,
    Communication = 1,
    MemoryFull = 2,
    FileFormat = 3,
    ProtocolFailure = 4,
    Cancelled = 5,
    FileRead = 6,
    FileWrite = 7,
    PianoDataDifferent = 8,
    PhraseConvert = 9,
    FileTooLarge = 10,
    Other = 11,
    BulkSessionDisabled = 12,
    Unset = 13,
    // Not a result of the instrument: a synchronous operation gave up because the communication
    // thread did not reach its command in time; the instrument was not asked.
    Busy = 14,
};
} // namespace CommandErrorCode

} // namespace kub::skpr::comm
