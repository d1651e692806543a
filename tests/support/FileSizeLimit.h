#pragma once

// While it lives, no file of this process grows past a size, as if its volume had filled up: a
// write across the limit is cut short and the next one fails. SIGXFSZ, which would end the
// process, is ignored meanwhile. Only the soft limit is lowered, so no privilege is needed, and
// both go back as they were.

#include <tests/support/FailedWrite.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <functional>

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = old_.rlim_max == RLIM_INFINITY ? rlim_t(bytes) : std::min(rlim_t(bytes), old_.rlim_max);
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return active_; }

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool active_ = false;
};

// Qt's write buffer: a buffered file writes what is below it only when flushed.
inline constexpr qint64 kQtWriteBuffer = 16 * 1024;

// Checks a writer against a write cut short part-way, as checkFailedWrite() does (which see for
// write, fileName and prepare). Written whole first, into a folder of its own, it reports nothing
// and gives a file on the side of Qt's buffer that aboveBuffer asks; then the failing write runs
// under a limit at half that size.
inline void checkCutShortWrite(const std::function<bool(const QString &path)> &write, const QString &fileName,
                               bool aboveBuffer, const std::function<void(const QString &path)> &prepare = {})
{
    QTemporaryDir whole;
    const QString wholePath = whole.filePath(fileName);
    if (prepare)
        prepare(wholePath);
    QVERIFY2(!write(wholePath), "a failure reported without a limit");
    const qint64 size = QFileInfo(wholePath).size();
    QVERIFY2(aboveBuffer ? size > kQtWriteBuffer : size > 0 && size < kQtWriteBuffer,
             qPrintable(QStringLiteral("%1 bytes written").arg(size)));

    bool limited = true;
    checkFailedWrite(
        write, fileName,
        [&](const QString &, const std::function<bool()> &run) {
            const FileSizeLimit limit(size / 2);
            limited = limit.active();
            return run();
        },
        prepare);
    QVERIFY(limited);
}
