#pragma once

// The resources one run of resgen produces: each a path inside the resource collection and its
// bytes. Written out as files under one folder together with the .qrc that lists them.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace resgen {

class ResourceSet {
public:
    // path: as the program opens it, without the leading ":/" ("bitplace/tone.csv").
    void add(const QString &path, const QByteArray &bytes);

    const QMap<QString, QByteArray> &entries() const { return entries_; }

    // Writes every entry below folder and the collection file qrcName listing them; stops the
    // tool with a message when a file cannot be written.
    void write(const QString &folder, const QString &qrcName) const;

private:
    QMap<QString, QByteArray> entries_;
};

[[noreturn]] void fail(const QString &what);

} // namespace resgen
