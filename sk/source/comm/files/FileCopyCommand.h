#pragma once

#include <sk/source/comm/AbstractCommand.h>

#include <QDir>
#include <QString>

#include <limits>

class QIODevice;

namespace kub::skpr::comm {

// Copies one file into a folder under a safe, unique name, in chunks, so that a long copy shows
// progress, pauses while suspended and stops when cancelled. A copy that does not complete
// leaves no file behind.
class FileCopyCommand : public AbstractCommand {
    Q_OBJECT

public:
    static constexpr quint64 kNoLimit = std::numeric_limits<quint64>::max();
    static constexpr qint64 kChunkBytes = 102400;
    static constexpr int kProgressEveryChunks = 16;
    static constexpr int kDefaultSuspendPollMs = 100;

    // How a copy is cut up: chunk size, and a progress report every so many chunks.
    struct ChunkPlan {
        qint64 chunkBytes;
        int progressEvery;
    };
    static constexpr ChunkPlan kFileCopyPlan{kChunkBytes, kProgressEveryChunks};

    // Copies at most maxBytes from the start of sourcePath to "<baseName><suffix>" (suffix with
    // its dot) in destinationDir, numbered "(2)", "(3)", … while the name is taken.
    FileCopyCommand(const QString &sourcePath, const QDir &destinationDir, const QString &baseName,
                    const QString &suffix, quint64 maxBytes = kNoLimit, QObject *parent = nullptr);

    // Waits while suspended, then says whether the command was cancelled.
    bool isCancelled() override;

    // How often a suspended copy looks again; tests shorten it.
    static void setSuspendPollInterval(int ms);
    static int suspendPollInterval();

signals:
    void progressByDouble(double fraction);

protected:
    FileCopyCommand(const QString &sourcePath, quint64 maxBytes, QObject *parent);

    void executeStep() override;
    QVariant result() const override;
    bool expectsReplies() const override { return false; }

    // Copies at most maxBytes of source to destination, which is replaced only once the copy is
    // complete; on failure destination is removed. 0 or the error code.
    int copyChunked(const QString &source, const QString &destination, quint64 maxBytes,
                    ChunkPlan plan = kFileCopyPlan);
    // Reserves "<ToSafeFileName(name)><suffix>" (numbered when taken) in directory as
    // destinationPath_ and copies at most maxBytes of sourcePath_ there.
    int copyIntoFolder(const QDir &directory, const QString &name, const QString &suffix, quint64 maxBytes,
                       ChunkPlan plan = kFileCopyPlan);

    QString sourcePath_;
    QString destinationPath_;
    quint64 maxBytes_;

private:
    int copyChunks(QIODevice &source, QIODevice &destination, quint64 maxBytes, ChunkPlan plan);

    QDir destinationDir_;
    QString baseName_;
    QString suffix_;
};

} // namespace kub::skpr::comm
