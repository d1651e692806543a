#pragma once

// Tells main whether another copy of the program already runs for this user on this machine. The
// lock file lives in the program's private folder below the user's home (RuntimeFolder.h), the
// same one whatever runtime folder the session names, so a second copy of the user's is refused
// however it was started, and no other account can take, share or block the lock. Its name carries
// the machine's id: a home shared between machines, or a profile copied while a copy ran, carries
// other machines' locks, which only their own machine can judge. A lock left by a copy that died
// on this machine is taken over.

#include <QLockFile>
#include <QObject>

namespace kub::skpr::etc {

class MultipleRunDetector : public QObject
{
    Q_OBJECT

public:
    // Takes the user's lock of this machine; it is held until the detector is destroyed.
    explicit MultipleRunDetector(QObject *parent = nullptr);
    // Takes the lock at lockFilePath instead; its folder must be private to the user (made so
    // when missing, see makePrivateFolder), or the lock is not taken.
    MultipleRunDetector(const QString &lockFilePath, QObject *parent);

    // The start is to be refused: another process holds the lock, or it could not be made.
    bool alreadyRunning() const { return !lock.isLocked(); }
    // Why the lock could not be made, "<folder or lock file>: <what failed>" with the system's own
    // text; empty when the lock was taken or another copy holds it.
    QString failure() const { return failure_; }

    // "<private program folder>/VORAN Tonalis for QN-4T MultipleRunDetector <machine key>.lock".
    static QString defaultLockFilePath();
    // This machine's part of the lock's name: its machine id (/etc/machine-id), else its host
    // name, else "local"; only letters, digits, "-", "_" and ".", at most 64 of them.
    static QString machineKey();
    static QString machineKey(const QByteArray &machineId, const QString &hostName);

private:
    void takeLock(const QString &path);
    // After QLockFile found a lock it would not take over: removes it when no process holds it
    // (true: try again), or notes why it cannot be.
    bool removeUnheldLock(const QString &path);
    void noteLockFileFailure(const QString &path);

    QLockFile lock;
    QString failure_;
};

} // namespace kub::skpr::etc
