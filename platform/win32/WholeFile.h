#pragma once

// A user's file written whole or not at all. The bytes go to a temporary file beside the target,
// which replaces the target only on commit() and only when every write went through; after any
// failure commit() returns false, the old file stays as it was and no temporary file is left.
//
// Qt's own QSaveFile misses two failures: buffered, a final flush that fails inside commit() still
// commits the short file (Qt 6.4), and a write that stops part-way without an error code leaves
// nothing for commit() to see. So writes here are unbuffered and a short one cancels the file.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class WholeFile : public QSaveFile
{
public:
    explicit WholeFile(const QString &path);

    // Opens for writing, always unbuffered.
    bool open(OpenMode mode) override;
    // Why the file was not written, also after commit() (which clears the device's error).
    QString failure() const;

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    QString failure_;
};

// Writes bytes as the whole file at path; false, with the reason in *failure when given, if
// anything fails, the old file then untouched. Missing folders are not made.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *failure = nullptr);
