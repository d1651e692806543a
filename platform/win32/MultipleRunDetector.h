#pragma once

// Tells main whether another copy of the program already runs for this user. The lock file lives
// in the user's private runtime folder, so other accounts can neither take nor share it; a lock
// left by a copy that died is taken over.

#include <QLockFile>
#include <QObject>

namespace kub::skpr::etc {

class MultipleRunDetector : public QObject
{
    Q_OBJECT

public:
    // Takes the user's lock; it is held until the detector is destroyed.
    explicit MultipleRunDetector(QObject *parent = nullptr);
    // Takes the lock at lockFilePath instead.
    MultipleRunDetector(const QString &lockFilePath, QObject *parent);

    // Another process holds the lock, or it could not be taken at all.
    bool alreadyRunning() const { return !lock.isLocked(); }

    // "<runtime folder>/VORAN Tonalis for QN-4T MultipleRunDetector.lock".
    static QString defaultLockFilePath();

private:
    QLockFile lock;
};

} // namespace kub::skpr::etc
