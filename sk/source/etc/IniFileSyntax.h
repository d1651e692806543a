#pragma once

// The INI notation of QSettings, read and written without QSettings: sections and "key=value"
// lines, escaped keys, escaped and quoted values, "," lists and the typed "@Form(...)" values.
// Reading decodes only the forms this program stores (texts, lists of texts, "@String",
// "@ByteArray", "@Rect", "@Size", "@Point"): a streamed "@Variant" or "@DateTime" holds lengths
// that QDataStream trusts, so one damaged line could make it allocate without bound.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace kub::skpr::etc::ini {

// Keys are QSettings' keys: "group/key", with repeated, leading and trailing slashes dropped.
QString normalisedKey(const QString &key);

// One "key=value" line of a file, its key as it names it and its value as it holds it.
struct Line
{
    QString key;           // the whole key as QSettings reads it, its section's group included; one
                           // that is not normalised ("a//b", "b/") is none QSettings can be asked for
    QByteArray keyText;    // the key as the line spells it, without its section
    QByteArray valueText;  // the value as the line holds it, escaped
};

// Every "key=value" line of an INI text, in the order QSettings reads them, so that of two lines
// of one key the later is the one it holds; comments, lines without "=" and a leading UTF-8 byte
// order mark are passed over, as QSettings passes them over.
QList<Line> lines(QByteArrayView text);
// Whether "keyText=valueText", at the start of a line and followed by a line end, reads back as
// that key text and value text: no section or comment, ended by that line end. A value ending in
// a backslash, in an escaped carriage return or in open quotes would take in the line after it,
// a key ending in a backslash would escape the "=".
bool readsBackAsWritten(QByteArrayView keyText, QByteArrayView valueText);

// A key or section name as QSettings spells it (but for a last "/"), and back.
void appendKey(QByteArray &out, QStringView key);
QString unescapedKey(QByteArrayView text);

// A value text as it reads: a text, a list of texts (from "," outside quotes), a list of values
// when one of its items is of a typed form, or one of the typed forms above. None for a typed form of any other type and for a malformed one; a
// rectangle whose edges or sides do not fit int is malformed.
std::optional<QVariant> decodedValue(QByteArrayView text);
// A value in the notation QSettings reads back as the same value.
void appendValue(QByteArray &out, const QVariant &value);

} // namespace kub::skpr::etc::ini
