#pragma once

// Tells main whether another copy of the program already runs for this user. The lock file lives
// in the program's private folder below the user's home (RuntimeFolder.h), the same one whatever
// runtime folder the session names, so a second copy of the user's is refused however it was
// started, and no other account can take, share or block the lock; a lock left by a copy that
// died is taken over.

#include <QLockFile>
#include <QObject>

namespace kub::skpr::etc {

class MultipleRunDetector : public QObject
{
    Q_OBJECT

public:
    // Takes the user's lock; it is held until the detector is destroyed.
    explicit MultipleRunDetector(QObject *parent = nullptr);
    // Takes the lock at lockFilePath instead; its folder must be private to the user (made so
    // when missing, see makePrivateFolder), or the lock is not taken.
    MultipleRunDetector(const QString &lockFilePath, QObject *parent);

    // Another process holds the lock, or it could not be taken at all.
    bool alreadyRunning() const { return !lock.isLocked(); }

    // "<private program folder>/VORAN Tonalis for QN-4T MultipleRunDetector.lock".
    static QString defaultLockFilePath();

private:
    QLockFile lock;
};

} // namespace kub::skpr::etc
