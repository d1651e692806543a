#pragma once

// Memory limits for readers that might allocate without bound: a regression then fails within
// seconds instead of taking the machine's memory. AddressSpaceLimit, while it lives, lets this
// process map no more than a margin beyond what it has mapped already; limitAddressSpace does the
// same for a program a test starts, whole. Only soft limits are lowered, so no privilege is needed.

#include <QFile>
#include <QProcess>
#include <QtGlobal>

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 margin)
    {
        getrlimit(RLIMIT_AS, &old_);
        const qint64 mapped = mappedBytes();
        rlimit limit = old_;
        const rlim_t wanted = rlim_t(mapped + margin);
        limit.rlim_cur = old_.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, old_.rlim_max);
        active_ = mapped > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &old_); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

    bool active() const { return active_; }

private:
    static qint64 mappedBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return -1;
        return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
    }

    rlimit old_{};
    bool active_ = false;
};

// The program that process starts maps no more than bytes in all.
inline void limitAddressSpace(QProcess &process, qint64 bytes)
{
    process.setChildProcessModifier([bytes] {
        // Between fork and exec: system calls only.
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        if (limit.rlim_max == RLIM_INFINITY || rlim_t(bytes) < limit.rlim_max)
            limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_AS, &limit);
    });
}
