#pragma once

// The byte image of a parameter set, as the instrument stores it, the body of a data file and
// the payload of a bulk transfer: each parameter element in the bits its category's placement
// file gives, padded to the category's structure size.

#include <sk/source/ps/PsBitField.h>
#include <sk/source/ps/PsCatalog.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace kub::ted::data {

using skpr::sysex::BlockNumber;
using skpr::sysex::readBitField;
using skpr::sysex::writeBitField;
namespace PS = skpr::sysex::PS;

using PsKeyValues = QList<QPair<QString, quint32>>;

// One line of a placement file: an element's data key and the first and last bit it takes.
struct PlacedField {
    QString key;
    quint32 first = 0;
    quint32 last = 0;
};
// The fields a placement file places, in file order, up to its first empty line; a line with
// fewer than three fields places nothing. Empty when the file does not exist or has no name.
QList<PlacedField> PsReadPlacement(const QString &placementPath);

// The data key of one element: block numbers joined by ":", "|", the parameter's name, "|", the
// element index.
QString PsMakeDataKey(int category, uint psId, const BlockNumber &block, uint index);
// The block numbers of a data key: decimal, joined by ":"; empty for none.
QString PsBlockString(const BlockNumber &block);

// The stored structure's size of a category; 0 for one without a structure.
int PsGetStructSize(int category);

// An image from key/value pairs: keys the placement file does not name are ignored, placed keys
// without a value hold 0.
QByteArray PsPackByteImage(int category, const QHash<QString, quint32> &values);
// The same from a list; of a key given twice the later value counts.
QByteArray PsPackByteImageFromList(int category, const PsKeyValues &values);

// Every placed field of the image, in file order; empty when the file does not exist.
PsKeyValues PsReadBitFields(const QString &placementPath, const QByteArray &image);
PsKeyValues PsUnpackByteImage(int category, const QByteArray &image);
QHash<QString, quint32> PsUnpackByteImageToHash(int category, const QByteArray &image);

} // namespace kub::ted::data
