#pragma once

// While one lives, the system fails one kind of call for one folder of this process's (faults of
// different kinds may live at once, for the same folder):
// - Sync, Close: every fsync()/fdatasync(), or every close(), of a file opened there for writing
//   fails with EIO, as a network volume or a failing disk reports a lost write-back. A close that
//   fails still releases the descriptor, as the system's own does.
// - Rename: every rename() onto a name there fails with EIO.
// - UnnamedFile: every open() of an unnamed file (O_TMPFILE) there fails with EOPNOTSUPP, as on a
//   volume that has none (a FAT memory card).
//
// A test program that links test_system_call_faults holds its own fsync, fdatasync, close, rename
// and open, which the linker binds the program's calls and Qt's to ahead of the C library's (what
// a preloaded library would do); outside a fault they pass straight through to the system.

#include <QString>

class SystemCallFault
{
public:
    enum Call { Sync, Close, Rename, UnnamedFile };

    SystemCallFault(Call call, const QString &folder);
    ~SystemCallFault();
    SystemCallFault(const SystemCallFault &) = delete;
    SystemCallFault &operator=(const SystemCallFault &) = delete;

    // How many calls were made to fail so far.
    int failed() const;

private:
    Call call_;
};
