#pragma once

// The C-source export of parameter sets: an array of a category's parameter-set structure, one
// initializer per parameter-set text file, filled into the category's compiled-in template, and
// the header of a name list's group index ranges. The output is ASCII with LF line ends.
//
// Every writer opens the device itself for writing (an existing file is emptied) and closes it.
// When the device cannot be opened or written, it throws the device's error text as a QString.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

class QIODevice;

namespace kub::ted::data {
class PsDataContainer;
class PsListFile;
} // namespace kub::ted::data

namespace kub::ted::gui {

// How the array is declared: 0 a plain array; 1 constant, placed in the ".const_rw" section
// unless compiled for WIN32; 2 (or any other number) constant and always placed there.
enum PsSourceConstMode { PsSourcePlain = 0, PsSourceConstUnlessWin32 = 1, PsSourceConstPlaced = 2 };

// Header, declaration, one initializer per file in list order (set i read as area i of
// memType), and the closing "};". A file that cannot be read gives the category's defaults.
void PsWriteSourceData(int category, int memType, const QStringList &files, QIODevice *out, int constMode);
// The initializer of one file alone, as set 0, without header, declaration or closing line.
void PsWriteSourceDataOfFile(int category, int memType, const QString &file, QIODevice *out);
// Writes nothing and leaves the device closed when the list has no groups.
void PsWriteSourceGroupHeader(int category, int memType, const data::PsListFile &list, QIODevice *out);

// The template text with every "$$<data key>$$" replaced by the set's number under that key
// (the tone name's elements as 32, the tone's additional data version as 1), written as an
// unsigned decimal. Every occurrence of a key gets the same number; what was put in is never
// searched again.
QByteArray PsFillSourceTemplate(QByteArrayView templateText, data::PsDataContainer &set);

} // namespace kub::ted::gui
