#pragma once

// The base of every file the librarian reads or writes in a byte layout of its own: the body as a
// byte buffer, and whole-file loading and saving around the subclass's parser and serialiser.
// Results are FileResult codes.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace kub::skpr::file {

class AbstractFile
{
public:
    virtual ~AbstractFile();

    virtual void setData(const QByteArray &body);
    virtual QByteArray data() const;
    // Resets the object to an empty file of its class.
    virtual void initialise() = 0;
    // Reads a whole file image; 0, or 3 when it is no valid file of the class.
    virtual int parse(const QByteArray &whole) = 0;
    // Writes the whole file image into out (cleared first); 0 on success.
    virtual int serialise(QByteArray &out) const = 0;
    // Whether the file may be used with the connected instrument.
    virtual bool isValid() const = 0;
    // Bytes in front of the body in the file image; -1 when the class does not say.
    virtual int headerSize() const;
    virtual QString description() const;

    // 1 when nothing exists at path (the object is not touched), else loadFromDevice's result.
    int load(const QString &path);
    // Serialises and replaces the file at path as a whole: 2 when the volume lacks the room, the
    // existing file is read-only, or anything of the write fails; the previous file then stays
    // as it was. A failed serialisation writes nothing and is returned as it is.
    int save(const QString &path) const;
    int loadFromDevice(QIODevice *device);
    int saveToDevice(QIODevice *device) const;

protected:
    QByteArray data_;
};

// Reverses the byte order of a 32-bit word.
quint32 swapBytes32(quint32 value);

} // namespace kub::skpr::file
