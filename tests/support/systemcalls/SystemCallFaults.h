#pragma once

// While one lives, the system refuses to make durable the files this process writes in one
// folder: every fsync()/fdatasync() (Sync), or every close() (Close), of a file opened there for
// writing fails with EIO, as a network volume or a failing disk reports a lost write-back. A close
// that fails still releases the descriptor, as the system's own does.
//
// A test program that links test_system_call_faults holds its own fsync, fdatasync and close, which
// the linker binds the program's calls and Qt's to ahead of the C library's (what a preloaded
// library would do); outside a fault they pass straight through to the system.

#include <QString>

class SystemCallFault
{
public:
    enum Call { Sync, Close };

    SystemCallFault(Call call, const QString &folder);
    ~SystemCallFault();
    SystemCallFault(const SystemCallFault &) = delete;
    SystemCallFault &operator=(const SystemCallFault &) = delete;

    // How many calls were made to fail so far.
    int failed() const;
};
