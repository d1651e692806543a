/*
 * Makes the result records known to Qt's meta-type system by name, which lets them travel through
 * queued signals between threads.
 */
#include <sk/source/comm/CommandResults.h>

#include <mutex>

namespace kub::skpr::comm {

void registerCommandResultTypes()
{
    static std::once_flag once;
    // Commands may be constructed on several threads at once; call_once lets one of them register
    // while the others wait until the whole list is done. A new record type delivered across
    // threads needs its line here, under its fully qualified name.
    std::call_once(once, [] {
        qRegisterMetaType<QVariant>("QVariant");
        qRegisterMetaType<BulkSendCommandInfo>("kub::skpr::comm::BulkSendCommandInfo");
        qRegisterMetaType<BulkSendCommandResult>("kub::skpr::comm::BulkSendCommandResult");
        qRegisterMetaType<BulkReceiveCommandResult>("kub::skpr::comm::BulkReceiveCommandResult");
        qRegisterMetaType<FileCopyCommandResult>("kub::skpr::comm::FileCopyCommandResult");
        qRegisterMetaType<PhraseConvertCommandResult>("kub::skpr::comm::PhraseConvertCommandResult");
        qRegisterMetaType<CategoryMemoryCommandInfo>("kub::skpr::comm::CategoryMemoryCommandInfo");
        qRegisterMetaType<CategoryMemoryCommandResult>("kub::skpr::comm::CategoryMemoryCommandResult");
        qRegisterMetaType<AreaData>("kub::skpr::comm::AreaData");
        qRegisterMetaType<QList<unsigned>>("QList<unsigned>");
        qRegisterMetaType<kub::ted::comm::IprExecuteCommandResult>("kub::ted::comm::IprExecuteCommandResult");
    });
}

} // namespace kub::skpr::comm
