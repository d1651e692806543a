#pragma once

// A user's file written whole or not at all. The bytes go to a temporary file beside the target,
// which replaces the target only on commit(), and only when every write went through and the
// system reported the file on disk: the temporary file is synced and closed, both checked, before
// it is renamed over the target. After any failure commit() returns false, the old file stays as
// it was and no temporary file is left.
//
// Where the volume allows it the temporary file has no name (O_TMPFILE) until the commit links it
// under a fresh name beside the target and renames it over the target at once, so a process
// killed or ended before its commit leaves nothing behind, as QSaveFile's unnamed files did. A
// volume without unnamed files (a FAT memory card) gets a named temporary file from the start.
//
// Qt's QSaveFile is not used for this: its commit() ignores the result of its sync and closes the
// temporary file, unchecked, only after the rename, so a volume that reports a write-back failure
// there (a network volume, a failing disk) would lose the old file to one the system said it
// could not write. QSaveFile's other rules are kept: the target must be writable and no folder, a
// symbolic link is followed to the file it names, and the new file takes the old one's permission
// bits. Writes go straight to the system, unbuffered; one cut short without an error code is
// carried on for the rest, so a full volume shows as the error of the call after it.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

class WholeFile : public QIODevice
{
public:
    explicit WholeFile(const QString &path);
    // Without commit(), nothing replaces the target.
    ~WholeFile() override;
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // Opens for writing only (Text is allowed; reading, Append, NewOnly and ExistingOnly are not),
    // always unbuffered.
    bool open(OpenMode mode) override;
    // Drops what was written, as cancelWriting() and commit() do.
    void close() override;
    bool isSequential() const override;
    qint64 size() const override;
    // Sets the new file's length; past the old end it reads as zeros.
    bool resize(qint64 length);

    // Syncs and closes the new file, both checked, without replacing the target yet; false after
    // any failure, and nothing can be written after it.
    bool finishWriting();
    // Replaces the target with what was written, finishing the writing first where that is not
    // done; false after any failure, the old file then untouched. The device is closed
    // afterwards either way.
    bool commit();
    // Commits files that belong together, all or none: each is finished first, then they replace
    // their targets in order while the old files of all but the last wait aside under fresh names,
    // put back when a later one fails and removed once every new file is in place. Answers the
    // file that failed (its failure() says why), or nullptr. Every file is closed afterwards.
    static WholeFile *commitAll(const QList<WholeFile *> &files);
    // Later writes fail and commit() leaves the target as it was.
    void cancelWriting();
    // Why the file was not written, also after commit().
    QString failure() const;

protected:
    qint64 readData(char *data, qint64 length) override;
    qint64 writeData(const char *data, qint64 length) override;

private:
    // Records the system's reason for the first failure; always false.
    bool fail(int error);
    bool createTemporary();
    bool synced();
    bool closed();
    bool named();
    bool movedAside(QByteArray *aside);
    bool renamed();
    void syncFolder() const;
    void discard();

    QString path_;
    QString target_; // path_ with symbolic links followed
    QByteArray temporary_; // the new file's name, empty while it has none
    int fd_ = -1;
    bool unnamed_ = false; // the new file has no name yet
    // An unnamed new file's second descriptor, which holds the file from its checked close until
    // it is named.
    int held_ = -1;
    QString failure_;
};

// Writes bytes as the whole file at path; false, with the reason in *failure when given, if
// anything fails, the old file then untouched. Missing folders are not made.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *failure = nullptr);
